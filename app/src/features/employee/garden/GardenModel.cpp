/*
 * Works out an employee's garden for one day from filed reports, queued day keys and attendance
 * inputs. compute() merges filed and queued days into one set and builds a GardenDays on it, which
 * decides whether a day is off, away, missed or shielded. The streak, the day marks, today's
 * context and the shields left all ask that one object, so they cannot disagree. Days are looked
 * up by their text keys, and the album and bloom counts rely on a day key beginning with its month
 * key.
 */
#include "features/employee/garden/GardenModel.h"

#include "dates/Dates.h"
#include "settings/AppSettings.h"

#include <algorithm>

namespace vuv::employee {

namespace {

// Bounds the walk in days, with passed-over days included, so the local streak cannot exceed 400.
constexpr int kStreakWalkLimit = 400;
constexpr int kLookBackLimit = 10;
constexpr int kFullFrame = 20;

// The day-by-day rules of one computation. Each month's shields are worked
// out once and remembered, so the streak walk and the marks agree on them.
class GardenDays
{
public:
    // The known days and inputs are kept by reference and must outlive this object; the calendar
    // is a copy because it may be the default one.
    GardenDays(QDate today, const QSet<QString> &known, const GardenInputs &inputs)
        : m_today(today), m_known(known), m_inputs(inputs),
          m_calendar(inputs.calendar.value_or(WorkCalendar{{}, AttendanceSettings{}.weeklyOffs}))
    {
        for (const QString &key : known) {
            const std::optional<QDate> day = parseDay(key);
            if (day && (!m_start || *day < *m_start))
                m_start = day;
        }
        // The start is the earliest known day, and the joining date can only move it later: a
        // first report on 3 March and joining on 10 March give 10 March. Without any known day
        // there is no start, so nothing counts as missed.
        if (m_start) {
            const std::optional<QDate> joined = parseDay(inputs.joiningDate);
            if (joined && *joined > *m_start)
                m_start = joined;
        }
    }

    const WorkCalendar &calendar() const { return m_calendar; }
    bool hasStart() const { return m_start.has_value(); }
    bool beforeStart(QDate d) const { return !m_start || d < *m_start; }
    bool known(QDate d) const { return m_known.contains(formatDay(d)); }

    bool away(QDate d) const
    {
        const auto it = m_inputs.codes.constFind(formatDay(d));
        if (it == m_inputs.codes.cend())
            return false;
        switch (*it) {
        case AttendanceCode::absent:
        case AttendanceCode::earnedLeave:
        case AttendanceCode::unpaidLeave:
        case AttendanceCode::compOff:
            return true;
        default:
            return false;
        }
    }

    bool off(QDate d) const
    {
        // A recorded code overrules the calendar in both directions: a Sunday with a code for work
        // is not off, and a weekday coded as holiday is.
        const auto it = m_inputs.codes.constFind(formatDay(d));
        if (it != m_inputs.codes.cend())
            return *it == AttendanceCode::holiday || *it == AttendanceCode::weeklyOff;
        return m_calendar.kindOf(d) != DayKind::working;
    }

    // Today is excluded, as its report can still come, and so are the days before the start.
    bool isMiss(QDate d) const { return m_start && d >= *m_start && d < m_today && !known(d) && !off(d) && !away(d); }

    // The month's first two missed days.
    const QSet<QString> &shieldedIn(QDate d)
    {
        const QString month = formatMonth(d);
        auto it = m_shields.find(month);
        // The reference points into the hash, and inserting another month may move its entries.
        // Use the result before asking for a different month.
        if (it != m_shields.end())
            return *it;
        QSet<QString> shielded;
        for (QDate day(d.year(), d.month(), 1);
             day.month() == d.month() && day < m_today && shielded.size() < GardenModel::kShieldsPerMonth;
             day = addDays(day, 1)) {
            // Walks forward, so the earliest misses get the shields: with misses on the 3rd, 10th
            // and 17th, the 17th stays uncovered and ends a streak walking back over it.
            if (isMiss(day))
                shielded.insert(formatDay(day));
        }
        return *m_shields.insert(month, shielded);
    }

    bool shielded(QDate d) { return shieldedIn(d).contains(formatDay(d)); }

    // The window's first day still counts: with 3 backfill days, on the 10th it reaches back to
    // the 7th.
    MissedDay missedDay(QDate d, QDate windowStart) { return MissedDay{formatDay(d), shielded(d), d >= windowStart}; }

private:
    QDate m_today;
    const QSet<QString> &m_known;
    const GardenInputs &m_inputs;
    WorkCalendar m_calendar;
    std::optional<QDate> m_start;
    QHash<QString, QSet<QString>> m_shields;
};

int countWithPrefix(const QSet<QString> &keys, const QString &prefix)
{
    return int(std::count_if(keys.begin(), keys.end(), [&](const QString &k) { return k.startsWith(prefix); }));
}

} // namespace

GardenModel GardenModel::compute(const QDateTime &now, const QSet<QString> &queued, const QList<DprReport> &reports,
                                 const GardenInputs &inputs)
{
    GardenModel m;
    const QDate today = now.date();
    const QString todayKey = formatDay(today);
    m.today = today;
    m.backfillDays = inputs.backfillDays;
    m.joined = parseDay(inputs.joiningDate);

    QSet<QString> filed;
    for (const DprReport &r : reports) {
        filed.insert(r.reportDate);
        // With several reports for today, the first in the list is kept.
        if (!m.todayReport && r.reportDate == todayKey)
            m.todayReport = r;
    }
    QSet<QString> known = filed;
    known.unite(queued);

    m.filedToday = m.todayReport.has_value();
    m.queuedToday = !m.filedToday && queued.contains(todayKey);

    GardenDays days(today, known, inputs);
    const QDate windowStart = addDays(today, -inputs.backfillDays);

    // The local streak: filed days count, days off and away are passed over,
    // and so is a missed day that one of its month's shields covers.
    int local = 0;
    // A day that is still open does not break the streak; the walk then begins with yesterday.
    QDate cursor = known.contains(todayKey) ? today : addDays(today, -1);
    for (int i = 0; i < kStreakWalkLimit && !days.beforeStart(cursor); ++i, cursor = addDays(cursor, -1)) {
        if (days.known(cursor))
            ++local;
        else if (days.off(cursor) || days.away(cursor))
            continue;
        else if (!days.shielded(cursor))
            break;
    }
    // The server cannot have counted a report that is still queued, so one day is added unless it
    // says today is filed; no answer counts as not filed. A local streak of 4 and a server streak
    // of 6 then give 7.
    const bool serverMissesToday = m.queuedToday && inputs.serverFiledToday != true;
    m.streak = std::max(local, inputs.serverStreak.value_or(0) + (serverMissesToday ? 1 : 0));

    QList<MissedDay> recorded;
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    const QDate last = monthEnd(today);
    for (QDate d = first; d <= last; d = addDays(d, 1)) {
        const QString key = formatDay(d);
        DayMark mark = DayMark::none;
        // The order of the tests decides: a report wins over a day off, and today is taken as open
        // before misses are considered. Past days before the start match nothing and stay none.
        if (d > today)
            mark = DayMark::future;
        else if (filed.contains(key))
            mark = DayMark::filed;
        else if (queued.contains(key))
            mark = DayMark::queued;
        else if (days.off(d))
            mark = DayMark::off;
        else if (days.away(d))
            mark = DayMark::leave;
        else if (d == today)
            mark = DayMark::todayOpen;
        else if (days.isMiss(d)) {
            const MissedDay missed = days.missedDay(d, windowStart);
            mark = missed.shielded ? DayMark::shielded : DayMark::missed;
            recorded.append(missed);
        }
        m.marks.insert(key, mark);
    }
    // The loop collected the misses oldest first.
    std::reverse(recorded.begin(), recorded.end());
    m.missedDays = recorded;

    if (days.away(today)) {
        m.context = TodayContext::leave;
    } else if (days.off(today)) {
        m.context = TodayContext::off;
    } else {
        // Steps back over days off and away to the last day that called for a report. With
        // Saturday and Sunday off, a Monday looks at Friday.
        QDate d = addDays(today, -1);
        for (int step = 0; step < kLookBackLimit && (days.off(d) || days.away(d)); ++step)
            d = addDays(d, -1);
        if (days.isMiss(d)) {
            m.context = TodayContext::missed;
            m.missed = days.missedDay(d, windowStart);
        }
    }

    m.bloomsThisMonth = countWithPrefix(known, formatMonth(today));

    int working = 0;
    // Counts the whole month by the calendar alone; attendance codes play no part.
    for (QDate d(today.year(), today.month(), 1); d <= last; d = addDays(d, 1)) {
        if (!days.calendar().holidays.contains(formatDay(d)) && !days.calendar().weeklyOffs.contains(d.dayOfWeek()))
            ++working;
    }
    // A month of 18 working days gets a frame of 18; one of 21, or one with none at all, gets 20.
    m.frame = (working == 0 || working > 19) ? kFullFrame : working;

    const QDate fy = fyStart(fyStartYear(today));
    const QDate thisMonth(today.year(), today.month(), 1);
    for (int i = 0; i < 12; ++i) {
        const QDate month = fy.addMonths(i);
        AlbumMonth album{month, Flower::ofMonth(month.month()), countWithPrefix(known, formatMonth(month)),
                         AlbumState::collected};
        // Tested before the count, so the running month stays current even with nothing filed.
        if (month == thisMonth)
            album.state = AlbumState::current;
        else if (month > today)
            album.state = AlbumState::locked;
        else if (album.filed == 0)
            album.state = AlbumState::empty;
        m.album.append(album);
    }

    for (const Holiday &h : inputs.holidays) {
        // Dates are compared as text, which needs keys written year first. Today's own holiday is
        // not the next one.
        if (h.date > todayKey && (!m.nextHoliday || h.date < m.nextHoliday->date))
            m.nextHoliday = h;
    }

    // At most two days are shielded in a month, so this cannot go below 0.
    m.shieldsLeft = kShieldsPerMonth - int(days.shieldedIn(today).size());
    m.words = int(known.size());
    if (const auto it = inputs.codes.constFind(todayKey); it != inputs.codes.cend())
        m.todayCode = *it;
    if (const auto it = days.calendar().holidays.constFind(todayKey); it != days.calendar().holidays.cend())
        m.holidayName = *it;
    return m;
}

} // namespace vuv::employee

namespace vuv::employee {

int GardenModel::albumCollected() const
{
    // The running month has its own state and is not counted, however many reports it holds.
    return int(std::count_if(album.cbegin(), album.cend(),
                             [](const AlbumMonth &m) { return m.state == AlbumState::collected; }));
}

} // namespace vuv::employee
