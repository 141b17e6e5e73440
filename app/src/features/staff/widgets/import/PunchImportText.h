#pragma once

// The pure parts of the punch import wizard: reading a punch file into a
// header and data rows, the mapping checks, the sentence parts of the result
// and the file of skipped rows.

#include "data/api/AttendanceRecords.h"
#include "punches/ColumnRole.h"
#include "punches/Csv.h"
#include "punches/PunchRows.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vuv::staff {

// A punch file as the wizard maps it: one header text per column ("" for a
// column without a name) and every data row.
struct PunchSheet
{
    QStringList header;
    QList<QStringList> rows;
    // The file starts with data: a terminal's log carries no header row.
    bool headerless = false;
    // Title and note lines above the header that were left out.
    int skippedLines = 0;
};

// Reads decoded text. Leading lines of one filled cell (a report's title, a
// note) above rows of several are left out. The first row left is data when
// one of its cells reads as a date or a time of day (device logs: PIN, date
// and time, no header; a PIN may hold letters, an ISO stamp holds a "T"), so
// the file counts as headerless and keeps that row; otherwise it is the
// header. Nothing when no data row is left.
std::optional<PunchSheet> punchSheet(const QString &text);
// The same over a table already read.
std::optional<PunchSheet> punchSheet(const CsvTable &table);

// "(column 3)" for an empty header cell, else the header text.
QString columnTitle(const QStringList &header, int column);

// The first mapping problem, or "" when the roles can be imported. With the
// data rows it also refuses an Employee ID column that is empty in every row:
// each punch would go out under the id "".
QString mappingProblem(const QList<ColumnRole> &roles, const QList<QStringList> &dataRows = {});

// " for 5 Jan", " for 1–31 Jan", " for 28 Jan–3 Feb" from the records' dates
// that are day keys; "" when none is.
QString importedRange(const QList<PunchRecord> &records);

// The rows the server reported as "unmatched", "invalid" or "locked", as the
// "skipped_rows.csv" file: header id,date,in,out,reason, LF, UTF-8, no BOM;
// a cell that begins with "=", "+", "-" or "@" gets a leading "'" (text, never a formula).
QByteArray skippedRowsCsv(const PunchImportResult &result);

} // namespace vuv::staff
