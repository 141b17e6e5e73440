/*
 * Turns a dashboard summary into the words, figures, colours and destinations that the dashboard
 * shows, without creating a widget. The KPI functions share one index: the order in which kpiPlans
 * appends its tiles is the order kpiTarget and kpiValue switch on. alertStyle and alertLead
 * likewise branch on the same kinds, so a button's wording and the page it opens belong together.
 * Nothing is kept between calls, but the alert colours are read from the current theme and have to
 * be fetched again when it changes.
 */
#include "features/staff/dashboard_screen/DashboardText.h"

#include "dates/Dates.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/StaffFormat.h"
#include "money/Money.h"
#include "text/Wording.h"
#include "theme/Theme.h"
#include "ui/AttendanceUi.h"

#include <cmath>

namespace vuv::staff::dashboard {

using namespace Qt::StringLiterals;

// The limits are inclusive: 1000 gives 5 columns, 999 and 640 give 3, and 639 gives 2.
int kpiColumns(int contentWidth)
{
    if (contentWidth >= 1000)
        return 5;
    if (contentWidth >= 640)
        return 3;
    return 2;
}

QString payrollMonthName(const DashboardSummary &s)
{
    const auto month = parseMonth(s.payrollMonth);
    return month ? monthName(*month) : QString();
}

// A tile's position is its index in kpiTarget and kpiValue, so a tile added or moved here needs
// the same change there.
QList<KpiPlan> kpiPlans(const DashboardSummary &s)
{
    QList<KpiPlan> tiles;
    tiles.append({u"Active employees"_s, 0xF233,
                  s.employeesJoinedThisMonth <= 0 ? u"No new joiners this month"_s
                                                  : u"+%1 joined this month"_s.arg(s.employeesJoinedThisMonth),
                  u"/hr/employees"_s, std::nullopt, false});
    // Nobody present while people are unmarked is read as a sheet not filled in yet: 0 present and
    // 12 unmarked gives "12 not marked yet". With nobody unmarked, the office and WFH counts show
    // even at 0.
    tiles.append({u"Present today"_s, 0xE174,
                  s.attendancePresent == 0 && s.attendanceUnmarked > 0
                      ? u"%1 not marked yet"_s.arg(s.attendanceUnmarked)
                      : u"%1 in office · %2 WFH"_s.arg(s.attendanceInOffice).arg(s.attendanceWfh),
                  u"/hr/attendance"_s, std::nullopt, false});
    QString leave = u"Nobody on leave"_s;
    if (!s.attendanceOnLeave.isEmpty()) {
        const OnLeaveToday &first = s.attendanceOnLeave.first();
        leave = first.employee.name + u" · "_s + AttendanceUi::display(first.code);
        // Only the first person is named, the rest are counted: three on leave end in " +2".
        if (s.attendanceOnLeave.size() >= 2)
            leave += u" +"_s + QString::number(s.attendanceOnLeave.size() - 1);
    }
    tiles.append({u"On leave today"_s, 0xEB3E, leave, u"/hr/attendance"_s, std::nullopt, false});
    // The share filed: 18 of 24 gives 0.75. With none expected it is set to 0, which avoids
    // dividing by zero.
    tiles.append({u"DPRs filed today"_s, 0xE873,
                  u"%1 still missing · locks %2"_s.arg(s.dprMissing).arg(time12(s.dprLocksAt)), u"/hr/inbox"_s,
                  s.dprExpected > 0 ? qreal(s.dprFiled) / qreal(s.dprExpected) : 0.0, false});
    const bool final = s.payrollStatus == PayrollStatus::finalised;
    tiles.append({payrollMonthName(s) + u" payroll · "_s + (final ? u"final"_s : u"draft"_s), 0xEF63,
                  plural(s.payrollEmployees, u"employee"_s) + u" · net"_s, u"/hr/payroll"_s, std::nullopt, true});
    return tiles;
}

// The number a tile counts up to. An index other than 0 to 3 yields the payroll net, in paise
// rather than rupees.
qreal kpiTarget(const DashboardSummary &s, int index)
{
    switch (index) {
    case 0:
        return qreal(s.employeesActive);
    case 1:
        return qreal(s.attendancePresent);
    case 2:
        return qreal(s.attendanceOnLeave.size());
    case 3:
        return qreal(s.dprFiled);
    default:
        return qreal(s.payrollNetPaise);
    }
}

// Words one step of the count-up. With 24 expected, a count of 17.6 at index 3 reads "18 / 24";
// the expected figure does not move. The done flag matters only to the payroll tile.
QString kpiValue(const DashboardSummary &s, int index, qreal count, bool done)
{
    const qint64 rounded = std::llround(count);
    if (index == 3)
        return QString::number(rounded) + u" / "_s + QString::number(s.dprExpected);
    if (index == 4) {
        // The count runs on a double; the figure it ends on is the exact amount.
        return done ? formatInr(s.payrollNetPaise, 2) : formatInr(rounded, 0);
    }
    return QString::number(rounded);
}

AlertStyle alertStyle(const QString &kind)
{
    const auto &c = theme().colors();
    const VuvColors &v = theme().vuv();
    if (kind == u"missing_dprs")
        return {0xE873, c.tertiaryContainer, c.tertiary, u"Send reminders"_s};
    if (kind == u"delayed_tasks") {
        const StateColors &d = v.status(TaskStatus::delayed);
        return {0xF083, d.fill, d.strong, u"Open report"_s};
    }
    if (kind == u"missing_out") {
        const StateColors &a = v.attendance(AttendanceCode::absent);
        return {0xEA5D, a.fill, a.strong, u"Fix attendance"_s};
    }
    // Any kind not matched above is treated as payroll, as alertLead does with its last return.
    const StateColors &p = v.status(TaskStatus::inProgress);
    return {0xEF63, p.fill, p.strong, u"Review payroll"_s};
}

// Chooses the page for an alert and what the inbox should preselect. For delayed tasks with report
// 42, a window narrower than inboxSplitFrom opens "/hr/inbox/42"; a wider one opens "/hr/inbox"
// with the filed tab and 42 selected. Without a report id, the inbox opens with nothing
// preselected.
AlertLead alertLead(const QString &kind, std::optional<qint64> reportId, int windowWidth)
{
    if (kind == u"missing_dprs")
        return {u"/hr/inbox"_s, InboxTab::missing, std::nullopt};
    if (kind == u"delayed_tasks") {
        if (!reportId)
            return {u"/hr/inbox"_s, std::nullopt, std::nullopt};
        if (windowWidth < inboxSplitFrom)
            return {u"/hr/inbox/"_s + QString::number(*reportId), std::nullopt, std::nullopt};
        return {u"/hr/inbox"_s, InboxTab::filed, reportId};
    }
    if (kind == u"missing_out")
        return {u"/hr/attendance"_s, std::nullopt, std::nullopt};
    return {u"/hr/payroll"_s, std::nullopt, std::nullopt};
}

QStringList rateAxisLabels(const QList<RateDay> &days)
{
    if (days.isEmpty())
        return {};
    QStringList labels;
    const qsizetype last = days.size() - 1;
    for (qsizetype at : {0, 7, 14, 21}) {
        // Strictly below the last index, so the final day is labelled "Today" and not by date as
        // well. Thirty days give four dates and "Today"; eight days give only the first date and
        // "Today".
        if (at < last) {
            const auto day = parseDay(days[at].date);
            // A date that does not parse is shown as it came, which keeps the number of labels
            // right.
            labels.append(day ? dayMonth(*day) : days[at].date);
        }
    }
    labels.append(u"Today"_s);
    return labels;
}

// A missing average shows a dash, while a real average of 0 shows "0%".
QString rateAverage(const DashboardSummary &s)
{
    return s.submissionRateAverage ? QString::number(*s.submissionRateAverage) + u'%' : u"—"_s;
}

// The array fixes the order for both the ring and the legend, whatever order the map has. Codes
// with no entry or a count of 0 are left out, and so is a code the array does not name.
QList<QPair<AttendanceCode, qint64>> listedCodes(const DashboardSummary &s)
{
    static const AttendanceCode order[] = {
        AttendanceCode::present,     AttendanceCode::wfhFull,     AttendanceCode::wfhHalf, AttendanceCode::halfDay,
        AttendanceCode::earnedLeave, AttendanceCode::unpaidLeave, AttendanceCode::compOff, AttendanceCode::absent};
    QList<QPair<AttendanceCode, qint64>> listed;
    for (AttendanceCode code : order) {
        const qint64 n = s.attendanceByCode.value(code, 0);
        if (n > 0)
            listed.append({code, n});
    }
    return listed;
}

QString legendLabel(AttendanceCode code)
{
    switch (code) {
    case AttendanceCode::present:
        return u"Present"_s;
    case AttendanceCode::absent:
        return u"Absent"_s;
    case AttendanceCode::halfDay:
        return u"Half day"_s;
    case AttendanceCode::wfhFull:
        return u"Work from home"_s;
    case AttendanceCode::wfhHalf:
        return u"WFH half"_s;
    case AttendanceCode::earnedLeave:
        return u"Earned leave"_s;
    case AttendanceCode::unpaidLeave:
        return u"Leave · 0 paid"_s;
    case AttendanceCode::compOff:
        return u"Comp off"_s;
    // The codes that listedCodes can return all have a case above; others take the shared display
    // text.
    default:
        return AttendanceUi::display(code);
    }
}

QString nothingListedText(const DashboardSummary &s)
{
    if (s.attendanceUnmarked <= 0)
        return u"Nothing marked today"_s;
    return plural(s.attendanceUnmarked, u"person"_s, u"people"_s) + u" not marked yet"_s;
}

// Only the first holiday says how far off it is. One day away before a long weekend, a Friday
// reads "Friday · tomorrow · long weekend". Joining the parts at the end leaves no stray separator
// when the date does not parse or daysAway is negative.
QString holidayDetail(const UpcomingHoliday &h, bool first)
{
    QStringList parts;
    if (const auto day = parseDay(h.date))
        parts.append(weekdayName(*day));
    if (first) {
        if (h.daysAway == 0)
            parts.append(u"today"_s);
        else if (h.daysAway == 1)
            parts.append(u"tomorrow"_s);
        else if (h.daysAway > 1)
            parts.append(u"in %1 days"_s.arg(h.daysAway));
    }
    if (h.longWeekend)
        parts.append(u"long weekend"_s);
    return parts.join(u" · "_s);
}

// Orders the phone's entries: reports to review, then missing DPRs, then missing outs and delayed
// tasks as the summary lists them. Other kinds get no entry here.
QList<NeedsEntry> needsYou(const DashboardSummary &s)
{
    QList<NeedsEntry> entries;
    // This entry comes from a count, not from an attention item, so it carries none.
    if (s.dprUnreviewed > 0)
        entries.append({u"unreviewed"_s, plural(s.dprUnreviewed, u"report"_s) + u" to review"_s,
                        u"Filed today · tap to open the inbox"_s, std::nullopt});
    for (const AttentionItem &item : s.needsAttention) {
        if (item.kind == u"missing_dprs") {
            entries.append(
                {item.kind, plural(s.dprMissing, u"DPR"_s) + u" missing"_s, item.detail + u" · remind all"_s, item});
            // One entry is enough, since its count is the summary's total and not the item's own.
            break;
        }
    }
    for (const AttentionItem &item : s.needsAttention) {
        if (item.kind == u"missing_out")
            entries.append({item.kind, item.title, u"Fix on desktop or here"_s, item});
        else if (item.kind == u"delayed_tasks")
            entries.append({item.kind, item.title, item.detail, item});
    }
    return entries;
}

QString desktopTitle(QTime now, const QString &accountName)
{
    return greeting(now) + u", "_s + firstName(accountName);
}

QString desktopSubtitle(QDate today, const DashboardSummary *s)
{
    QStringList parts{dateLong(today), fyLabel(fyStartYear(today))};
    // Without a summary the line is just the date and the financial year.
    if (s)
        parts.append(u"%1 active employees"_s.arg(s->employeesActive));
    return parts.join(u" · "_s);
}

QString phoneDayLine(QDate today, std::optional<Role> role)
{
    // "Wed, 5 Mar 2025" without its year.
    QString day = dateMed(today);
    // Cuts the year's digits and the one space before them, 5 characters for 2025: "Wed, 5 Mar
    // 2025" becomes "Wed, 5 Mar". This relies on dateMed ending with the year.
    day.chop(QString::number(today.year()).size() + 1);
    return day + u" · "_s + (role ? label(*role) : u"HR"_s);
}

} // namespace vuv::staff::dashboard
