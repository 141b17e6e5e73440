#include "platform/router/ShellNavigator.h"

#include "platform/router/Router.h"

#include <QCoreApplication>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vuv {

ShellNavigator::ShellNavigator(Router *router, int branchCount)
    : m_router(router), m_branches(new QStackedWidget(this)), m_branchCount(branchCount)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_branches);
    for (int i = 0; i < branchCount; ++i) {
        auto *stack = new QStackedWidget(m_branches);
        m_branches->addWidget(stack);
        m_stacks.append(stack);
    }
}

void ShellNavigator::goBranch(int index, bool initialLocation)
{
    if (m_router)
        m_router->switchBranch(this, index, initialLocation);
}

bool ShellNavigator::atFirstPage(int index) const
{
    const QStackedWidget *stack = m_stacks.value(index);
    return stack && stack->count() <= 1;
}

QStackedWidget *ShellNavigator::branchStack(int index)
{
    return m_stacks.value(index);
}

void ShellNavigator::bringToFront(QStackedWidget *stack, QWidget *page)
{
    if (!stack || !page)
        return;
    stack->setCurrentWidget(page);
    if (page->geometry() != stack->contentsRect())
        page->setGeometry(stack->contentsRect());
    // A page hidden while the window was resized hears of its new size as it
    // shows, before what it holds has been shown and sized: it hears of it
    // again once all of it stands at the new size.
    if (!page->isVisible())
        return;
    static constexpr char kFrontSize[] = "vuvFrontSize";
    const QSize before = page->property(kFrontSize).toSize();
    page->setProperty(kFrontSize, page->size());
    if (before.isValid() && before != page->size()) {
        QResizeEvent again(page->size(), before);
        QCoreApplication::sendEvent(page, &again);
    }
}

void ShellNavigator::setCurrent(int index)
{
    if (index == m_current)
        return;
    m_current = index;
    bringToFront(m_branches, m_branches->widget(index));
    if (QStackedWidget *stack = m_stacks.value(index); stack && stack->currentWidget())
        bringToFront(stack, stack->currentWidget());
    emit currentIndexChanged(index);
}

} // namespace vuv
