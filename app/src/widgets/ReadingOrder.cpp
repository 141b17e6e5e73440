#include "widgets/ReadingOrder.h"

#include "ui/OverlayHost.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace vuv {

namespace {

// The children of `parent` in reading order: in lines from the top (a child
// whose top lies above the middle of a line's first child is on that line),
// each line from left to right.
QList<QWidget *> childrenInReadingOrder(QWidget *parent)
{
    QList<QWidget *> children;
    for (QObject *o : parent->children())
        if (auto *w = qobject_cast<QWidget *>(o); w && !w->isWindow() && !w->isHidden())
            children << w;
    std::stable_sort(children.begin(), children.end(),
                     [](const QWidget *a, const QWidget *b) { return a->geometry().top() < b->geometry().top(); });
    const bool mirrored = parent->layoutDirection() == Qt::RightToLeft;
    QList<QWidget *> ordered;
    for (qsizetype start = 0; start < children.size();) {
        const QRect first = children[start]->geometry();
        qsizetype end = start + 1;
        while (end < children.size() && children[end]->geometry().top() < first.center().y())
            ++end;
        QList<QWidget *> line = children.mid(start, end - start);
        std::stable_sort(line.begin(), line.end(), [mirrored](const QWidget *a, const QWidget *b) {
            return mirrored ? a->geometry().right() > b->geometry().right()
                            : a->geometry().left() < b->geometry().left();
        });
        ordered << line;
        start = end;
    }
    return ordered;
}

// Whether Tab may stop on `w` now.
bool takesTab(const QWidget *w, const QWidget *window)
{
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && w->isEnabled() &&
           w->isVisibleTo(window);
}

// Whether `w` is one of the stops placed right after a control (a snack's)
// whose control still stands in the Tab round: they are reached from it.
bool anchored(const QWidget *w, const QWidget *window)
{
    auto *origin = qobject_cast<QWidget *>(w->property("vuvTabsAfter").value<QObject *>());
    return origin && takesTab(origin, window);
}

void collectStops(QWidget *parent, const QWidget *window, QList<QWidget *> &stops)
{
    for (QWidget *child : childrenInReadingOrder(parent)) {
        if (takesTab(child, window))
            stops << child;
        if (child->property("vuvOwnTabOrder").toBool()) {
            for (QWidget *w = child->nextInFocusChain(); w && w != child && child->isAncestorOf(w);
                 w = w->nextInFocusChain())
                if (takesTab(w, window) && !stops.contains(w))
                    stops << w;
            continue;
        }
        collectStops(child, window, stops);
    }
}

QList<QWidget *> stopsOf(QWidget *page)
{
    QList<QWidget *> stops;
    collectStops(page, page->window(), stops);
    // A stop that names the one it follows (`vuvTabsAfterStop`: the show
    // buttons of passwords after the form's last field) stands there instead.
    QList<QWidget *> movers;
    for (QWidget *w : std::as_const(stops))
        if (w->property("vuvTabsAfterStop").isValid())
            movers << w;
    for (QWidget *w : std::as_const(movers))
        stops.removeOne(w);
    for (qsizetype pass = 0; pass < movers.size() && !movers.isEmpty(); ++pass)
        for (qsizetype i = 0; i < movers.size();) {
            const qsizetype at =
                stops.indexOf(qobject_cast<QWidget *>(movers[i]->property("vuvTabsAfterStop").value<QObject *>()));
            if (at < 0) {
                ++i;
                continue;
            }
            stops.insert(at + 1, movers.takeAt(i));
        }
    stops << movers;
    return stops;
}

// The stop of `stops` that `w` is or lies in; -1 when none.
qsizetype indexIn(const QList<QWidget *> &stops, const QWidget *w)
{
    for (const QWidget *at = w; at; at = at->parentWidget())
        if (const qsizetype i = stops.indexOf(const_cast<QWidget *>(at)); i >= 0)
            return i;
    return -1;
}

// Gives `w` the focus as Tab does, and scrolls every area it lies in to
// show it.
void tabTo(QWidget *w, bool next)
{
    w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(p))
            area->ensureWidgetVisible(w);
}

class TabWatch : public QObject
{
public:
    QList<QPointer<QWidget>> pages;

    // The innermost page that holds `inner`, in `window`; null when none.
    QWidget *enclosingPage(const QWidget *inner, const QWidget *window) const
    {
        QWidget *found = nullptr;
        for (const QPointer<QWidget> &p : pages)
            if (p && p != inner && p->isVisible() && p->window() == window && p->isAncestorOf(inner) &&
                (!found || found->isAncestorOf(p)))
                found = p;
        return found;
    }

    // The last of the stops placed right after `origin` (a snack's action
    // and close button); null when none is.
    static QWidget *lastAfter(QWidget *origin, QWidget *window)
    {
        QWidget *w = origin->nextInFocusChain();
        if (!w || !w->property("vuvTabsAfterFocus").toBool() || !takesTab(w, window))
            return nullptr;
        while (QWidget *n = w->nextInFocusChain()) {
            if (n->property("vuvTabsAfter").value<QObject *>() != origin || !takesTab(n, window))
                break;
            w = n;
        }
        return w;
    }

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !receiver->isWidgetType())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        auto *focus = static_cast<QWidget *>(receiver);
        // A text that takes the Tab as a character keeps it.
        if (auto *edit = qobject_cast<QPlainTextEdit *>(focus); edit && !edit->tabChangesFocus())
            return false;
        if (auto *edit = qobject_cast<QTextEdit *>(focus); edit && !edit->tabChangesFocus())
            return false;
        QWidget *window = focus->window();
        // A dialog or sheet keeps the Tab within itself.
        if (OverlayHost *host = OverlayHost::of(focus); host && host->topRoute())
            return false;
        const bool next = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
        return step(focus, window, next, false);
    }

private:
    // Moves the focus on from `focus` as Tab (`next`) or Shift+Tab does;
    // false leaves the key to Qt. `pastAfter`: from `focus` on, as though
    // the stops placed right after it (a snack's) were already behind.
    bool step(QWidget *focus, QWidget *window, bool next, bool pastAfter)
    {
        // The last of a snack's stops, Tab having gone through them, hands
        // on to where the control they came after goes.
        if (QWidget *origin = qobject_cast<QWidget *>(focus->property("vuvTabsAfter").value<QObject *>());
            next && origin && anchored(focus, window)) {
            QWidget *after = focus->nextInFocusChain();
            if (after && after->property("vuvTabsAfter").value<QObject *>() == origin && takesTab(after, window))
                return false;
            return step(origin, window, true, true);
        }
        // A stop placed right after the focus from outside the page (a
        // snack's action) comes first, and Shift+Tab from it goes back to
        // where the person was: the window's own order holds both.
        if (QWidget *after = focus->nextInFocusChain();
            next && !pastAfter && after && after->property("vuvTabsAfterFocus").toBool() && takesTab(after, window)) {
            tabTo(after, true);
            return true;
        }
        if (!next && anchored(focus, window))
            return false;
        pages.removeAll(nullptr);
        QWidget *page = nullptr;
        for (const QPointer<QWidget> &p : std::as_const(pages))
            if (p->isVisible() && p->window() == window && (p == focus || p->isAncestorOf(focus)) &&
                (!page || page->isAncestorOf(p)))
                page = p;
        if (page) {
            const QList<QWidget *> stops = stopsOf(page);
            const qsizetype at = indexIn(stops, focus);
            if (stops.isEmpty())
                return false;
            if (at >= 0 && (next ? at + 1 < stops.size() : at > 0)) {
                // Back onto a control with a snack's stops after it: onto
                // the last of them, the way Tab came.
                QWidget *to = stops[at + (next ? 1 : -1)];
                QWidget *last = next ? nullptr : lastAfter(to, window);
                tabTo(last ? last : to, next);
                return true;
            }
            if (at < 0) {
                // On the page itself (it holds the focus for its keys): Tab
                // starts at its first stop.
                tabTo(next ? stops.constFirst() : stops.constLast(), next);
                return true;
            }
            // Off the page's end: on in the page around it (the shell's
            // navigation beside a section's page), as that page reads.
            QWidget *from = next ? stops.constLast() : stops.constFirst();
            QList<QWidget *> round = stops;
            for (QWidget *outer = enclosingPage(page, window); outer; outer = enclosingPage(outer, window)) {
                const QList<QWidget *> outerStops = stopsOf(outer);
                const qsizetype i = outerStops.indexOf(from);
                if (i < 0)
                    break;
                if (next ? i + 1 < outerStops.size() : i > 0) {
                    tabTo(outerStops[i + (next ? 1 : -1)], next);
                    return true;
                }
                page = outer;
                round = outerStops;
            }
            // Off the end of them all: on to what the window's order gives
            // after (or before) the page, else round the page again.
            for (QWidget *w = next ? from->nextInFocusChain() : from->previousInFocusChain(); w && w != from;
                 w = next ? w->nextInFocusChain() : w->previousInFocusChain())
                if (!page->isAncestorOf(w) && takesTab(w, window) && !anchored(w, window)) {
                    tabTo(w, next);
                    return true;
                }
            tabTo(next ? round.constFirst() : round.constLast(), next);
            return true;
        }
        // From outside every page: where the window's order goes; into a page
        // at its first stop (its last, going back).
        for (QWidget *w = next ? focus->nextInFocusChain() : focus->previousInFocusChain(); w && w != focus;
             w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
            if (!takesTab(w, window) || (anchored(w, window) && w != focus->nextInFocusChain()))
                continue;
            for (const QPointer<QWidget> &p : std::as_const(pages))
                if (p->isVisible() && p->window() == window && p->isAncestorOf(w)) {
                    const QList<QWidget *> stops = stopsOf(p);
                    if (stops.isEmpty())
                        return false;
                    tabTo(next ? stops.constFirst() : stops.constLast(), next);
                    return true;
                }
            return false;
        }
        return false;
    }
};

TabWatch *tabWatch()
{
    static QPointer<TabWatch> watch;
    if (!watch && QCoreApplication::instance()) {
        watch = new TabWatch;
        watch->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watch);
    }
    return watch;
}

} // namespace

void followReadingOrder(QWidget *page)
{
    if (TabWatch *watch = tabWatch(); watch && !watch->pages.contains(page))
        watch->pages << page;
}

} // namespace vuv
