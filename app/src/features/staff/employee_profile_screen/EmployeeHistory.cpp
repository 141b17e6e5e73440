/*
 * Builds the widget shown under a history tab. historyTab() puts a pane in a holder and watches a
 * provider; each value goes to the pane, whose build function turns the list into a card of rows.
 * Retry invalidates the same provider, so the new result arrives by the same path. The reports tab
 * also depends on the weekly offs, so its two watches share state and either one can redraw the
 * rows. Rows that open something run long after they were built, and so check a guarded pointer
 * first.
 */
#include "features/staff/employee_profile_screen/EmployeeHistory.h"

#include "features/staff/employee_profile_screen/HistoryRow.h"

#include "dates/Dates.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/widgets/AsyncPane.h"
#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/HrEmpty.h"
#include "features/staff/widgets/StaffFormat.h"
#include "features/staff/widgets/TableSkeleton.h"
#include "features/staff/widgets/documents/SalarySlipOverlay.h"
#include "money/Money.h"
#include "platform/async/RunDetached.h"
#include "platform/clock/Clock.h"
#include "platform/router/Router.h"
#include "router/AppRouter.h"
#include "text/Wording.h"
#include "theme/Theme.h"
#include "theme/VuvColors.h"
#include "ui/Pressable.h"
#include "ui/VuvIcon.h"
#include "ui/VuvLabel.h"

#include <QVBoxLayout>

#include <functional>

namespace vuv::staff {

namespace {

constexpr char32_t historyIcon = 0xE889;

using Row = HistoryEntry;

// The rows of one card share a single HistoryColumns object, and the first row is told that it is
// first. Attendance and payslips turn to emptyCard() before getting here with an empty list.
QWidget *historyCard(const QList<Row> &rows)
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto columns = std::make_shared<HistoryColumns>();
    for (int i = 0; i < rows.size(); ++i)
        column->addWidget(new HistoryRow(rows[i], i == 0, columns));
    return new HrCard(inner, QMargins(0, 0, 0, 0), 20);
}

QWidget *emptyCard(const QString &title, const QString &body)
{
    return new HrCard(new HrEmpty(historyIcon, title, body), QMargins(0, 0, 0, 0), 20);
}

// "Mon, 3 Mar": the medium date without its year.
QString dayNoYear(QDate d)
{
    // Takes out the year together with the space before it: "Mon, 3 Mar 2025" loses " 2025".
    return dateMed(d).remove(QStringLiteral(" ") + QString::number(d.year()));
}

QWidget *attendanceRows(const QList<AttendanceDay> &days)
{
    if (days.isEmpty())
        return emptyCard(QStringLiteral("No attendance marked yet"),
                         QStringLiteral("Marked days from this month and last month appear here."));
    QList<Row> rows;
    // Takes the first seven in the order given; nothing is sorted here, so the provider's order
    // decides which days show.
    for (const AttendanceDay &day : days.mid(0, 7)) {
        // A day without a code is shown as absent, in its tag, colours and label alike.
        const AttendanceCode code = day.code.value_or(AttendanceCode::absent);
        const StateColors &tone = VuvThemeX::vuv().attendance(code);
        // The qualified name is needed because the local variable code hides the function of that
        // name.
        const QString tag = code == AttendanceCode::wfhHalf ? QStringLiteral("WFH½") : vuv::code(code);
        // Worked time wins over "No out", and the dash stays when neither applies.
        QString right = QStringLiteral("—");
        if (day.workedMinutes)
            right = hoursMinutes(int(*day.workedMinutes));
        else if (day.missingOut())
            right = QStringLiteral("No out");
        rows.append({tag, tone.fill, tone.fg, dayNoYear(parseDay(day.date).value_or(QDate())), label(code), right});
    }
    return historyCard(rows);
}

QWidget *payslipRows(const QList<PayslipSummary> &slips, QWidget *context, ProviderContainer *c,
                     const QString &employeeId)
{
    if (slips.isEmpty())
        return emptyCard(QStringLiteral("No payslips yet"),
                         QStringLiteral("Slips appear here once a payroll month is finalised."));
    const StateColors &tone = VuvThemeX::vuv().status(TaskStatus::completed);
    QList<Row> rows;
    for (const PayslipSummary &slip : slips) {
        // The month key needs a day to parse: 2025-03 becomes 2025-03-01. If that fails, the row
        // shows the raw key as its text and an empty tag.
        const QDate month = QDate::fromString(slip.yearMonth + QStringLiteral("-01"), Qt::ISODate);
        QPointer<ProviderContainer> pc(c);
        const QString key = slip.yearMonth;
        rows.append({month.isValid() ? monShort(month).toUpper() : QString(), tone.fill, tone.fg,
                     month.isValid() ? monthYear(month) : slip.yearMonth, QStringLiteral("Finalised · slip sent"),
                     formatInr(slip.netPaise, 2), [context, pc, employeeId, key] {
                         if (pc)
                             runDetached(context, showSalarySlip(context, *pc, employeeId, key));
                     }});
    }
    return historyCard(rows);
}

} // namespace

// Each day is judged first and the stop is tested after it. With Saturday and Sunday off, no
// reports and today Wednesday 12 March 2025, it lists 12, 11 and 10, passes over 9 and 8, then
// takes 7 and 6 and stops at five. An invalid today gives an empty list.
QList<QDate> reportDays(QDate today, const QDateTime &now, const QList<int> &weeklyOffs,
                        const QSet<QString> &reportDates)
{
    QList<QDate> days;
    const QDateTime limit = now.addSecs(-21LL * 24 * 3600);
    for (QDate day = today; day.isValid();) {
        if (!weeklyOffs.contains(day.dayOfWeek()) || reportDates.contains(formatDay(day)))
            days.append(day);
        // Stands outside the if above, so the walk ends even when every weekday is off. At 10:00
        // on 22 March the limit is 10:00 on 1 March; midnight of 1 March is the first to fall
        // before it, so that day can still be listed but none earlier.
        if (days.size() >= 5 || QDateTime(day, QTime(0, 0)) < limit)
            break;
        day = day.addDays(-1);
    }
    return days;
}

namespace {

QWidget *reportRows(const QList<DprReport> &reports, const QList<int> &weeklyOffs, QWidget *context)
{
    // Keyed by date for the lookup per day; of two reports with the same date, the later one in
    // the list replaces the earlier.
    QHash<QString, DprReport> byDay;
    for (const DprReport &r : reports)
        byDay.insert(r.reportDate, r);
    const QSet<QString> dates(byDay.keyBegin(), byDay.keyEnd());
    const Clock &clock = Clock::instance();
    const StateColors &filed = VuvThemeX::vuv().status(TaskStatus::inProgress);
    QList<Row> rows;
    for (const QDate &day : reportDays(clock.today(), clock.now(), weeklyOffs, dates)) {
        // formatDay() must give the same text as reportDate, or a filed day would show as a miss.
        const auto it = byDay.constFind(formatDay(day));
        // A listed day without a report gets a "Miss" row with no click action, as there is
        // nothing to open.
        if (it == byDay.constEnd()) {
            rows.append({QStringLiteral("Miss"), VuvThemeX::colors().surfaceContainerLow,
                         VuvThemeX::colors().onSurfaceVariant, dateShort(day), QStringLiteral("Not filed"), QString()});
            continue;
        }
        const DprReport &r = *it;
        // Only reviewed and approved show their own label; any other status reads "unreviewed".
        const bool settled = r.status == DprStatus::reviewed || r.status == DprStatus::approved;
        const QString status = settled ? label(r.status).toLower() : QStringLiteral("unreviewed");
        const QString location = QStringLiteral("/hr/inbox/") + QString::number(r.id);
        QPointer<QWidget> ctx(context);
        rows.append({QStringLiteral("DPR"), filed.fill, filed.fg, dateShort(day),
                     plural(r.tasks.size(), QStringLiteral("task")) + QStringLiteral(" · ") + status,
                     timeOf(r.createdAt), [ctx, location] {
                         // The click comes later, so the holder may be gone by then; the container
                         // is looked up from it at that moment.
                         if (!ctx)
                             return;
                         if (auto *c = ProviderContainer::of(ctx))
                             c->read(routerProvider)->go(location);
                     }});
    }
    return historyCard(rows);
}

// Callers name T themselves, since it cannot be deduced from a lambda or function pointer passed
// as a std::function.
template<typename T>
AsyncPane<T> *tabPane(std::function<QWidget *(const T &)> build, ProviderContainer *c, std::function<void()> retry)
{
    Q_UNUSED(c);
    return new AsyncPane<T>(
        std::move(build), {}, [] { return new TableSkeleton(5); }, QStringLiteral("Couldn't load this page"),
        std::move(retry));
}

} // namespace

// The holder has no parent yet; the caller places it in a layout and so takes it over.
QWidget *historyTab(ProfileTab tab, const QString &employeeId, ProviderContainer *c)
{
    auto *holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    // Without a container there is nothing to watch, so the tab stays blank.
    if (!c)
        return holder;
    QPointer<ProviderContainer> pc(c);
    switch (tab) {
    // The screen shows its own form for this tab, so the holder stays empty.
    case ProfileTab::overview:
        break;
    case ProfileTab::attendance: {
        auto *pane = tabPane<QList<AttendanceDay>>(&attendanceRows, c, [pc, employeeId] {
            if (pc)
                pc->invalidate(employeeAttendanceProvider(employeeId));
        });
        layout->addWidget(pane);
        c->watch(pane, employeeAttendanceProvider(employeeId),
                 [pane](const AsyncValue<QList<AttendanceDay>> &v) { pane->setValue(v); });
        break;
    }
    case ProfileTab::reports: {
        // The company's weekly offs, or Saturday and Sunday while they load or
        // after they failed; the rows are made again when they arrive.
        auto offs = std::make_shared<QList<int>>(QList<int>{6, 7});
        // Shared pointers, because the build function and both watches go on using offs and latest
        // after this function returns. latest is empty until the first reports value arrives.
        auto latest = std::make_shared<std::optional<AsyncValue<QList<DprReport>>>>();
        auto *pane = tabPane<QList<DprReport>>(
            [offs, holder](const QList<DprReport> &reports) { return reportRows(reports, *offs, holder); }, c,
            [pc, employeeId] {
                if (pc)
                    pc->invalidate(employeeReportsProvider(employeeId));
            });
        layout->addWidget(pane);
        c->watch(pane, employeeReportsProvider(employeeId), [pane, latest](const AsyncValue<QList<DprReport>> &v) {
            *latest = v;
            pane->setValue(v);
        });
        c->watch(pane, hrSettingsProvider, [pane, offs, latest](const AsyncValue<AppSettings> &v) {
            const AppSettings *s = v.valueOrNull();
            const QList<int> next = s ? s->attendance.weeklyOffs : QList<int>{6, 7};
            // Settings that leave the offs as they are do not rebuild the rows.
            if (next == *offs)
                return;
            *offs = next;
            // Setting the last value again makes the pane build with the new offs. If no reports
            // value has come yet, storing the offs is enough, as the first build reads them.
            if (*latest)
                pane->setValue(**latest);
        });
        break;
    }
    case ProfileTab::payslips: {
        auto *pane = tabPane<QList<PayslipSummary>>(
            [holder, pc, employeeId](const QList<PayslipSummary> &slips) {
                return payslipRows(slips, holder, pc, employeeId);
            },
            c,
            [pc, employeeId] {
                if (pc)
                    pc->invalidate(employeePayslipsProvider(employeeId));
            });
        layout->addWidget(pane);
        c->watch(pane, employeePayslipsProvider(employeeId),
                 [pane](const AsyncValue<QList<PayslipSummary>> &v) { pane->setValue(v); });
        break;
    }
    }
    return holder;
}

} // namespace vuv::staff
