#pragma once

// Controls hidden under the bars drawn over a window's foot. The bars are
// found as one kind, by where they are and what they do, not from a list:
//  - the overlay host's bar (a snack or a toast), floating over everything;
//  - every FootBar (the kind the overlay host keeps snacks above);
//  - any widget whose bottom edge lies at the window's foot (within a bar's
//    margin) that is drawn over what its parent holds beneath it: the phone
//    navigation, a reply bar, a sticky action bar, the sheet's unsaved bar.
// A control under one of them is a fault unless the page can still be
// scrolled far enough to bring it out.

#include "PageFacts.h"

#include "ui/FootBar.h"
#include "ui/Outset.h"
#include "ui/OverlayHost.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QWidget>

#include <utility>

namespace vuv::test {

// How far above the window's foot a bar anchored there may float.
inline constexpr int kFootMargin = 32;

inline QRect rectInWindow(const QWidget *w, const QWidget &window)
{
    return QRect(w->mapTo(&window, QPoint(0, 0)), w->size());
}

// Whether `w` is drawn over one of the siblings laid before it (under it).
inline bool drawnOverASibling(const QWidget *w)
{
    const QWidget *parent = w->parentWidget();
    if (!parent)
        return false;
    for (const QObject *o : parent->children()) {
        if (o == w)
            return false;
        const auto *s = qobject_cast<const QWidget *>(o);
        if (s && !s->isWindow() && s->isVisible() && !qobject_cast<const Outset *>(s) &&
            s->geometry().intersects(w->geometry()))
            return true;
    }
    return false;
}

// The bars over the foot of `window`.
inline QList<const QWidget *> footBars(QWidget &window)
{
    QList<const QWidget *> bars;
    for (const QWidget *w : window.findChildren<QWidget *>()) {
        if (!w->isVisibleTo(&window) || w->isWindow() || w->size().isEmpty())
            continue;
        if (qobject_cast<const FloatingBar *>(w) || qobject_cast<const FootBar *>(w)) {
            bars << w;
            continue;
        }
        if (qobject_cast<const OverlayHost *>(w) || qobject_cast<const Outset *>(w) ||
            w->testAttribute(Qt::WA_TransparentForMouseEvents))
            continue;
        const QRect box = rectInWindow(w, window);
        if (box.bottom() + 1 < window.height() - kFootMargin || box.bottom() + 1 > window.height() ||
            box.height() * 2 > window.height() || !drawnOverASibling(w))
            continue;
        bars << w;
    }
    return bars;
}

// Whether `above` is drawn after (over) `below`: the branch of their nearest
// common ancestor holding `above` comes later among its children.
inline bool drawnOver(const QWidget *above, const QWidget *below)
{
    for (const QWidget *a = above; a; a = a->parentWidget())
        for (const QWidget *b = below; b; b = b->parentWidget())
            if (a->parentWidget() && a->parentWidget() == b->parentWidget()) {
                const QObjectList &kids = a->parentWidget()->children();
                return kids.indexOf(a) > kids.indexOf(b);
            }
    return false;
}

inline bool isControl(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QTextEdit *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w);
}

// How far the scroll areas holding `w` (and not `bar`) can still scroll it
// up, and the viewport of the outermost of them: what lies inside it moves.
inline std::pair<int, const QWidget *> scrollLeft(const QWidget *w, const QWidget *bar)
{
    int left = 0;
    const QWidget *viewport = nullptr;
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(p); area && !area->isAncestorOf(bar)) {
            const int room = area->verticalScrollBar()->maximum() - area->verticalScrollBar()->value();
            if (room > 0) {
                left += room;
                viewport = area->viewport();
            }
        }
    return {left, viewport};
}

// The part of `w` its ancestors up to `window` let show, in window
// coordinates, once what lies inside `viewport` is scrolled up by `lift`.
inline QRect shownPart(const QWidget *w, const QWidget &window, int lift = 0, const QWidget *viewport = nullptr)
{
    bool moving = viewport && viewport->isAncestorOf(w);
    QRect shown = rectInWindow(w, window).translated(0, moving ? -lift : 0);
    for (const QWidget *p = w->parentWidget(); p && p != &window; p = p->parentWidget()) {
        if (p == viewport)
            moving = false;
        shown &= rectInWindow(p, window).translated(0, moving ? -lift : 0);
    }
    return shown & window.rect();
}

// The controls under `root` hidden (even in part) under a bar over the
// window's foot, as "<control> lies under <bar> by w×h".
inline QStringList underFootBars(QWidget &window, QWidget *root)
{
    QStringList out;
    const QList<const QWidget *> bars = footBars(window);
    if (bars.isEmpty())
        return out;
    for (const QWidget *c : root->findChildren<QWidget *>()) {
        if (!isControl(c) || !c->isVisibleTo(&window) || !c->isEnabled() || c->isWindow())
            continue;
        for (const QWidget *bar : bars) {
            if (bar == c || bar->isAncestorOf(c) || c->isAncestorOf(bar) || !drawnOver(bar, c))
                continue;
            const QRect barBox = rectInWindow(bar, window);
            if (!shownPart(c, window).intersects(barBox))
                continue;
            const auto [lift, viewport] = scrollLeft(c, bar);
            const QRect still = shownPart(c, window, lift, viewport) & barBox;
            if (still.isEmpty())
                continue;
            out << QStringLiteral("%1 lies under %2 by %3×%4")
                       .arg(widgetName(c), widgetName(bar))
                       .arg(still.width())
                       .arg(still.height());
        }
    }
    return out;
}

} // namespace vuv::test
