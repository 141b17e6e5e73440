#pragma once

#include <QAbstractAnimation>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QTimer>

namespace vuv {

class AmbientLoop;

// The one clock of every endless, slow motion in the program (idle loops,
// shimmers, spinners). It hands out frames at 24 a second: these motions
// have periods of a second or more and move a fraction of a pixel per
// frame, so sampling them at the film rate looks as smooth as at 60 and
// costs a fraction of the painting. It runs only while some loop is on
// show; with none it stops.
//
// Its frames come from a timer of its own at that rate, not from Qt's
// animation timer, which ticks at 60 Hz: a window whose only motions are
// these is woken once per frame, not 60 times a second. While a test drives
// animation time by hand (AnimationTime, ManualAnimationDriver) it runs on
// Qt's animation time instead, as an animation, taking a frame on the first
// tick at or after each frame's time (ticks of 16 ms: every second or third
// one, 24 a second on average); its time goes on across the change either way.
class AmbientTicker final : public QAbstractAnimation
{
    Q_OBJECT
public:
    // A frame's length: 24 frames a second.
    static constexpr int kFrameMs = 42;

    static AmbientTicker &instance();

    // Ticker time in ms: it moves only while the ticker runs.
    qint64 now() const;
    // Frames handed out so far, for measurements.
    qint64 frames() const { return m_frames; }
    int loopCount() const { return int(m_loops.size()); }
    // Taking frames now, on either clock.
    bool isTicking() const { return m_ticking; }

    int duration() const override { return -1; }

private:
    friend class AmbientLoop;
    explicit AmbientTicker(QObject *parent);
    void join(AmbientLoop *loop);
    void leave(AmbientLoop *loop);
    void run();
    void halt();
    void frame();

protected:
    void updateCurrentTime(int currentTime) override;

private:
    QList<AmbientLoop *> m_loops;
    QTimer m_timer;
    QElapsedTimer m_clock;
    // Running as an animation on Qt's animation time (a test drives it).
    bool m_onAnimationTime = false;
    bool m_ticking = false;
    qint64 m_base = 0;
    // When the next frame is due, on animation time.
    qint64 m_nextFrame = 0;
    qint64 m_frames = 0;
};

} // namespace vuv
