#pragma once

#include "data/local/OutboxItem.h"
#include "state/ReportDay.h"

#include <QWidget>

#include <functional>

namespace vuv {
class VuvBanner;
}

namespace vuv::employee {

// A report still waiting in the outbox: a banner (waiting, on its way, or
// the server's refusal) with "Edit", and its tasks. No notes, no comments.
class QueuedDetail : public QWidget
{
    Q_OBJECT
public:
    QueuedDetail(const OutboxItem &item, std::function<void()> onEdit, std::optional<FilingRun> run = std::nullopt,
                 QWidget *parent = nullptr);
    VuvBanner *banner() const { return m_banner; }
    int taskCount() const { return m_tasks; }

private:
    VuvBanner *m_banner;
    int m_tasks = 0;
};

} // namespace vuv::employee
