#pragma once

// The pure parts of the punch import wizard: the mapping checks, the sentence
// parts of the result and the file of skipped rows.

#include "data/api/AttendanceRecords.h"
#include "punches/ColumnRole.h"
#include "punches/Csv.h"
#include "punches/PunchRows.h"
#include "punches/PunchSheet.h"

#include <QByteArray>
#include <QDate>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vuv::staff {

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
