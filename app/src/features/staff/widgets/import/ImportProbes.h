#pragma once

// How an import whose answer was lost shows done: a few of the preview's
// rows, read on the server. A row whose day already held the file's times
// before the import proves nothing (a file imported twice, days filled by
// hand from the device's own list), so the rows are chosen by reading their
// days before the first send, and only rows that did not hold their times
// then are looked for afterwards. The choice is kept with the write for the
// session: a retry after a loss never takes the import's own effect for what
// was there before.

#include "data/api/AttendanceRecords.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace vuv {
class ApiClient;
}

namespace vuv::staff {

// One row of the file whose employee's day did not hold its times before
// the import.
struct ImportProbe
{
    QString date;
    QString employeeId;
    QString inTime;
    std::optional<QString> outTime;
    bool operator==(const ImportProbe &) const = default;
};

// Reads the days of the preview's first matched rows (a few days at most) and
// keeps the rows whose employee's entry there differs from the file's. A day
// that cannot be read gives none. Empty: nothing the import does to those
// days could be seen.
QCoro::Task<QList<ImportProbe>> importProbesBefore(std::shared_ptr<const ApiClient> api, PunchImportResult preview);

// Whether every probe's day holds its times now. Without probes nothing shows.
QCoro::Task<bool> importShows(std::shared_ptr<const ApiClient> api, QList<ImportProbe> probes);

// What the ledger holds of an import's write: the body it sends (a mark of
// it) and its probes.
QVariant importHeld(const QByteArray &body, const QList<ImportProbe> &probes);
// The probes held for this body, when the held write sent the same body.
std::optional<QList<ImportProbe>> importProbesHeld(const QVariant &held, const QByteArray &body);

} // namespace vuv::staff
