#include "features/staff/settings_screen/BackupReader.h"

#include "Errors.h"
#include "features/staff/widgets/StaffFormat.h"
#include "text/ShownText.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace vuv::staff::settings {

namespace {

qint64 integerAt(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull())
        return 0;
    const double d = v.toDouble(std::nan(""));
    if (!v.isDouble() || !std::isfinite(d) || d != std::floor(d))
        throw FormatError(QStringLiteral("The restore preview has a count that is not a whole number."));
    return v.toInteger();
}

QString backupReaderStatusWord(const QJsonValue &status)
{
    if (status.isNull() || status.isUndefined())
        return QStringLiteral("none");
    return status.toString() == u"final" ? QStringLiteral("finalised") : QStringLiteral("draft");
}

// A removed employee as the confirmation names them: what reorders or hides
// text dropped, so the name reads as what it is, and cut to a name's length.
QString entryText(const QJsonValue &v)
{
    if (v.isString())
        return shownLine(v.toString());
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (const char *key : {"name", "code", "id"})
            if (o.value(QLatin1String(key)).isString())
                return shownLine(o.value(QLatin1String(key)).toString());
    }
    return shownLine(QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact)).mid(1).chopped(1));
}

} // namespace

RestorePreview restorePreview(const QJsonObject &diff)
{
    const QJsonValue tablesValue = diff.value(QStringLiteral("tables"));
    if (!tablesValue.isObject())
        throw FormatError(QStringLiteral("The restore preview has no tables."));
    const QJsonObject employees = tablesValue.toObject().value(QStringLiteral("employees")).toObject();

    std::optional<QDate> day;
    if (const QJsonValue created = diff.value(QStringLiteral("createdAt")); created.isString()) {
        const QDateTime at = QDateTime::fromString(created.toString(), Qt::ISODateWithMs);
        if (at.isValid())
            day = at.toLocalTime().date();
    }
    const QString dayText = day ? dayMonth(*day) : QStringLiteral("the backup");

    RestorePreview preview;
    preview.title = day ? QStringLiteral("Restore backup from ") + dateShort(*day) + QLatin1Char('?')
                        : QStringLiteral("Restore this backup?");

    QString people = QString::number(integerAt(employees, QStringLiteral("current"))) + QStringLiteral(" → ") +
                     QString::number(integerAt(employees, QStringLiteral("backup")));
    const QJsonArray removed = diff.value(QStringLiteral("employeesRemoved")).toArray();
    if (!removed.isEmpty()) {
        QStringList shown;
        for (int i = 0; i < std::min<qsizetype>(2, removed.size()); ++i)
            shown << entryText(removed.at(i));
        people += QStringLiteral(" · ") + shown.join(QStringLiteral(", "));
        if (removed.size() > 2)
            people += QStringLiteral(" +") + QString::number(removed.size() - 2);
        people += QStringLiteral(" removed");
    }
    const QJsonArray added = diff.value(QStringLiteral("employeesAdded")).toArray();
    if (!added.isEmpty())
        people += QStringLiteral(" · ") + QString::number(added.size()) + QStringLiteral(" added");
    preview.rows.append({QStringLiteral("Employees"), people});
    preview.rows.append({QStringLiteral("Attendance"), QString::number(integerAt(diff, u"attendanceAfterBackup"_qs)) +
                                                           QStringLiteral(" entries after ") + dayText +
                                                           QStringLiteral(" removed")});
    preview.rows.append({QStringLiteral("DPRs"), QString::number(integerAt(diff, u"reportsAfterBackup"_qs)) +
                                                     QStringLiteral(" reports after ") + dayText +
                                                     QStringLiteral(" removed")});
    QStringList changes;
    for (const QJsonValue &entry : diff.value(QStringLiteral("payroll")).toArray()) {
        const QJsonObject month = entry.toObject();
        const QJsonValue now = month.value(QStringLiteral("current"));
        const QJsonValue then = month.value(QStringLiteral("backup"));
        if (now != then)
            changes << monthLabel(month.value(QStringLiteral("month")).toString()) + QLatin1Char(' ') +
                           backupReaderStatusWord(now) + QStringLiteral(" → ") + backupReaderStatusWord(then);
    }
    preview.rows.append({QStringLiteral("Payroll"), changes.isEmpty() ? QStringLiteral("No status changes")
                                                                      : changes.join(QStringLiteral(" · "))});
    return preview;
}

bool restoreHeld(const QJsonObject &diff)
{
    const QJsonValue tables = diff.value(QStringLiteral("tables"));
    if (!tables.isObject())
        return false;
    for (const QJsonValue &table : tables.toObject()) {
        const QJsonObject counts = table.toObject();
        if (counts.value(QStringLiteral("current")).toInteger() != counts.value(QStringLiteral("backup")).toInteger())
            return false;
    }
    for (const QJsonValue &entry : diff.value(QStringLiteral("payroll")).toArray())
        if (entry.toObject().value(QStringLiteral("current")) != entry.toObject().value(QStringLiteral("backup")))
            return false;
    return diff.value(QStringLiteral("employeesRemoved")).toArray().isEmpty() &&
           diff.value(QStringLiteral("employeesAdded")).toArray().isEmpty() &&
           diff.value(QStringLiteral("attendanceAfterBackup")).toInteger() == 0 &&
           diff.value(QStringLiteral("reportsAfterBackup")).toInteger() == 0;
}

QString legacyImportToast(qint64 employees, qint64 attendanceEntries)
{
    return QStringLiteral("Imported ") + plural(employees, QStringLiteral("employee")) + QStringLiteral(" · ") +
           QString::number(attendanceEntries) + QStringLiteral(" attendance entries");
}

} // namespace vuv::staff::settings
