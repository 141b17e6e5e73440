/*
 * Makes a new attendance screen without a container on each call.
 */
#include "features/employee/attendance/MyAttendanceScreen.h"
#include "router/Pages.h"

namespace vuv::pages {

QWidget *myAttendanceScreen()
{
    return new employee::MyAttendanceScreen;
}

} // namespace vuv::pages
