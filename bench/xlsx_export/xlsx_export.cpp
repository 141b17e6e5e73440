// Times the attendance workbook (500 employees × 31 days) and the payroll
// workbook (500 lines) against a loop that writes the same cells with
// libxlsxwriter directly and reads the file back the same way. Best of five.
// Prints both times per workbook and, last, ratio=<ours ÷ direct> of the
// larger workbook.

#include "data/api/AttendanceRecords.h"
#include "enums/AttendanceCode.h"
#include "features/staff/widgets/StaffFormat.h"
#include "features/staff/widgets/documents/StaffXlsx.h"
#include "payroll/PayrollRegister.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace vuv;
using namespace vuv::staff;

namespace {

// Fills one attendance grid and one payroll register in memory, then times two ways of turning
// each into workbook bytes: the program's exporter and a plain loop over libxlsxwriter. main gives
// both builders the same const records, so making the data is not timed. A direct builder creates
// a Direct, adds sheets, writes cells and ends with finish(), which returns the file's bytes.
// elapsedMs times one build and bestOfFive repeats it.
constexpr int employees = 500;

AttendanceGrid makeGrid()
{
    AttendanceGrid grid;
    grid.month = QStringLiteral("2025-03");
    // Days 26 to 31 lie after this date, so directAttendance leaves their cells on the Attendance
    // sheet blank but still lists them on Times.
    grid.today = QStringLiteral("2025-03-25");
    for (int e = 0; e < employees; ++e) {
        AttendanceGridRow row;
        row.employee.code = QStringLiteral("E%1").arg(e, 4, 10, QChar(u'0'));
        row.employee.name = QStringLiteral("Employee number %1").arg(e);
        for (int d = 1; d <= 31; ++d) {
            AttendanceDay day;
            day.date = QStringLiteral("2025-03-%1").arg(d, 2, 10, QChar(u'0'));
            // The code steps by one per day and per employee: employee 3 on day 9 gets index 12 %
            // 10 = 2. The index runs from 0 to 9, so the array needs at least ten entries.
            day.code = allAttendanceCodes[std::size_t((e + d) % 10)];
            // A weekly off on an even day counts as implied, which keeps it off the Times sheet;
            // on an odd day it gets a row there.
            day.implied = day.code == AttendanceCode::weeklyOff && d % 2 == 0;
            if (isWorking(*day.code)) {
                day.inTime = QStringLiteral("09:%1").arg(d % 60, 2, 10, QChar(u'0'));
                day.outTime = QStringLiteral("18:%1").arg(e % 60, 2, 10, QChar(u'0'));
                // Stays within 480 to 599 minutes: employee 10 on day 5 gets 480 + 15 = 495, and
                // the next line gives 50 % 95 = 50 minutes of overtime.
                day.workedMinutes = 480 + (e + d) % 120;
                day.otMinutes = (e * d) % 95;
                day.source = QStringLiteral("biometric");
            }
            row.days << day;
        }
        // These totals are fixed figures, not sums over the days above, so changing the day
        // pattern does not change them.
        row.summary.present = 20;
        row.summary.wfh = 1.5;
        row.summary.otMinutes = 95 + e;
        grid.rows << row;
    }
    return grid;
}

PayrollRegister makeRegister()
{
    PayrollRegister reg;
    reg.yearMonth = QStringLiteral("2025-03");
    reg.constants = MonthConstants{31, 1, 5, 25};
    for (int e = 0; e < employees; ++e) {
        PayrollLine l;
        l.employeeCode = QStringLiteral("E%1").arg(e, 4, 10, QChar(u'0'));
        l.employeeName = QStringLiteral("Employee number %1").arg(e);
        l.department = QStringLiteral("Department %1").arg(e % 7);
        l.monthlySalaryPaise = 2500000 + e * 137;
        l.present = 22;
        l.paidDays = 29.5;
        l.earnedPaise = 2400000 + e * 131;
        l.otMinutes = 95 + e;
        l.otRatePaise = 15000;
        l.otPayPaise = 23750 + e;
        l.bonusPaise = 50000;
        l.pfPaise = 180000;
        l.esiPaise = 22500;
        l.otherDeductionPaise = 10000;
        // Employees 0, 5, 10 and so on get a note; for the others directPayroll writes no note
        // cell.
        l.note = e % 5 == 0 ? QStringLiteral("Adjusted by HR") : QString();
        l.statutory = true;
        reg.lines << l;
    }
    reg.totals.employees = employees;
    return reg;
}

// The baseline: libxlsxwriter called directly, the file read back and removed.
class Direct
{
public:
    Direct()
    {
        m_file.setFileTemplate(QDir(QDir::tempPath()).filePath(QStringLiteral("bench-XXXXXX.xlsx")));
        // Opening creates the file and settles its unique name, which fileName() returns below;
        // closing it again lets libxlsxwriter open the same path itself.
        m_file.open();
        m_file.close();
        m_book = workbook_new(QFile::encodeName(m_file.fileName()).constData());
        m_bold = workbook_add_format(m_book);
        format_set_bold(m_bold);
    }
    lxw_worksheet *sheet(const char *name) { return workbook_add_worksheet(m_book, name); }
    lxw_format *bold() const { return m_bold; }
    QByteArray finish()
    {
        // Writes the file and frees the workbook with its sheets and formats. There is no finished
        // workbook to read before this call, and pointers from sheet() and bold() must not be used
        // after it, so finish() comes last and runs once per Direct.
        workbook_close(m_book);
        QFile f(m_file.fileName());
        f.open(QIODevice::ReadOnly);
        QByteArray bytes = f.readAll();
        f.close();
        m_file.remove();
        return bytes;
    }

private:
    QTemporaryFile m_file;
    lxw_workbook *m_book = nullptr;
    lxw_format *m_bold = nullptr;
};

void str(lxw_worksheet *ws, int r, int c, const QString &s, lxw_format *f = nullptr)
{
    // Rows and columns count from zero. The UTF-8 bytes are a temporary that lives until this call
    // returns.
    worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), s.toUtf8().constData(), f);
}

void num(lxw_worksheet *ws, int r, int c, double v)
{
    worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), v, nullptr);
}

void header(lxw_worksheet *ws, const QStringList &titles, lxw_format *bold)
{
    for (int c = 0; c < titles.size(); ++c)
        str(ws, 0, c, titles[c], bold);
}

QByteArray directAttendance(const AttendanceGrid &grid)
{
    Direct book;
    lxw_worksheet *att = book.sheet("Attendance");
    lxw_worksheet *times = book.sheet("Times");
    QStringList h{QStringLiteral("Employee ID"), QStringLiteral("Name")};
    for (int d = 1; d <= 31; ++d)
        h << QString::number(d);
    h << QStringLiteral("P") << QStringLiteral("WFH") << QStringLiteral("HD") << QStringLiteral("EL")
      << QStringLiteral("PL") << QStringLiteral("A") << QStringLiteral("CO") << QStringLiteral("OT (h)");
    header(att, h, book.bold());
    header(times,
           {QStringLiteral("Employee ID"), QStringLiteral("Name"), QStringLiteral("Date"), QStringLiteral("Code"),
            QStringLiteral("In"), QStringLiteral("Out"), QStringLiteral("Worked (h)"), QStringLiteral("OT (h)"),
            QStringLiteral("Source")},
           book.bold());
    // r counts rows on Attendance, one per employee; t counts rows on Times and moves only for
    // days that are listed there. Both start below the titles in row 0.
    int r = 1, t = 1;
    for (const AttendanceGridRow &row : grid.rows) {
        str(att, r, 0, row.employee.code);
        str(att, r, 1, row.employee.name);
        int c = 2;
        for (const AttendanceDay &day : row.days) {
            if (day.code && day.date <= grid.today)
                str(att, r, c, code(*day.code));
            // Moves on before the skip below, so a blank or implied day still takes its column and
            // the counts land in columns 33 to 40, after 2 + 31 others.
            ++c;
            if (day.implied || !day.code)
                continue;
            str(times, t, 0, row.employee.code);
            str(times, t, 1, row.employee.name);
            str(times, t, 2, day.date);
            str(times, t, 3, code(*day.code));
            if (day.inTime)
                str(times, t, 4, *day.inTime);
            if (day.outTime)
                str(times, t, 5, *day.outTime);
            if (day.workedMinutes)
                num(times, t, 6, xlsxHours(*day.workedMinutes, 2));
            num(times, t, 7, xlsxHours(day.otMinutes, 2));
            if (day.source)
                str(times, t, 8, *day.source);
            ++t;
        }
        const AttendanceSummary &s = row.summary;
        // The order must match the eight titles after the day numbers, from P to OT (h), since
        // columns are assigned by position.
        const double counts[]{double(s.present),     s.wfh,
                              double(s.halfDay),     double(s.earnedLeave),
                              double(s.unpaidLeave), double(s.absent),
                              double(s.compOff),     xlsxHours(s.otMinutes, 1)};
        for (double v : counts)
            num(att, r, c++, v);
        ++r;
    }
    return book.finish();
}

QByteArray directPayroll(const PayrollRegister &reg)
{
    Direct book;
    lxw_worksheet *ws = book.sheet("Payroll");
    header(ws, payrollXlsxHeader(true), book.bold());
    const MonthConstants &k = reg.constants;
    int r = 1;
    for (const PayrollLine &l : reg.lines) {
        str(ws, r, 0, l.employeeCode);
        str(ws, r, 1, l.employeeName);
        str(ws, r, 2, l.department);
        // Written by position into columns 3 to 29, so adding or moving an entry shifts the cells
        // after it against the titles and the total row. Dividing by 100.0 keeps the paise:
        // 2500274 becomes 25002.74.
        const double values[]{l.monthlySalaryPaise / 100.0,
                              double(k.totalDays),
                              double(k.holidays),
                              double(k.weeklyOffs),
                              double(k.workingDays),
                              double(l.present),
                              double(l.wfhFull),
                              double(l.wfhHalf),
                              double(l.compOff),
                              double(l.halfDay),
                              double(l.unpaidLeave),
                              double(l.earnedLeave),
                              double(l.absent),
                              double(l.holidayWorked),
                              l.paidDays,
                              l.earnedPaise / 100.0,
                              xlsxHours(l.otMinutes, 2),
                              l.otRatePaise / 100.0,
                              l.otPayPaise / 100.0,
                              l.bonusPaise / 100.0,
                              l.pfPaise / 100.0,
                              l.esiPaise / 100.0,
                              l.otherDeductionPaise / 100.0,
                              l.oneTimeDeductionPaise / 100.0,
                              l.deductionsPaise() / 100.0,
                              l.grossPaise() / 100.0,
                              l.netPaise() / 100.0};
        int c = 3;
        for (double v : values)
            num(ws, r, c++, v);
        if (!l.note.isEmpty())
            str(ws, r, c, l.note);
        ++r;
    }
    const PayrollTotals &t = reg.totals;
    str(ws, r, 0, QStringLiteral("Total · ") + plural(t.employees, QStringLiteral("employee")));
    // Column numbers here are 3 plus the zero-based position in values above: earned pay is entry
    // 15, so 18, and net pay is entry 26, so 29.
    num(ws, r, 18, t.earnedPaise / 100.0);
    num(ws, r, 21, t.otPayPaise / 100.0);
    num(ws, r, 22, t.bonusPaise / 100.0);
    num(ws, r, 27, t.deductionsPaise / 100.0);
    num(ws, r, 28, t.grossPaise / 100.0);
    num(ws, r, 29, t.netPaise / 100.0);
    str(ws, r, 30, QStringLiteral("Draft"));
    return book.finish();
}

struct Timing
{
    double ours = 1e300;
    double direct = 1e300;
    qsizetype size = 0;
};

double elapsedMs(const std::function<QByteArray()> &build, qsizetype &size)
{
    QElapsedTimer timer;
    timer.start();
    // The bytes stay alive until the clock has been read, so freeing them is not timed.
    const QByteArray bytes = build();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    size = bytes.size();
    return ms;
}

// Best of five each. The two runs alternate so that a change of load on a
// shared machine falls on both alike.
Timing bestOfFive(const std::function<QByteArray()> &ours, const std::function<QByteArray()> &direct)
{
    Timing t;
    qsizetype ignored = 0;
    for (int i = 0; i < 5; ++i) {
        // Takes the minimum, since other load on the machine tends to add time to a run. Each of
        // our runs overwrites t.size; the direct size is dropped.
        t.ours = std::min(t.ours, elapsedMs(ours, t.size));
        t.direct = std::min(t.direct, elapsedMs(direct, ignored));
    }
    return t;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const AttendanceGrid grid = makeGrid();
    const PayrollRegister reg = makeRegister();

    const Timing att = bestOfFive([&] { return attendanceXlsx(grid); }, [&] { return directAttendance(grid); });
    const Timing pay = bestOfFive([&] { return payrollXlsx(reg); }, [&] { return directPayroll(reg); });
    for (const auto &[name, t] : {std::pair{"attendance", att}, std::pair{"payroll", pay}})
        std::printf("%s: %lld bytes, ours %.2f ms, direct %.2f ms, ratio %.3f\n", name, qlonglong(t.size), t.ours,
                    t.direct, t.ours / t.direct);
    // Size means the bytes of our file, and a tie goes to attendance. A ratio of 1.200 means our
    // export took 20% longer than the direct loop; below 1 it was faster.
    const Timing &larger = att.size >= pay.size ? att : pay;
    std::printf("ratio=%.3f\n", larger.ours / larger.direct);
    return 0;
}
