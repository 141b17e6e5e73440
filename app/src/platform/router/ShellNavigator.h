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

    // Shows a branch with the pages it had, or back at its initial location
    // when `initialLocation` is set (how a tap on the current destination
    // closes the pages opened inside it). Goes through the router's queue.
    void goBranch(int index, bool initialLocation = false);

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
