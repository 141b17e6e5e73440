/*
 * Builds the attendance, payroll and employee workbooks in memory and reads them back through
 * XlsxParts, comparing cells, types, number formats and column widths with the figures put in. The
 * helpers at the top make records with known values, which tests then adjust before calling
 * attendanceXlsx(), payrollXlsx() or employeesXlsx(). Money goes in as whole paise and must come
 * out as rupees, while minutes come out as rounded hours. The last tests drive XlsxBook directly
 * for exact number text and for the format's limits, and check that the scratch folder is left
 * empty.
 */
#include "Errors.h"
#include "XlsxParts.h"
#include "data/api/AttendanceRecords.h"
#include "documents/XlsxBook.h"
#include "features/staff/widgets/documents/StaffXlsx.h"
#include "models/Employee.h"
#include "payroll/PayrollRegister.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTest>
#include <QXmlStreamReader>

#include <cmath>

using namespace vuv;
using namespace vuv::staff;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// An empty code stands for an unmarked day. An implied code is one nobody recorded, which the
// Attendance sheet shows and the Times sheet leaves out.
AttendanceDay day(const QString &date, std::optional<AttendanceCode> code, bool implied = false)
{
    AttendanceDay d;
    d.date = date;
    d.code = code;
    d.implied = implied;
    return d;
}

// One employee's month of `days` days in March 2025 (or April for 30), every
// day present unless changed.
AttendanceGridRow gridRow(const QString &code, const QString &name, int days, const QString &month = u"2025-03"_s)
{
    AttendanceGridRow row;
    row.employee.code = code;
    row.employee.name = name;
    // Days are padded to two digits, giving dates such as 2025-03-07. The list counts from 0, so a
    // test that changes days[9] changes the 10th.
    for (int d = 1; d <= days; ++d)
        row.days << day(u"%1-%2"_s.arg(month).arg(d, 2, 10, QChar(u'0')), AttendanceCode::present);
    return row;
}

// The amounts agree with each other: 95 minutes at ₹150 an hour is 95 × 15000 / 60 = 23750 paise,
// and 29.5 days at ₹1,000 a day is 2950000. Deductions come to 15000 paise plus whatever PF and
// ESI the caller passes. The statutory flag is separate from those amounts, so a test can set
// money in PF with the flag off.
PayrollLine payLine(const QString &code, bool statutory, qint64 pf = 0, qint64 esi = 0)
{
    PayrollLine l;
    l.employeeCode = code;
    l.employeeName = u"Name "_s + code;
    l.department = u"Ops"_s;
    l.monthlySalaryPaise = 3000000;
    l.paidDays = 29.5;
    l.earnedPaise = 2950000;
    l.otMinutes = 95;
    l.otRatePaise = 15000;
    l.otPayPaise = 23750;
    l.bonusPaise = 50000;
    l.pfPaise = pf;
    l.esiPaise = esi;
    l.otherDeductionPaise = 10000;
    l.oneTimeDeductionPaise = 5000;
    l.statutory = statutory;
    return l;
}

XlsxSheetData readSheet(const QByteArray &bytes, const QString &name)
{
    XlsxParts parts(bytes);
    XlsxSheetData data = parts.sheet(name);
    // A read error is only logged here; the test fails when the sheet it gets back does not hold
    // what it expects. Tests that keep their own XlsxParts check error() themselves.
    if (!parts.error().isEmpty())
        qWarning("%s", qPrintable(parts.error()));
    return data;
}

// "AE" for column 31, as a sheet names it.
QString columnName(int column)
{
    // Column letters count from A = 1 with no zero digit, hence the c - 1 in both places. For 31,
    // (31 - 1) % 26 = 4 gives E, then 30 / 26 = 1 gives A in front of it. For 26, the remainder 25
    // gives Z and the quotient 0 ends the loop.
    QString name;
    for (int c = column; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

// Checks that row 1 is bold throughout and that no later row has a bold cell, totals included.
// QVERIFY2 returns from this helper only: a failure is recorded against the test, but the caller
// carries on with its next line.
void verifyHeaderBold(const XlsxSheetData &sheet)
{
    for (int c = 1; c <= sheet.lastColumn(1); ++c)
        QVERIFY2(sheet.cell(1, c).bold, qPrintable(u"header column %1 is not bold"_s.arg(c)));
    for (int r = 2; r <= sheet.rowCount(); ++r)
        for (const XlsxCell &cell : sheet.rows.value(r))
            QVERIFY2(!cell.bold, qPrintable(u"row %1 has a bold cell"_s.arg(r)));
}

} // namespace

// Qt Test runs these slots in the order declared, calling each _data slot first to fill the table
// for the test it is named after.
class tst_StaffXlsx : public QObject
{
    Q_OBJECT

private slots:
    void hours_data();
    void hours();
    void attendanceLayout();
    void attendanceDayCells();
    void attendanceWithoutRows();
    void payrollColumns_data();
    void payrollColumns();
    void payrollValues();
    void payrollEmpty();
    void columnWidthsFitTheirTexts();
    void employees();
    void awkwardText();
    void readAsPeopleOpenIt_data();
    void readAsPeopleOpenIt();
    void numbersReadBackExactly_data();
    void numbersReadBackExactly();
    void writerErrorThrowsAndCleansUp();
};

// Rounding is half away from zero on the true quotient. 87 minutes is exactly 1.45 hours and must
// give 1.5, though the double nearest 1.45 lies just below it and would round to 1.4 if taken at
// face value. The same holds for 9 minutes, 0.15 hours, which must give 0.2. For -87 the tie goes
// to -1.5, not -1.4.
void tst_StaffXlsx::hours_data()
{
    QTest::addColumn<qint64>("minutes");
    QTest::addColumn<double>("one");
    QTest::addColumn<double>("two");
    QTest::newRow("95 min") << qint64(95) << 1.6 << 1.58;
    QTest::newRow("87 min, a tie at one decimal") << qint64(87) << 1.5 << 1.45;
    QTest::newRow("9 min") << qint64(9) << 0.2 << 0.15;
    QTest::newRow("3 min, a tie at two decimals") << qint64(3) << 0.1 << 0.05;
    QTest::newRow("negative ties away from zero") << qint64(-87) << -1.5 << -1.45;
    QTest::newRow("none") << qint64(0) << 0.0 << 0.0;
}

void tst_StaffXlsx::hours()
{
    QFETCH(qint64, minutes);
    QFETCH(double, one);
    QFETCH(double, two);
    QCOMPARE(xlsxHours(minutes, 1), one);
    QCOMPARE(xlsxHours(minutes, 2), two);
}

void tst_StaffXlsx::attendanceLayout()
{
    AttendanceGrid grid;
    grid.month = u"2025-04"_s;
    grid.today = u"2025-04-30"_s;
    AttendanceGridRow row = gridRow(u"E001"_s, u"Asha Rao"_s, 30, u"2025-04"_s);
    // These counts do not match the thirty present days on purpose of the check: the count columns
    // must show the summary as given, not a recount of the day cells.
    row.summary.present = 20;
    row.summary.wfh = 1.5;
    row.summary.halfDay = 1;
    row.summary.earnedLeave = 2;
    row.summary.unpaidLeave = 3;
    row.summary.absent = 4;
    row.summary.compOff = 5;
    row.summary.otMinutes = 95;
    // Index 1 is 2 April, which lands on row 3 of the Times sheet, below the header and 1 April.
    row.days[1].otMinutes = 95;
    row.days[1].workedMinutes = 540;
    row.days[1].inTime = u"09:00"_s;
    row.days[1].outTime = u"18:00"_s;
    row.days[1].source = u"biometric"_s;
    grid.rows << row;

    const QByteArray bytes = attendanceXlsx(grid);
    XlsxParts parts(bytes);
    QCOMPARE(parts.sheetNames(), (QStringList{u"Attendance"_s, u"Times"_s}));

    const XlsxSheetData att = parts.sheet(u"Attendance"_s);
    QVERIFY2(parts.error().isEmpty(), qPrintable(parts.error()));
    QStringList header{u"Employee ID"_s, u"Name"_s};
    for (int d = 1; d <= 30; ++d)
        header << QString::number(d);
    header << u"P"_s << u"WFH"_s << u"HD"_s << u"EL"_s << u"PL"_s << u"A"_s << u"CO"_s << u"OT (h)"_s;
    QCOMPARE(att.texts(1), header);
    // Two name columns and 30 day columns come first, so the counts start at column 33. The list
    // from texts() counts from 0, so mid(32) below starts at that same column.
    QCOMPARE(att.column(u"P"_s), 33);
    // The 95 overtime minutes show as 1.6 here, at one decimal, and as 1.58 on the Times sheet, at
    // two.
    QCOMPARE(att.texts(2).mid(32), (QStringList{u"20"_s, u"1.5"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"1.6"_s}));
    QVERIFY(att.cell(2, 33).isNumber());
    // Type "s" marks a shared string, so the cell holds text and not a number.
    QCOMPARE(att.cell(2, 1).type, u"s"_s);
    QCOMPARE(att.cell(2, 3).value, u"P"_s);
    verifyHeaderBold(att);

    const XlsxSheetData times = parts.sheet(u"Times"_s);
    QCOMPARE(times.texts(1), (QStringList{u"Employee ID"_s, u"Name"_s, u"Date"_s, u"Code"_s, u"In"_s, u"Out"_s,
                                          u"Worked (h)"_s, u"OT (h)"_s, u"Source"_s}));
    // One header row and one row for each of April's 30 coded days.
    QCOMPARE(times.rowCount(), 31);
    QCOMPARE(times.texts(3), (QStringList{u"E001"_s, u"Asha Rao"_s, u"2025-04-02"_s, u"P"_s, u"09:00"_s, u"18:00"_s,
                                          u"9"_s, u"1.58"_s, u"biometric"_s}));
    QVERIFY(times.cell(3, 7).isNumber());
    // No times, no worked minutes and no source leave their cells empty; OT is 0.
    QCOMPARE(times.texts(2), (QStringList{u"E001"_s, u"Asha Rao"_s, u"2025-04-01"_s, u"P"_s, {}, {}, {}, u"0"_s}));
    verifyHeaderBold(times);
}

// The two sheets treat days differently. Attendance shows codes up to and including today, implied
// ones too. Times lists each recorded code for the whole month, after today as well, but leaves
// out implied and unmarked days. With today at 10 March, the leave planned for the 15th is
// therefore missing from the first sheet and present on the second.
void tst_StaffXlsx::attendanceDayCells()
{
    AttendanceGrid grid;
    grid.month = u"2025-03"_s;
    grid.today = u"2025-03-10"_s;
    AttendanceGridRow row = gridRow(u"E001"_s, u"Asha"_s, 31);
    row.days[1] = day(u"2025-03-02"_s, AttendanceCode::weeklyOff, true);
    row.days[4] = day(u"2025-03-05"_s, std::nullopt);
    row.days[9].code = AttendanceCode::wfhHalf;      // today itself
    row.days[14].code = AttendanceCode::earnedLeave; // planned, after today
    // A short row still puts its counts under the count headers.
    AttendanceGridRow shortRow = gridRow(u"E002"_s, u"Ravi"_s, 5);
    shortRow.summary.present = 5;
    grid.rows << row << shortRow;

    XlsxParts parts(attendanceXlsx(grid));
    const XlsxSheetData att = parts.sheet(u"Attendance"_s);
    const XlsxSheetData times = parts.sheet(u"Times"_s);
    QVERIFY2(parts.error().isEmpty(), qPrintable(parts.error()));

    // Day n sits in column 2 + n, after the code and the name, and the first employee is on row 2.
    QCOMPARE(att.cell(2, 2 + 2).value, u"WO"_s); // implied weekly off shows on the grid
    QVERIFY(!att.has(2, 2 + 5));                 // unmarked
    QCOMPARE(att.cell(2, 2 + 10).value, u"WFHH"_s);
    QVERIFY(!att.has(2, 2 + 11)); // coded, but after today
    QVERIFY(!att.has(2, 2 + 15));
    QCOMPARE(att.cell(3, 2 + 5).value, u"P"_s);
    // Looked up by header, since the counts of a 31-day month start at column 34 even for a row
    // that holds only five days.
    QCOMPARE(att.cell(3, att.column(u"P"_s)).value, u"5"_s);

    QStringList dates;
    // Each entry joins code, date and attendance code, so one lookup checks that all three stand
    // on the same row.
    for (int r = 2; r <= times.rowCount(); ++r)
        dates << times.cell(r, 1).value + u' ' + times.cell(r, 3).value + u' ' + times.cell(r, 4).value;
    QVERIFY(!dates.contains(u"E001 2025-03-02 WO"_s)); // implied: not a record of times
    // The unmarked day has no code to look for, so the joined text is searched for the employee
    // and date alone; a row with any code would be found.
    QVERIFY(!dates.join(u'|').contains(u"E001 2025-03-05"_s));
    QVERIFY(dates.contains(u"E001 2025-03-15 EL"_s)); // no cut-off at today
    QVERIFY(dates.contains(u"E001 2025-03-31 P"_s));
    // The first employee's 31 days less the implied one and the unmarked one, plus the second
    // employee's 5, make 34.
    QCOMPARE(dates.size(), 31 - 2 + 5);
}

void tst_StaffXlsx::attendanceWithoutRows()
{
    AttendanceGrid grid;
    grid.month = u"2024-02"_s;
    grid.today = u"2024-02-10"_s;
    const XlsxSheetData att = readSheet(attendanceXlsx(grid), u"Attendance"_s);
    QCOMPARE(att.rowCount(), 1);
    // 2024 is a leap year, so February gets a 29th day column, and the counts follow directly
    // after it. The headers come from the month alone, with no rows to take days from.
    QCOMPARE(att.cell(1, 2 + 29).value, u"29"_s);
    QCOMPARE(att.cell(1, 2 + 30).value, u"P"_s);

    // There is no month 13, and the export throws instead of producing a sheet with no days.
    grid.month = u"2024-13"_s;
    QVERIFY_THROWS_EXCEPTION(FormatError, attendanceXlsx(grid));
}

// One line that is statutory, or that holds PF or ESI money, is enough to bring in both columns
// for the whole sheet. The first row shows this with one line of each kind.
void tst_StaffXlsx::payrollColumns_data()
{
    QTest::addColumn<QList<PayrollLine>>("lines");
    QTest::addColumn<bool>("pfEsi");
    QTest::newRow("statutory line") << QList<PayrollLine>{payLine(u"E1"_s, false), payLine(u"E2"_s, true, 180000, 0)}
                                    << true;
    QTest::newRow("no statutory line") << QList<PayrollLine>{payLine(u"E1"_s, false), payLine(u"E2"_s, false)} << false;
    // The server may send statutory false with money in PF: the columns stay,
    // since "Deductions (₹)" counts it.
    QTest::newRow("statutory off but PF held") << QList<PayrollLine>{payLine(u"E1"_s, false, 180000, 0)} << true;
    QTest::newRow("statutory off but ESI held") << QList<PayrollLine>{payLine(u"E1"_s, false, 0, 5000)} << true;
}

void tst_StaffXlsx::payrollColumns()
{
    QFETCH(QList<PayrollLine>, lines);
    QFETCH(bool, pfEsi);
    PayrollRegister reg;
    reg.yearMonth = u"2025-03"_s;
    reg.lines = lines;
    reg.totals.employees = lines.size();

    const XlsxSheetData sheet = readSheet(payrollXlsx(reg), u"Payroll"_s);
    // PF and ESI come and go as a pair, so the sheet has either 31 or 29 columns.
    const int width = pfEsi ? 31 : 29;
    QCOMPARE(sheet.lastColumn(1), width);
    QCOMPARE(sheet.column(u"PF (₹)"_s) != 0, pfEsi);
    QCOMPARE(sheet.column(u"ESI (₹)"_s) != 0, pfEsi);
    // The header is row 1 and the lines start at row 2, so the totals follow at lines + 2: row 4
    // for two lines.
    const int totalsRow = lines.size() + 2;
    QCOMPARE(sheet.rowCount(), totalsRow);
    // An empty note writes no cell, so such a line ends one column early, at Net. The totals row
    // always reaches the last column, because its status stands there.
    for (int r = 2; r < totalsRow; ++r)
        QCOMPARE(sheet.lastColumn(r), width - (lines[r - 2].note.isEmpty() ? 1 : 0));
    QCOMPARE(sheet.lastColumn(totalsRow), width);
    QCOMPARE(sheet.cell(totalsRow, width).value, u"Draft"_s);
    // Each line's deductions are under the same header whatever shows.
    const int deductions = sheet.column(u"Deductions (₹)"_s);
    // Line r - 2 is the one on sheet row r. For E2 the sum is 180000 + 10000 + 5000 = 195000
    // paise, shown as 1950.
    for (int r = 2; r < totalsRow; ++r)
        QCOMPARE(sheet.cell(r, deductions).value.toDouble(), double(lines[r - 2].deductionsPaise()) / 100);
}

void tst_StaffXlsx::payrollValues()
{
    PayrollRegister reg;
    reg.yearMonth = u"2025-03"_s;
    reg.status = PayrollStatus::finalised;
    // These four fill Total days, Cal. holidays, Weekly off and Working days, in that order: 31 -
    // 1 - 5 = 25.
    reg.constants = MonthConstants{31, 1, 5, 25};
    PayrollLine line = payLine(u"E007"_s, true, 180000, 22500);
    // An amount with odd paise shows that they survive as 12345.67. The earned salary stays at
    // 2950000, since the export writes the stored figures and does not work them out from the
    // salary.
    line.monthlySalaryPaise = 1234567;
    line.present = 20;
    line.wfhHalf = 1;
    line.note = u"Advance recovered"_s;
    reg.lines << line;
    // In the order of the totals cells checked below: employees, earned salary, overtime pay,
    // bonus, deductions, gross and net. Deductions are 180000 + 22500 + 10000 + 5000 = 217500,
    // gross is 2950000 + 23750 + 50000 = 3023750, and net is the difference, 2806250.
    reg.totals = PayrollTotals{1, 2950000, 23750, 50000, 217500, 3023750, 2806250, 0, 0};

    const XlsxSheetData s = readSheet(payrollXlsx(reg), u"Payroll"_s);
    QCOMPARE(s.texts(1), (QStringList{u"Employee ID"_s,
                                      u"Name"_s,
                                      u"Department"_s,
                                      u"Monthly salary (₹)"_s,
                                      u"Total days"_s,
                                      u"Cal. holidays"_s,
                                      u"Weekly off"_s,
                                      u"Working days"_s,
                                      u"Present"_s,
                                      u"WFH full"_s,
                                      u"WFH half"_s,
                                      u"Comp off"_s,
                                      u"Half day"_s,
                                      u"Leave (0 paid)"_s,
                                      u"EL (1 paid)"_s,
                                      u"Absent"_s,
                                      u"Holiday att."_s,
                                      u"Paid days"_s,
                                      u"Earned salary (₹)"_s,
                                      u"OT hours"_s,
                                      u"OT rate (₹)"_s,
                                      u"OT pay (₹)"_s,
                                      u"Bonus (₹)"_s,
                                      u"PF (₹)"_s,
                                      u"ESI (₹)"_s,
                                      u"Other deduction (₹)"_s,
                                      u"One-time deduction (₹)"_s,
                                      u"Deductions (₹)"_s,
                                      u"Gross (₹)"_s,
                                      u"Net (₹)"_s,
                                      u"Note"_s}));
    QCOMPARE(s.texts(2), (QStringList{u"E007"_s,
                                      u"Name E007"_s,
                                      u"Ops"_s,
                                      u"12345.67"_s,
                                      u"31"_s,
                                      u"1"_s,
                                      u"5"_s,
                                      u"25"_s,
                                      u"20"_s,
                                      u"0"_s,
                                      u"1"_s,
                                      u"0"_s,
                                      u"0"_s,
                                      u"0"_s,
                                      u"0"_s,
                                      u"0"_s,
                                      u"0"_s,
                                      u"29.5"_s,
                                      u"29500"_s,
                                      u"1.58"_s,
                                      u"150"_s,
                                      u"237.5"_s,
                                      u"500"_s,
                                      u"1800"_s,
                                      u"225"_s,
                                      u"100"_s,
                                      u"50"_s,
                                      u"2175"_s,
                                      u"30237.5"_s,
                                      u"28062.5"_s,
                                      u"Advance recovered"_s}));
    // Everything between the three leading text columns and the note must be stored as a number,
    // or a spreadsheet could not add it up.
    for (int c = 4; c <= 30; ++c)
        QVERIFY2(s.cell(2, c).isNumber(), qPrintable(u"column %1 is not a number"_s.arg(c)));
    QCOMPARE(s.cell(1, 4).type, u"s"_s);

    // Totals: the server's figures under their headers, blanks elsewhere, not bold.
    const QMap<int, XlsxCell> totals = s.rows.value(3);
    // The keys are the columns that have a cell at all, so this also proves that PF, ESI, overtime
    // hours and the other columns without a total are left out, not written as 0.
    QCOMPARE(totals.keys(), (QList<int>{1, 19, 22, 23, 28, 29, 30, 31}));
    QCOMPARE(s.texts(3).first(), u"Total · 1 employee"_s);
    QCOMPARE(s.cell(3, 19).value, u"29500"_s);
    QCOMPARE(s.cell(3, 22).value, u"237.5"_s);
    QCOMPARE(s.cell(3, 23).value, u"500"_s);
    QCOMPARE(s.cell(3, 28).value, u"2175"_s);
    QCOMPARE(s.cell(3, 29).value, u"30237.5"_s);
    QCOMPARE(s.cell(3, 30).value, u"28062.5"_s);
    QCOMPARE(s.cell(3, 31).value, u"Finalised"_s);
    verifyHeaderBold(s);
}

// With no lines the sheet still has its header and a totals row, directly below it on row 2. PF
// and ESI stay hidden, as nothing calls for them, which gives 29 columns. The label uses the
// plural for 0, unlike "1 employee" above, and a total of nothing is written as 0, not left blank.
void tst_StaffXlsx::payrollEmpty()
{
    PayrollRegister reg;
    reg.yearMonth = u"2025-03"_s;
    XlsxParts parts(payrollXlsx(reg));
    QCOMPARE(parts.sheetNames(), QStringList{u"Payroll"_s});
    const XlsxSheetData s = parts.sheet(u"Payroll"_s);
    QCOMPARE(s.rowCount(), 2);
    QCOMPARE(s.lastColumn(1), 29);
    QCOMPARE(s.cell(2, 1).value, u"Total · 0 employees"_s);
    QCOMPARE(s.cell(2, 29).value, u"Draft"_s);
    QCOMPARE(s.cell(2, 19).value, u"0"_s);
}

// The <col> widths of a sheet part, by column from 1, as set (the writer
// stores each with the font's padding added, under one character).
QMap<int, double> columnWidths(const QByteArray &sheetXml)
{
    // One col element can cover a run of columns from min to max, so its width is copied to each
    // of them. Rounding down removes the added padding and gives back the whole width that was
    // set. Malformed XML ends the loop as well, leaving columns out of the map.
    QMap<int, double> widths;
    QXmlStreamReader xml(sheetXml);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"col") {
            const int from = xml.attributes().value(QLatin1StringView("min")).toInt();
            const int to = xml.attributes().value(QLatin1StringView("max")).toInt();
            const double width = std::floor(xml.attributes().value(QLatin1StringView("width")).toDouble());
            for (int c = from; c <= to; ++c)
                widths[c] = width;
        }
    }
    return widths;
}

void tst_StaffXlsx::columnWidthsFitTheirTexts()
{
    PayrollRegister reg;
    reg.yearMonth = u"2025-03"_s;
    reg.status = PayrollStatus::finalised;
    PayrollLine line = payLine(u"E007"_s, true, 180000, 22500);
    line.employeeName = u"Anantharaman Venkatasubramanian"_s;
    // Long enough to run past the widest column allowed, while the long name above it stays within
    // the bound.
    line.note = QString(90, u'x');
    reg.lines << line;
    reg.totals.employees = 1;
    XlsxParts parts(payrollXlsx(reg));
    const XlsxSheetData sheet = parts.sheet(u"Payroll"_s);
    // The payroll workbook has a single sheet, so its XML is sheet1.
    const QMap<int, double> widths = columnWidths(parts.part(u"xl/worksheets/sheet1.xml"_s));
    QVERIFY2(parts.error().isEmpty(), qPrintable(parts.error()));
    // Every column has a width that holds its header (bold runs wider).
    for (int c = 1; c <= sheet.lastColumn(1); ++c) {
        const QString header = sheet.cell(1, c).value;
        QVERIFY2(widths.contains(c), qPrintable(header));
        // The factor leaves room for bold letters. "One-time deduction (₹)" has 22 characters and
        // so needs 24.2, which means 25 once widths are whole numbers.
        QVERIFY2(widths[c] >= header.size() * 1.1 && widths[c] <= XlsxSheet::maxColumnWidth, qPrintable(header));
    }
    const int oneTime = sheet.column(u"One-time deduction (₹)"_s);
    QVERIFY(oneTime > 0);
    QVERIFY(widths[oneTime] >= u"One-time deduction (₹)"_s.size() + 2);
    // A long value widens its column; a longer one stops at the bound.
    QVERIFY(widths[sheet.column(u"Name"_s)] >= line.employeeName.size());
    QCOMPARE(widths[sheet.column(u"Note"_s)], XlsxSheet::maxColumnWidth);
    // A short column keeps a readable least width.
    QVERIFY(widths[sheet.column(u"Present"_s)] >= XlsxSheet::minColumnWidth);
}

// Each of the three employees covers a different set of gaps. The first has a leaving date while
// still flagged active, the second has no pay terms, and the third is inactive with no leaving
// date. Either a leaving date or a cleared flag makes the status "Left". The same list is then
// exported with the PF and ESI columns turned on.
void tst_StaffXlsx::employees()
{
    Employee left;
    left.code = u"E001"_s;
    left.name = u"Asha"_s;
    left.joiningDate = u"2020-01-06"_s;
    left.leavingDate = u"2025-03-31"_s;
    left.active = true;
    left.loginEnabled = false;
    // The pay terms are optional, so they have to be created before the fields below can be set
    // through them.
    left.pay = EmployeePay{};
    left.pay->monthlySalaryPaise = 1234567;
    left.pay->otRatePaise = 20000;
    left.pay->pfPaise = 0;
    left.pay->bankAccount = u"000123456789"_s;
    Employee noTerms;
    noTerms.code = u"E002"_s;
    noTerms.name = u"Ravi"_s;
    Employee inactive;
    inactive.code = u"E003"_s;
    inactive.active = false;

    const QList<Employee> list{left, noTerms, inactive};
    XlsxParts parts(employeesXlsx(list, false));
    QCOMPARE(parts.sheetNames(), QStringList{u"Employees"_s});
    const XlsxSheetData plain = parts.sheet(u"Employees"_s);
    QCOMPARE(plain.texts(1), (QStringList{u"Employee ID"_s,
                                          u"Name"_s,
                                          u"Department"_s,
                                          u"Designation"_s,
                                          u"Joining date"_s,
                                          u"Leaving date"_s,
                                          u"Status"_s,
                                          u"Phone"_s,
                                          u"Email"_s,
                                          u"Blood group"_s,
                                          u"Biometric ID"_s,
                                          u"Monthly salary (₹)"_s,
                                          u"OT rate / hour (₹)"_s,
                                          u"Default bonus (₹)"_s,
                                          u"Default deduction (₹)"_s,
                                          u"Other deduction (₹)"_s,
                                          u"Bank"_s,
                                          u"Bank account"_s,
                                          u"IFSC"_s,
                                          u"PAN"_s,
                                          u"UAN"_s,
                                          u"Login enabled"_s}));
    verifyHeaderBold(plain);
    QCOMPARE(plain.cell(2, 5).value, u"2020-01-06"_s);
    QCOMPARE(plain.cell(2, 5).type, u"s"_s);
    QCOMPARE(plain.cell(2, 7).value, u"Left"_s);
    QCOMPARE(plain.cell(2, 12).value, u"12345.67"_s);
    QVERIFY(plain.cell(2, 12).isNumber());
    QCOMPARE(plain.cell(2, 13).value, u"200"_s);
    QCOMPARE(plain.cell(2, 18).value, u"000123456789"_s); // a text, leading zeros kept
    QCOMPARE(plain.cell(2, 22).value, u"No"_s);
    QCOMPARE(plain.cell(3, 7).value, u"Active"_s);
    QVERIFY(!plain.has(3, 5));
    // Without pay terms the salary is written as 0, but the overtime rate reads "Auto": an unset
    // rate is kept apart from a rate of nothing.
    QCOMPARE(plain.cell(3, 12).value, u"0"_s);
    QCOMPARE(plain.cell(3, 13).value, u"Auto"_s);
    QCOMPARE(plain.cell(3, 22).value, u"Yes"_s);
    QCOMPARE(plain.cell(4, 7).value, u"Left"_s);

    const XlsxSheetData stat = readSheet(employeesXlsx(list, true), u"Employees"_s);
    // The two extra columns go in at 16 and 17, before Other deduction, so the columns after them
    // move right by two and Login enabled goes from 22 to 24.
    QCOMPARE(stat.lastColumn(1), 24);
    QCOMPARE(stat.column(u"PF (₹)"_s), 16);
    QCOMPARE(stat.column(u"ESI (₹)"_s), 17);
    QCOMPARE(stat.cell(2, 16).value, u"0"_s); // a fixed PF of nothing is not "Auto"
    QCOMPARE(stat.cell(2, 17).value, u"Auto"_s);
    QCOMPARE(stat.cell(3, 16).value, u"Auto"_s);
    QCOMPARE(stat.cell(3, 24).value, u"Yes"_s);
}

using MoneyCells = QMap<QString, QStringList>; // header title: the value texts down its column

// Each row carries a finished workbook with the exact number texts expected in it, listed down the
// column with the totals cell last. Monthly salary has no total, so it lists just the two lines.
void tst_StaffXlsx::readAsPeopleOpenIt_data()
{
    QTest::addColumn<QByteArray>("book");
    QTest::addColumn<QStringList>("sheets");
    // Per money column of the first sheet, its cells as the XML holds them.
    QTest::addColumn<MoneyCells>("money");
    // Number columns that are not money keep the general format.
    QTest::addColumn<QStringList>("plain");

    PayrollRegister reg;
    reg.yearMonth = u"2025-03"_s;
    reg.constants = MonthConstants{31, 1, 5, 25};
    PayrollLine a = payLine(u"E001"_s, false);
    a.earnedPaise = 8088710; // the double nearest 80887.1 prints as 80887.10000000001 at 16 digits
    a.bonusPaise = 759920;
    a.otPayPaise = 225533;
    a.oneTimeDeductionPaise = 0;
    PayrollLine b = payLine(u"E002"_s, false);
    // 10 paise checks an amount below one rupee, and the bonus on the next line a negative one.
    b.earnedPaise = 10;
    b.bonusPaise = -150050;
    reg.lines << a << b;
    // The totals are the sums of the two lines: 8088710 + 10 = 8088720 earned, 225533 + 23750 =
    // 249283 for overtime and 759920 - 150050 = 609870 for bonus.
    reg.totals = PayrollTotals{2, 8088720, 249283, 609870, 30000, 0, 0, 0, 0};
    QTest::newRow("payroll register") << payrollXlsx(reg) << QStringList{u"Payroll"_s}
                                      << MoneyCells{{u"Earned salary (₹)"_s, {u"80887.1"_s, u"0.1"_s, u"80887.2"_s}},
                                                    {u"Bonus (₹)"_s, {u"7599.2"_s, u"-1500.5"_s, u"6098.7"_s}},
                                                    {u"OT pay (₹)"_s, {u"2255.33"_s, u"237.5"_s, u"2492.83"_s}},
                                                    {u"Monthly salary (₹)"_s, {u"30000"_s, u"30000"_s}}}
                                      << QStringList{u"Total days"_s, u"Paid days"_s, u"OT hours"_s};

    // Amounts of 9 to 12 figures whose doubles print with a long tail at 16
    // digits (8744192370.78 as 8744192370.780001): the paise come back whole.
    PayrollRegister large = reg;
    PayrollLine c = payLine(u"E003"_s, false);
    c.earnedPaise = 874419237078;
    c.bonusPaise = 84591228881;
    c.otPayPaise = 8563212954;
    PayrollLine d = payLine(u"E004"_s, false);
    d.earnedPaise = 920096753;
    d.bonusPaise = 52436518;
    d.otPayPaise = 7654321099;
    // Only the lines and the totals are replaced; the month and the constants copied from the
    // smaller register stay.
    large.lines = {c, d};
    large.totals = PayrollTotals{2, 875339333831, 16217534053, 84643665399, 30000, 0, 0, 0, 0};
    QTest::newRow("register in crores")
        << payrollXlsx(large) << QStringList{u"Payroll"_s}
        << MoneyCells{{u"Earned salary (₹)"_s, {u"8744192370.78"_s, u"9200967.53"_s, u"8753393338.31"_s}},
                      {u"Bonus (₹)"_s, {u"845912288.81"_s, u"524365.18"_s, u"846436653.99"_s}},
                      {u"OT pay (₹)"_s, {u"85632129.54"_s, u"76543210.99"_s, u"162175340.53"_s}}}
        << QStringList{u"Total days"_s, u"Paid days"_s, u"OT hours"_s};

    Employee e;
    e.code = u"E001"_s;
    e.name = u"Asha"_s;
    e.pay = EmployeePay{};
    e.pay->monthlySalaryPaise = 8088710;
    e.pay->otRatePaise = 19250;
    QTest::newRow("employees") << employeesXlsx({e}, false) << QStringList{u"Employees"_s}
                               << MoneyCells{{u"Monthly salary (₹)"_s, {u"80887.1"_s}},
                                             {u"OT rate / hour (₹)"_s, {u"192.5"_s}}}
                               << QStringList{};

    AttendanceGrid grid;
    grid.month = u"2025-04"_s;
    grid.today = u"2025-04-30"_s;
    AttendanceGridRow row = gridRow(u"E001"_s, u"Asha Rao"_s, 30, u"2025-04"_s);
    row.summary.otMinutes = 95;
    row.days[1].otMinutes = 95;
    row.days[1].workedMinutes = 540;
    grid.rows << row;
    // Attendance holds no money, so its map is empty and just the general format of its counts and
    // hours is checked.
    QTest::newRow("attendance") << attendanceXlsx(grid) << QStringList{u"Attendance"_s, u"Times"_s} << MoneyCells{}
                                << QStringList{u"P"_s, u"OT (h)"_s};
}

// The files as a spreadsheet program opens them: every sheet's header row
// frozen; money columns numbers in a "#,##0.00" format whose XML text is the
// amount itself, never a float's 16-digit rendering; other numbers general.
void tst_StaffXlsx::readAsPeopleOpenIt()
{
    QFETCH(QByteArray, book);
    QFETCH(QStringList, sheets);
    QFETCH(MoneyCells, money);
    QFETCH(QStringList, plain);
    XlsxParts parts(book);
    QCOMPARE(parts.sheetNames(), sheets);
    for (const QString &name : sheets) {
        const XlsxSheetData sheet = parts.sheet(name);
        QVERIFY2(parts.error().isEmpty(), qPrintable(parts.error()));
        QCOMPARE(sheet.frozenRows, 1);
        QCOMPARE(sheet.frozenColumns, 0);
        // The stated extent is that of the cells: readers size the sheet by it.
        int lastColumn = 0;
        for (int r = 1; r <= sheet.rowCount(); ++r)
            lastColumn = std::max(lastColumn, sheet.lastColumn(r));
        // For the payroll register, 29 columns and 4 rows must give A1:AC4: 28 % 26 = 2 is C, and
        // 28 / 26 = 1 puts A before it.
        QCOMPARE(sheet.dimension, u"A1:"_s + columnName(lastColumn) + QString::number(sheet.rowCount()));
        // No number anywhere in the file is written as a float's long tail:
        // each is the shortest text that reads back as its value.
        for (const auto &cells : sheet.rows)
            for (const XlsxCell &cell : cells)
                if (cell.isNumber())
                    QVERIFY2(QString::number(cell.value.toDouble(), 'g', QLocale::FloatingPointShortest) == cell.value,
                             qPrintable(name + u": "_s + cell.value));
    }
    const XlsxSheetData first = parts.sheet(sheets.first());
    for (auto it = money.begin(); it != money.end(); ++it) {
        const int col = first.column(it.key());
        // A header that is not found gives column 0, so a misspelt title fails here by name and
        // does not pass as an empty column.
        QVERIFY2(col > 0, qPrintable(it.key()));
        QStringList shown;
        for (int r = 2; r <= first.rowCount(); ++r) {
            // A totals row without a figure in this column has no cell, so it adds nothing to the
            // list being compared.
            if (!first.has(r, col))
                continue;
            const XlsxCell cell = first.cell(r, col);
            QVERIFY(cell.isNumber());
            QCOMPARE(cell.numberFormat, u"#,##0.00"_s);
            shown << cell.value;
        }
        QCOMPARE(shown, it.value());
    }
    for (const QString &title : plain) {
        const int col = first.column(title);
        QVERIFY2(col > 0, qPrintable(title));
        // The cell has to exist first, so that the format compared is that of a written number.
        QVERIFY(first.has(2, col));
        QCOMPARE(first.cell(2, col).numberFormat, u"General"_s);
    }
    // The header keeps its own style: bold text, no number format.
    QCOMPARE(first.cell(1, 1).numberFormat, u"General"_s);
    verifyHeaderBold(first);
}

// The names cover a would-be formula, markup, an emoji outside the 16-bit range, a tab, a bell
// character and spaces at either end. XML 1.0 has no way to hold the bell character itself, so it
// must be escaped on writing and restored on reading for the texts to match.
void tst_StaffXlsx::awkwardText()
{
    // Server text goes in as plain text: a leading "=" is no formula, and
    // markup, non-Latin script and a control character survive the round trip.
    const QStringList names{u"=HYPERLINK(\"http://x\")"_s, u"<b>&amp;</b>"_s,   u"आशा राव 😀"_s,      u"tab\there"_s,
                            u"bell\u0007ring"_s,           u"  spaces ahead"_s, u"a space behind "_s};
    QList<Employee> list;
    for (const QString &name : names) {
        Employee e;
        // Codes run from E0 in list order, so the name at index i is expected on row i + 2, below
        // the header.
        e.code = u"E"_s + QString::number(list.size());
        e.name = name;
        list << e;
    }
    XlsxParts parts(employeesXlsx(list, false));
    const XlsxSheetData s = parts.sheet(u"Employees"_s);
    QVERIFY2(parts.error().isEmpty(), qPrintable(parts.error()));
    for (int i = 0; i < names.size(); ++i) {
        QCOMPARE(s.cell(i + 2, 2).value, names[i]);
        // The type shows that the name beginning with "=" was stored as text.
        QCOMPARE(s.cell(i + 2, 2).type, u"s"_s);
    }
    // Spreadsheet programs drop spaces at either end of a text unless the
    // shared text marks them as kept.
    const QByteArray texts = parts.part(u"xl/sharedStrings.xml"_s);
    QVERIFY(texts.contains("<t xml:space=\"preserve\">  spaces ahead</t>"));
    QVERIFY(texts.contains("<t xml:space=\"preserve\">a space behind </t>"));
}

void tst_StaffXlsx::numbersReadBackExactly_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("a tenth, 80887.10000000001 at 16 digits") << 80887.1 << u"80887.1"_s;
    QTest::newRow("paise, 524365.1800000001 at 16 digits") << 524365.18 << u"524365.18"_s;
    QTest::newRow("12 figures, 8744192370.780001 at 16 digits") << 8744192370.78 << u"8744192370.78"_s;
    // The sum is not the double nearest 0.3, so cutting the text to 16 figures would read back as
    // a different value.
    QTest::newRow("a double that needs 17 figures") << 0.1 + 0.2 << u"0.30000000000000004"_s;
    // A shortest form could also be 1e+06, but the number must be written without an exponent.
    QTest::newRow("a whole million stays plain") << 1e6 << u"1000000"_s;
    QTest::newRow("negative") << -1500.5 << u"-1500.5"_s;
}

// A number's XML text is the shortest that reads back as the same double,
// laid out plainly: neither the 16-digit tail nor a rounding that loses it.
void tst_StaffXlsx::numbersReadBackExactly()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    // Uses the workbook writer directly, so the value reaches the cell without any conversion from
    // paise or minutes.
    XlsxBook book(u"Numbers"_s);
    book.sheet(u"Numbers"_s).appendRow().text(u"Amount"_s).decimal(value);
    XlsxParts parts(book.bytes());
    const XlsxSheetData sheet = parts.sheet(u"Numbers"_s);
    QVERIFY2(parts.error().isEmpty(), qPrintable(parts.error()));
    // The text takes A1 and the number B1, so the stated extent is one row of two cells.
    QCOMPARE(sheet.dimension, u"A1:B1"_s);
    const XlsxCell cell = sheet.cell(1, 2);
    QVERIFY(cell.isNumber());
    // The text is the strict check: QCOMPARE on doubles, as on the next line, accepts values that
    // differ very slightly.
    QCOMPARE(cell.value, text);
    QCOMPARE(cell.value.toDouble(), value);
}

void tst_StaffXlsx::writerErrorThrowsAndCleansUp()
{
    PayrollRegister reg;
    reg.lines << payLine(u"E1"_s, false);
    // The same register exports well with its short texts, so the failure below can only come from
    // the long note.
    QVERIFY(!payrollXlsx(reg).isEmpty());

    // A cell beyond the format's 32,767 characters fails loudly instead of
    // leaving the note out of the file.
    reg.lines[0].note = QString(40000, u'x');
    try {
        payrollXlsx(reg);
        // Reached only when nothing was thrown; it records the failure and leaves the test.
        QFAIL("an over-long note was accepted");
    } catch (const StateError &e) {
        QVERIFY2(e.message().contains(u"32,767"_s) || e.message().contains(u"32767"_s), qPrintable(e.message()));
    }
    // As is a cell past the format's last column (XFD), which no reader would open.
    try {
        XlsxBook book(u"Wide"_s);
        // The text fills column 1 and the blanks skip the next 16383, up to XFD, which is column
        // 16384. The number would then fall in column 16385.
        book.sheet(u"Wide"_s).appendRow().text(u"A"_s).blank(16383).decimal(1);
        QFAIL("a cell past the last column was accepted");
    } catch (const StateError &e) {
        QVERIFY2(e.message().contains(u"range"_s), qPrintable(e.message()));
    }

    // Neither the finished nor the failed workbook leaves a file behind, and
    // the folder they pass through is the owner's alone.
    const QString folder = XlsxBook::scratchFolder();
    // Hidden entries are listed too, so a leftover lock or temporary file would also show up.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
    // The mask keeps just the group and other bits, so the owner's own rights do not matter and
    // what remains must be empty.
    QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                                QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions{});

    // Removed from under the process, the folder is made again.
    QVERIFY(QDir(folder).removeRecursively());
    // The folder has to be gone before this export, which must make it again by itself. An
    // employee list with no one in it still gives a workbook.
    QVERIFY(!employeesXlsx({}, false).isEmpty());
    QVERIFY(QFileInfo::exists(XlsxBook::scratchFolder()));
}

// Runs with a core application only, so the exports tested here have to work without a GUI, column
// widths included.
QTEST_GUILESS_MAIN(tst_StaffXlsx)
#include "tst_staff_xlsx.moc"
