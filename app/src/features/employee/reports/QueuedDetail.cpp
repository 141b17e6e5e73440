/*
 * Shows a report that is still waiting to be sent, as a banner on its state above one tile per
 * task. Everything is built once in the constructor and the item is not kept, so a change of state
 * needs a new widget.
 */
#include "features/employee/reports/QueuedDetail.h"

#include "features/employee/reports/TaskTile.h"
#include "features/employee/widgets/EmployeeText.h"
#include "ui/VuvBanner.h"
#include "widgets/PageFrame.h"

#include <QVBoxLayout>

namespace vuv::employee {

// A run in progress wins over an earlier error: an item with lastError set that is being filed
// again shows the info banner, not the old refusal. Only without a run does lastError decide
// between the error and the queued banner.
QueuedDetail::QueuedDetail(const OutboxItem &item, std::function<void()> onEdit, std::optional<FilingRun> run,
                           QWidget *parent)
    : QWidget(parent),
      m_banner(run ? new VuvBanner(BannerKind::info, filingRunText(*run == FilingRun::checking),
                                   QStringLiteral("Saved on this computer."))
               : item.lastError
                   ? new VuvBanner(BannerKind::error, QStringLiteral("Couldn't send this report"), *item.lastError)
                   : new VuvBanner(BannerKind::offline, QStringLiteral("Queued · sends when online"),
                                   QStringLiteral("Saved on this computer.")))
{
    m_banner->setAction(QStringLiteral("Edit"), std::move(onEdit));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(m_banner);
    column->addSpacing(4);
    for (const DprTask &task : item.input.tasks) {
        column->addWidget(new TaskTile(task));
        ++m_tasks;
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(PageFrame::margin(this), 0, PageFrame::margin(this), 24);
    layout->addWidget(new PageFrame(content, 760));
}

} // namespace vuv::employee
