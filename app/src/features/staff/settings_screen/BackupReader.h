#pragma once

// Reading what the backup tab handles, with no widgets: a chosen backup file
// and the server's restore preview. Bad input gives none or throws FormatError;
// nothing here touches the file system or the network.

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

namespace vuv::staff::settings {

// The bytes of a chosen file as a JSON object: strict UTF-8, then JSON, and
// the value must be an object. None for anything else.
std::optional<QJsonObject> readBackupJson(const QByteArray &bytes);

// What the restore confirmation shows for the server's "diff".
struct RestorePreview
{
    QString title;
    QList<QPair<QString, QString>> rows; // label, value
};

// Throws FormatError when "tables" is missing or not an object, or a count
// is not an integer. "createdAt" is taken in local time before its day.
RestorePreview restorePreview(const QJsonObject &diff);

// "Imported 3 employees · 12 attendance entries".
QString legacyImportToast(qint64 employees, qint64 attendanceEntries);

} // namespace vuv::staff::settings
