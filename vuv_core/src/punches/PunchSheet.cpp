#include "punches/PunchSheet.h"

#include "Ascii.h"
#include "punches/ColumnRole.h"
#include "punches/PunchRows.h"

#include <algorithm>

namespace vuv {

namespace {

// A cell that begins with a date or a time of day in a form the import reads.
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

// How a date or a time is written: each run of digits as one "9", the rest
// as it stands (AM and PM as one marker). "05/01/2024 09:01" and "5/1/2024
// 18:02" share "9/9/9 9:9"; a period "01/12/2026 - 15/12/2026" and a day
// "01/12/2026" do not. Empty for a cell that is not a date or a time.
QString formOf(QStringView cell)
{
    if (!isDateOrTimeCell(cell))
        return {};
    QString form;
    for (qsizetype i = 0; i < cell.size(); ++i) {
        if (isAsciiDigit(cell[i])) {
            if (form.isEmpty() || form.back() != u'9' || !isAsciiDigit(cell[i - 1]))
                form += u'9';
        } else {
            form += cell[i].toUpper();
        }
    }
    // Morning and afternoon are one form.
    if (form.endsWith(u"PM"))
        form[form.size() - 2] = u'A';
    return form;
}

// What the first cell of a row is: an ID is a code (digits, often with
// letters: "101", "EMP001", "E-77"), a report's title or a header's first
// name a word ("Generated", "Period", "Emp Code").
enum class CellKind { empty, dateOrTime, code, word };

CellKind kindOf(QStringView cell)
{
    if (cell.isEmpty())
        return CellKind::empty;
    if (isDateOrTimeCell(cell))
        return CellKind::dateOrTime;
    return std::any_of(cell.begin(), cell.end(), [](QChar c) { return isAsciiDigit(c); }) ? CellKind::code
                                                                                          : CellKind::word;
}

// The data's date or time column, the form its cells are written in and the
// kind of its rows' first cell.
struct Run
{
    qsizetype column = -1;
    QString form;
    CellKind kind = CellKind::empty;
};

Run runOf(const CsvTable &table, qsizetype row)
{
    Run run;
    run.column = dateColumn(table, row);
    if (run.column >= 0) {
        run.form = formOf(table.cellView(row, run.column));
        run.kind = kindOf(table.cellView(row, 0));
    }
    return run;
}

// A row written like the run's rows: its date or time in the run's form,
// its first cell of the run's kind.
bool inRun(const CsvTable &table, qsizetype row, const Run &run)
{
    return filledCells(table, row) >= 2 && formOf(table.cellView(row, run.column)) == run.form &&
           kindOf(table.cellView(row, 0)) == run.kind;
}

// Whether `row` fills every column `data` fills.
bool fillsColumnsOf(const CsvTable &table, qsizetype row, qsizetype data)
{
    for (qsizetype c = 0; c < table.cellCount(data); ++c)
        if (!table.cellView(data, c).isEmpty() && table.cellView(row, c).isEmpty())
            return false;
    return true;
}

// Whether a row names the run's column: with a word there, or with a date or
// a time alone that the run's cells are not written like and do not begin
// with (a title's day above the data's stamps is no name), on a row naming
// every column the first data row `data` fills. A data row without its punch
// leaves that cell empty, and a device's junk line ("0\t0") holds no letter
// there.
bool namesColumn(const CsvTable &table, qsizetype row, const Run &run, qsizetype data)
{
    if (row < 0 || filledCells(table, row) < 2)
        return false;
    const QStringView cell = table.cellView(row, run.column);
    if (!isDateOrTimeCell(cell))
        return std::any_of(cell.begin(), cell.end(), [](QChar c) { return c.isLetter(); });
    const QString form = formOf(cell);
    return form != run.form && !run.form.startsWith(form) && fillsColumnsOf(table, row, data);
}

// Where the run of data starts: see punchSheet. -1 when no row starts one.
qsizetype runStart(const CsvTable &table, qsizetype searched)
{
    constexpr qsizetype kFollowing = 3;
    for (qsizetype r = 0; r < searched; ++r) {
        const Run run = runOf(table, r);
        if (run.column < 0 || filledCells(table, r) < 2)
            continue;
        const qsizetype last = std::min(table.rowCount() - 1, r + kFollowing);
        qsizetype shaped = 0;
        bool header = false;
        for (qsizetype next = r + 1; next <= last; ++next) {
            if (inRun(table, next, run))
                ++shaped;
            else
                header = header || namesColumn(table, next, run, r);
        }
        // Most: two of three, both of two, the one of one.
        const qsizetype following = last - r;
        if (header || (following > 0 && 2 * shaped <= following))
            continue;
        return r;
    }
    return -1;
}

// The nearest row above `start` naming the run's column, passing over odd
// lines of the data (a row of the run above them); -1 when none does.
qsizetype headerAbove(const CsvTable &table, qsizetype start, const Run &run)
{
    for (qsizetype h = start - 1; h >= 0; --h) {
        if (!namesColumn(table, h, run, start))
            continue;
        bool dataAbove = false;
        for (qsizetype up = h - 1; up >= 0 && !dataAbove; --up)
            dataAbove = inRun(table, up, run);
        if (!dataAbove)
            return h;
    }
    return -1;
}

// A left-out line as a person saw it: its cells up to the last filled one.
QString lineText(const CsvTable &table, qsizetype row)
{
    QStringList cells = table.row(row);
    while (!cells.isEmpty() && cells.last().isEmpty())
        cells.removeLast();
    return cells.join(u',');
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
    // Rows without a filled cell are gone already. Only the first rows are
    // searched: a punch file's data starts at its top.
    constexpr qsizetype kSearched = 64;
    const qsizetype searched = std::min(count, kSearched);
    qsizetype start = runStart(*table, searched);
    // A run too short to show its form (one data row): the first row of two
    // or more filled cells that holds a date or a time of day.
    for (qsizetype r = 0; r < searched && start < 0; ++r)
        if (filledCells(*table, r) >= 2 && rowHoldsDateOrTime(*table, r))
            start = r;
    qsizetype headerRow = -1;
    qsizetype dataRow = 0;
    if (start >= 0) {
        const Run run = runOf(*table, start);
        dataRow = start;
        if (run.column >= 0) {
            headerRow = headerAbove(*table, start, run);
            if (headerRow >= 0) {
                dataRow = headerRow + 1;
            } else {
                for (qsizetype up = start - 1; up >= 0; --up)
                    if (inRun(*table, up, run))
                        dataRow = up;
            }
        }
    } else {
        // Nothing reads as a date or a time: a leading row of one filled
        // cell, above the first row of several, is a title. A file of one
        // column throughout keeps all its rows.
        qsizetype first = 0;
        while (first < count && filledCells(*table, first) < 2)
            ++first;
        if (first == count)
            first = 0;
        headerRow = first;
        dataRow = first + 1;
    }
    PunchSheet sheet;
    sheet.table = table;
    sheet.firstRow = dataRow;
    sheet.headerless = headerRow < 0;
    sheet.skippedLines = int(headerRow >= 0 ? headerRow : dataRow);
    if (sheet.rowCount() <= 0)
        return std::nullopt;
    for (qsizetype r = 0; r < std::min(sheet.skippedLines, kSkippedLinesKept); ++r)
        sheet.skipped.append(lineText(*table, r));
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

} // namespace vuv
