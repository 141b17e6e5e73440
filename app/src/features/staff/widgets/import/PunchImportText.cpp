#include "features/staff/widgets/import/PunchImportText.h"

#include "Ascii.h"
#include "features/staff/widgets/StaffFormat.h"
#include "punches/Csv.h"

#include <QDate>
#include <QRegularExpression>

#include <algorithm>

namespace vuv::staff {

namespace {

// A cell that begins with a date or a time of day in a form the import reads:
// a header names its columns and holds neither.
bool holdsDateOrTime(QStringView cell)
{
    if (cell.isEmpty() || !cell.front().isDigit())
        return false;
    const QString text = cell.toString();
    return isoDate(text, dateRoleFor(text)).has_value() || hhmm(text).has_value();
}

// A cell that is a date, a time of day or both and nothing else
// ("05/01/2024", "2024-01-05T09:01:00", "9:05 AM", "01/12/2026 - 15/12/2026").
// A header may name a column by its time ("09:00 shift in"): words around the
// time make it a name.
bool isDateOrTimeCell(QStringView cell)
{
    QStringView rest = cell;
    if (rest.endsWith(u"am", Qt::CaseInsensitive) || rest.endsWith(u"pm", Qt::CaseInsensitive))
        rest.chop(2);
    for (const QChar c : rest)
        if (!isAsciiDigit(c) && !QStringView(u" -/.:TZ+").contains(c))
            return false;
    return holdsDateOrTime(cell);
}

bool rowHoldsDateOrTime(const CsvTable &table, qsizetype row)
{
    for (qsizetype c = 0; c < table.cellCount(row); ++c)
        if (holdsDateOrTime(table.cellView(row, c)))
            return true;
    return false;
}

qsizetype filledCells(const CsvTable &table, qsizetype row)
{
    qsizetype filled = 0;
    for (qsizetype c = 0; c < table.cellCount(row); ++c)
        filled += !table.cellView(row, c).isEmpty();
    return filled;
}

// The first column of a row whose cell is a date or a time; -1 when none is.
qsizetype dateColumn(const CsvTable &table, qsizetype row)
{
    for (qsizetype c = 0; c < table.cellCount(row); ++c)
        if (isDateOrTimeCell(table.cellView(row, c)))
            return c;
    return -1;
}

// Whether a row can be a data row whose date or time stands in `column`.
bool dataShaped(const CsvTable &table, qsizetype row, qsizetype column)
{
    return column >= 0 && filledCells(table, row) >= 2 && isDateOrTimeCell(table.cellView(row, column));
}

// A header: two or more filled cells, none of them a date or a time.
bool rowOfWords(const CsvTable &table, qsizetype row)
{
    return row >= 0 && filledCells(table, row) >= 2 && dateColumn(table, row) < 0;
}

// A row of words with a word in the column the dates stand in: a header
// naming that column. A data row without its punch leaves that cell empty,
// and a device's junk line ("0\t0") holds no letter there.
bool namesColumn(const CsvTable &table, qsizetype row, qsizetype column)
{
    if (!rowOfWords(table, row))
        return false;
    const QStringView cell = table.cellView(row, column);
    return std::any_of(cell.begin(), cell.end(), [](QChar c) { return c.isLetter(); });
}

// Where the data starts: the first row of two or more filled cells with a
// date or a time in a column where most of the rows after it (up to three)
// hold one too, one of them with as many filled cells, and none names that
// column. A device log has its odd line (a junk line, a PIN alone, a
// check-in without its time) among the punches, so one row out of shape
// does not end the run. A title or a period line may carry dates
// ("Attendance report,01/12/2026,15/12/2026", "Generated,16/12/2026 10:32",
// "From,2026-12-01,To,2026-12-15"), but the header below it names the date
// column, or the data below it has another number of filled cells: its shape
// does not go on. Rows above the start with its shape (its date column and
// its count of filled cells) are data too, odd lines between them included,
// up to a header; a data row may lack a punch, though: rows right above the
// data with a date in the same column are data too when a header stands
// above them. -1 when no row starts such a run.
qsizetype repeatingStart(const CsvTable &table, qsizetype searched)
{
    constexpr qsizetype kFollowing = 3;
    for (qsizetype r = 0; r < searched; ++r) {
        const qsizetype column = dateColumn(table, r);
        if (!dataShaped(table, r, column))
            continue;
        const qsizetype filled = filledCells(table, r);
        const qsizetype last = std::min(table.rowCount() - 1, r + kFollowing);
        qsizetype shaped = 0;
        bool sameCount = last == r;
        bool header = false;
        for (qsizetype next = r + 1; next <= last; ++next) {
            if (dataShaped(table, next, column)) {
                ++shaped;
                sameCount = sameCount || filledCells(table, next) == filled;
            } else {
                header = header || namesColumn(table, next, column);
            }
        }
        // Most: two of three, both of two, the one of one.
        const qsizetype following = last - r;
        if (header || (following > 0 && 2 * shaped <= following) || !sameCount)
            continue;
        qsizetype top = r;
        for (qsizetype up = r - 1; up >= 0 && !namesColumn(table, up, column); --up)
            if (dateColumn(table, up) == column && filledCells(table, up) == filled)
                top = up;
        qsizetype above = top - 1;
        while (above >= 0 && dataShaped(table, above, column))
            --above;
        return above < top - 1 && rowOfWords(table, above) ? above + 1 : top;
    }
    return -1;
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
// written as text, with the apostrophe spreadsheets read as "this is text". A
// leading TAB or CR counts: spreadsheets pass over it and read "\t=1+1" as
// the formula it hides.
QString asTextCell(const QString &cell)
{
    if (!cell.isEmpty() && QStringView(u"=+-@\t\r").contains(cell.front()))
        return QLatin1Char('\'') + cell;
    return cell;
}

} // namespace

std::optional<PunchSheet> punchSheet(const QString &text)
{
    return punchSheet(parseCsv(text));
}

std::optional<PunchSheet> punchSheet(CsvTable parsed)
{
    if (parsed.isEmpty())
        return std::nullopt;
    auto table = std::make_shared<const CsvTable>(std::move(parsed));
    const qsizetype count = table->rowCount();
    // Rows without a filled cell are gone already. What stands above the
    // data and its header is a report's title, a company's name and branch
    // ("Brellcourt Infotech, Baner"), a period or a note: left out, and
    // counted. Only the first rows are searched: a punch file's data starts
    // at its top.
    constexpr qsizetype kSearched = 64;
    const qsizetype searched = std::min(count, kSearched);
    qsizetype firstData = repeatingStart(*table, searched);
    // A run too short to show its shape (one data row): the first row of two
    // or more filled cells that holds a date or a time of day.
    for (qsizetype r = 0; r < searched && firstData < 0; ++r)
        if (filledCells(*table, r) >= 2 && rowHoldsDateOrTime(*table, r))
            firstData = r;
    qsizetype headerRow = -1;
    qsizetype dataRow = 0;
    if (firstData >= 0) {
        dataRow = firstData;
        // The header is the row of words right above the data; a note of one
        // filled cell, or a period line, there means the file has none.
        if (rowOfWords(*table, firstData - 1))
            headerRow = firstData - 1;
    } else {
        // Nothing reads as a date or a time: a leading row of one filled
        // cell, above the first row of several, is a title. A file of one
        // column throughout keeps all its rows.
        qsizetype start = 0;
        while (start < count && filledCells(*table, start) < 2)
            ++start;
        if (start == count)
            start = 0;
        headerRow = start;
        dataRow = start + 1;
    }
    PunchSheet sheet;
    sheet.table = table;
    sheet.firstRow = dataRow;
    sheet.headerless = headerRow < 0;
    sheet.skippedLines = int(headerRow >= 0 ? headerRow : dataRow);
    if (sheet.rowCount() <= 0)
        return std::nullopt;
    // As many columns as the data rows have, so that none of their cells is
    // out of reach of the mapping; a header cell past them that names a
    // column keeps it.
    qsizetype columns = 0;
    for (qsizetype r = dataRow; r < count; ++r)
        columns = std::max(columns, table->cellCount(r));
    if (headerRow >= 0) {
        sheet.header = table->row(headerRow);
        while (sheet.header.size() > columns && sheet.header.last().isEmpty())
            sheet.header.removeLast();
    }
    while (sheet.header.size() < columns)
        sheet.header.append(QString());
    return sheet;
}

QString columnTitle(const QStringList &header, int column)
{
    const QString text = header.value(column);
    return text.isEmpty() ? QStringLiteral("(column %1)").arg(column + 1) : text;
}

namespace {

// The first mapping problem, told whether the rows hold no employee ID at all
// in the ID column.
QString problemOf(const QList<ColumnRole> &roles, bool idEmptyInEveryRow)
{
    const auto has = [&roles](auto test) { return std::any_of(roles.begin(), roles.end(), test); };
    if (!roles.contains(ColumnRole::employeeId))
        return QStringLiteral("Choose which column is the employee ID.");
    // Only the first column of a role is read: a second one would be dropped
    // without a word, so the mapping is refused instead.
    for (ColumnRole role : roles)
        if ((role == ColumnRole::employeeId || isDateRole(role)) && roles.count(role) > 1)
            return QStringLiteral("Two columns are mapped to %1. Choose one of them.").arg(label(role));
    if (idEmptyInEveryRow)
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

} // namespace

QString mappingProblem(const QList<ColumnRole> &roles, const QList<QStringList> &dataRows)
{
    const qsizetype idColumn = roles.indexOf(ColumnRole::employeeId);
    return problemOf(roles, idColumn >= 0 && !dataRows.isEmpty() &&
                                std::all_of(dataRows.begin(), dataRows.end(), [idColumn](const QStringList &row) {
                                    return row.value(idColumn).trimmed().isEmpty();
                                }));
}

QString mappingProblem(const QList<ColumnRole> &roles, const PunchSheet &sheet)
{
    // Read where the rows are: the first filled ID ends the search.
    const qsizetype idColumn = roles.indexOf(ColumnRole::employeeId);
    bool empty = idColumn >= 0 && sheet.rowCount() > 0;
    for (qsizetype r = 0; empty && r < sheet.rowCount(); ++r)
        empty = sheet.cell(r, idColumn).trimmed().isEmpty();
    return problemOf(roles, empty);
}

namespace {
constexpr char kDryRunOn[] = "{\"dryRun\":true ,\"rows\":";
constexpr char kDryRunOff[] = "{\"dryRun\":false,\"rows\":";
static_assert(sizeof kDryRunOn == sizeof kDryRunOff);
} // namespace

PunchImportBody punchImportBody(const PunchSheet &sheet, const QList<ColumnRole> &roles)
{
    PunchImportBody body;
    if (!sheet.table)
        return body;
    // A record of a device's export takes about 70 bytes: room for them is
    // taken at once, so the body never grows through copies of itself.
    body.bytes.reserve(qsizetype(sizeof kDryRunOn) + 2 + sheet.rowCount() * 72);
    body.bytes += kDryRunOn;
    body.written = appendPunchesJson(body.bytes, *sheet.table, sheet.firstRow, roles);
    body.bytes += '}';
    return body;
}

void setPunchImportDryRun(QByteArray &body, bool dryRun)
{
    const qsizetype n = qsizetype(sizeof kDryRunOn - 1);
    if (body.size() >= n)
        std::copy_n(dryRun ? kDryRunOn : kDryRunOff, n, body.data());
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
    return importedRange(*first, *last);
}

QString importedRange(const std::optional<QDate> &first, const std::optional<QDate> &last)
{
    if (!first || !last)
        return {};
    if (*first == *last)
        return QStringLiteral(" for ") + dayMonth(*first);
    // Naming only the last month would read "28–3 Feb" for a span across two.
    const bool oneMonth = first->year() == last->year() && first->month() == last->month();
    const QString from = oneMonth ? QString::number(first->day()) : dayMonth(*first);
    return QStringLiteral(" for ") + from + QChar(0x2013) + dayMonth(*last);
}

bool isSkippedStatus(const QString &status)
{
    return status == u"unmatched" || status == u"invalid" || status == u"locked";
}

namespace {
constexpr qsizetype kSkippedPiece = 1024 * 1024 - 64;
} // namespace

SkippedRowsFile::SkippedRowsFile() : m_pieces{QByteArray("id,date,in,out,reason")} {}

void SkippedRowsFile::add(const PunchRowResult &r)
{
    if (!isSkippedStatus(r.status))
        return;
    const QByteArray line = '\n' + toCsv({{asTextCell(r.id), asTextCell(r.date.value_or(QString())),
                                           asTextCell(r.inTime.value_or(QString())),
                                           asTextCell(r.outTime.value_or(QString())), asTextCell(r.status)}})
                                       .toUtf8();
    if (m_pieces.last().size() + line.size() > std::max(m_pieces.last().capacity(), kSkippedPiece)) {
        m_pieces.append(QByteArray());
        m_pieces.last().reserve(std::max(kSkippedPiece, line.size()));
    }
    m_pieces.last() += line;
    ++m_rows;
}

QByteArray SkippedRowsFile::bytes() const
{
    QByteArray out;
    for (const QByteArray &piece : m_pieces)
        out += piece;
    return out;
}

bool SkippedRowsFile::writeTo(QIODevice &out) const
{
    for (const QByteArray &piece : m_pieces)
        if (out.write(piece) != piece.size())
            return false;
    return true;
}

QByteArray skippedRowsCsv(const PunchImportResult &result)
{
    SkippedRowsFile file;
    for (const PunchRowResult &r : result.rows)
        file.add(r);
    return file.bytes();
}

} // namespace vuv::staff
