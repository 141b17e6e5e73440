#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>

class QVariantAnimation;
class QWidget;

namespace vuv::employee {

// The repeating value 0..1 behind every idle motion of the garden (the
// mascot's bob, the "z" marks, the plant's sway, the bud's pulse, fireflies,
// the sprout). It runs on Qt's animation timer, so ManualAnimationDriver
// samples it, and repaints its owner on every frame.
//
// It runs while it is enabled and the platform does not ask for reduced
// motion; otherwise it stands at its rest value. While the owner is hidden
// (another branch in front, the window minimised) it is paused and takes no
// frames. The employee's "Gentle" setting deliberately does not reach it.
//
//   m_sway = new Looping(this, {.period = 6000ms, .rest = 0.25});
//   ...paintEvent: rotate by 2 * sin(2π * m_sway->value())
class Looping : public QObject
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
    };

    Looping(QWidget *owner, const Timing &timing);

    qreal value() const;
    bool isRunning() const { return m_running; }
    // Paused because the owner is hidden; the value holds.
    bool isPaused() const;

    // The caller's wish to animate; the period of a running loop stays.
    void setEnabled(bool enabled);

signals:
    void valueChanged(qreal value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void sync();
    void followVisibility();

    QPointer<QWidget> m_owner;
    Timing m_timing;
    QVariantAnimation *m_c = nullptr;
    bool m_running = false;
    bool m_shown = false;
};

} // namespace vuv::employee
