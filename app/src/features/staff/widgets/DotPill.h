#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QPainter;

namespace vuv::staff {

// A round-ended pill 24 high: a 7 px dot and a short label.
class DotPill : public QWidget
{
    Q_OBJECT
public:
    DotPill(const QString &label, QColor fill, QColor textColor, QColor dotColor, QWidget *parent = nullptr);

    // The pill's size for `label`, and the pill drawn in `box` without a widget.
    static QSize sizeFor(const QString &label);
    static void paint(QPainter &p, const QRectF &box, const QString &label, QColor fill, QColor textColor,
                      QColor dotColor);

    QString label() const { return m_label; }
    void set(const QString &label, QColor fill, QColor textColor, QColor dotColor);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    QColor m_fill;
    QColor m_text;
    QColor m_dot;
};

// "Active" in the completed colours, or "Left" in the weekly-off colours.
class ActivePill : public DotPill
{
    Q_OBJECT
public:
    explicit ActivePill(bool active, QWidget *parent = nullptr);
    void setActive(bool active);
    // The size and drawing of the pill for `active`, for views that paint rows.
    static QSize sizeFor(bool active);
    static void paint(QPainter &p, const QRectF &box, bool active);
    bool isActive() const { return m_active; }

private:
    void apply();
    bool m_active;
};

} // namespace vuv::staff
