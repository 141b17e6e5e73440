/*
 * Pins down the texts and properties attached to the enums for roles, tasks, reports, attendance
 * and payroll. The wire value is the stored form and must be read back exactly, the label is for
 * people, and enumName serves diagnostics. Unknown text throws FormatError with a fixed message,
 * except for payroll status, which falls back to draft. The toString overloads pass enumName to
 * QCOMPARE, so a mismatch shows names instead of bare numbers.
 */
#include "Errors.h"
#include "calendar/DayKind.h"
#include "enums/AttendanceCode.h"
#include "enums/DprStatus.h"
#include "enums/Role.h"
#include "enums/TaskStatus.h"
#include "payroll/PayrollStatus.h"

#include <QTest>

using namespace vuv;
using namespace Qt::StringLiterals;

namespace vuv {
// Readable QCOMPARE failures; plain overloads, so that they win over QTest's template.
template<typename E>
char *diagnosticText(E value)
{
    // QTest frees the returned text with delete[], so it must be a fresh copy from qstrdup and not
    // a pointer into the temporary byte array.
    return qstrdup(enumName(value).toUtf8().constData());
}
char *toString(Role v)
{
    return diagnosticText(v);
}
char *toString(TaskStatus v)
{
    return diagnosticText(v);
}
char *toString(DprStatus v)
{
    return diagnosticText(v);
}
char *toString(AttendanceCode v)
{
    return diagnosticText(v);
}
char *toString(PayrollStatus v)
{
    return diagnosticText(v);
}
} // namespace vuv

class tst_Enums : public QObject
{
    Q_OBJECT

private:
    template<typename E, std::size_t N>
    static void checkRoundTrip(const std::array<E, N> &all)
    {
        // The type is named in fromWire<E> because it can't be deduced from the text. Two
        // enumerators sharing a wire value would fail here, as the text can only lead back to one
        // of them.
        for (E value : all)
            QCOMPARE(fromWire<E>(wire(value)), value);
    }

private slots:
    void roundTrip()
    {
        checkRoundTrip(allRoles);
        checkRoundTrip(allTaskStatuses);
        checkRoundTrip(allDprStatuses);
        checkRoundTrip(allAttendanceCodes);
        checkRoundTrip(allPayrollStatuses);
        // Attendance codes have a second reader, fromCode, which must agree with code for the
        // whole list.
        for (AttendanceCode c : allAttendanceCodes)
            QCOMPARE(fromCode(code(c)), c);
    }

    // Literal texts are needed besides the round trip, which would still pass if a value were
    // renamed for both reading and writing. Some differ from the constant names: inProgress is
    // in_progress, sentBack is sent_back and finalised is final.
    void wireValues()
    {
        QCOMPARE(wire(Role::admin), u"admin"_s);
        QCOMPARE(wire(Role::hr), u"hr"_s);
        QCOMPARE(wire(Role::employee), u"employee"_s);
        QCOMPARE(wire(TaskStatus::completed), u"completed"_s);
        QCOMPARE(wire(TaskStatus::inProgress), u"in_progress"_s);
        QCOMPARE(wire(TaskStatus::delayed), u"delayed"_s);
        QCOMPARE(wire(DprStatus::submitted), u"submitted"_s);
        QCOMPARE(wire(DprStatus::reviewed), u"reviewed"_s);
        QCOMPARE(wire(DprStatus::approved), u"approved"_s);
        QCOMPARE(wire(DprStatus::sentBack), u"sent_back"_s);
        QCOMPARE(wire(PayrollStatus::draft), u"draft"_s);
        QCOMPARE(wire(PayrollStatus::finalised), u"final"_s);
    }

    void labels()
    {
        QCOMPARE(label(Role::admin), u"Admin"_s);
        QCOMPARE(label(Role::hr), u"HR"_s);
        QCOMPARE(label(Role::employee), u"Employee"_s);
        QCOMPARE(label(DprStatus::submitted), u"Submitted"_s);
        QCOMPARE(label(DprStatus::reviewed), u"Reviewed"_s);
        QCOMPARE(label(DprStatus::approved), u"Approved"_s);
        QCOMPARE(label(DprStatus::sentBack), u"Sent back"_s);
    }

    // Admin and HR count as staff, a plain employee doesn't.
    void staffRoles()
    {
        QVERIFY(isStaff(Role::admin));
        QVERIFY(isStaff(Role::hr));
        QVERIFY(!isStaff(Role::employee));
    }

    // Weight is the paid share of a day, and working is independent of it: earned leave has weight
    // 1.0 without being worked, while a half day has 0.5 and counts as working.
    void attendanceCodes_data()
    {
        QTest::addColumn<AttendanceCode>("value");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("label");
        QTest::addColumn<double>("weight");
        QTest::addColumn<bool>("working");
        QTest::newRow("present") << AttendanceCode::present << u"P"_s << u"Present"_s << 1.0 << true;
        QTest::newRow("absent") << AttendanceCode::absent << u"A"_s << u"Absent"_s << 0.0 << false;
        QTest::newRow("halfDay") << AttendanceCode::halfDay << u"HD"_s << u"Half Day Leave"_s << 0.5 << true;
        QTest::newRow("wfhFull") << AttendanceCode::wfhFull << u"WFH"_s << u"Work From Home (Full Paid)"_s << 1.0
                                 << true;
        QTest::newRow("wfhHalf") << AttendanceCode::wfhHalf << u"WFHH"_s << u"Work From Home (Half Paid)"_s << 0.5
                                 << true;
        QTest::newRow("earnedLeave") << AttendanceCode::earnedLeave << u"EL"_s << u"Earned Leave"_s << 1.0 << false;
        // The code for unpaid leave is PL although its weight is 0, so payment can't be read from
        // the letters.
        QTest::newRow("unpaidLeave") << AttendanceCode::unpaidLeave << u"PL"_s << u"Leave (0 Paid)"_s << 0.0 << false;
        QTest::newRow("compOff") << AttendanceCode::compOff << u"CO"_s << u"Comp Off"_s << 1.0 << false;
        QTest::newRow("holiday") << AttendanceCode::holiday << u"H"_s << u"Holiday"_s << 1.0 << false;
        QTest::newRow("weeklyOff") << AttendanceCode::weeklyOff << u"WO"_s << u"Weekly Off"_s << 1.0 << false;
    }

    void attendanceCodes()
    {
        QFETCH(AttendanceCode, value);
        QFETCH(QString, code);
        QFETCH(QString, label);
        QFETCH(double, weight);
        QFETCH(bool, working);
        // QFETCH creates locals called code and label, which hide the functions of the same names;
        // the vuv:: prefix reaches past them.
        QCOMPARE(vuv::code(value), code);
        // For attendance the wire value and the short code are the same text.
        QCOMPARE(wire(value), code);
        QCOMPARE(vuv::label(value), label);
        QCOMPARE(paidWeight(value), weight);
        // Half weights are paid too; only a weight of 0 means unpaid.
        QCOMPARE(isPaid(value), weight > 0);
        QCOMPARE(isWorking(value), working);
        QCOMPARE(fromCode(code), value);
    }

    void unknownValues_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty role") << u"role"_s << u""_s << u"Unknown role: "_s;
        QTest::newRow("role label") << u"role"_s << u"Admin"_s << u"Unknown role: Admin"_s;
        // The message has two spaces, one from its own wording and one from the input, which is
        // neither trimmed before matching nor in the report.
        QTest::newRow("role padded") << u"role"_s << u" hr"_s << u"Unknown role:  hr"_s;
        // The constant name is not a wire value: in_progress is accepted, inProgress is refused.
        QTest::newRow("task constant name") << u"task"_s << u"inProgress"_s << u"Unknown task status: inProgress"_s;
        QTest::newRow("task upper case") << u"task"_s << u"COMPLETED"_s << u"Unknown task status: COMPLETED"_s;
        QTest::newRow("report constant name") << u"report"_s << u"sentBack"_s << u"Unknown report status: sentBack"_s;
        QTest::newRow("report label") << u"report"_s << u"Sent back"_s << u"Unknown report status: Sent back"_s;
        QTest::newRow("code lower case") << u"code"_s << u"wfh"_s << u"Unknown attendance code: wfh"_s;
        QTest::newRow("code outside table") << u"code"_s << u"X"_s << u"Unknown attendance code: X"_s;
        QTest::newRow("code label") << u"code"_s << u"Present"_s << u"Unknown attendance code: Present"_s;
    }

    void unknownValues()
    {
        // The kind column picks the reader, since the enum type has to be known at compile time.
        // Rows that name neither role, task nor report go to fromCode.
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, message);
        try {
            if (kind == u"role")
                fromWire<Role>(text);
            else if (kind == u"task")
                fromWire<TaskStatus>(text);
            else if (kind == u"report")
                fromWire<DprStatus>(text);
            else
                fromCode(text);
            // Reached only if the reader returned a value, which would mean that unknown text was
            // quietly accepted.
            QFAIL("no error");
        } catch (const FormatError &e) {
            // The message is compared in full, so its wording and the echoed input are part of
            // what callers can count on.
            QCOMPARE(e.message(), message);
        }
    }

    // Only the exact text final leads to finalised. The constant's own name, a capital letter or a
    // null string gives draft, so an unclear status doesn't pass for a closed payroll.
    void payrollStatusNeverFails_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<PayrollStatus>("status");
        QTest::newRow("final") << u"final"_s << PayrollStatus::finalised;
        QTest::newRow("draft") << u"draft"_s << PayrollStatus::draft;
        QTest::newRow("finalised") << u"finalised"_s << PayrollStatus::draft;
        QTest::newRow("Final") << u"Final"_s << PayrollStatus::draft;
        QTest::newRow("empty") << QString() << PayrollStatus::draft;
    }

    void payrollStatusNeverFails()
    {
        QFETCH(QString, text);
        QFETCH(PayrollStatus, status);
        // No exception is expected here, so a FormatError from this reader would end the test as a
        // failure.
        QCOMPARE(fromWire<PayrollStatus>(text), status);
    }

    // The form is the type name, a dot and the constant name, not the wire value: sentBack appears
    // here where the wire has sent_back.
    void diagnosticNames()
    {
        QCOMPARE(enumName(DprStatus::sentBack), u"DprStatus.sentBack"_s);
        QCOMPARE(enumName(Role::hr), u"Role.hr"_s);
        QCOMPARE(enumName(TaskStatus::inProgress), u"TaskStatus.inProgress"_s);
        QCOMPARE(enumName(AttendanceCode::wfhHalf), u"AttendanceCode.wfhHalf"_s);
        QCOMPARE(enumName(PayrollStatus::finalised), u"PayrollStatus.finalised"_s);
        // DayKind takes part in this check alone; it has no round trip or label test among these
        // slots.
        QCOMPARE(enumName(DayKind::weeklyOff), u"DayKind.weeklyOff"_s);
    }
};

QTEST_APPLESS_MAIN(tst_Enums)
#include "tst_enums.moc"
