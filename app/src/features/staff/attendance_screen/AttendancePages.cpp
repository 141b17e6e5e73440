/*
 * Makes the attendance page without a parent, handing the optional day through.
 */
#include "features/staff/attendance_screen/HrAttendanceScreen.h"
#include "router/Pages.h"

namespace vuv::pages {

QWidget *hrAttendanceScreen(std::optional<QDate> day)
{
    return new staff::HrAttendanceScreen(day);
}

} // namespace vuv::pages
