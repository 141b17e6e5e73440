#include "platform/router/ShellNavigator.h"

#include "platform/router/Router.h"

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

QStackedWidget *ShellNavigator::branchStack(int index)
{
    return m_stacks.value(index);
}

void ShellNavigator::setCurrent(int index)
{
    if (index == m_current)
        return;
    m_current = index;
    m_branches->setCurrentIndex(index);
    emit currentIndexChanged(index);
}

} // namespace vuv
