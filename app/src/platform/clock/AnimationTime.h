#pragma once

#include <QObject>

namespace vuv {

// Who moves Qt's animation time: its animation timer, or a test by hand
// (ManualAnimationDriver in tests/support says so while it is installed).
// The ambient ticker keeps a timer of its own at its frame rate, so that a
// window with only slow idle motions is woken for their frames alone and
// not by the 60 Hz animation timer; while a test drives animation time by
// hand it follows that time instead, so that the test moves it too.
class AnimationTime final : public QObject
{
    Q_OBJECT
public:
    static AnimationTime &instance();

    bool isDrivenByHand() const { return m_handDrivers > 0; }
    // A driver moving time by hand was installed (true) or removed (false);
    // they may nest.
    void setHandDriver(bool installed);

signals:
    void drivenByHandChanged(bool byHand);

private:
    using QObject::QObject;
    int m_handDrivers = 0;
};

} // namespace vuv
