#pragma once

#include "punches/ColumnRole.h"
#include "punches/Csv.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vuv {

// Why a line of a punch file is not sent.
enum class LeftOutWhy : quint8 {
    // A title or note line above the header, or above the data without one.
    aboveData,
    // A row of words among the data: the header of an export appended.
    headerAgain,
    // A line among the data that no punch is written like: a summary, a
    // second export's title.
    notAPunch,
    // A footer: a line below the data that no punch is written like.
    belowData,
    // Its date reads only in the other order than the data's.
    otherOrder,
};

// A line of the file that is not sent.
struct LeftOutLine
{
    // The table's row, and the file's line (from 1).
    qsizetype row = 0;
    qsizetype line = 0;
    LeftOutWhy why = LeftOutWhy::aboveData;
};

// The order the file's dates are read in, and why. One order for the whole
// file, voted on one column by the data lines alone (a line left out has no
// say): taken when the lines that read only one way all read the same way;
// otherwise the file cannot decide and the person is asked.
struct SheetDateOrder
{
    // Whether any date of the data could be read day-first or month-first
    // (year-first dates leave no doubt and no order to say).
    bool asked = false;
    ColumnRole order = ColumnRole::dateDmy;
    qsizetype onlyThatWay = 0;
    // The data do not decide: no line reads only one way, or lines read
    // only one way each way. The order is a guess until the person chooses.
    bool guessed = false;
    // The person chose the order.
    bool chosen = false;
    // The column voted on; -1 when none holds dates.
    qsizetype column = -1;
    // A date of the file that reads both ways, as written: the one the
    // person is shown when asked.
    QString example;

    // Nothing may be sent before the person has answered.
    bool waitsForAnswer() const { return asked && guessed && !chosen; }
};

// A punch file as it is mapped: one header text per column ("" for a column
// without a name) and the data rows. A device's export of a year runs to a
// million rows, so the rows stay in the parsed table (one copy of the text)
// and are read from it by index, never copied into lists of strings.
struct PunchSheet
{
    QStringList header;
    std::shared_ptr<const CsvTable> table;
    // The table's rows of the data: from firstRow up to endRow, bar the
    // lines left out between them (sorted).
    qsizetype firstRow = 0;
    qsizetype endRow = 0;
    std::vector<qsizetype> gaps;
    // The file starts with data: a terminal's log carries no header row.
    bool headerless = false;
    // Nothing in the file reads as a date or a time, so nothing told the
    // header from the data: its first line of several cells is taken for it.
    bool headerAssumed = false;
    // The table's row where the data may start (past the header): lines
    // from here on are data unless left out.
    qsizetype dataBegin = 0;
    // A second export appended with a header of other columns: its table
    // row, -1 when none. Its lines cannot be read by the first header's
    // columns, nor the first export's by its own.
    qsizetype otherHeaderRow = -1;
    // The lines of the file under the first export's header and under the
    // second's, when there is a second.
    std::pair<qsizetype, qsizetype> exportLines{0, 0};
    // Every line not sent but the header, in file order.
    QList<LeftOutLine> leftOut;
    SheetDateOrder dates;

    qsizetype rowCount() const { return table ? endRow - firstRow - qsizetype(gaps.size()) : 0; }
    // The table's row of data row i.
    qsizetype tableRow(qsizetype i) const;
    QStringList row(qsizetype i) const { return table ? table->row(tableRow(i)) : QStringList(); }
    QStringView cell(qsizetype row, qsizetype column) const
    {
        return table ? table->cellView(tableRow(row), column) : QStringView();
    }
    // Every data row as lists: for small files and tests.
    QList<QStringList> rows() const;
    // A left-out line as the file has it: its own delimiter, quotes and
    // padding; a long line is cut after CsvTable::kRawKept characters and
    // ends in "…".
    QString lineText(const LeftOutLine &line) const;
};

// Reads the sheet's dates on `column` (-1: none), in `order` when the person
// chose one, else in the order its data lines vote: a line whose date reads
// only the other way is left out (and listed), never sent re-dated; the lines
// left out for that before are taken back first.
void readDates(PunchSheet &sheet, qsizetype column, std::optional<ColumnRole> order = std::nullopt);

// Reads decoded text, the way a person reads a punch file: a line is data by
// what it holds, judged with the reading that turns rows into records
// (stampKind), never by how many of its cells are filled or how its dates are
// written.
//
// The data starts at the first row of two or more filled cells holding a
// stamp (a date, a time or both, in any form the records read) in the column
// and of the kind most of the first rows hold, whose kind most of the next
// rows (up to three) hold in that column, with the kind of first cell most
// rows below the header have: a code (one piece with a digit, or short
// capitals: "101", "EMP001", "OPS") or a text (words, a name, "E001 report",
// "Device 99"). A row above it with a stamp of that kind there is data too
// when its first cell is of that kind or comes again below as an ID with
// another stamp; odd lines between are kept.
//
// The header is the nearest row above the data that names the stamp column:
// two or more filled cells, with a name there (words, "09:00 shift in",
// "09:00-18:00"), or a stamp that the column's kind cannot read ("2026-08-03"
// above times; never a day above stamps, which a title carries) on a row
// filling every column the first data row fills. Rows between the header and
// the data are data rows missing their punch. Without a header the file
// counts as headerless. Every line above is left out.
//
// Among and below the data rows these are left out too: a row whose first
// cell is of another kind than the data's and never comes again (a "Total"
// line, a title of an export appended, a footer), a row naming the stamp
// column (a header again), a line below the last stamp that holds something
// else where the stamps stand, a line of junk (a cell of hundreds of
// characters, or far more cells than the data), and, in a file keyed by names
// that come again, a first line whose name never does and whose stamp is past
// the other lines' days (or that holds fewer cells). A title of the punches'
// own shape above the header is a title, whatever its first cell. The date
// order is the data rows' (DateOrderVote); a row whose date reads only the
// other way is left out, never sent re-dated. A second export whose header
// names the same columns in another order is found (otherHeaderRow), above
// or below the header taken.
//
// A file too short to show a repeat starts at its first row of two or more
// filled cells holding a stamp. Without any stamp in the file's first rows,
// leading lines of one filled cell above rows of several are left out and the
// first row left is the header. The sheet has as many columns as its widest
// data row (more when the header names more). Nothing when no data row is
// left.
std::optional<PunchSheet> punchSheet(const QString &text);
// The same over a table already read.
std::optional<PunchSheet> punchSheet(CsvTable table);

} // namespace vuv
