#include "rules/DprRules.h"

#include "dates/Dates.h"

#include <algorithm>

namespace vuv {

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype maxNameLength = 240;
constexpr qsizetype maxDescriptionLength = 2000;
constexpr qsizetype maxNotesLength = 3000;

std::optional<QString> dateProblem(const QString &reportDate, QDate today, int window)
{
    const std::optional<QDate> date = parseDay(reportDate);
    if (!date)
        return u"Enter a valid report date."_s;
    if (*date > today)
        return u"The report date cannot be in the future."_s;
    if (*date < addDays(today, -qint64(window))) {
        if (window == 0)
            return u"Reports can only be filed for today."_s;
        return u"Reports can only be filed for the last %1 day%2."_s.arg(window).arg(window == 1 ? u""_s : u"s"_s);
    }
    return std::nullopt;
}

} // namespace

QStringList DprRules::validate(const DprInput &input, const DprSettings &settings, const QDateTime &now)
{
    QStringList problems;
    // The window is taken as configured; the task limit is held to what the server accepts.
    const int limit = std::clamp(settings.maxTasks, 1, 30);

    if (const auto problem = dateProblem(input.reportDate, dayOnly(now), settings.backfillDays))
        problems << *problem;

    if (input.tasks.isEmpty() || input.tasks.size() > limit)
        problems << u"Add between 1 and %1 tasks."_s.arg(limit);

    for (qsizetype i = 0; i < input.tasks.size(); ++i) {
        const DprTask &task = input.tasks.at(i);
        const QString prefix = u"Task %1 "_s.arg(i + 1);
        if (task.name.trimmed().isEmpty())
            problems << prefix + u"needs a name."_s;
        if (task.description.trimmed().isEmpty())
            problems << prefix + u"needs a description."_s;
        if (task.name.size() > maxNameLength)
            problems << prefix + u"name is too long."_s;
        if (task.description.size() > maxDescriptionLength)
            problems << prefix + u"description is too long."_s;
    }

    if (input.planTomorrow.trimmed().isEmpty())
        problems << u"Add a plan for tomorrow."_s;
    if (input.planTomorrow.size() > maxNotesLength || input.roadblocks.size() > maxNotesLength)
        problems << u"Roadblocks and plan must each be under 3000 characters."_s;
    return problems;
}

std::optional<QDateTime> DprRules::editDeadline(const DprReport &report, const DprSettings &settings)
{
    if (report.status == DprStatus::reviewed || report.status == DprStatus::approved)
        return std::nullopt;

    std::optional<QDateTime> latest = parseInstant(report.createdAt);
    if (report.reopenedAt) {
        if (const auto reopened = parseInstant(*report.reopenedAt); reopened && (!latest || *reopened > *latest))
            latest = reopened;
    }

    std::optional<QDate> base;
    if (latest)
        base = dayOnly(*latest);
    else
        base = parseDay(report.reportDate);
    if (!base)
        return std::nullopt;

    const int cutoff = parseTimeOfDay(settings.editCutoffTime).value_or(23 * 60 + 59);
    const QDate day = addDays(*base, settings.editGraceDays);
    const QTime time(cutoff / 60, cutoff % 60, 59);
    QDateTime deadline(day, time);
    if (!deadline.isValid() && day.isValid()) {
        // The cut-off falls where the clocks spring forward, and Qt refuses a
        // local time that never happens. The wall time read with the offset in
        // force before the jump lands just past it, as the clocks do.
        const int offsetBefore = startOfDay(day).addSecs(-1).offsetFromUtc();
        deadline = QDateTime(day, time, Qt::OffsetFromUTC, offsetBefore).toLocalTime();
    }
    // A grace of millions of days from a mistyped setting runs off the calendar.
    if (!deadline.isValid())
        return std::nullopt;
    return deadline;
}

} // namespace vuv
