#pragma once

#include <QWidget>

namespace vuv {

// A bar anchored at the window's foot: the phone's navigation, a reply bar,
// a page's action bar, a sheet's unsaved bar. Snacks and toasts stand above
// every one that shows under them, whatever page it belongs to: the overlay
// host finds them by their kind, so a new bar needs no marking.
//
// A bar moves on screen without hearing of it (its page cross-fades, a stack
// switches): it watches its ancestors too and has the snacks placed again.
class FootBar : public QWidget
{
    Q_OBJECT
public:
    explicit FootBar(QWidget *parent = nullptr);
};

// Has snacks and toasts stand above `w` wherever it shows in their way, as
// above a FootBar, though it is no bar: a comment composer that ends a
// scrolling pane is the pane's foot, and what is typed there stays in view.
// It moves as its pane scrolls; the snacks follow it.
void countAsFoot(QWidget *w);
// `w` no longer counts as a foot (a comment that was just posted, once
// another came).
void stopCountingAsFoot(QWidget *w);
bool countsAsFoot(const QWidget *w);

} // namespace vuv
