/*
 * Turns the server's restore "diff" into the title and rows of the confirmation, and separately
 * decides whether such a diff leaves nothing to change. The preview goes in a fixed order: the
 * backup's day, employees, attendance, DPRs, the other tables whose counts differ, then payroll.
 * Tables that get a row of their own are noted in a list, which keeps the later loop from showing
 * them twice. The two entry points differ in strictness: the preview throws on a malformed count,
 * while the nothing-to-change test reads it as 0. No state is kept between calls.
 */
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

// An absent or null count is 0, so a table given with one side only can still be compared. Any
// other value must be a whole JSON number: 3.0 passes as 3, while 2.5 and the text "3" throw.
qint64 integerAt(const QJsonObject &o, const QString &key)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull())
        return 0;
    const double d = v.toDouble(std::nan(""));
    if (!v.isDouble() || !std::isfinite(d) || d != std::floor(d))
        throw FormatError(QStringLiteral("The restore preview has a count that is not a whole number."));
    // The double served only for the checks; toInteger keeps large integers exact where a double
    // would round them.
    return v.toInteger();
}

// Absent or null means the month has no payroll on that side. Every value other than the text
// "final" reads as a draft, since toString gives "" for what is not text.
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
    // The first of these keys that holds text wins: {"code": "E7", "id": "9"} reads "E7".
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        for (const char *key : {"name", "code", "id"})
            if (o.value(QLatin1String(key)).isString())
                return shownLine(o.value(QLatin1String(key)).toString());
    }
    // Anything else is shown as its own JSON. QJsonDocument takes only an array or object at the
    // top, so the value is wrapped and the brackets are cut off again: 42 becomes "[42]", then
    // "42".
    return shownLine(QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact)).mid(1).chopped(1));
}

// A table of the backup as the confirmation names it; one the client does
// not know by name reads as the server calls it.
QString tableLabel(const QString &key)
{
    // These labels win over the word splitting below, which would turn "users" into "Users" and
    // not "Staff accounts".
    static const QList<QPair<QString, QString>> known{
        {QStringLiteral("payroll"), QStringLiteral("Payroll records")},
        {QStringLiteral("payrollAdjustments"), QStringLiteral("Payroll adjustments")},
        {QStringLiteral("users"), QStringLiteral("Staff accounts")},
        {QStringLiteral("holidays"), QStringLiteral("Holidays")},
        {QStringLiteral("settings"), QStringLiteral("Settings")},
        {QStringLiteral("leave"), QStringLiteral("Leave")},
        {QStringLiteral("comments"), QStringLiteral("Comments")},
        {QStringLiteral("notifications"), QStringLiteral("Notifications")},
    };
    for (const auto &[name, label] : known)
        if (name == key)
            return label;
    // Plain words however the server spells the name ("shift_plans",
    // "PayrollMonths", "leaveRequests"), beside "Attendance" and "DPRs";
    // an abbreviation in capitals stays one ("DPRComments": "DPR comments").
    const QString name = shownLine(key);
    QStringList words;
    QString word;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        // Separators end a word and are dropped; the empty check keeps a run of them, as in
        // "shift__plans", from adding empty words.
        if (c == u'_' || c == u'-' || c.isSpace()) {
            if (!word.isEmpty())
                words << std::exchange(word, QString());
            continue;
        }
        // A capital starts a new word after a character that is not a capital, or when it ends a
        // run of capitals and a small letter follows. In "DPRComments" the P and R join the D, but
        // the C is followed by "o", so "DPR" is closed there.
        const bool nextLower = i + 1 < name.size() && name.at(i + 1).isLower();
        if (c.isUpper() && !word.isEmpty() && (!word.back().isUpper() || nextLower))
            words << std::exchange(word, QString());
        word += c;
    }
    if (!word.isEmpty())
        words << word;
    // Only the letters after the first decide: "Months" has the tail "onths" and is lowered, while
    // "DPR" has "PR" and stays. A single letter has an empty tail and is lowered too.
    for (QString &w : words)
        if (w.mid(1) == w.mid(1).toLower())
            w = w.toLower();
    QString label = words.join(u' ');
    // A key made only of separators leaves no words, and an empty label has no first letter to
    // raise.
    if (!label.isEmpty())
        label[0] = label[0].toUpper();
    return label;
}

} // namespace

RestorePreview restorePreview(const QJsonObject &diff)
{
    const QJsonValue tablesValue = diff.value(QStringLiteral("tables"));
    if (!tablesValue.isObject())
        throw FormatError(QStringLiteral("The restore preview has no tables."));
    // Without an "employees" object the counts below read as 0, and the row is still shown.
    const QJsonObject employees = tablesValue.toObject().value(QStringLiteral("employees")).toObject();

    // Stays empty when the time is missing or unreadable, and the texts then fall back to wording
    // without a date. The local day can differ from the written one: 20:00 UTC on 1 March is
    // already 2 March at UTC+5:30.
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

    // With 12 employees now, 10 in the backup, three to remove and one to add, the row reads "12 →
    // 10 · A, B +1 removed · 1 added": at most two names are spelled out, so a long list stays
    // short.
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
    // The counts after the backup's day are the server's word for what goes,
    // but a table can lose rows they miss (a backup taken today drops today's
    // marks, which are not after its day): a table whose count changes shows
    // the change, so that no row reads "0 … removed" while rows would go.
    const QJsonObject tables = tablesValue.toObject();
    // Every key put in here is skipped by the loop over the remaining tables.
    QStringList shownTables{QStringLiteral("employees")};
    // Adds one row whether or not a table is present under one of the keys. With equal counts, 7
    // entries after the backup's day read "7 entries after <day> removed"; with 50 now and 40 in
    // the backup it becomes "50 → 40 entries · 7 after <day> removed".
    auto dated = [&](const QString &label, const QStringList &keys, const QString &afterKey, const QString &noun) {
        const qint64 after = integerAt(diff, afterKey);
        QString value = QString::number(after) + QLatin1Char(' ') + noun + QStringLiteral(" after ") + dayText +
                        QStringLiteral(" removed");
        for (const QString &key : keys) {
            if (!tables.contains(key))
                continue;
            // Noted before the counts are compared, so that a table with equal counts is also left
            // to this row.
            shownTables << key;
            const QJsonObject counts = tables.value(key).toObject();
            const qint64 now = integerAt(counts, QStringLiteral("current"));
            const qint64 then = integerAt(counts, QStringLiteral("backup"));
            if (now == then)
                continue;
            value = QString::number(now) + QStringLiteral(" → ") + QString::number(then) + QLatin1Char(' ') + noun;
            if (after != 0)
                value += QStringLiteral(" · ") + QString::number(after) + QStringLiteral(" after ") + dayText +
                         QStringLiteral(" removed");
        }
        preview.rows.append({label, value});
    };
    dated(QStringLiteral("Attendance"), {QStringLiteral("attendance")}, QStringLiteral("attendanceAfterBackup"),
          QStringLiteral("entries"));
    // The table is looked for under each of the three keys, and those absent are passed over.
    dated(QStringLiteral("DPRs"), {QStringLiteral("dprs"), QStringLiteral("dpr"), QStringLiteral("reports")},
          QStringLiteral("reportsAfterBackup"), QStringLiteral("reports"));
    // Tables without a row of their own appear only when their count changes.
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        if (shownTables.contains(it.key()))
            continue;
        const QJsonObject counts = it.value().toObject();
        const qint64 now = integerAt(counts, QStringLiteral("current"));
        const qint64 then = integerAt(counts, QStringLiteral("backup"));
        if (now != then)
            preview.rows.append({tableLabel(it.key()), QString::number(now) + QStringLiteral(" → ") +
                                                           QString::number(then) + QStringLiteral(" rows")});
    }
    // Only months whose two states differ are listed, for example "draft → finalised". The row
    // itself is always added, so the person also sees when payroll stays as it is.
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

// After a restore whose answer was lost, BackupTab takes true from here as the sign that it was
// done, so each check returns false at the first difference.
bool restoreHeld(const QJsonObject &diff)
{
    const QJsonValue tables = diff.value(QStringLiteral("tables"));
    // A diff without tables proves nothing, so it must not pass as a restore already done.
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
    // Missing lists and counts read as empty and 0 here, so their absence alone does not make the
    // answer false.
    return diff.value(QStringLiteral("employeesRemoved")).toArray().isEmpty() &&
           diff.value(QStringLiteral("employeesAdded")).toArray().isEmpty() &&
           diff.value(QStringLiteral("attendanceAfterBackup")).toInteger() == 0 &&
           diff.value(QStringLiteral("reportsAfterBackup")).toInteger() == 0;
}

// BackupTab passes new and updated employees as one sum: 2 new and 1 updated give "3 employees".
QString legacyImportToast(qint64 employees, qint64 attendanceEntries)
{
    return QStringLiteral("Imported ") + plural(employees, QStringLiteral("employee")) + QStringLiteral(" · ") +
           QString::number(attendanceEntries) + QStringLiteral(" attendance entries");
}

} // namespace vuv::staff::settings
