/*
 * Binds two key sequences on a page to one callback, as shortcuts the page owns.
 */
#include "features/employee/widgets/RefreshShortcuts.h"

#include <QShortcut>
#include <QWidget>

namespace vuv::employee {

void addRefreshShortcuts(QWidget *page, std::function<void()> refresh)
{
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)}) {
        auto *shortcut = new QShortcut(keys, page);
        // The default window context would fire them with focus elsewhere in the window.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, page, refresh);
    }
}

} // namespace vuv::employee
