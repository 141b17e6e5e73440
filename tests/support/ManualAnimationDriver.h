#pragma once

#include <QAnimationDriver>

namespace vuv::test {

// Drives every Qt animation (QPropertyAnimation, QVariantAnimation, groups) by
// hand: while it exists, animation time moves only when the test calls
// advance(ms), so springs and fades can be sampled at exact moments. The
// ambient ticker's endless motions follow it too (AnimationTime).
//
//   ManualAnimationDriver driver;           // installed for its lifetime
//   fade.start();
//   driver.advance(100);                    // animations now stand at 100 ms
//   QCOMPARE(widget.opacity(), 0.5);
class ManualAnimationDriver final : public QAnimationDriver
{
    Q_OBJECT
public:
    explicit ManualAnimationDriver(QObject *parent = nullptr);
    ~ManualAnimationDriver() override;

    qint64 elapsed() const override { return m_elapsed; }

    using QAnimationDriver::advance;
    // Moves animation time forward in frames of at most `frameMs`, so that
    // code reacting to each frame sees a realistic sequence. Animations that
    // were started since the last call are picked up first.
    void advance(qint64 ms, int frameMs = 16);

protected:
    // Qt stops the driver when no animation runs and starts it again for the
    // next one, taking the driver's elapsed() as time since that start, as
    // its own driver counts it; the first tick after a start only sets Qt's
    // base. Without both, an animation started after a quiet spell jumps by
    // every millisecond advanced before it, or loses its first frame —
    // depending on whether some other animation kept the driver running.
    void start() override;

private:
    qint64 m_elapsed = 0;
    bool m_fresh = false;
};

// Takes every animation under way, however it was started, to its end (a
// stretch of `ms` of animation time in frames) and hands time back to the
// clock: what a picture is taken after, so that it never catches a fade or a
// slide at a moment that depends on how busy the machine is.
void finishMotion(qint64 ms = 3000);

} // namespace vuv::test
