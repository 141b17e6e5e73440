#pragma once

#include "features/employee/garden_art/GardenArt.h"

#include <QList>
#include <QWidget>

namespace vuv::employee {

class Looping;

// One firefly: where it rests as fractions of the area, and its loop.
struct Firefly
{
    qreal x = 0;
    qreal y = 0;
    qreal periodSeconds = 3;
    qreal phaseSeconds = 0;
};

// Glowing dots drifting over an area, in the dark theme only (the light theme
// draws nothing and runs no loop). Place it over the whole area it lights; it
// takes no input and is hidden from assistive technology.
class Fireflies : public QWidget
{
    Q_OBJECT
public:
    explicit Fireflies(const QList<Firefly> &flies, QWidget *parent = nullptr);

    struct Frame
    {
        QPointF centre;
        qreal opacity = 1;
    };
    // Where firefly `index` shines now, in this widget's coordinates.
    Frame frame(int index) const;
    static Frame frameAt(const Firefly &fly, QSizeF area, qreal value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void followTheme();
    void flyMoved(int index);
    static QRect boundsOf(const Frame &frame);

    QList<Firefly> m_flies;
    QList<Looping *> m_loops;
    // Where each fly was last painted (or asked to be), to clear it from there.
    QList<QRect> m_painted;
};

// The sprout in a pot shown by the empty report list: a 180 × 160 canvas with
// a round glow, a swaying sprout, soil and a pot that hangs out at the bottom.
// Decorative, hidden from assistive technology.
class SproutIllustration : public ArtWidget
{
    Q_OBJECT
public:
    static constexpr QSize kCanvas{180, 160};

    explicit SproutIllustration(QWidget *parent = nullptr);

    qreal swayAngle() const;

protected:
    void paintCanvas(QPainter &p) override;

private:
    Looping *m_sway;
};

} // namespace vuv::employee
