#pragma once

#include <QAnimationDriver>

namespace vuv::test {

// Drives every Qt animation (QPropertyAnimation, QVariantAnimation, groups) by
// hand: while it exists, animation time moves only when the test calls
// advance(ms), so springs and fades can be sampled at exact moments.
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
    // Qt stops the driver when no animation runs and, while it is stopped,
    // reads animation time from the wall clock; the next start then takes
    // that wall time as its base. A test that paused on a busy machine saw
    // its next animation jump by however long the pause took. So the driver
    // starts as it is made and keeps running while installed: animation time
    // is only ever what advance() added.
    void start() override;
    void stop() override {}

private:
    qint64 m_elapsed = 0;
};

} // namespace vuv::test
