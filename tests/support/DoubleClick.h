#pragma once

// A person's double click, stamped with synthetic times: the second press,
// close enough in time and place, comes as a double click, as from a mouse;
// the fake clock moves by the same gap. doubleClickAt goes through the window
// system (a real X window); doubleClickOn goes to the widgets (any platform).

#include "FakeClock.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>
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

// A double click at `pos` of `w`, its clicks `gapMs` apart (event time and
// `clock`); `between` runs after the first click (a call answering, or
// failing, in between). The second click goes to whatever widget stands at
// that place by then. QTest's own clicks afterwards stay single.
inline void doubleClickOn(QWidget *w, QPoint pos, int gapMs, FakeClock &clock,
                          const std::function<void()> &between = {})
{
    const QPoint global = w->mapToGlobal(pos);
    QPointer<QWidget> first(w);
    QTest::mousePress(w, Qt::LeftButton, {}, pos);
    const int pressedAt = QTest::lastMouseTimestamp;
    if (first)
        QTest::mouseRelease(first, Qt::LeftButton, {}, pos);
    if (between)
        between();
    clock.advance(gapMs);
    QWidget *second = QApplication::widgetAt(global);
    if (!second) {
        // Platforms without window stacking (offscreen): the deepest widget
        // of the visible window there.
        const QList<QWidget *> tops = QApplication::topLevelWidgets();
        for (auto it = tops.crbegin(); it != tops.crend() && !second; ++it) {
            QWidget *top = *it;
            if (!top->isVisible() || !top->geometry().contains(global))
                continue;
            QWidget *child = top->childAt(top->mapFromGlobal(global));
            second = child ? child : top;
        }
    }
    QVERIFY2(second, "nothing under the pointer for the second click");
    // The next press is stamped one past this.
    QTest::lastMouseTimestamp = pressedAt + gapMs - 1;
    QPointer<QWidget> target(second);
    QTest::mousePress(second, Qt::LeftButton, {}, second->mapFromGlobal(global));
    if (target)
        QTest::mouseRelease(target, Qt::LeftButton, {}, target->mapFromGlobal(global));
    QTest::lastMouseTimestamp = pressedAt + gapMs + 2000;
}

} // namespace vuv::test
