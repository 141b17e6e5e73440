#pragma once

#include <QColor>
#include <QMargins>
#include <QWidget>

#include <optional>

namespace vuv::staff {

// The bordered card that frames almost every staff panel: the card tone, a
// 1 px outline (the line tone unless given) and rounded corners that also
// clip the content (a header band drawn by the content stays inside them).
// The card follows its content's size: a help line or rows that arrive
// later reach the layout the card sits in.
class HrCard : public QWidget
{
    Q_OBJECT
public:
    explicit HrCard(QWidget *child = nullptr, QMargins padding = QMargins(16, 16, 16, 16), qreal radius = 18,
                    QWidget *parent = nullptr);

    void setChild(QWidget *child);
    QWidget *child() const { return m_child; }
    qreal radius() const { return m_radius; }
    void setOutline(std::optional<QColor> outline);
    void setFill(std::optional<QColor> fill);
    // What the card paints now.
    QColor fillColor() const;
    QColor outlineColor() const;

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Clip;
    class Outline;
    void place();
    void childResized();

    QMargins m_padding;
    qreal m_radius;
    std::optional<QColor> m_outline;
    std::optional<QColor> m_fill;
    Clip *m_clip;
    Outline *m_edge;
    QWidget *m_child = nullptr;
};

} // namespace vuv::staff
