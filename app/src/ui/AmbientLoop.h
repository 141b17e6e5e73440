#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>

class QWidget;

namespace vuv {

class ExposureWatch;

// A repeating value 0..1 behind an endless motion (an idle bob, a sway, a
// shimmer, a spinner's turn), sampled by the one AmbientTicker at 24
// frames a second. On each frame it emits valueChanged and, unless told
// otherwise, repaints its owner; an owner that knows where the moving part
// is repaints only that, from valueChanged.
//
// It runs while it is enabled and, unless it is an indicator that must keep
// moving (a spinner), the platform does not ask for reduced motion;
// otherwise it stands at its rest value. While its owner cannot be seen
// (hidden, another branch in front, the window minimised, unmapped or not
// exposed) it is paused: the value holds and the ticker takes no frames
// for it.
//
//   m_sway = new AmbientLoop(this, {.period = 6000ms, .rest = 0.25});
//   ...paintEvent: rotate by 2 * sin(2π * m_sway->value())
class AmbientLoop : public QObject
{
    Q_OBJECT
public:
    struct Timing
    {
        std::chrono::milliseconds period{1000};
        // The loop behaves as if it had started this long after it appeared.
        std::chrono::milliseconds phase{0};
        qreal rest = 0;
        bool enabled = true;
        bool repaintOwner = true;
        // Off for the indicators that say "wait" and must move whatever the platform asks.
        bool stillUnderReducedMotion = true;
    };

    AmbientLoop(QWidget *owner, const Timing &timing);
    ~AmbientLoop() override;

    qreal value() const;
    bool isRunning() const { return m_running; }
    // Running, but its owner cannot be seen: the value holds.
    bool isPaused() const { return m_running && !m_ticking; }
    // Taking frames from the ticker now.
    bool isTicking() const { return m_ticking; }

    // The caller's wish to animate; the period of a running loop stays.
    void setEnabled(bool enabled);

signals:
    void valueChanged(qreal value);

private:
    friend class AmbientTicker;
    void frame();
    void sync();
    void setTicking(bool ticking);
    qreal elapsed() const;

    QPointer<QWidget> m_owner;
    Timing m_timing;
    ExposureWatch *m_watch;
    bool m_running = false;
    bool m_ticking = false;
    // Loop time in ms when the ticker stood at m_since.
    qreal m_elapsed = 0;
    qint64 m_since = 0;
};

} // namespace vuv
