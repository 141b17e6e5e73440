#pragma once

// Reading what the backup tab handles, with no widgets: the server's restore
// preview. Bad input throws FormatError; nothing here touches the file system
// or the network.

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

namespace vuv::staff::settings {

// What the restore confirmation shows for the server's "diff".
struct RestorePreview
{
    QString title;
    QList<QPair<QString, QString>> rows; // label, value
};

// Throws FormatError when "tables" is missing or not an object, or a count
// is not an integer. "createdAt" is taken in local time before its day.
RestorePreview restorePreview(const QJsonObject &diff);

// Whether a restore's "diff" finds nothing to change: every table as in the
// backup, no employee to remove or add, nothing dated after it, no payroll
// month in another state. A dry run of a backup the server holds says so.
bool restoreHeld(const QJsonObject &diff);

// "Imported 3 employees · 12 attendance entries".
QString legacyImportToast(qint64 employees, qint64 attendanceEntries);

} // namespace vuv::staff::settings
