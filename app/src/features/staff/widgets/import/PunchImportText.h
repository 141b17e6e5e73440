#pragma once

// The pure parts of the punch import wizard: reading a punch file into a
// header and data rows, the mapping checks, the sentence parts of the result
// and the file of skipped rows.

#include "data/api/AttendanceRecords.h"
#include "punches/ColumnRole.h"
#include "punches/Csv.h"
#include "punches/PunchRows.h"

#include <QByteArray>
#include <QDate>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace vuv::staff {

// A punch file as the wizard maps it: one header text per column ("" for a
// column without a name) and the data rows. A device's export of a year runs
// to a million rows, so the rows stay in the parsed table (one copy of the
// text) and are read from it by index, never copied into lists of strings.
struct PunchSheet
{
    QStringList header;
    std::shared_ptr<const CsvTable> table;
    // The table's row of the first data row.
    qsizetype firstRow = 0;
    // The file starts with data: a terminal's log carries no header row.
    bool headerless = false;
    // Title and note lines above the header that were left out.
    int skippedLines = 0;

    qsizetype rowCount() const { return table ? table->rowCount() - firstRow : 0; }
    QStringList row(qsizetype i) const { return table ? table->row(firstRow + i) : QStringList(); }
    QStringView cell(qsizetype row, qsizetype column) const
    {
        return table ? table->cellView(firstRow + row, column) : QStringView();
    }
    // Every data row as lists: for small files and tests.
    QList<QStringList> rows() const { return table ? table->rows(firstRow) : QList<QStringList>(); }
};

// Reads decoded text. The data starts where its shape repeats: the first row
// of two or more filled cells with a date or a time (the whole cell: a PIN may
// hold letters, an ISO stamp a "T") in a column where most of the next rows
// (up to three) hold one too, as many filled cells as one of them has, and
// none names that column. A row above it with its shape (that column, that
// count of filled cells) is data as well, up to a header: a device log's odd
// line (a PIN alone, a check-in without its time) costs no punch. The header
// is the row of words right above it (two or more filled cells, none a date
// or a time: "09:00 shift in" names a column); without one (a note of one
// cell, a period line) the file counts as headerless. Every line above (a
// report's title and period, the company's name and branch, a note) is left
// out and counted, whatever its cells. A file too short to show a repeat
// starts at its first row of two or more filled cells holding a date or a
// time. Without any date or time in the file's first rows, leading lines of
// one filled cell above rows of several are left out and the first row left
// is the header. The sheet has as many columns as its widest data row (more
// when the header names more). Nothing when no data row is left.
std::optional<PunchSheet> punchSheet(const QString &text);
// The same over a table already read.
std::optional<PunchSheet> punchSheet(CsvTable table);

// "(column 3)" for an empty header cell, else the header text.
QString columnTitle(const QStringList &header, int column);

// The first mapping problem, or "" when the roles can be imported. With the
// data rows it also refuses an Employee ID column that is empty in every row:
// each punch would go out under the id "".
QString mappingProblem(const QList<ColumnRole> &roles, const QList<QStringList> &dataRows = {});
// The same over a loaded sheet's rows.
QString mappingProblem(const QList<ColumnRole> &roles, const PunchSheet &sheet);

// The punch import's request body for a sheet's rows under `roles`:
// {"dryRun":true ,"rows":[…]}, the records written straight from the table
// (appendPunchesJson). The flag's two values take the same room, so the body
// of a dry run becomes that of the import without being written again.
struct PunchImportBody
{
    QByteArray bytes;
    PunchesWritten written;
};
PunchImportBody punchImportBody(const PunchSheet &sheet, const QList<ColumnRole> &roles);
// Sets the flag of a body punchImportBody wrote.
void setPunchImportDryRun(QByteArray &body, bool dryRun);

// " for 5 Jan", " for 1–31 Jan", " for 28 Jan–3 Feb" from the records' dates
// that are day keys; "" when none is.
QString importedRange(const QList<PunchRecord> &records);
// The same from the first and the last day already known.
QString importedRange(const std::optional<QDate> &first, const std::optional<QDate> &last);

// Whether a row's status puts it into the file of skipped rows: "unmatched",
// "invalid" or "locked".
bool isSkippedStatus(const QString &status);

// The "skipped_rows.csv" file of the rows the server skipped: header
// id,date,in,out,reason, LF, UTF-8, no BOM; a cell that begins with "=", "+",
// "-", "@", a TAB or a CR gets a leading "'" (text, never a formula: a
// spreadsheet skips a leading TAB or CR and reads what follows it as the
// cell's start). Written a row at a time as the answer is read: a month the
// server refuses whole skips every row of a year's file, and its rows kept as
// records until the file was saved took forty times the file's memory, where
// their lines take about its size. Copies share the lines.
class SkippedRowsFile
{
public:
    SkippedRowsFile();
    // Adds the row when its status is a skipped one.
    void add(const PunchRowResult &row);
    qsizetype rowCount() const { return m_rows; }
    // The whole file in one piece: for small files and tests.
    QByteArray bytes() const;
    // Writes the file to `out` a piece at a time; false when a write fails.
    bool writeTo(QIODevice &out) const;

private:
    // The lines in pieces of about a megabyte, each filled in the room taken
    // for it: one string grown by doubling left the copies it outgrew in the
    // reading thread's heap, as much again as the file.
    QList<QByteArray> m_pieces;
    qsizetype m_rows = 0;
};

// The file of the skipped rows among a result's rows.
QByteArray skippedRowsCsv(const PunchImportResult &result);

} // namespace vuv::staff
