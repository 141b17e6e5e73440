#pragma once

#include "calendar/Holiday.h"
#include "calendar/WorkCalendar.h"
#include "enums/AttendanceCode.h"
#include "features/employee/garden/Flower.h"
#include "models/DprReport.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <optional>

namespace vuv::employee {

// What today is for the garden.
enum class TodayContext : quint8 { normal, missed, leave, off };

// How one day of the garden's two months is drawn.
enum class DayMark : quint8 { filed, queued, off, leave, todayOpen, missed, shielded, none, future };

enum class AlbumState : quint8 { collected, current, empty, locked };

struct MissedDay
{
    QString date; // day key
    bool shielded = false;
    // Inside the backfill window: a report can still be filed for it.
    bool canStillFile = false;

    bool operator==(const MissedDay &) const = default;
};

struct AlbumMonth
{
    QDate month; // its first day
    Flower flower;
    int filed = 0; // filed or queued days of the month
    AlbumState state = AlbumState::locked;

    bool operator==(const AlbumMonth &) const = default;
};

// What the garden knows besides the reports; every field has the value the
// Today screen's offline fallback uses.
struct GardenInputs
{
    QHash<QString, AttendanceCode> codes{};
    // None: the company's default weekly offs (Saturday and Sunday) and no
    // holidays. Sunday alone would count every Saturday as missed offline and
    // spend the month's shields on days nobody works.
    std::optional<WorkCalendar> calendar{};
    QList<Holiday> holidays{};
    std::optional<QString> joiningDate{};
    std::optional<int> serverStreak{};
    std::optional<bool> serverFiledToday{};
    int backfillDays = 3;
};

// The signed-in employee's garden on one day. Pure: compute() reads only its
// arguments, so the providers and the offline fallback share it.
struct GardenModel
{
    static constexpr int kShieldsPerMonth = 2;

    QDate today;
    TodayContext context = TodayContext::normal;
    std::optional<AttendanceCode> todayCode;
    std::optional<QString> holidayName;
    bool filedToday = false;
    bool queuedToday = false;
    std::optional<DprReport> todayReport;
    int streak = 0;
    int shieldsLeft = kShieldsPerMonth;
    std::optional<MissedDay> missed;
    int bloomsThisMonth = 0;
    int frame = 20;
    // Every day from the first of the previous month to the end of this one.
    QMap<QString, DayMark> marks;
    // Most recent first.
    QList<MissedDay> missedDays;
    int words = 0;
    // April to March of today's financial year.
    QList<AlbumMonth> album;
    std::optional<Holiday> nextHoliday;
    int backfillDays = 3;
    // The day the employee joined, when the profile said it: no report is
    // filed for a day before it.
    std::optional<QDate> joined;

    // `queued`: day keys of reports waiting in the outbox. Only the day of `now` is used.
    static GardenModel compute(const QDateTime &now, const QSet<QString> &queued, const QList<DprReport> &reports,
                               const GardenInputs &inputs = {});

    // Album months already collected, 0 … 12.
    int albumCollected() const;

    bool operator==(const GardenModel &) const = default;
};

} // namespace vuv::employee
