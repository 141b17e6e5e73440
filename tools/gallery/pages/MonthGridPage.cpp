/*
 * Shows whole months of attendance cells on a gallery page. gridMonth gives MonthGrid a function
 * that turns a date into a cell, choosing the code from the date alone, so a month looks the same
 * each time. makeMonths picks months that need four, five and six week rows.
 */
#include "Gallery.h"

#include "theme/Theme.h"
#include "ui/AttendanceDayCell.h"
#include "ui/MonthGrid.h"
#include "ui/VuvLabel.h"

#include <QDate>

using namespace vuv;
using namespace Qt::StringLiterals;

namespace {

// A month marked up to `today`, cycling through every code so each shows,
// with weekends off and a few unmarked days.
QWidget *gridMonth(QDate first, QDate today)
{
    // The grid gets a callback, so `today` is captured by value and stays valid after this
    // function returns.
    auto *grid = new MonthGrid(first, [today](QDate day) -> QWidget * {
        std::optional<AttendanceCode> code;
        // Qt numbers Sunday as 7. On other days, multiples of 9 stay unmarked, and the rest take
        // index day % 8: the 10th gives 2. The list of codes needs at least eight entries.
        if (day.dayOfWeek() == 7)
            code = AttendanceCode::weeklyOff;
        else if (day.day() % 9 != 0)
            code = allAttendanceCodes[std::size_t(day.day() % 8)];
        // A future holiday already on the calendar keeps its code but shows none.
        if (day > today && day.day() != 26)
            code = day.dayOfWeek() == 7 ? std::optional(AttendanceCode::weeklyOff) : std::nullopt;
        // Has to follow the clearing step, which leaves the 26th alone; without it a future 26th
        // would keep the cycled code at index 26 % 8 = 2.
        if (day > today && day.day() == 26)
            code = AttendanceCode::holiday;
        return new AttendanceDayCell(day, code, day == today, day > today);
    });
    grid->setFixedWidth(500);
    auto *title = new VuvLabel(first.toString(u"MMMM yyyy"_s), vuvText(15, {.weight = 700}));
    return gallery::column({title, grid}, 10);
}

QWidget *makeMonths()
{
    // With weeks from Monday, February 2021 starts on a Monday and fills exactly 4 rows. February
    // 2026 starts on a Sunday and needs 5, and March 2026, also from a Sunday but with 31 days,
    // needs 6.
    return gallery::page({
        gallery::section(u"Month grid"_s,
                         gallery::row({gridMonth(QDate(2021, 2, 1), QDate(2021, 2, 17)),
                                       gridMonth(QDate(2026, 2, 1), QDate(2026, 2, 12))},
                                      40, Qt::AlignTop),
                         u"4 and 5 week rows; today outlined in primary, later days at 70 %"_s),
        gallery::section(u"Six week rows"_s,
                         gallery::row({gridMonth(QDate(2026, 3, 1), QDate(2026, 3, 18))}, 40, Qt::AlignTop),
                         u"26 March is a future holiday: outlined, no code text"_s),
    });
}

} // namespace

VUV_GALLERY_PAGE(monthgrid, "Month grid", 55, makeMonths)
