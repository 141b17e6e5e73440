/*
 * Sends wheel events through Qt's application object and uses them to probe a scrolling page.
 * wheelLeftUnscrolled() picks the page's childless widgets, puts the scroll bar back to the top
 * and aims turnWheel() at each one's centre. It then judges by the bar's value alone, not by
 * whether the event was accepted.
 */
#include "Wheel.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

namespace vuv::test {

bool turnWheel(QWidget *window, QPoint pos, int notches)
{
    QWidget *target = window->childAt(pos);
    if (!target)
        target = window;
    const QPoint local = target->mapFrom(window, pos);
    QWheelEvent wheel(local, target->mapToGlobal(local), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Marked as the window system's and handed to notify() as Qt's own
    // mouse helpers do: sendEvent() would take the mark off again.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    QApplication::instance()->notify(target, &wheel);
    return wheel.isAccepted();
}

QStringList wheelLeftUnscrolled(QWidget *window, QScrollArea *page, int *tried)
{
    QStringList stuck;
    int count = 0;
    QScrollBar *bar = page->verticalScrollBar();
    // The climb starts at the parent and ends at `page`, so the page's own scroll range is not
    // counted.
    const auto ownScroller = [page](const QWidget *w) {
        for (const QWidget *p = w->parentWidget(); p && p != page; p = p->parentWidget())
            if (auto *area = qobject_cast<const QAbstractScrollArea *>(p);
                area && (area->verticalScrollBar()->maximum() > 0 || area->horizontalScrollBar()->maximum() > 0))
                return true;
        return false;
    };
    const QList<QWidget *> all = page->widget()->findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (!w->isVisibleTo(window) || w->isWindow() || w->testAttribute(Qt::WA_TransparentForMouseEvents) ||
            !w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty() || ownScroller(w))
            continue;
        // Must come before the mapping below, since the previous turn may have moved the content.
        bar->setValue(0);
        const QPoint at = w->mapTo(window, w->rect().center());
        // The second test drops a widget covered by another at its centre: the wheel would go to
        // that other one.
        if (!page->viewport()->rect().contains(page->viewport()->mapFrom(window, at)) || window->childAt(at) != w)
            continue;
        ++count;
        turnWheel(window, at);
        // A page with no scroll range counts as tried but never as stuck.
        if (bar->value() == 0 && bar->maximum() > 0)
            stuck << QString::fromLatin1(w->metaObject()->className()) +
                         (w->accessibleName().isEmpty() ? QString()
                                                        : QStringLiteral(" \"%1\"").arg(w->accessibleName()));
    }
    bar->setValue(0);
    if (tried)
        *tried = count;
    return stuck;
}

} // namespace vuv::test
