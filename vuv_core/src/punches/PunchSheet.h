#pragma once

#include "punches/Csv.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace vuv {

// A punch file as it is mapped: one header text per column ("" for a column
// without a name) and the data rows. A device's export of a year runs to a
// million rows, so the rows stay in the parsed table (one copy of the text)
// and are read from it by index, never copied into lists of strings.
struct PunchSheet
{
    QStringList header;
    std::shared_ptr<const CsvTable> table;
    // The table's row of the first data row.
    qsizetype firstRow = 0;
    // The file starts with data: a terminal's log carries no header row.
    bool headerless = false;
    // Title and note lines above the header (or the data) that were left out,
    // and the first of them as they read: their filled cells joined by ",".
    int skippedLines = 0;
    QStringList skipped;

    qsizetype rowCount() const { return table ? table->rowCount() - firstRow : 0; }
    QStringList row(qsizetype i) const { return table ? table->row(firstRow + i) : QStringList(); }
    QStringView cell(qsizetype row, qsizetype column) const
    {
        return table ? table->cellView(firstRow + row, column) : QStringView();
    }
    // Every data row as lists: for small files and tests.
    QList<QStringList> rows() const { return table ? table->rows(firstRow) : QList<QStringList>(); }
};

// How many of the lines left out a sheet keeps the text of.
inline constexpr int kSkippedLinesKept = 3;

// Reads decoded text, the way a person reads a punch file: by what its rows
// hold, never by how many of their cells are filled.
//
// The data starts at the first row of two or more filled cells whose date or
// time cell (the whole cell: a PIN may hold letters, an ISO stamp a "T")
// is written in a form (its separators, digits counted as one) that most of
// the next rows (up to three) share in that column, with the same kind of
// first cell (a code, a word, a date) and none naming that column. A device
// log has its odd line (a PIN alone, a check-in without its time, a junk
// line) among the punches, so rows above that start down from the highest
// with its form and its kind of first cell are data too, odd lines between
// them included. A title or a period line may carry dates in the data's form
// ("Generated,12/17/2026 10:32" above day-first stamps) but it names the
// report with a word where the data has IDs: it is never data, and never sets
// how the data's dates are read.
//
// The header is the nearest row above the data that names the date or time
// column: two or more filled cells, with a name there (words, "09:00 shift
// in"), or a date or a time alone in another form than the data's
// ("2026-08-03" above times) on a row naming every column the first data row
// fills. A data row without its time names nothing; a row with the data's
// form and kind of first cell above it makes it an odd line of the data.
// Rows between the header and the data are data rows missing their punch.
// Without a header the file counts as headerless. Every line above is left
// out and counted.
//
// A file too short to show a repeat starts at its first row of two or more
// filled cells holding a date or a time. Without any date or time in the
// file's first rows, leading lines of one filled cell above rows of several
// are left out and the first row left is the header. The sheet has as many
// columns as its widest data row (more when the header names more). Nothing
// when no data row is left.
std::optional<PunchSheet> punchSheet(const QString &text);
// The same over a table already read.
std::optional<PunchSheet> punchSheet(CsvTable table);

} // namespace vuv
