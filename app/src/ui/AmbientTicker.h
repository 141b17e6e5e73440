#pragma once

#include <QAbstractAnimation>
#include <QList>
#include <QPointer>

namespace vuv {

class AmbientLoop;

// The one clock of every endless, slow motion in the program (idle loops,
// shimmers, spinners). It runs on Qt's animation timer, so ManualAnimationDriver
// drives it in tests, but hands out frames at about 30 a second: these
// motions have periods of a second or more, and sampling them 60 times a
// second only doubles the painting. It runs only while some loop is on show;
// with none it stops, and the animation timer with it.
class AmbientTicker final : public QAbstractAnimation
{
    Q_OBJECT
public:
    // Two frames of the 60 Hz animation timer (and never one): ~30 fps.
    static constexpr int kFrameMs = 30;

    static AmbientTicker &instance();

    // Ticker time in ms: it moves only while the ticker runs.
    qint64 now() const;
    // Frames handed out so far, for measurements.
    qint64 frames() const { return m_frames; }
    int loopCount() const { return int(m_loops.size()); }

    int duration() const override { return -1; }

private:
    friend class AmbientLoop;
    explicit AmbientTicker(QObject *parent);
    void join(AmbientLoop *loop);
    void leave(AmbientLoop *loop);

protected:
    void updateCurrentTime(int currentTime) override;

private:
    QList<AmbientLoop *> m_loops;
    qint64 m_base = 0;
    qint64 m_lastFrame = 0;
    qint64 m_frames = 0;
};

} // namespace vuv
