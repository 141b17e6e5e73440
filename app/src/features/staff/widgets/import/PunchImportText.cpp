#include "features/staff/widgets/import/PunchImportText.h"

#include "features/staff/widgets/StaffFormat.h"
#include "punches/Csv.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>

namespace vuv::staff {

namespace {

// A cell that begins with a date or a time of day in a form the import reads:
// a header names its columns and holds neither.
bool holdsDateOrTime(const QString &cell)
{
    if (cell.isEmpty() || !cell.front().isDigit())
        return false;
    return isoDate(cell, dateRoleFor(cell)).has_value() || hhmm(cell).has_value();
}

qsizetype filledCells(const CsvTable &table, qsizetype row)
{
    qsizetype filled = 0;
    for (qsizetype c = 0; c < table.cellCount(row); ++c)
        filled += !table.cellView(row, c).isEmpty();
    return filled;
}

std::optional<QDate> dayKey(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? std::optional(day) : std::nullopt;
}

// Server text opened in a spreadsheet: a cell that begins like a formula is
// written as text, with the apostrophe spreadsheets read as "this is text".
QString asTextCell(const QString &cell)
{
    if (!cell.isEmpty() && QStringView(u"=+-@").contains(cell.front()))
        return QLatin1Char('\'') + cell;
    return cell;
}

} // namespace

std::optional<PunchSheet> punchSheet(const QString &text)
{
    return punchSheet(parseCsv(text));
}

std::optional<PunchSheet> punchSheet(const CsvTable &table)
{
    if (table.isEmpty())
        return std::nullopt;
    // Rows without a filled cell are gone already: a leading row of one
    // filled cell, above the first row of several, is a title or a note. A
    // file of one column throughout keeps all its rows.
    qsizetype start = 0;
    while (start < table.rowCount() && filledCells(table, start) < 2)
        ++start;
    if (start == table.rowCount())
        start = 0;
    PunchSheet sheet;
    sheet.skippedLines = int(start);
    const QStringList first = table.row(start);
    sheet.headerless = std::any_of(first.begin(), first.end(), holdsDateOrTime);
    if (sheet.headerless) {
        for (qsizetype i = 0; i < first.size(); ++i)
            sheet.header.append(QString());
        sheet.rows = table.rows(start);
    } else {
        sheet.header = first;
        sheet.rows = table.rows(start + 1);
    }
    if (sheet.rows.isEmpty())
        return std::nullopt;
    return sheet;
}

QString columnTitle(const QStringList &header, int column)
{
    const QString text = header.value(column);
    return text.isEmpty() ? QStringLiteral("(column %1)").arg(column + 1) : text;
}

QString mappingProblem(const QList<ColumnRole> &roles, const QList<QStringList> &dataRows)
{
    const auto has = [&roles](auto test) { return std::any_of(roles.begin(), roles.end(), test); };
    const qsizetype idColumn = roles.indexOf(ColumnRole::employeeId);
    if (idColumn < 0)
        return QStringLiteral("Choose which column is the employee ID.");
    // Only the first column of a role is read: a second one would be dropped
    // without a word, so the mapping is refused instead.
    for (ColumnRole role : roles)
        if ((role == ColumnRole::employeeId || isDateRole(role)) && roles.count(role) > 1)
            return QStringLiteral("Two columns are mapped to %1. Choose one of them.").arg(label(role));
    if (!dataRows.isEmpty() && std::all_of(dataRows.begin(), dataRows.end(), [idColumn](const QStringList &row) {
            return row.value(idColumn).trimmed().isEmpty();
        }))
        return QStringLiteral("The Employee ID column is empty in every row. Choose the column that holds the IDs.");
    if (!has([](ColumnRole r) { return isDateRole(r) || r == ColumnRole::punchDateTime; }))
        return QStringLiteral("Choose which column holds the date.");
    if (!has([](ColumnRole r) {
            return r == ColumnRole::inTime || r == ColumnRole::outTime || r == ColumnRole::punchDateTime ||
                   r == ColumnRole::punchTime;
        }))
        return QStringLiteral("Choose the in / out time columns.");
    return {};
}

QString importedRange(const QList<PunchRecord> &records)
{
    QList<QDate> days;
    for (const PunchRecord &r : records)
        if (const auto day = dayKey(r.date))
            days.append(*day);
    if (days.isEmpty())
        return {};
    const auto [first, last] = std::minmax_element(days.begin(), days.end());
    if (*first == *last)
        return QStringLiteral(" for ") + dayMonth(*first);
    // Naming only the last month would read "28–3 Feb" for a span across two.
    const bool oneMonth = first->year() == last->year() && first->month() == last->month();
    const QString from = oneMonth ? QString::number(first->day()) : dayMonth(*first);
    return QStringLiteral(" for ") + from + QChar(0x2013) + dayMonth(*last);
}

QByteArray skippedRowsCsv(const PunchImportResult &result)
{
    QList<QStringList> rows{{QStringLiteral("id"), QStringLiteral("date"), QStringLiteral("in"), QStringLiteral("out"),
                             QStringLiteral("reason")}};
    for (const PunchRowResult &r : result.rows)
        if (r.status == u"unmatched" || r.status == u"invalid" || r.status == u"locked")
            rows.append({asTextCell(r.id), asTextCell(r.date.value_or(QString())),
                         asTextCell(r.inTime.value_or(QString())), asTextCell(r.outTime.value_or(QString())),
                         asTextCell(r.status)});
    return toCsv(rows).toUtf8();
}

} // namespace vuv::staff
