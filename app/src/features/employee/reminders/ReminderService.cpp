/*
 * Plans the report reminders and hands them to the desktop. A scheduler run takes a number,
 * gathers the session, preferences and employee data, works out the slots and passes them to the
 * service, which replaces its fixed block of ids. A run waits several times on the way and a newer
 * one may start meanwhile, so the number is compared again before the notifications are touched.
 */
#include "features/employee/reminders/ReminderService.h"

#include "Errors.h"
#include "dates/Dates.h"
#include "features/employee/garden/GardenPrefs.h"
#include "features/employee/providers/EmployeeProviders.h"
#include "features/employee/reminders/ReminderOwner.h"
#include "features/employee/reminders/ReminderSlots.h"
#include "platform/clock/Clock.h"
#include "state/ReportProviders.h"
#include "state/SessionController.h"
#include "widgets/Attempt.h"

#include <QTimeZone>

namespace vuv::employee {

ReminderService::ReminderService(LocalNotifications *notifications, TimeZoneQuery *zone, QObject *parent)
    : QObject(parent), m_notifications(notifications), m_zoneQuery(zone)
{
    if (notifications)
        connect(notifications, &LocalNotifications::remindsWhileClosedChanged, this,
                &ReminderService::remindsWhileClosedChanged);
}

// Later calls return at once. Nothing here suspends before the flag is set, so two callers cannot
// both connect the tap signal, which would report each click twice. A call that throws leaves the
// flag unset, and the next one tries again.
QCoro::Task<void> ReminderService::init()
{
    if (m_initialised)
        co_return;
    if (!m_notifications)
        throw StateError(QStringLiteral("Notifications are not available on this computer."));
    const QByteArray id = m_zoneQuery ? m_zoneQuery->localTimeZoneId() : QByteArray();
    // An id that Qt does not know falls back just as an empty one does.
    m_zone = !id.isEmpty() && QTimeZone::isTimeZoneIdAvailable(id) ? id : fallbackZone;
    connect(m_notifications, &LocalNotifications::tapped, this,
            [this](const QString &payload) { emit taps(payload.isEmpty() ? ReminderService::payload : payload); });
    m_initialised = true;
}

QCoro::Task<void> ReminderService::schedule(QList<QDateTime> times, QString body, QString owner, quint64 run)
{
    co_await init();
    // Once initialised, init() no longer throws when the notifications object has been deleted, so
    // the pointer is tested again here. Run 0, the default, counts as current whatever the counter
    // says.
    if (!isCurrent(run) || !m_notifications)
        co_return;
    // Every id is cleared first, because a shorter plan would otherwise leave old reminders
    // behind: three new slots take only 7000 to 7002.
    for (int id = firstId; id < firstId + idCount; ++id)
        m_notifications->cancel(id);
    int k = 0;
    for (const QDateTime &at : times) {
        if (k >= idCount)
            break;
        // Planned a moment ago, passed since: that evening is gone, the
        // others still count.
        if (at <= Clock::instance().now())
            continue;
        m_notifications->schedule(firstId + k, at, title, body, payload, owner);
        // Counts only the slots handed over, so a passed one leaves no gap: when the first of
        // three has passed, the other two get 7000 and 7001.
        ++k;
    }
}

QCoro::Task<void> ReminderService::cancelAll(quint64 run)
{
    // Does not initialise, so without notifications it returns quietly where schedule() would
    // throw.
    if (!isCurrent(run) || !m_notifications)
        co_return;
    for (int id = firstId; id < firstId + idCount; ++id)
        m_notifications->cancel(id);
}

QCoro::Task<bool> ReminderService::requestPermission()
{
    co_await init();
    QPointer<LocalNotifications> notifications = m_notifications;
    auto asked = notifications->requestPermission();
    co_return co_await std::move(asked);
}

namespace detail {

namespace {

// The codes of days without a report to file. A code not listed keeps the day's reminder, and so
// does one added to the enum later until it is listed here.
bool noReminderOn(AttendanceCode code)
{
    switch (code) {
    case AttendanceCode::earnedLeave:
    case AttendanceCode::unpaidLeave:
    case AttendanceCode::absent:
    case AttendanceCode::weeklyOff:
    case AttendanceCode::holiday:
        return true;
    default:
        return false;
    }
}

void skipMonth(QSet<QString> &skip, const MyAttendance &month)
{
    for (const Holiday &holiday : month.holidays)
        skip.insert(holiday.date);
    for (const AttendanceDay &day : month.days) {
        // A day without a code yet keeps its reminder.
        if (day.code && noReminderOn(*day.code))
            skip.insert(day.date);
    }
}

} // namespace

QCoro::Task<int> runReminderScheduler(Ref ref)
{
    const std::shared_ptr<ReminderService> service = ref.watch(reminderServiceProvider);
    // Nothing to plan for a desktop that shows no notifications.
    if (!service->isAvailable())
        co_return 0;
    // Numbered before the session is looked at, so even a run that returns early below stops an
    // older one that is still waiting.
    const quint64 run = service->beginRun();
    const AsyncValue<SessionState> sessionValue = ref.watch(sessionProvider);
    // Still being restored: who is signed in is not known yet, and the
    // reminders an earlier run set stay until it is.
    if (sessionValue.isLoading() && !sessionValue.hasValue())
        co_return 0;
    const std::optional<SessionState> session = sessionValue.optionalValue();
    const std::optional<QString> owner = session ? reminderOwner(*session) : std::nullopt;
    if (!owner) {
        co_await service->cancelAll(run);
        co_return 0;
    }
    const GardenPrefs prefs = ref.watch(gardenPrefsProvider);
    if (!prefs.remindersOn) {
        co_await service->cancelAll(run);
        co_return 0;
    }

    const QDateTime now = Clock::instance().now();
    // The seven days can reach into the next month: from the 28th of a 30-day month they run to
    // the 4th.
    const QDate nextMonth = QDate(now.date().year(), now.date().month(), 1).addMonths(1);
    const QString thisMonthKey = formatMonth(now.date());
    const QString nextMonthKey = formatMonth(nextMonth);
    const int fy = fyStartYear(now.date());

    // These three must succeed. Without them a reminder could fall on a day that is already
    // reported or on leave.
    const QList<DprReport> reports = co_await ref.future(myReportsProvider);
    const std::optional<AppSettings> settings = co_await ref.future(appSettingsProvider);
    const MyAttendance thisMonth = co_await ref.future(myAttendanceProvider(thisMonthKey));
    // Next month, the holidays and the streak only refine the plan: none when they failed.
    auto nextTask = orNone(ref.future(myAttendanceProvider(nextMonthKey)));
    const std::optional<MyAttendance> next = co_await std::move(nextTask);
    auto holidaysTask = orNone(ref.future(holidaysProvider(fy)));
    const std::optional<QList<Holiday>> holidays = co_await std::move(holidaysTask);
    auto streakTask = orNone(ref.future(myStreakProvider));
    const std::optional<DprStreak> streak = co_await std::move(streakTask);
    // The reminder names the streak Today shows, which counts what the server
    // has not seen yet (a report filed a moment ago, one in the outbox). The
    // desktop keeps a reminder's text from the moment it was handed over, so
    // depending on the garden hands the reminders over again whenever that
    // streak changes.
    auto gardenTask = orNone(ref.future(gardenProvider));
    const std::optional<GardenModel> garden = co_await std::move(gardenTask);

    // Reports, attendance and holidays all add day keys to one set, so a day named by several of
    // them does no harm.
    QSet<QString> skip;
    for (const DprReport &report : reports)
        skip.insert(report.reportDate);
    skipMonth(skip, thisMonth);
    if (next)
        skipMonth(skip, *next);
    for (const Holiday &holiday : holidays.value_or(QList<Holiday>{}))
        skip.insert(holiday.date);

    // The employee's own time comes first, then the one from the settings, then 18:30.
    const QString time = prefs.reminder.value_or(settings ? settings->dpr.reminderTime : QStringLiteral("18:30"));
    const QList<QDateTime> times = reminderSlots(time, now, skip, thisMonth.weeklyOffs);
    // Without the garden the server's streak is used, and without either 0, which gives the text
    // that names no streak.
    const QString body = reminderBody(garden ? garden->streak : streak ? streak->current : 0);
    // A newer run (an input changed while this one waited) decides instead.
    if (!service->isCurrent(run))
        co_return 0;
    co_await service->schedule(times, body, *owner, run);
    co_return int(std::min<qsizetype>(times.size(), ReminderService::idCount));
}

} // namespace detail

} // namespace vuv::employee

namespace vuv::employee {

// Null by default, which leaves the service on its fallback zone.
const Provider<TimeZoneQuery *> timeZoneQueryProvider{[](Ref) -> TimeZoneQuery * { return nullptr; },
                                                      Lifetime::KeepAlive};
// Kept alive because the service holds the run counter: runs that each had a service of their own
// could not tell that a newer one had overtaken them.
const Provider<std::shared_ptr<ReminderService>> reminderServiceProvider{[](Ref ref) {
                                                                             return std::make_shared<ReminderService>(
                                                                                 ref.watch(localNotificationsProvider),
                                                                                 ref.watch(timeZoneQueryProvider));
                                                                         },
                                                                         Lifetime::KeepAlive};

} // namespace vuv::employee

namespace vuv::employee {

const FutureProvider<int> reminderSchedulerProvider{&detail::runReminderScheduler};

} // namespace vuv::employee
