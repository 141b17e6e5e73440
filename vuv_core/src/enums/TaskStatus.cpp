#include "enums/TaskStatus.h"

#include "enums/EnumTable.h"

namespace vuv {

namespace {
using Row = detail::EnumRow<TaskStatus>;
constexpr std::array<Row, 3> rows{{
    {TaskStatus::completed, u"completed", u"", "completed"},
    {TaskStatus::inProgress, u"in_progress", u"", "inProgress"},
    {TaskStatus::delayed, u"delayed", u"", "delayed"},
}};
} // namespace

QString wire(TaskStatus status)
{
    return QString::fromUtf16(detail::rowOf(rows, status).wire);
}
QString enumName(TaskStatus status)
{
    return detail::nameOf(rows, "TaskStatus", status);
}

template<>
TaskStatus fromWire<TaskStatus>(const QString &text)
{
    return detail::lookupWire(rows, text, u"Unknown task status: ");
}

} // namespace vuv
