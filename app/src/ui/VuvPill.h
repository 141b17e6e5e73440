#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class QPainter;

namespace vuv {

enum class PillSize { regular, list, dense, tag };

// Left/right padding applies when an icon is shown; without one the right
// padding is used on both sides.
struct PillMetrics
{
    qreal height;
    qreal fontSize;
    qreal iconSize;
    qreal gap;
    qreal padLeft;
    qreal padRight;

    static const PillMetrics &of(PillSize size);
};

// What one pill shows. `filled` draws the icon's filled form (the "bold"
// flag of some callers); `border` adds a 1.5 px outline.
struct PillLook
{
    QString label;
    QColor fill;
    QColor color;
    std::optional<char32_t> icon = std::nullopt;
    bool filled = false;
    std::optional<QColor> border = std::nullopt;
    bool mirrorIconInRtl = false;
};

// A capsule label. The look is fixed by the caller or, in subclasses,
// computed from the theme at paint time so it follows a change of appearance.
// The static helpers let table cells paint pills without widgets.
class VuvPill : public QWidget
{
    Q_OBJECT
public:
    explicit VuvPill(const PillLook &look, PillSize size = PillSize::regular, QWidget *parent = nullptr);

    void setLook(const PillLook &look);
    PillSize pillSize() const { return m_size; }
    void setPillSize(PillSize size);
    virtual PillLook look() const { return m_look; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static QSizeF measure(const PillLook &look, PillSize size);
    static void paint(QPainter &p, const QRectF &box, const PillLook &look, PillSize size,
                      Qt::LayoutDirection direction = Qt::LeftToRight);

protected:
    VuvPill(PillSize size, QWidget *parent);
    // Subclasses call this after their look changed.
    void lookChanged();
    void paintEvent(QPaintEvent *event) override;

private:
    PillLook m_look;
    PillSize m_size;
};

} // namespace vuv
