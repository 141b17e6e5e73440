#pragma once

#include <QPointer>
#include <QWidget>

namespace vuv::focus {

// The first control of `root` that Tab would reach (shown, enabled, taking
// Tab), in the order of the focus chain; null when there is none.
QWidget *firstIn(QWidget *root);

// The first text field (a line, a text, a spin box) of `root` that Tab
// would reach; null when there is none.
QWidget *firstFieldIn(QWidget *root);

// Where `control` stands among the controls of `root` (-1: not there), and
// the control at such a place of a rebuilt `root` (the last when fewer, the
// first when `at` is -1).
int indexIn(QWidget *root, QWidget *control);
QWidget *nthIn(QWidget *root, int at);

// Gives `to` the focus the way the last input would have brought it: a ring
// when it was the keyboard, none after a click.
void give(QWidget *to);

// Where the focus stands in a list that is about to be rebuilt: the row (a
// direct child of the list, counted in the order the list lays its rows out)
// and which of the row's controls. restore() puts it back at the same place in
// the new rows: the same control of the row now at that place (the next one
// when that row went, the last when the list got shorter), else the row's
// first control, else the list's. Nothing happens when the focus was
// elsewhere.
class FocusSpot
{
public:
    static FocusSpot take(QWidget *list);
    bool isHeld() const { return m_list != nullptr; }
    // `otherwise` takes the focus when the list has no control left.
    void restore(QWidget *otherwise = nullptr) const;

private:
    void restoreNow(QWidget *otherwise) const;

    QPointer<QWidget> m_list;
    int m_row = -1;
    int m_control = 0;
};

// The router's memory of a page's focus: the control that had it when
// another page came in front (the one that opened a sub-page), handed back
// when the page is shown again.
void remember(QWidget *page, QWidget *focus);
// The remembered control of `page` if it can still take the focus.
QWidget *remembered(QWidget *page);

} // namespace vuv::focus
