#pragma once

#include <QPointer>
#include <QWidget>

class QStackedWidget;

namespace vuv {

class Router;

// The area of a shell in which its branches show. The shell's frame (its
// navigation bar) places it and switches branches through it; each branch is
// a stack of pages that stays alive while another branch is in front.
class ShellNavigator : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
public:
    int currentIndex() const { return m_current; }
    int branchCount() const { return m_branchCount; }
    // The branch shows its first page: nothing was opened inside it.
    bool atFirstPage(int index) const;

    // Shows a branch with the pages it had, or back at its initial location
    // when `initialLocation` is set (how a tap on the current destination
    // closes the pages opened inside it). Goes through the router's queue.
    void goBranch(int index, bool initialLocation = false);

    // Puts `page` in front in `stack` at the stack's size now. A stacked
    // widget sizes only the page in front: one brought back after the window
    // was resized while it was hidden would keep its old size (and the
    // layout it chose for it, a phone's column in a wide window) until the
    // next resize, or would hear of its new size before what it holds has it
    // (a page that places its cards by the width of its column).
    static void bringToFront(QStackedWidget *stack, QWidget *page);

signals:
    void currentIndexChanged(int index);

private:
    friend class Router;
    ShellNavigator(Router *router, int branchCount);
    QStackedWidget *branchStack(int index);
    void setCurrent(int index);

    QPointer<Router> m_router;
    QStackedWidget *m_branches;
    QList<QStackedWidget *> m_stacks;
    int m_branchCount;
    int m_current = -1;
};

} // namespace vuv
