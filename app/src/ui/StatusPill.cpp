/*
 * Gives a task's status its pill: the status is stored first, then lookChanged() announces it, and
 * look() builds the text, colours and icon from the current theme.
 */
#include "ui/StatusPill.h"

#include "theme/Theme.h"

namespace vuv {

using namespace Qt::StringLiterals;

StatusPill::StatusPill(TaskStatus status, PillSize size, QWidget *parent) : VuvPill(size, parent), m_status(status)
{
    lookChanged();
}

void StatusPill::setStatus(TaskStatus status)
{
    m_status = status;
    lookChanged();
}

PillLook StatusPill::lookFor(TaskStatus status)
{
    const StateColors &s = theme().vuv().status(status);
    switch (status) {
    case TaskStatus::completed:
        return {u"Completed"_s, s.fill, s.fg, 0xF0BE, true};
    case TaskStatus::inProgress:
        return {u"In progress"_s, s.fill, s.fg, 0xF724, true};
    case TaskStatus::delayed:
        // Leaves the switch so that the function ends in a return on each path.
        break;
    }
    return {u"Delayed"_s, s.fill, s.fg, 0xF083, true};
}

} // namespace vuv
