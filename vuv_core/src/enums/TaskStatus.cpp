/*
 * Converts a task's status to and from its server text through a table whose row order must match
 * the enumeration.
 */
#include "enums/TaskStatus.h"

#include "enums/EnumTable.h"

namespace vuv {

namespace {
using TaskStatusRow = detail::EnumRow<TaskStatus>;
// Nothing here reads the label column, so it stays empty. Reading matches the server text exactly:
// "in_progress" is accepted, "inProgress" throws.
constexpr std::array<TaskStatusRow, 3> taskStatusRows{{
    {TaskStatus::completed, u"completed", u"", "completed"},
    {TaskStatus::inProgress, u"in_progress", u"", "inProgress"},
    {TaskStatus::delayed, u"delayed", u"", "delayed"},
}};
} // namespace

QString wire(TaskStatus status)
{
    return QString::fromUtf16(detail::rowOf(taskStatusRows, status).wire);
}
QString enumName(TaskStatus status)
{
    return detail::nameOf(taskStatusRows, "TaskStatus", status);
}

template<>
TaskStatus fromWire<TaskStatus>(const QString &text)
{
    return detail::lookupWire(taskStatusRows, text, u"Unknown task status: ");
}

} // namespace vuv
