#pragma once

#include <QGraphicsEffect>

namespace vuv {

// Draws a widget (children included) faded and scaled about its centre; used
// while overlays enter and leave. Switches itself off at full opacity and
// scale, so a settled overlay paints directly.
class ScaleFadeEffect : public QGraphicsEffect
{
    Q_OBJECT
public:
    explicit ScaleFadeEffect(QObject *parent = nullptr);
    void setState(qreal opacity, qreal scale);
    qreal opacity() const { return m_opacity; }
    qreal scale() const { return m_scale; }

protected:
    void draw(QPainter *painter) override;

private:
    qreal m_opacity = 1;
    qreal m_scale = 1;
};

} // namespace vuv
