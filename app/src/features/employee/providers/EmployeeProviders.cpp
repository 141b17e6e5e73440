#include "features/employee/providers/EmployeeProviders.h"

#include "calendar/WorkCalendar.h"
#include "data/api/ApiError.h"
#include "dates/Dates.h"
#include "platform/clock/Clock.h"
#include "state/ApiProviders.h"
#include "state/OutboxController.h"
#include "state/ReportDay.h"
#include "state/ReportProviders.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"

#include <QHash>
#include <QSet>

namespace vuv::employee {

namespace detail {

QCoro::Task<DprStreak> loadMyStreak(Ref ref)
{
    const auto api = requireApi(ref);
    co_return co_await api->myStreak();
}

QCoro::Task<QList<Holiday>> loadHolidays(Ref ref, int fyStartYear)
{
    const auto api = requireApi(ref);
    co_return co_await api->holidays(fyStartYear);
}

QCoro::Task<MyAttendance> loadMyAttendance(Ref ref, QString month)
{
    const auto api = requireApi(ref);
    co_return co_await api->myAttendance(std::move(month));
}

QCoro::Task<std::optional<AppSettings>> loadAppSettings(Ref ref)
{
    const auto api = requireApi(ref);
    auto reading = attempt([api] { return api->settings(); });
    Attempt<AppSettings> settings = co_await std::move(reading);
    // Offline the callers make do with the company defaults; any other
    // failure is the provider's error.
    if (settings.error && !errorAs<NetworkError>(settings.error))
        std::rethrow_exception(settings.error);
    co_return std::move(settings.value);
}

QCoro::Task<MyProfile> loadMyProfile(Ref ref)
{
    const auto api = requireApi(ref);
    co_return co_await api->myProfile();
}

QCoro::Task<NotificationFeed> loadNotifications(Ref ref)
{
    const auto api = requireApi(ref);
    co_return co_await api->notifications(kNotificationLimit);
}

} // namespace detail

namespace {

// This month's attendance names the weekly offs it was marked with (an empty
// list means none); without it the company's settings, and without those the
// company default of Saturday and Sunday. Sunday alone would make every
// Saturday a missed day offline and spend the month's shields on it.
QList<int> weeklyOffsOf(const std::optional<MyAttendance> &thisMonth, const std::optional<AppSettings> &settings)
{
    if (thisMonth) {
        QList<int> offs;
        for (const qint64 day : thisMonth->weeklyOffs)
            offs.append(int(day));
        return offs;
    }
    if (settings)
        return settings->attendance.weeklyOffs;
    return AttendanceSettings{}.weeklyOffs;
}

} // namespace

namespace detail {

QCoro::Task<GardenModel> computeGarden(Ref ref)
{
    const QDateTime now = Clock::instance().now();
    const QList<OutboxItem> outbox = ref.watch(outboxProvider);
    const QMap<QString, FilingRun> filings = ref.watch(reportFilingsProvider);
    const QDate today = now.date();
    const QString thisMonthKey = formatMonth(today);
    const QString previousMonthKey = formatMonth(today.addMonths(-1));
    const int fy = fyStartYear(today);

    // Every source is asked for before the first await, so they load together
    // and each one's reload rebuilds the garden. All but the reports are
    // sources the garden can do without: none when they failed.
    auto reportsTask = ref.future(myReportsProvider);
    auto streakTask = orNone(ref.future(myStreakProvider));
    auto thisMonthTask = orNone(ref.future(myAttendanceProvider(thisMonthKey)));
    auto previousMonthTask = orNone(ref.future(myAttendanceProvider(previousMonthKey)));
    auto holidaysTask = orNone(ref.future(holidaysProvider(fy)));
    auto settingsTask = orNone(ref.future(appSettingsProvider));
    auto profileTask = orNone(ref.future(myProfileProvider));

    auto readingReports = attempt([&reportsTask] { return std::move(reportsTask); });
    Attempt<QList<DprReport>> readReports = co_await std::move(readingReports);
    if (readReports.error) {
        // A reload that failed (offline, just after a filing queued it) keeps
        // the list read before: the garden goes on from it with what waits on
        // this computer. Only a list never read fails the garden.
        const AsyncValue<QList<DprReport>> held = ref.read(myReportsProvider);
        if (!held.hasValue())
            std::rethrow_exception(readReports.error);
        readReports.value = held.value();
    }
    QList<DprReport> reports = std::move(*readReports.value);
    const std::optional<DprStreak> streak = co_await std::move(streakTask);
    const std::optional<MyAttendance> thisMonth = co_await std::move(thisMonthTask);
    const std::optional<MyAttendance> previousMonth = co_await std::move(previousMonthTask);
    const QList<Holiday> fyHolidays = (co_await std::move(holidaysTask)).value_or(QList<Holiday>());
    // A loaded settings value may itself be none (offline).
    const std::optional<AppSettings> settings = (co_await std::move(settingsTask)).value_or(std::nullopt);
    const std::optional<MyProfile> profile = co_await std::move(profileTask);

    GardenInputs inputs;
    // Later months and later lists win: a name from an attendance month
    // replaces the holiday list's name of the same day.
    QList<Holiday> named = fyHolidays;
    for (const std::optional<MyAttendance> &month : {previousMonth, thisMonth}) {
        if (!month)
            continue;
        for (const AttendanceDay &day : month->days) {
            if (day.code)
                inputs.codes.insert(day.date, *day.code);
        }
        named += month->holidays;
    }
    inputs.calendar = WorkCalendar::build(named, weeklyOffsOf(thisMonth, settings));
    inputs.holidays = fyHolidays;
    if (settings)
        inputs.backfillDays = settings->dpr.backfillDays;
    if (streak) {
        inputs.serverStreak = int(streak->current);
        inputs.serverFiledToday = streak->filedToday;
    }
    if (profile)
        inputs.joiningDate = profile->employee.joiningDate;

    QSet<QString> queued;
    for (const OutboxItem &item : outbox) {
        if (!item.lastError)
            queued.insert(item.input.reportDate);
    }
    // A filing on its way or being checked counts as its copy waiting here.
    for (auto it = filings.cbegin(); it != filings.cend(); ++it)
        queued.insert(it.key());
    co_return GardenModel::compute(now, queued, reports, inputs);
}

} // namespace detail

void refreshEmployeeData(ProviderContainer &container)
{
    container.invalidate(myReportsProvider);
    // Every report page shown reads its day again: the list may show a change the page has not.
    container.invalidate(myReportProvider);
    container.invalidate(myStreakProvider);
    container.invalidate(notificationsProvider);
    container.invalidate(myAttendanceProvider);
    container.invalidate(holidaysProvider);
    container.invalidate(myProfileProvider);
    container.invalidate(appSettingsProvider);
}

} // namespace vuv::employee

namespace vuv::employee {

const FutureProvider<DprStreak> myStreakProvider{&detail::loadMyStreak};
const FutureProviderFamily<QList<Holiday>, int> holidaysProvider{&detail::loadHolidays};
const FutureProviderFamily<MyAttendance, QString> myAttendanceProvider{&detail::loadMyAttendance};
const FutureProvider<std::optional<AppSettings>> appSettingsProvider{&detail::loadAppSettings};
const FutureProvider<MyProfile> myProfileProvider{&detail::loadMyProfile};
const FutureProvider<NotificationFeed> notificationsProvider{&detail::loadNotifications};
const FutureProvider<GardenModel> gardenProvider{&detail::computeGarden};

} // namespace vuv::employee
