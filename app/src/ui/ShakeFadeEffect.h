#pragma once

#include <QGraphicsEffect>

namespace vuv {

// Draws a widget, children included, moved sideways and faded: the sign-in
// form's shake and its dimming while locked. Paints directly when at rest.
class ShakeFadeEffect : public QGraphicsEffect
{
    Q_OBJECT
public:
    static constexpr qreal maxShift = 8;

    explicit ShakeFadeEffect(QObject *parent = nullptr);
    void setShift(qreal dx);
    void setOpacity(qreal opacity);
    qreal shift() const { return m_dx; }
    qreal opacity() const { return m_opacity; }

    QRectF boundingRectFor(const QRectF &rect) const override;

protected:
    void draw(QPainter *painter) override;

private:
    qreal m_dx = 0;
    qreal m_opacity = 1;
};

} // namespace vuv
