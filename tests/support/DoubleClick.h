#pragma once

// A person's double click on a real X window, stamped with synthetic times:
// the second press, close enough in time and place, comes to the widgets as
// a double click, as from a mouse; the fake clock moves by the same gap.

#include "FakeClock.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <functional>

namespace vuv::test {

// One press or release at the global point `at`, to the window the X server
// has there, stamped `time`.
inline void pointerAt(QPoint at, QEvent::Type type, int time)
{
    QWindow *window = QGuiApplication::topLevelAt(at);
    QVERIFY2(window, "no window under the pointer");
    const QPointF local = window->mapFromGlobal(QPointF(at));
    const bool press = type == QEvent::MouseButtonPress;
    qt_handleMouseEvent(window, local, QPointF(at), press ? Qt::LeftButton : Qt::NoButton, Qt::LeftButton, type, {},
                        time);
    QCoreApplication::processEvents();
}

// A double click at the global point `at`, its clicks `gapMs` apart; `between`
// runs after the first click (a call answering in between). QTest's own
// clicks afterwards stay single.
inline void doubleClickAt(QPoint at, int gapMs, FakeClock &clock, const std::function<void()> &between)
{
    const int start = QTest::lastMouseTimestamp + 1000;
    pointerAt(at, QEvent::MouseButtonPress, start);
    pointerAt(at, QEvent::MouseButtonRelease, start + 60);
    between();
    clock.advance(gapMs);
    pointerAt(at, QEvent::MouseButtonPress, start + gapMs);
    pointerAt(at, QEvent::MouseButtonRelease, start + gapMs + 60);
    QTest::lastMouseTimestamp = start + gapMs + 60 + 1000;
}

} // namespace vuv::test
