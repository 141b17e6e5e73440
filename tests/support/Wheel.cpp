#include "Wheel.h"

#include <QCoreApplication>
#include <QWheelEvent>
#include <QWidget>

// QCoreApplication names this function its friend; Qt's own definition is not
// exported, so the test binary gives it one. It is how an event gets marked
// as coming from the window system without Qt's private headers.
bool qt_sendSpontaneousEvent(QObject *receiver, QEvent *event)
{
    return QCoreApplication::sendSpontaneousEvent(receiver, event);
}

namespace vuv::test {

bool turnWheel(QWidget *window, QPoint pos, int notches)
{
    QWidget *target = window->childAt(pos);
    if (!target)
        target = window;
    const QPoint local = target->mapFrom(window, pos);
    QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    qt_sendSpontaneousEvent(target, &wheel);
    return wheel.isAccepted();
}

} // namespace vuv::test
