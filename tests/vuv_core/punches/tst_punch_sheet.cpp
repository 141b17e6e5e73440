#include "punches/ColumnRole.h"
#include "punches/PunchRows.h"
#include "punches/PunchSheet.h"

#include <QMap>
#include <QMetaType>
#include <QRandomGenerator>
#include <QTest>

#include <optional>

using namespace vuv;
using namespace Qt::StringLiterals;

class TestPunchSheet : public QObject
{
    Q_OBJECT

private slots:
    void sheets_data();
    void sheets();
    void linesLeftOut_data();
    void linesLeftOut();
    void datesReadFromTheDataAlone_data();
    void datesReadFromTheDataAlone();
    void everyLineAccountedFor_data();
    void everyLineAccountedFor();
    void generatedFilesSendEveryPunch();
    void secondExportOfOtherColumnsFound_data();
    void secondExportOfOtherColumnsFound();
    void lineNumbersAsInTheFile();
    void junkLineListedShort_data();
    void junkLineListedShort();
};

void TestPunchSheet::sheets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("loads");
    QTest::addColumn<bool>("headerless");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("skipped");
    const QStringList two{u""_s, u""_s};
    const QStringList three{u""_s, u""_s, u""_s};
    const QStringList named{u"Emp Code"_s, u"Date"_s, u"In Time"_s};
    QTest::newRow("header only") << u"Emp Code,Date\n"_s << false << false << QStringList() << 0 << 0;
    QTest::newRow("empty") << u"\n\n"_s << false << false << QStringList() << 0 << 0;
    QTest::newRow("device log without header")
        << u"101\t2024-01-05 09:01:00\n101\t2024-01-05 18:02:00\n102\t2024-01-05 09:15:00\n"_s << true << true << two
        << 3 << 0;
    QTest::newRow("one word keeps the header")
        << u"101,Badge\n102,2024-01-05 09:01\n"_s << true << false << QStringList{u"101"_s, u"Badge"_s} << 1 << 0;
    QTest::newRow("empty third header") << u"ID,Date,,Out\n1,2024-01-05,09:00,18:00\n"_s << true << false
                                        << QStringList{u"ID"_s, u"Date"_s, u""_s, u"Out"_s} << 1 << 0;
    // A first row of data is kept whatever letters its ID holds.
    QTest::newRow("lettered IDs without header")
        << u"EMP001,2024-01-05,09:01\nEMP001,2024-01-05,18:00\n"_s << true << true << three << 2 << 0;
    QTest::newRow("ISO stamps without header")
        << u"EMP001,2024-01-05T09:01:00\nEMP002,2024-01-05T09:05:00\n"_s << true << true << two << 2 << 0;
    QTest::newRow("day-first dates without header")
        << u"A7;05/01/2024;09:01;18:00\n"_s << true << true << QStringList{u""_s, u""_s, u""_s, u""_s} << 1 << 0;
    QTest::newRow("12-hour times without header")
        << u"EMP9\t9:05 AM\nEMP9\t6:10 PM\n"_s << true << true << two << 2 << 0;
    QTest::newRow("header with a year in a name")
        << u"Emp Code,2024 Date,In Time\nBC001,05/01/2024,09:01\n"_s << true << false
        << QStringList{u"Emp Code"_s, u"2024 Date"_s, u"In Time"_s} << 1 << 0;
    // Title and note lines above the header are left out and counted.
    QTest::newRow("title above header") << u"Attendance Report\nEmp Code,Date,In Time\nBC001,05/01/2024,09:01\n"_s
                                        << true << false << named << 1 << 1;
    QTest::newRow("title and note with empty cells")
        << u"Monthly punch log,,\nPrinted 05/01/2024 10:00,,\n\nEmp Code,Date,In Time\nBC001,05/01/2024,09:01\n"
           u"BC002,05/01/2024,09:30\n"_s
        << true << false << named << 2 << 2;
    QTest::newRow("note above a log without header")
        << u"Device 3\n101,2024-01-05 09:01\n102,2024-01-05 09:07\n"_s << true << true << two << 2 << 1;
    QTest::newRow("one column throughout keeps every line")
        << u"ID\nE1\nE2\n"_s << true << false << QStringList{u"ID"_s} << 2 << 0;
    // A second title line with a comma is not the header: the row right above
    // the first dated row is, and In and Out are kept.
    QTest::newRow("company and branch above header")
        << u"Daily punch report\nBrellcourt Infotech, Baner\nID,Date,In,Out\nE001,05/01/2024,09:01,18:05\n"
           u"E002,05/01/2024,09:30,\n"_s
        << true << false << QStringList{u"ID"_s, u"Date"_s, u"In"_s, u"Out"_s} << 2 << 2;
    QTest::newRow("padded title lines above a header with an unnamed column")
        << u"Daily punch report,,,\nBrellcourt Infotech,Baner,,\nEmp Code,Date,In Time,\n"
           u"BC001,05/01/2024,09:01,late\n"_s
        << true << false << QStringList{u"Emp Code"_s, u"Date"_s, u"In Time"_s, u""_s} << 1 << 2;
    QTest::newRow("title line holding a date above the header")
        << u"Punches 01/01/2024 to 31/01/2024\nEmp Code,Date,In Time\nBC001,05/01/2024,09:01\n"_s << true << false
        << named << 1 << 1;
    QTest::newRow("title and header only")
        << u"Punches\nEmp Code,Date\n"_s << false << false << QStringList() << 0 << 0;
    // Title and period lines whose dates stand in cells of their own: the
    // data starts where a date column goes on row after row, and the header
    // is the row of words right above it.
    const QStringList idDateInOut{u"ID"_s, u"Date"_s, u"In"_s, u"Out"_s};
    const QString data = u"ID,Date,In,Out\nE001,01/12/2026,09:01,18:05\nE002,01/12/2026,09:30,\n"
                         u"E001,02/12/2026,09:00,18:00\n"_s;
    QTest::newRow("report title with its dates")
        << u"Attendance report,01/12/2026,15/12/2026\n"_s + data << true << false << idDateInOut << 3 << 1;
    QTest::newRow("generated stamp") << u"Generated,16/12/2026 10:32\n"_s + data << true << false << idDateInOut << 3
                                     << 1;
    QTest::newRow("from and to") << u"From,2026-12-01,To,2026-12-15\n"_s + data << true << false << idDateInOut << 3
                                 << 1;
    QTest::newRow("company, branch and period")
        << u"Brellcourt Infotech,Baner\nPeriod,01/12/2026 - 15/12/2026\n"_s + data << true << false << idDateInOut << 3
        << 2;
    QTest::newRow("two period lines, one data row")
        << u"From,01/12/2026\nTo,15/12/2026\nID,Date,In,Out\nE001,01/12/2026,09:01,18:05\n"_s << true << false
        << idDateInOut << 1 << 2;
    QTest::newRow("period line above a log without header")
        << u"Period,01/12/2026 - 15/12/2026\nE001,01/12/2026,09:01,18:05\nE002,01/12/2026,09:30,18:00\n"_s << true
        << true << QStringList{u""_s, u""_s, u""_s, u""_s} << 2 << 1;
    // A header may name its columns by their times.
    QTest::newRow("shift times in the header")
        << u"Emp Code,Date,09:00 shift in,18:00 shift out\nE001,01/12/2026,09:02,18:01\nE002,01/12/2026,09:10,18:00\n"_s
        << true << false << QStringList{u"Emp Code"_s, u"Date"_s, u"09:00 shift in"_s, u"18:00 shift out"_s} << 2 << 0;
    QTest::newRow("shift times in the header, no date column")
        << u"Emp,09:00 shift in,18:00 shift out\nE001,09:02,18:01\nE002,09:10,18:00\n"_s << true << false
        << QStringList{u"Emp"_s, u"09:00 shift in"_s, u"18:00 shift out"_s} << 2 << 0;
    // The first data row may lack its out punch and stays data.
    QTest::newRow("first row without its out punch")
        << u"ID,Date,In,Out\nE001,01/12/2026,09:01\nE002,01/12/2026,09:30,18:00\nE003,01/12/2026,09:10,18:02\n"_s
        << true << false << idDateInOut << 3 << 0;
    // A device log's odd line among its first punches (a PIN alone, a
    // check-in without its time, a junk line) costs no punch: every line is
    // kept, none taken for a title or a header.
    const QStringList four{u""_s, u""_s, u""_s, u""_s};
    const auto deviceLogOf = [](const QMap<int, QString> &odd) {
        QString text;
        for (int line = 1; line <= 8; ++line)
            text += odd.contains(line) ? odd.value(line) + u'\n'
                                       : u"%1\t2024-01-05 %2:0%3:00\t1\t0\n"_s.arg(100 + line % 3)
                                             .arg(line <= 4 ? u"09"_s : u"18"_s)
                                             .arg(line);
        return text;
    };
    const auto deviceLog = [&deviceLogOf](int oddLine, const QString &odd) { return deviceLogOf({{oddLine, odd}}); };
    QTest::newRow("device log, PIN alone at line 2") << deviceLog(2, u"102"_s) << true << true << four << 8 << 0;
    QTest::newRow("device log, check-in without its time at line 3")
        << deviceLog(3, u"101\t\t1\t0"_s) << true << true << four << 8 << 0;
    QTest::newRow("device log, junk line at line 4") << deviceLog(4, u"0\t0"_s) << true << true << four << 8 << 0;
    QTest::newRow("header, second data row without its time")
        << u"Emp Code,Punch Time,State\nE001,05/01/2024 09:01,Check-in\nE002,,Check-in\n"
           u"E001,05/01/2024 18:00,Check-out\nE002,05/01/2024 18:05,Check-out\nE003,05/01/2024 09:12,Check-in\n"_s
        << true << false << QStringList{u"Emp Code"_s, u"Punch Time"_s, u"State"_s} << 5 << 0;
    // Data rows wider than their header: every column they fill is offered.
    QTest::newRow("header shorter than the data")
        << u"ID,Date,In\nE001,01/12/2026,09:01,18:05\nE002,01/12/2026,09:30,18:00\n"_s << true << false
        << QStringList{u"ID"_s, u"Date"_s, u"In"_s, u""_s} << 2 << 0;
    // Odd lines close together: the first punch above them is data all the same.
    QTest::newRow("device log, two odd lines close together")
        << deviceLogOf({{2, u"102"_s}, {3, u"101\t\t1\t0"_s}}) << true << true << four << 8 << 0;
    QTest::newRow("device log, three odd lines close together")
        << deviceLogOf({{2, u"102"_s}, {3, u"0\t0"_s}, {4, u"101\t\t1\t0"_s}}) << true << true << four << 8 << 0;
    // A first row with a count of filled cells of its own is data by what it
    // holds: its work code filled, or its verify fields left empty.
    QTest::newRow("device log, first line with its work code")
        << deviceLog(1, u"101\t2024-01-05 09:01:00\t1\t0\t15"_s) << true << true << QStringList(5, QString()) << 8 << 0;
    QTest::newRow("device log, first line without its verify fields")
        << deviceLog(1, u"101\t2024-01-05 09:01:00"_s) << true << true << four << 8 << 0;
    QTest::newRow("two exports appended, the first of one row")
        << u"E001,2026-06-01 09:00,Gate 1\nE001,2026-06-01 18:02\nE002,2026-06-01 09:05\nE002,2026-06-01 18:00\n"_s
        << true << true << three << 4 << 0;
    // Titles and period lines written like the data are left out: they name
    // the report with a word where the data has IDs, or carry a day where
    // the data carries stamps.
    QTest::newRow("day title above stamps")
        << u"Report,2026-06-01\nE001,2026-06-01 09:00\nE001,2026-06-01 18:00\nE002,2026-06-01 09:05\n"_s << true << true
        << two << 3 << 1;
    QTest::newRow("day title above dated rows")
        << u"Report,2026-06-01\nE001,2026-06-01,09:00,18:00\nE002,2026-06-01,09:05,18:10\n"_s << true << true << four
        << 2 << 1;
    QTest::newRow("period title in the data's form")
        << u"Period,01/06/2026,30/06/2026\nE001,01/06/2026,09:00\nE002,01/06/2026,09:10\nE001,01/06/2026,18:00\n"_s
        << true << true << three << 3 << 1;
    QTest::newRow("tab-separated title")
        << u"Report\t2026-06-01\nE001\t2026-06-01 09:00\nE001\t2026-06-01 18:00\nE002\t2026-06-01 09:05\n"_s << true
        << true << two << 3 << 1;
    QTest::newRow("month-first title above day-first stamps")
        << u"Generated,12/17/2026 10:32\nE001,01/06/2026 09:00\nE001,01/06/2026 18:00\nE002,02/06/2026 09:05\n"
           u"E002,02/06/2026 18:01\n"_s
        << true << true << two << 4 << 1;
    QTest::newRow("titles written like the data above a header")
        << u"Generated,01/06/2026 10:32\nReport,2026-06-01\nEmp Code,Punch Time\nE001,01/06/2026 09:00\n"
           u"E001,01/06/2026 18:00\n"_s
        << true << false << QStringList{u"Emp Code"_s, u"Punch Time"_s} << 2 << 2;
    // The header names the date or time column; a data row missing its time
    // names nothing, and an odd line of numbers names nothing either.
    QTest::newRow("header, first data row without its time")
        << u"Emp Code,Punch Time,State\nE001,,Check-in\nE001,05/01/2024 09:01,Check-in\n"
           u"E002,05/01/2024 09:05,Check-in\nE001,05/01/2024 18:00,Check-out\n"_s
        << true << false << QStringList{u"Emp Code"_s, u"Punch Time"_s, u"State"_s} << 4 << 0;
    QTest::newRow("odd first line of numbers above a log without header")
        << u"EMP-20009,99,0\nEMP-20009,2026-06-01 09:00\nEMP-20009,2026-06-01 18:00\nEMP-20010,2026-06-01 09:02\n"_s
        << true << true << two << 3 << 1;
    // A header may name a column by a date or a time alone.
    QTest::newRow("header naming a column by its day")
        << u"Emp Code,2026-08-03\nE001,09:02\nE002,09:10\nE003,09:15\n"_s << true << false
        << QStringList{u"Emp Code"_s, u"2026-08-03"_s} << 3 << 0;
    QTest::newRow("header naming a column by its shift")
        << u"Emp Code,Date,09:00-18:00\nE001,03/08/2026,09:02\nE002,03/08/2026,09:10\nE003,03/08/2026,09:15\n"_s << true
        << false << QStringList{u"Emp Code"_s, u"Date"_s, u"09:00-18:00"_s} << 3 << 0;
    QTest::newRow("header naming the time column by its shift")
        << u"Emp Code,09:00-18:00\nE001,09:02\nE002,09:10\nE003,09:15\n"_s << true << false
        << QStringList{u"Emp Code"_s, u"09:00-18:00"_s} << 3 << 0;
}

void TestPunchSheet::sheets()
{
    QFETCH(QString, text);
    QFETCH(bool, loads);
    QFETCH(bool, headerless);
    QFETCH(QStringList, titles);
    QFETCH(int, rows);
    QFETCH(int, skipped);
    const std::optional<PunchSheet> sheet = punchSheet(text);
    QCOMPARE(sheet.has_value(), loads);
    if (!sheet)
        return;
    QCOMPARE(sheet->headerless, headerless);
    QCOMPARE(sheet->header, titles);
    QCOMPARE(sheet->rowCount(), rows);
    QCOMPARE(int(sheet->leftOut.size()), skipped);
}

void TestPunchSheet::linesLeftOut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("skipped");
    QTest::addColumn<QStringList>("firstRow");
    QTest::newRow("none") << u"ID,Date,In\nE001,01/12/2026,09:01\n"_s << QStringList()
                          << QStringList{u"E001"_s, u"01/12/2026"_s, u"09:01"_s};
    QTest::newRow("a day title above stamps")
        << u"Report,2026-06-01\nE001,2026-06-01 09:00\nE001,2026-06-01 18:00\n"_s << QStringList{u"Report,2026-06-01"_s}
        << QStringList{u"E001"_s, u"2026-06-01 09:00"_s};
    QTest::newRow("tab-separated, padded title lines")
        << u"Punch report\t\t\nGenerated\t12/17/2026 10:32\t\nE001\t01/06/2026 09:00\nE001\t01/06/2026 18:00\n"_s
        << QStringList{u"Punch report\t\t"_s, u"Generated\t12/17/2026 10:32\t"_s}
        << QStringList{u"E001"_s, u"01/06/2026 09:00"_s};
    // A line is listed as the file has it: its delimiter, quotes and padding.
    QTest::newRow("semicolons and quotes as written")
        << u"Firma; \"Gate 2, Baner\" ;\nID;Date;In\nE001;01/12/2026;09:01\nTotal;\"1\"\n"_s
        << QStringList{u"Firma; \"Gate 2, Baner\" ;"_s, u"Total;\"1\""_s}
        << QStringList{u"E001"_s, u"01/12/2026"_s, u"09:01"_s};
    QTest::newRow("a second export's lines as written, its columns elsewhere")
        << u"ID,Time,Dev\nE001,2026-06-01 09:00,1\nE001,2026-06-01 18:00,1\nTime,ID,Dev\n2026-06-02 09:00,E003,2\n"
           u"Total,2\n"_s
        << QStringList{u"Time,ID,Dev"_s, u"Total,2"_s} << QStringList{u"E001"_s, u"2026-06-01 09:00"_s, u"1"_s};
    QTest::newRow("empty cells of a footer kept")
        << u"ID,Date,In\nE001,01/12/2026,09:01\nE002,01/12/2026,09:03\nPrinted by admin,,\n"_s
        << QStringList{u"Printed by admin,,"_s} << QStringList{u"E001"_s, u"01/12/2026"_s, u"09:01"_s};
    // Every line left out is kept for the message.
    QTest::newRow("four lines, all kept")
        << u"A\nB\nC\nD\nID,Date,In\nE001,01/12/2026,09:01\n"_s << QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s}
        << QStringList{u"E001"_s, u"01/12/2026"_s, u"09:01"_s};
    QTest::newRow("first data row without its time stays under the header")
        << u"Emp Code,Punch Time,State\nE001,,Check-in\nE001,05/01/2024 09:01,Check-in\nE002,05/01/2024 09:05,In\n"_s
        << QStringList() << QStringList{u"E001"_s, u""_s, u"Check-in"_s};
    QTest::newRow("a first line with its work code stays data")
        << u"101\t2024-01-05 09:01:00\t1\t0\t15\n102\t2024-01-05 09:03:00\t1\t0\n101\t2024-01-05 18:00:00\t1\t0\n"_s
        << QStringList() << QStringList{u"101"_s, u"2024-01-05 09:01:00"_s, u"1"_s, u"0"_s, u"15"_s};
}

void TestPunchSheet::linesLeftOut()
{
    QFETCH(QString, text);
    QFETCH(QStringList, skipped);
    QFETCH(QStringList, firstRow);
    const std::optional<PunchSheet> sheet = punchSheet(text);
    QVERIFY(sheet);
    QStringList texts;
    for (const LeftOutLine &line : sheet->leftOut)
        texts.append(sheet->lineText(line));
    QCOMPARE(texts, skipped);
    QCOMPARE(sheet->row(0), firstRow);
}

void TestPunchSheet::datesReadFromTheDataAlone_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("days");
    // A title's month-first stamp above day-first rows: the days are the
    // data's, 1 and 2 June, never 6 January and 6 February.
    QTest::newRow("month-first title, day-first stamps")
        << u"Generated,12/17/2026 10:32\nE001,01/06/2026 09:00\nE001,01/06/2026 18:00\nE002,02/06/2026 09:05\n"
           u"E002,02/06/2026 18:01\n"_s
        << QStringList{u"2026-06-01"_s, u"2026-06-02"_s};
    QTest::newRow("day-first title, month-first stamps")
        << u"Generated,17/12/2026 10:32\nE001,06/13/2026 09:00\nE001,06/13/2026 18:00\nE002,06/14/2026 09:05\n"
           u"E002,06/14/2026 18:01\n"_s
        << QStringList{u"2026-06-13"_s, u"2026-06-14"_s};
}

void TestPunchSheet::datesReadFromTheDataAlone()
{
    QFETCH(QString, text);
    QFETCH(QStringList, days);
    const std::optional<PunchSheet> sheet = punchSheet(text);
    QVERIFY(sheet);
    QStringList got;
    for (const PunchRecord &record : punchesFrom(*sheet, {ColumnRole::employeeId, ColumnRole::punchDateTime}))
        got.append(record.id + u' ' + record.date);
    QCOMPARE(got, (QStringList{u"E001 "_s + days.at(0), u"E002 "_s + days.at(1)}));
}

namespace {

using Roles = QList<ColumnRole>;

// A record as "id date in out", a missing time as "-".
QString said(const PunchRecord &r)
{
    return u"%1 %2 %3 %4"_s.arg(r.id, r.date, r.inTime.value_or(u"-"_s), r.outTime.value_or(u"-"_s));
}

} // namespace

// Every line of a file is either sent as written or left out and listed with
// its line number; a line is data by what it holds, whatever form its date
// or time is written in; no single line sets the date order.
void TestPunchSheet::everyLineAccountedFor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Roles>("roles");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QList<int>>("leftOut");
    // The order the dates were read in: "" when none could be read two
    // ways, "guess" when every one could.
    QTest::addColumn<QString>("order");
    using R = ColumnRole;
    const Roles log{R::employeeId, R::punchDateTime};
    const Roles log3{R::employeeId, R::punchDateTime, R::ignore};
    const QString header = u"Emp Code,Punch Time,Device\n"_s;
    const QString rest =
        u"EMP-20002,2026-06-01 18:31,99\nEMP-20003,2026-06-01 09:02,99\nEMP-20003,2026-06-01 18:10,99\n"_s;
    const QStringList restSent{u"EMP-20002 2026-06-01 08:47 18:31"_s, u"EMP-20003 2026-06-01 09:02 18:10"_s};
    // The first punch written in another form than the lines after it.
    for (const auto &[name, first] : {std::pair{"year-first with slashes and seconds", u"2026/06/01 08:47:10"_s},
                                      std::pair{"T between date and time", u"2026-06-01T08:47"_s},
                                      std::pair{"seconds on line 1 only", u"2026-06-01 08:47:10"_s},
                                      std::pair{"ISO with its zone", u"2026-06-01T08:47:10+05:30"_s}}) {
        const QString line = u"EMP-20002,"_s + first + u",99\n"_s;
        QTest::addRow("first line %s, headerless", name) << line + rest << log3 << restSent << QList<int>() << u""_s;
        QTest::addRow("first line %s, under a header", name)
            << header + line + rest << log3 << restSent << QList<int>() << u""_s;
    }
    QTest::newRow("first line with dots, day-first slashes after")
        << u"E001,01.06.2026 08:47\nE001,01/06/2026 18:31\nE002,13/06/2026 09:02\nE002,13/06/2026 18:10\n"_s << log
        << QStringList{u"E001 2026-06-01 08:47 18:31"_s, u"E002 2026-06-13 09:02 18:10"_s} << QList<int>()
        << u"day-first"_s;
    const QString dayFirst = u"E001,01/06/2026 09:00\nE001,01/06/2026 18:00\nE002,02/06/2026 09:05\n"
                             u"E002,02/06/2026 18:01\n"_s;
    const QStringList dayFirstSent{u"E001 2026-06-01 09:00 18:00"_s, u"E002 2026-06-02 09:05 18:01"_s};
    // A footer, a summary or a title in the other order neither sets the
    // order nor is sent.
    QTest::newRow("footer in the other order")
        << dayFirst + u"Printed,06/15/2026 10:32:05\n"_s << log << dayFirstSent << QList<int>{5} << u"guess"_s;
    QTest::newRow("day-first footer below month-first rows")
        << u"E001,06/13/2026 09:00\nE001,06/13/2026 18:00\nE002,06/14/2026 09:05\nE002,06/14/2026 18:01\n"
           u"Printed,15/06/2026 10:32:05\n"_s
        << log << QStringList{u"E001 2026-06-13 09:00 18:00"_s, u"E002 2026-06-14 09:05 18:01"_s} << QList<int>{5}
        << u"month-first"_s;
    QTest::newRow("total line") << dayFirst + u"Total,42\n"_s << log << dayFirstSent << QList<int>{5} << u"guess"_s;
    for (const char *title : {"E001 report", "2026 report", "Device 99"})
        QTest::addRow("title %s with a month-first stamp", title)
            << QString::fromLatin1(title) + u",12/17/2026 10:32\n"_s + dayFirst << log << dayFirstSent << QList<int>{1}
            << u"guess"_s;
    for (const char *title : {"E001 report", "Device 99"})
        QTest::addRow("title %s with a stamp like the data's", title)
            << QString::fromLatin1(title) + u",02/06/2026 10:32\n"_s + dayFirst << log << dayFirstSent << QList<int>{1}
            << u"guess"_s;
    QTest::newRow("title shaped like a date header")
        << u"Report,01/06/2026\n"_s + dayFirst << log << dayFirstSent << QList<int>{1} << u"guess"_s;
    // Keyed by names: a title or footer is a name that never comes again.
    const QString names = u"Asha,06/12/2026 09:00\nAsha,06/12/2026 18:00\nRavi,06/13/2026 09:05\n"
                          u"Ravi,06/13/2026 18:01\n"_s;
    const QStringList namesSent{u"Asha 2026-06-12 09:00 18:00"_s, u"Ravi 2026-06-13 09:05 18:01"_s};
    QTest::newRow("names, day-first title above month-first rows")
        << u"Report,17/06/2026 10:00\n"_s + names << log << namesSent << QList<int>{1} << u"month-first"_s;
    QTest::newRow("names, same-order title, other-order footer")
        << u"Generated,06/17/2026 10:00\n"_s + names + u"Printed,17/06/2026 10:05\n"_s << log << namesSent
        << QList<int>{1, 6} << u"month-first"_s;
    QTest::newRow("names, the first punch of a name seen once")
        << u"Zoë,06/12/2026 08:55\n"_s + names << log
        << QStringList{u"Zoë 2026-06-12 08:55 -"_s, u"Asha 2026-06-12 09:00 18:00"_s, u"Ravi 2026-06-13 09:05 18:01"_s}
        << QList<int>() << u"month-first"_s;
    QTest::newRow("names, a footer alone in the other order")
        << u"Asha,01/06/2026 09:00\nAsha,01/06/2026 18:00\nRavi,02/06/2026 09:05\nRavi,02/06/2026 18:01\n"
           u"Printed,06/15/2026 10:32:05\n"_s
        << log << QStringList{u"Asha 2026-06-01 09:00 18:00"_s, u"Ravi 2026-06-02 09:05 18:01"_s} << QList<int>{5}
        << u"guess"_s;
    QTest::newRow("names, two exports appended and a total")
        << u"Name,Punch Time\nAsha,2026-06-01 09:00\nAsha,2026-06-01 18:00\nName,Punch Time\n"
           u"Ravi,2026-06-02 09:00\nRavi,2026-06-02 18:00\nTotal,4\n"_s
        << log << QStringList{u"Asha 2026-06-01 09:00 18:00"_s, u"Ravi 2026-06-02 09:00 18:00"_s} << QList<int>{4, 7}
        << u""_s;
    // A first data row whose ID is letters only among coded IDs punches out too.
    QTest::newRow("letters-only first ID")
        << u"OPS,2026-06-01 09:00\nE001,2026-06-01 09:02\nOPS,2026-06-01 18:00\nE001,2026-06-01 18:05\n"_s << log
        << QStringList{u"OPS 2026-06-01 09:00 18:00"_s, u"E001 2026-06-01 09:02 18:05"_s} << QList<int>() << u""_s;
    QTest::newRow("capital IDs outnumber coded ones")
        << u"OPS,2026-06-01 09:00\nHR,2026-06-01 09:01\nOPS,2026-06-01 18:00\nHR,2026-06-01 18:02\n"
           u"E001,2026-06-01 09:30\nTOTAL,5\n"_s
        << log
        << QStringList{u"OPS 2026-06-01 09:00 18:00"_s, u"HR 2026-06-01 09:01 18:02"_s, u"E001 2026-06-01 09:30 -"_s}
        << QList<int>{6} << u""_s;
    QTest::newRow("two exports appended")
        << u"Emp Code,Punch Time\nE001,2026-06-01 09:00\nE001,2026-06-01 18:00\nEmp Code,Punch Time\n"
           u"E002,2026-06-02 09:00\nE002,2026-06-02 18:00\n"_s
        << log << QStringList{u"E001 2026-06-01 09:00 18:00"_s, u"E002 2026-06-02 09:00 18:00"_s} << QList<int>{4}
        << u""_s;
    QTest::newRow("a title repeated by an export appended")
        << u"Generated,12/17/2026 10:32\n"_s + dayFirst + u"Generated,12/17/2026 10:32\n"_s + dayFirst << log
        << dayFirstSent << QList<int>{1, 6} << u"guess"_s;
    QTest::newRow("as many day titles as stamped rows")
        << u"Report,01/06/2026\nReport,01/06/2026\nEmp Code,Punch Time\nE002,06.06.2026 09:14\n"
           u"E001,17/06/2026 16:08:10\n"_s
        << log << QStringList{u"E002 2026-06-06 09:14 -"_s, u"E001 2026-06-17 16:08 -"_s} << QList<int>{1, 2}
        << u"day-first"_s;
    QTest::newRow("a header appended below data without one")
        << u"E001,2026-06-01 09:00\nE001,2026-06-01 18:00\nE002,2026-06-01 09:05\nE002,2026-06-01 18:01\n"
           u"Emp Code,Punch Time\nE003,2026-06-02 09:00\nE003,2026-06-02 18:00\n"_s
        << log
        << QStringList{u"E001 2026-06-01 09:00 18:00"_s, u"E002 2026-06-01 09:05 18:01"_s,
                       u"E003 2026-06-02 09:00 18:00"_s}
        << QList<int>{5} << u""_s;
    QTest::newRow("titles like the data above a header, IDs of two kinds")
        << u"Device 99,06/15/2026 10:32\nDevice 99,06/15/2026 10:32\nEmp Code,Punch Time\nOPS,11/06/2026 10:12\n"
           u"E002,27/06/2026 13:40\nOPS,11/06/2026 18:04\nE002,27/06/2026 18:41\nE003,03/06/2026 15:38\n"_s
        << log
        << QStringList{u"OPS 2026-06-11 10:12 18:04"_s, u"E002 2026-06-27 13:40 18:41"_s, u"E003 2026-06-03 15:38 -"_s}
        << QList<int>{1, 2} << u"day-first"_s;
    // A device's export: the stamp carries a code or a zone after its time.
    for (const auto &[name, suffix] : {std::pair{"device code", u" A12P12"_s}, std::pair{"zone", u" IST"_s}}) {
        QTest::addRow("suffixed stamps under their header, %s", name)
            << u"Department,Name,No.,Date/Time,Status\nOps,Asha,12,02/12/2024 7:30%1,C/In\n"
               u"Ops,Asha,12,02/12/2024 18:02%1,C/Out\nSales,Ravi,14,02/12/2024 9:10%1,C/In\n"_s.arg(suffix)
            << Roles{R::ignore, R::ignore, R::employeeId, R::punchDateTime, R::ignore}
            << QStringList{u"12 2024-12-02 07:30 18:02"_s, u"14 2024-12-02 09:10 -"_s} << QList<int>() << u"guess"_s;
    }
    QTest::newRow("a footer with a time where the stamps stand")
        << u"E001,2026-06-01 09:00\nE001,2026-06-01 18:00\nWorked,9:00\n"_s << log
        << QStringList{u"E001 2026-06-01 09:00 18:00"_s} << QList<int>{3} << u""_s;
    QTest::newRow("every date both ways") << dayFirst << log << dayFirstSent << QList<int>() << u"guess"_s;
    // A title and a footer stamped like the punches, with a code or short
    // capitals first: neither is sent nor reads the punches' dates.
    QString fourteen;
    QStringList fourteenSent;
    for (int day = 1; day <= 2; ++day) {
        for (int id = 1; id <= 4; ++id) {
            // E004 punches in only.
            fourteen += u"E00%1,0%2/06/2026 09:0%1:00\n"_s.arg(id).arg(day);
            if (id < 4)
                fourteen += u"E00%1,0%2/06/2026 18:0%1:00\n"_s.arg(id).arg(day);
            fourteenSent.append(
                u"E00%1 2026-06-0%2 09:0%1 %3"_s.arg(id).arg(day).arg(id < 4 ? u"18:0%1"_s.arg(id) : u"-"_s));
        }
    }
    for (const auto &[title, footer] : {std::pair{u"REPORT"_s, u"PRINTED"_s}, std::pair{u"E001"_s, u"E999"_s},
                                        std::pair{u"ATTLOG"_s, u"TOTAL"_s}, std::pair{u"EMP-LIST"_s, u"REPORT"_s}}) {
        QTest::addRow("title %s and footer %s stamped month-first", qPrintable(title), qPrintable(footer))
            << title + u",06/30/2026 18:00:00\n"_s + fourteen + footer + u",06/15/2026 10:32:05\n"_s << log
            << fourteenSent << QList<int>{1, 16} << u"guess"_s;
    }
    QTest::newRow("short-capital footer alone in the other order")
        << dayFirst + u"TOTAL,06/15/2026 10:32\n"_s << log << dayFirstSent << QList<int>{5} << u"guess"_s;
    QTest::newRow("short-capital title in the data's form")
        << u"ATTLOG,2026-06-01 10:00\nE001,2026-06-01 09:00\nE001,2026-06-01 18:00\nE002,2026-06-01 09:05\n"_s << log
        << QStringList{u"E001 2026-06-01 09:00 18:00"_s, u"E002 2026-06-01 09:05 -"_s} << QList<int>{1} << u""_s;
    // Short month-first exports: the one line that reads only month-first
    // sets the order of the rest.
    QTest::newRow("month-first, 2 rows") << u"E001,02/12/2024 08:00\nE001,02/13/2024 17:00\n"_s << log
                                         << QStringList{u"E001 2024-02-12 08:00 -"_s, u"E001 2024-02-13 17:00 -"_s}
                                         << QList<int>() << u"month-first"_s;
    QTest::newRow("month-first, 3 rows") << u"E001,02/12/2024 08:00\nE001,02/12/2024 17:00\nE002,02/13/2024 09:00\n"_s
                                         << log
                                         << QStringList{u"E001 2024-02-12 08:00 17:00"_s, u"E002 2024-02-13 09:00 -"_s}
                                         << QList<int>() << u"month-first"_s;
    QTest::newRow("month-first, 4 rows under a header")
        << u"No.,Date/Time\n12,02/12/2024 08:00\n12,02/12/2024 17:00\n14,02/13/2024 09:00\n14,02/13/2024 18:00\n"_s
        << log << QStringList{u"12 2024-02-12 08:00 17:00"_s, u"14 2024-02-13 09:00 18:00"_s} << QList<int>()
        << u"month-first"_s;
    // Lines that read only one way each way: the file cannot decide.
    QTest::newRow("lines read only one way, each way")
        << u"E001,13/06/2026 09:00\nE001,13/06/2026 18:00\nE002,06/14/2026 09:00\nE002,06/14/2026 18:00\n"
           u"E003,13/06/2026 09:10\n"_s
        << log << QStringList{u"E001 2026-06-13 09:00 18:00"_s, u"E003 2026-06-13 09:10 -"_s} << QList<int>{3, 4}
        << u"guess"_s;
    // A comma before the fraction of a second: the log's first punch is
    // data, not a header.
    QTest::newRow("stamps with a comma fraction")
        << u"E001\t2026-06-01 08:47:10,123\nE001\t2026-06-01 18:31:02,500\nE002\t2026-06-01 09:02:00,001\n"
           u"E002\t2026-06-01 18:10:59,999\n"_s
        << log << QStringList{u"E001 2026-06-01 08:47 18:31"_s, u"E002 2026-06-01 09:02 18:10"_s} << QList<int>()
        << u""_s;
    // IDs written like dates: the order is the date column's.
    QTest::newRow("IDs written like dates")
        << u"ID,Date,In\n21.04.17,01/06/2026,09:00\n05.13.01,01/06/2026,09:05\n21.04.17,13/06/2026,09:01\n"
           u"05.13.01,13/06/2026,09:04\n"_s
        << Roles{R::employeeId, R::dateDmy, R::inTime}
        << QStringList{u"21.04.17 2026-06-01 09:00 -"_s, u"05.13.01 2026-06-01 09:05 -"_s,
                       u"21.04.17 2026-06-13 09:01 -"_s, u"05.13.01 2026-06-13 09:04 -"_s}
        << QList<int>() << u"day-first"_s;
    // A title of the punches' own shape above the header is no punch, and
    // the header names the columns.
    for (const QString &title : {u"E001"_s, u"REPORT"_s, u"OPS"_s})
        QTest::addRow("%s title stamped like the punches above a header", qPrintable(title))
            << title + u",06/30/2026 18:00:00\nEmp Code,Punch Time\n"_s + dayFirst << log << dayFirstSent
            << QList<int>{1} << u"guess"_s;
    QTest::newRow("two code titles above a header")
        << u"E001,06/30/2026 18:00:00\nE999,01/06/2026 10:00\nEmp Code,Punch Time\n"_s + dayFirst << log << dayFirstSent
        << QList<int>{1, 2} << u"guess"_s;
    // A line of junk is not a punch, wherever it stands, whatever it holds.
    const QString junk = u"zz"_s.repeated(40000) + u","_s + u"y"_s.repeated(20000);
    QTest::newRow("a 100 kB line among the punches") << u"E001,01/06/2026 09:00\nE001,01/06/2026 18:00\n"_s + junk +
                                                            u"\nE002,02/06/2026 09:05\n"
                                                            u"E002,02/06/2026 18:01\n"_s
                                                     << log << dayFirstSent << QList<int>{3} << u"guess"_s;
    QTest::newRow("a line of a thousand cells under a header")
        << u"Emp Code,Punch Time\n"_s + dayFirst + u"E003,"_s.repeated(1000) + u"\n"_s << log << dayFirstSent
        << QList<int>{6} << u"guess"_s;
    // Keyed by names: a first punch of a name seen once is a punch, on a
    // day of its own too; a title is past the punches' days.
    QTest::newRow("names, first punches of names seen once on a day of their own")
        << u"Zoë,11/06/2026 08:55\nMeera,11/06/2026 09:10\nAsha,12/06/2026 09:00\nAsha,12/06/2026 18:00\n"
           u"Ravi,13/06/2026 09:05\nRavi,13/06/2026 18:01\n"_s
        << log
        << QStringList{u"Zoë 2026-06-11 08:55 -"_s, u"Meera 2026-06-11 09:10 -"_s, u"Asha 2026-06-12 09:00 18:00"_s,
                       u"Ravi 2026-06-13 09:05 18:01"_s}
        << QList<int>() << u"day-first"_s;
    QTest::newRow("names, a title past the punches' days and a footer")
        << u"Generated,20/06/2026 10:00\nZoë,11/06/2026 08:55\nAsha,12/06/2026 09:00\nAsha,12/06/2026 18:00\n"
           u"Ravi,13/06/2026 09:05\nRavi,13/06/2026 18:01\nPrinted,15/07/2026 10:32:05\n"_s
        << log
        << QStringList{u"Zoë 2026-06-11 08:55 -"_s, u"Asha 2026-06-12 09:00 18:00"_s, u"Ravi 2026-06-13 09:05 18:01"_s}
        << QList<int>{1, 7} << u"day-first"_s;
    // Keyed by names: a footer is peeled too.
    QTest::newRow("names, a footer in the data's order")
        << u"Asha,01/06/2026 09:00\nAsha,01/06/2026 18:00\nRavi,02/06/2026 09:05\nRavi,02/06/2026 18:01\n"
           u"Printed,15/06/2026 10:32:05\n"_s
        << log << QStringList{u"Asha 2026-06-01 09:00 18:00"_s, u"Ravi 2026-06-02 09:05 18:01"_s} << QList<int>{5}
        << u"guess"_s;
}

void TestPunchSheet::everyLineAccountedFor()
{
    QFETCH(QString, text);
    QFETCH(Roles, roles);
    QFETCH(QStringList, sent);
    QFETCH(QList<int>, leftOut);
    QFETCH(QString, order);
    const std::optional<PunchSheet> sheet = punchSheet(text);
    QVERIFY(sheet);
    QStringList got;
    for (const PunchRecord &record : punchesFrom(*sheet, roles))
        got.append(said(record));
    QCOMPARE(got, sent);
    QList<int> lines;
    for (const LeftOutLine &line : sheet->leftOut)
        lines.append(int(line.line));
    QCOMPARE(lines, leftOut);
    // Each line is sent or left out: the data rows and the lines left out
    // make the file, the header aside.
    const qsizetype lineCount = text.count(u'\n');
    QCOMPARE(sheet->rowCount() + sheet->leftOut.size() + (sheet->headerless ? 0 : 1), lineCount);
    const QString read = !sheet->dates.asked                         ? QString()
                         : sheet->dates.guessed                      ? u"guess"_s
                         : sheet->dates.order == ColumnRole::dateMdy ? u"month-first"_s
                                                                     : u"day-first"_s;
    QCOMPARE(read, order);
}

// Files shaped like device exports, generated: titles, a header or none,
// punches written in one of the three orders, and footers. Every punch line
// is sent as written, every other line is listed, the header is neither.
void TestPunchSheet::generatedFilesSendEveryPunch()
{
    QRandomGenerator random(20261218);
    const QStringList titles{u""_s,      u"Attendance report"_s, u"REPORT,%1"_s, u"Generated,%1"_s, u"E001,%1"_s,
                             u"ATTLOG"_s};
    const QStringList footers{u""_s,        u"TOTAL,%n"_s,  u"PRINTED,%1"_s, u"Total punches: %n"_s,
                              u"E999,%1"_s, u"Printed,%1"_s};
    const QStringList codes{u"E001"_s, u"E002"_s, u"101"_s, u"OPS"_s, u"EMP-20009"_s};
    // Or keyed by names.
    const QStringList names{u"Asha"_s, u"Ravi Kumar"_s, u"Zoë"_s, u"Meera"_s, u"Müller"_s};
    enum Order { ymd, dmy, mdy };
    const auto written = [](int order, QDate day) {
        return order == ymd   ? day.toString(u"yyyy-MM-dd"_s)
               : order == dmy ? day.toString(u"dd/MM/yyyy"_s)
                              : day.toString(u"MM/dd/yyyy"_s);
    };
    for (int file = 0; file < 300; ++file) {
        const int order = int(random.bounded(3));
        const bool header = random.bounded(2) == 1;
        const QString sep = random.bounded(2) ? u","_s : u"\t"_s;
        const QDate first(2026, int(random.bounded(1, 13)), int(random.bounded(1, 20)));
        const int days = int(random.bounded(1, 6));
        const QStringList &ids = random.bounded(3) == 0 ? names : codes;
        const int people = int(random.bounded(1, int(ids.size()) + 1));
        // A report is printed weeks after its punches, in their order or
        // year-first (a date in the other order may read as any day: the
        // rows of everyLineAccountedFor show those).
        const QString printed =
            written(random.bounded(2) ? order : int(ymd), first.addDays(days + 20)) + u" 10:32:05"_s;
        QStringList lines;
        QList<bool> punch;
        // A punch line as it is sent: its cells in the first header's order.
        QStringList asSent;
        int headerLine = -1;
        const QString title = titles.at(random.bounded(int(titles.size())));
        if (!title.isEmpty()) {
            lines.append(QString(title).replace(u"%1"_s, printed).replace(u","_s, sep));
            punch.append(false);
            asSent.append(QString());
        }
        if (header) {
            headerLine = int(lines.size());
            lines.append(u"Emp Code"_s + sep + u"Punch Time"_s);
            punch.append(false);
            asSent.append(QString());
        }
        int punches = 0;
        for (int d = 0; d < days; ++d) {
            for (int p = 0; p < people; ++p) {
                for (const QString time : {u"09:0%1"_s.arg(p), u"18:1%1"_s.arg(p)}) {
                    lines.append(ids.at(p) + sep + written(order, first.addDays(d)) + u' ' + time);
                    punch.append(true);
                    asSent.append(lines.last());
                    ++punches;
                }
            }
        }
        // A second export appended under its own header, its columns in the
        // same order or swapped: read by its own header, listed as written.
        if (header && random.bounded(4) == 0) {
            const bool swapped = random.bounded(2) == 1;
            lines.append(swapped ? u"Punch Time"_s + sep + u"Emp Code"_s : u"Emp Code"_s + sep + u"Punch Time"_s);
            punch.append(false);
            asSent.append(QString());
            for (int p = 0; p < people; ++p) {
                for (const QString &time : {u"08:5%1"_s.arg(p), u"17:4%1"_s.arg(p)}) {
                    const QString stamp = written(order, first.addDays(days)) + u' ' + time;
                    lines.append(swapped ? stamp + sep + ids.at(p) : ids.at(p) + sep + stamp);
                    punch.append(true);
                    asSent.append(ids.at(p) + sep + stamp);
                    ++punches;
                }
            }
        }
        const QString footer = footers.at(random.bounded(int(footers.size())));
        if (!footer.isEmpty()) {
            lines.append(QString(footer)
                             .replace(u"%1"_s, printed)
                             .replace(u"%n"_s, QString::number(punches))
                             .replace(u","_s, sep));
            punch.append(false);
            asSent.append(QString());
        }
        const QString text = lines.join(u'\n') + u'\n';
        const std::optional<PunchSheet> sheet = punchSheet(text);
        QVERIFY2(sheet, qPrintable(text));
        QStringList sent;
        for (qsizetype i = 0; i < sheet->rowCount(); ++i)
            sent.append(sheet->row(i).join(sep));
        QStringList expected;
        QList<int> listed;
        for (int i = 0; i < lines.size(); ++i) {
            if (punch.at(i))
                expected.append(asSent.at(i));
            else if (i != headerLine)
                listed.append(i + 1);
        }
        QList<int> leftOut;
        for (const LeftOutLine &line : sheet->leftOut)
            leftOut.append(int(line.line));
        const QByteArray context = (text + u"\nsent:\n"_s + sent.join(u'\n')).toUtf8();
        QVERIFY2(sent == expected, context.constData());
        QVERIFY2(leftOut == listed, context.constData());
        QVERIFY2(sheet->headerless == !header, context.constData());
    }
}

void TestPunchSheet::secondExportOfOtherColumnsFound_data()
{
    QTest::addColumn<QString>("text");
    // The records sent under the first header's roles, and the lines left
    // out (nothing is sent from a file said to hold two exports).
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QList<int>>("leftOut");
    // Where the columns cannot be told apart: the file's line of the second
    // header, and the lines under each header; 0 when each export is read.
    QTest::addColumn<int>("line");
    QTest::addColumn<QList<int>>("lines");
    const QString first = u"Emp Code,Employee,Punch Time\nE001,Asha,2026-06-01 09:00\nE001,Asha,2026-06-01 18:00\n"_s;
    const QString asha = u"E001 2026-06-01 09:00 18:00"_s;
    QTest::newRow("ID and name swapped")
        << first + u"Employee,Emp Code,Punch Time\nRavi,E002,2026-06-02 09:00\nRavi,E002,2026-06-02 18:00\n"_s
        << QStringList{asha, u"E002 2026-06-02 09:00 18:00"_s} << QList<int>{4} << 0 << QList<int>{0, 0};
    QTest::newRow("the same header again")
        << first + u"Emp Code,Employee,Punch Time\nE002,Ravi,2026-06-02 09:00\n"_s
        << QStringList{asha, u"E002 2026-06-02 09:00 -"_s} << QList<int>{4} << 0 << QList<int>{0, 0};
    QTest::newRow("a footer of words") << first + u"Printed by,admin,today\n"_s << QStringList{asha} << QList<int>{4}
                                       << 0 << QList<int>{0, 0};
    // The time column moved: whichever export holds more of the first
    // lines, each is read by its own header.
    const QString before = u"Emp Code,Employee,Punch Time,Device\n"_s;
    const QString moved = u"Emp Code,Employee,Device,Punch Time\n"_s;
    const QString two = u"E001,Asha,2026-06-01 09:00,1\nE001,Asha,2026-06-01 18:00,1\n"_s;
    QString many;
    QString manyBefore;
    QStringList manySent;
    for (int i = 2; i < 8; ++i) {
        many += u"E00%1,Ravi,1,2026-06-02 09:0%1\n"_s.arg(i);
        manyBefore += u"E00%1,Ravi,2026-06-02 09:0%1,1\n"_s.arg(i);
        manySent.append(u"E00%1 2026-06-02 09:0%1 -"_s.arg(i));
    }
    QTest::newRow("time column moved, the second export longer")
        << before + two + moved + many << QStringList{asha} + manySent << QList<int>{4} << 0 << QList<int>{0, 0};
    QTest::newRow("time column moved, the first export longer")
        << before + manyBefore + moved + u"E009,Meera,1,2026-06-03 09:00\n"_s
        << manySent + QStringList{u"E009 2026-06-03 09:00 -"_s} << QList<int>{8} << 0 << QList<int>{0, 0};
    QTest::newRow("time column moved, a title above")
        << u"Punch report\n"_s + before + two + moved + many << QStringList{asha} + manySent << QList<int>{1, 5} << 0
        << QList<int>{0, 0};
    QTest::newRow("three exports, each its own order")
        << before + two + moved + many + u"Device,Punch Time,Employee,Emp Code\n1,2026-06-03 09:00,Meera,E009\n"_s
        << QStringList{asha} + manySent + QStringList{u"E009 2026-06-03 09:00 -"_s} << QList<int>{4, 11} << 0
        << QList<int>{0, 0};
    // Two columns of one name: which is which cannot be told, and the file
    // is said to hold two exports, with the lines under each header.
    QTest::newRow("a name twice") << u"Emp Code,Punch Time,Punch Time\nE001,2026-06-01 09:00,2026-06-01 18:00\n"
                                     u"Punch Time,Emp Code,Punch Time\n2026-06-02 09:00,E002,2026-06-02 18:00\n"_s
                                  << QStringList() << QList<int>() << 3 << QList<int>{1, 1};
}

// Each export of a file is read by its own header: a second export whose
// header names the same columns in another order has its punches read under
// those names, never under another column's; where that cannot be told, it is
// found and said.
void TestPunchSheet::secondExportOfOtherColumnsFound()
{
    QFETCH(QString, text);
    QFETCH(QStringList, sent);
    QFETCH(QList<int>, leftOut);
    QFETCH(int, line);
    QFETCH(QList<int>, lines);
    const std::optional<PunchSheet> sheet = punchSheet(text);
    QVERIFY(sheet);
    QCOMPARE(sheet->otherHeaderRow < 0 ? 0 : int(sheet->table->lineOf(sheet->otherHeaderRow)), line);
    QCOMPARE((QList<int>{int(sheet->exportLines.first), int(sheet->exportLines.second)}), lines);
    if (line > 0)
        return;
    using R = ColumnRole;
    Roles roles(sheet->header.size(), R::ignore);
    roles[0] = R::employeeId;
    roles[sheet->header.indexOf(u"Punch Time"_s)] = R::punchDateTime;
    QStringList got;
    for (const PunchRecord &record : punchesFrom(*sheet, roles))
        got.append(said(record));
    QCOMPARE(got, sent);
    QList<int> left;
    for (const LeftOutLine &l : sheet->leftOut)
        left.append(int(l.line));
    QCOMPARE(left, leftOut);
}

// Lines are counted as the file has them: blank lines and a cell quoted over
// two lines count.
void TestPunchSheet::lineNumbersAsInTheFile()
{
    const std::optional<PunchSheet> sheet =
        punchSheet(u"Punch report\n\n\"Gate 2,\nBaner\"\nE001,2026-06-01 09:00\n\nE001,2026-06-01 18:00\nTotal,2\n"_s);
    QVERIFY(sheet);
    QList<qsizetype> lines;
    for (const LeftOutLine &line : sheet->leftOut)
        lines.append(line.line);
    QCOMPARE(lines, (QList<qsizetype>{1, 3, 8}));
    QCOMPARE(sheet->rowCount(), 2);
}

void TestPunchSheet::junkLineListedShort_data()
{
    QTest::addColumn<QString>("junk");
    const QString words = u"Lorem ipsum dolor sit amet "_s.repeated(4000);
    QTest::newRow("words") << words;
    QTest::newRow("words in cells") << (words.left(500) + u","_s).repeated(200);
    QTest::newRow("a code first") << u"E001,"_s + words;
    QTest::newRow("commas") << u"x,"_s.repeated(50000);
    QTest::newRow("quoted") << u"\""_s + words + u"\",1"_s;
}

// A line of a hundred kilobytes among the punches (a device's buffer written
// out) is a line that is not a punch, listed in a few words, wherever it
// stands.
void TestPunchSheet::junkLineListedShort()
{
    QFETCH(QString, junk);
    const QString punches = u"E001,01/06/2026 09:00\nE001,01/06/2026 18:00\n"_s;
    for (const QString &text : {u"Emp Code,Punch Time\n"_s + punches + junk + u"\n"_s + punches,
                                u"Emp Code,Punch Time\n"_s + punches + punches + junk + u"\n"_s}) {
        const std::optional<PunchSheet> sheet = punchSheet(text);
        QVERIFY(sheet);
        QCOMPARE(sheet->rowCount(), 4);
        QCOMPARE(sheet->leftOut.size(), 1);
        const LeftOutLine &line = sheet->leftOut.first();
        QCOMPARE(int(line.why), int(LeftOutWhy::notAPunch));
        const QString shown = sheet->lineText(line);
        QCOMPARE(shown.size(), CsvTable::kRawKept + 1);
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QCOMPARE(shown.chopped(1), junk.left(CsvTable::kRawKept));
    }
}

QTEST_APPLESS_MAIN(TestPunchSheet)
#include "tst_punch_sheet.moc"
