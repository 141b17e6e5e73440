/*
 * Picks a few rows of an import preview whose times the server does not hold yet, and later reads
 * the same days again to see whether the import took effect. importProbesBefore has to run before
 * the import is sent, since its choice rests on the state before it. importHeld packs the choice
 * together with a mark of the request body, importProbesHeld unpacks it for a retry of that same
 * body, and importShows gives the verdict.
 */
#include "features/staff/widgets/import/ImportProbes.h"

#include "data/api/ApiClient.h"
#include "widgets/Attempt.h"

#include <QHash>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>

namespace vuv::staff {

namespace {

// Enough rows to tell a done import from one not done, and few enough days
// read that the import is not held up before it is sent.
constexpr qsizetype kImportProbes = 3;
// A day that cannot be read still uses up one of these.
constexpr qsizetype kImportDaysRead = 4;

// Times must match exactly. A probe without an out time asks only for the in time, so 09:02 with
// no out is held by an entry of 09:02 to 18:10.
bool holdsProbe(const AttendanceSheet &sheet, const ImportProbe &probe)
{
    return std::any_of(sheet.rows.cbegin(), sheet.rows.cend(), [&](const AttendanceSheetRow &r) {
        return r.employee.id == probe.employeeId && r.entry && r.entry->inTime == probe.inTime &&
               (!probe.outTime || r.entry->outTime == probe.outTime);
    });
}

bool listedOn(const AttendanceSheet &sheet, const QString &employeeId)
{
    return std::any_of(sheet.rows.cbegin(), sheet.rows.cend(),
                       [&](const AttendanceSheetRow &r) { return r.employee.id == employeeId; });
}

// Length and hash stand in for the body, which need not be kept itself.
QString importBodyMark(const QByteArray &body)
{
    return QString::number(body.size()) + QLatin1Char(':') + QString::number(qHash(body), 16);
}

} // namespace

QCoro::Task<QList<ImportProbe>> importProbesBefore(std::shared_ptr<const ApiClient> api, PunchImportResult preview)
{
    // Rows the server matched, one per employee and day: a day the file
    // names twice for someone ends as either.
    QHash<QString, int> perDay;
    // All rows are gathered before any is chosen, because a second row for the same person and day
    // may come late in the file and rules out both.
    QList<ImportProbe> candidates;
    for (const PunchRowResult &row : std::as_const(preview.rows)) {
        if (!row.employee || !row.date || !row.inTime ||
            (row.status != QStringLiteral("matched") && row.status != QStringLiteral("no_out")))
            continue;
        ++perDay[*row.date + QLatin1Char('|') + row.employee->id];
        candidates.append({*row.date, row.employee->id, *row.inTime, row.outTime});
    }
    QStringList days;
    for (const ImportProbe &c : std::as_const(candidates))
        if (!days.contains(c.date))
            days.append(c.date);

    QList<ImportProbe> probes;
    // Days are read in the order the file first names them, one at a time, and reading stops once
    // enough probes are found.
    for (qsizetype i = 0; i < std::min(days.size(), kImportDaysRead) && probes.size() < kImportProbes; ++i) {
        auto reading = orNone(api->attendanceDay(days.at(i)));
        const std::optional<AttendanceSheet> sheet = co_await std::move(reading);
        if (!sheet)
            continue;
        for (const ImportProbe &c : std::as_const(candidates)) {
            if (probes.size() >= kImportProbes)
                break;
            // Someone not on the day's sheet cannot be seen there afterwards either.
            if (c.date == days.at(i) && perDay.value(c.date + QLatin1Char('|') + c.employeeId) == 1 &&
                listedOn(*sheet, c.employeeId) && !holdsProbe(*sheet, c))
                probes.append(c);
        }
    }
    co_return probes;
}

QCoro::Task<bool> importShows(std::shared_ptr<const ApiClient> api, QList<ImportProbe> probes)
{
    // Without this, an empty list would pass both loops and count as shown.
    if (probes.isEmpty())
        co_return false;
    QStringList days;
    for (const ImportProbe &p : std::as_const(probes))
        if (!days.contains(p.date))
            days.append(p.date);
    for (const QString &day : std::as_const(days)) {
        // A failed read is not turned into an answer here, unlike in importProbesBefore: the error
        // reaches the caller, as "not shown" would be a false claim.
        auto reading = api->attendanceDay(day);
        const AttendanceSheet sheet = co_await std::move(reading);
        for (const ImportProbe &p : std::as_const(probes))
            if (p.date == day && !holdsProbe(sheet, p))
                co_return false;
    }
    co_return true;
}

QVariant importHeld(const QByteArray &body, const QList<ImportProbe> &probes)
{
    QVariantList list;
    // A missing out time is stored as an invalid QVariant, which importProbesHeld tells apart from
    // an empty string.
    for (const ImportProbe &p : probes)
        list.append(QVariantMap{{QStringLiteral("date"), p.date},
                                {QStringLiteral("employeeId"), p.employeeId},
                                {QStringLiteral("inTime"), p.inTime},
                                {QStringLiteral("outTime"), p.outTime ? QVariant(*p.outTime) : QVariant()}});
    return QVariantMap{{QStringLiteral("body"), importBodyMark(body)}, {QStringLiteral("probes"), list}};
}

// No value means nothing was held for this body; an empty list means the choice was made and found
// no usable row. A held value that is not a map converts to an empty one and gives no value.
std::optional<QList<ImportProbe>> importProbesHeld(const QVariant &held, const QByteArray &body)
{
    const QVariantMap map = held.toMap();
    if (!map.contains(QStringLiteral("probes")) || map.value(QStringLiteral("body")).toString() != importBodyMark(body))
        return std::nullopt;
    QList<ImportProbe> probes;
    for (const QVariant &v : map.value(QStringLiteral("probes")).toList()) {
        const QVariantMap p = v.toMap();
        const QVariant out = p.value(QStringLiteral("outTime"));
        probes.append({p.value(QStringLiteral("date")).toString(), p.value(QStringLiteral("employeeId")).toString(),
                       p.value(QStringLiteral("inTime")).toString(),
                       !out.isValid() ? std::nullopt : std::optional<QString>(out.toString())});
    }
    return probes;
}

} // namespace vuv::staff
