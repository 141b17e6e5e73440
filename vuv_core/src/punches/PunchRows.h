#pragma once

#include "punches/ColumnRole.h"
#include "punches/Csv.h"
#include "punches/PunchSheet.h"

#include <QByteArray>
#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vuv {

// The day key "YYYY-MM-DD" of a date text read in the order of `role`
// (year-first for dateYmd, month-first for dateMdy, day-first for every other
// role). Only the part before the first space or capital T counts; it must be
// three whole numbers separated by "-", "/" or "."; a year below 100 is
// 2000-2099; the day must exist. Anything else, month names and digit runs
// too long for a date part included, gives nothing.
std::optional<QString> isoDate(const QString &text, ColumnRole role);

// "HH:mm" of the first time of day in a text: one or two digits, a colon and
// two digits, optional seconds (dropped), an optional AM or PM marker after
// optional white space. A longer digit run is not an hour or a minute. An hour
// past 23 or a minute past 59 gives nothing.
std::optional<QString> hhmm(const QString &text);

// What a cell holds as the records read it, the whole cell and nothing else:
// a date (isoDate reads it in one of the three orders), a time of day (hhmm
// reads it), or a date, a space or a capital T and a time. A time may carry
// its seconds and their fraction, AM or PM, and one word of capitals and
// digits after a space: a zone ("IST", "UTC+05:30") or a device's code
// ("A12P12"); after a date also "Z" or an offset ("+05:30"), or anything
// after a space. Words around a time alone make it a name ("09:00 shift in",
// "09:00-18:00"), never a stamp. The
// punch sheet judges its rows with this, so a line is data by what the
// records would read from it.
enum class StampKind : quint8 { none, date, time, dateTime };
StampKind stampKind(QStringView cell);

// The orders in which the date at the start of a cell reads as a real day
// (see isoDate).
struct DateReadings
{
    bool yearFirst = false;
    bool dayFirst = false;
    bool monthFirst = false;
};
DateReadings dateReadings(QStringView cell);
// The day a date cell reads in the order of `role`, as isoDate reads it.
std::optional<QDate> dayOf(QStringView cell, ColumnRole role);

// How a run of date cells votes on their order, day-first or month-first:
// the lines that read only one way. Year-first dates read one way only and
// take no part.
struct DateOrderVote
{
    qsizetype onlyDayFirst = 0;
    qsizetype onlyMonthFirst = 0;
    // Dates that read both ways.
    qsizetype either = 0;

    void add(QStringView cell);
    // Month-first when more lines read only month-first than only day-first,
    // and at least `fewest` do; day-first otherwise.
    ColumnRole order(qsizetype fewest = 1) const;
};

// What one data row, or one employee's day of a punch log, sends to the
// server's punch import.
struct PunchRecord
{
    // As written in the file, trimmed; possibly empty.
    QString id;
    // A day key, or the file's own text when it does not read as a date.
    QString date;
    // "HH:mm".
    std::optional<QString> inTime;
    std::optional<QString> outTime;

    // {"id", "date", "inTime", "outTime"}, a missing time as null.
    QJsonObject toJson() const;
    bool operator==(const PunchRecord &) const = default;
};

// The punch records of the data rows (header excluded) of a punch file, with
// one role per header column; for each role the leftmost column that carries
// it is read. Without a punch-time or punch date-and-time column every row is
// one record, in file order. Otherwise each row is one punch, grouped by ID
// and day in the order the groups first appear: in is the earliest punch,
// out the latest (none with a single punch). No row is dropped.
//
// A date-and-time column read without a mapped date column takes its date
// order from all its cells at once (DateOrderVote): a file mixes no orders,
// and reading 01/02/2024 row by row day-first while 01/13/2024 reads
// month-first would swap the days 1 to 12 of a month-first file; nor does one
// line (a footer's stamp) turn the order of all the others.
QList<PunchRecord> punchesFrom(const QList<QStringList> &dataRows, const QList<ColumnRole> &roles);
// The same over the rows of a parsed table from `firstDataRow` on, without
// copying its cells into lists first.
QList<PunchRecord> punchesFrom(const CsvTable &table, qsizetype firstDataRow, const QList<ColumnRole> &roles);
// The same over a sheet's data rows, the lines it left out passed over.
QList<PunchRecord> punchesFrom(const PunchSheet &sheet, const QList<ColumnRole> &roles);

// One record as compact JSON, as PunchRecord::toJson would be written, with
// its texts made well formed (JsonText).
void appendJson(QByteArray &out, const PunchRecord &record);

// What appendPunchesJson wrote: how many records, and the first and last of
// their dates that are day keys.
struct PunchesWritten
{
    qsizetype records = 0;
    std::optional<QDate> firstDay;
    std::optional<QDate> lastDay;
};

// The records punchesFrom gives, appended to `out` as one JSON array, each
// written as it is made: a file of a million rows never turns into a million
// records held at once.
PunchesWritten appendPunchesJson(QByteArray &out, const CsvTable &table, qsizetype firstDataRow,
                                 const QList<ColumnRole> &roles);
// The same over a sheet's data rows.
PunchesWritten appendPunchesJson(QByteArray &out, const PunchSheet &sheet, const QList<ColumnRole> &roles);

} // namespace vuv
