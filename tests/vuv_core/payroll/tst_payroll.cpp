/*
 * Checks how payroll registers, payslips and payslip summaries are read from JSON, what they
 * derive from the stored amounts, and what they write back. Small builders in the unnamed
 * namespace make one valid map of each kind, and a test lays its own changes over it, so a row
 * shows just what differs. From there the usual path is map, fromJson, derived values, toJson, and
 * fromJson again, with the second object equal to the first. Separate slots cover maps that must
 * be refused, sums too large for a qint64, and a line recomputed after its bonus or one-time
 * deduction changes.
 */
#include "Errors.h"
#include "payroll/PayrollRegister.h"
#include "payroll/Payslip.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <limits>

using namespace vuv;
using namespace Qt::StringLiterals;

namespace {

// The map with `changes` laid over it (a null in `changes` writes a null).
QJsonObject with(QJsonObject map, const QJsonObject &changes)
{
    // `map` is a copy, so one base map can serve many rows. An existing key gets the new value and
    // a new key is added: `bonusPaise` turns from 50000 into 0, while `adjusted` appears for the
    // first time.
    for (auto it = changes.begin(); it != changes.end(); ++it) {
        if (it->isUndefined())
            map.remove(it.key());
        else
            map.insert(it.key(), *it);
    }
    return map;
}

// A missing key and a null one are different inputs, and this makes the former. Removing a key
// that isn't there changes nothing, so a misspelt key leaves the map valid.
QJsonObject without(QJsonObject map, const QString &key)
{
    map.remove(key);
    return map;
}

// Every required key of a line; the amounts are overridden per case.
QJsonObject lineMap(const QJsonObject &changes = {})
{
    // The amounts agree with one another: 3000000 × 30 / 31 = 2903225.8 gives the earned 2903226,
    // and 90 minutes at 24000 an hour give 36000. `statutory` is left out on purpose for the
    // tests, which expect it to follow from the PF and ESI amounts when it isn't sent.
    return with(
        {
            {u"employeeId"_s, u"e1"_s},
            {u"employeeCode"_s, u"VZ-001"_s},
            {u"employeeName"_s, u"Asha Rao"_s},
            {u"monthlySalaryPaise"_s, 3000000},
            {u"totalDays"_s, 31},
            {u"employedDays"_s, 31},
            {u"present"_s, 20},
            {u"wfhFull"_s, 1},
            {u"wfhHalf"_s, 1},
            {u"compOff"_s, 0},
            {u"halfDay"_s, 1},
            {u"unpaidLeave"_s, 0},
            {u"earnedLeave"_s, 1},
            {u"absent"_s, 0},
            {u"holidays"_s, 1},
            {u"weeklyOffs"_s, 8},
            {u"holidayWorked"_s, 0},
            {u"projectedDays"_s, 0},
            {u"paidDays"_s, 30},
            {u"earnedPaise"_s, 2903226},
            {u"otMinutes"_s, 90},
            {u"otRatePaise"_s, 24000},
            {u"otPayPaise"_s, 36000},
            {u"bonusPaise"_s, 50000},
            {u"pfPaise"_s, 180000},
            {u"esiPaise"_s, 0},
            {u"otherDeductionPaise"_s, 10000},
            {u"oneTimeDeductionPaise"_s, 5000},
        },
        changes);
}

// The money totals match the three lines of registerMap: earned 2903226 + 2000000 = 4903226,
// deductions 195000 + 2500000 = 2695000, net 4989226 - 2695000 = 2294226. Changing a line there
// means changing these too if they are to stay in step.
QJsonObject totalsMap()
{
    return {
        {u"employees"_s, 3},      {u"earnedPaise"_s, 4903226},     {u"otPayPaise"_s, 36000},
        {u"bonusPaise"_s, 50000}, {u"deductionsPaise"_s, 2695000}, {u"grossPaise"_s, 4989226},
        {u"netPaise"_s, 2294226}, {u"adjustedRows"_s, 1},          {u"projectedDays"_s, 2},
    };
}

// 31 days less 1 holiday and 8 weekly offs leave the 22 working days.
QJsonObject constantsMap()
{
    return {{u"totalDays"_s, 31}, {u"holidays"_s, 1}, {u"weeklyOffs"_s, 8}, {u"workingDays"_s, 22}};
}

// Three lines: the ordinary one, one whose deductions exceed its gross, and
// one with no days in the month.
QJsonObject registerMap()
{
    // The order of the lines matters: registerDerivedValues picks them by index and
    // registerRoundTrip expects the note on the second. Keys not overridden keep lineMap's values,
    // so all three lines have an `esiPaise` of 0.
    return {
        {u"yearMonth"_s, u"2025-08"_s},
        {u"status"_s, u"draft"_s},
        {u"constants"_s, constantsMap()},
        {u"lines"_s,
         QJsonArray{
             lineMap(),
             lineMap({{u"employeeId"_s, u"e2"_s},
                      {u"monthlySalaryPaise"_s, 3000000},
                      {u"totalDays"_s, 30},
                      {u"earnedPaise"_s, 2000000},
                      {u"otPayPaise"_s, 0},
                      {u"bonusPaise"_s, 0},
                      {u"pfPaise"_s, 0},
                      {u"otherDeductionPaise"_s, 0},
                      {u"oneTimeDeductionPaise"_s, 2500000},
                      {u"adjusted"_s, true},
                      {u"note"_s, u"Advance recovered"_s}}),
             lineMap({{u"employeeId"_s, u"e3"_s},
                      {u"monthlySalaryPaise"_s, 1234500},
                      {u"totalDays"_s, 0},
                      {u"paidDays"_s, 0},
                      {u"earnedPaise"_s, 0},
                      {u"otPayPaise"_s, 0},
                      {u"bonusPaise"_s, 0},
                      {u"pfPaise"_s, 0},
                      {u"otherDeductionPaise"_s, 0},
                      {u"oneTimeDeductionPaise"_s, 0}}),
         }},
        {u"totals"_s, totalsMap()},
    };
}

// The line is a parameter so that a changed or broken one can be nested in an otherwise valid
// slip. `finalisedBy`, `companyAddress` and the joining date are absent, and payslip() checks what
// each becomes.
QJsonObject payslipMap(const QJsonObject &line)
{
    return {
        {u"yearMonth"_s, u"2025-08"_s},
        {u"status"_s, u"final"_s},
        {u"companyName"_s, u"Brellcourt"_s},
        {u"employee"_s, QJsonObject{{u"code"_s, u"VZ-001"_s}, {u"name"_s, u"Asha Rao"_s}}},
        {u"constants"_s, constantsMap()},
        {u"line"_s, line},
        {u"finalisedAt"_s, u"2025-09-01T10:00:00Z"_s},
    };
}

} // namespace

// Qt Test finds slots through the meta-object and runs them in the order declared here. A `_data`
// slot is matched by name alone, so renaming a test means renaming both; otherwise its rows are no
// longer found.
class tst_Payroll : public QObject
{
    Q_OBJECT

private slots:
    void registerDerivedValues_data();
    void registerDerivedValues();
    void sumsThatDoNotFitAreRefused();
    void registerRoundTrip();
    void dailyRate_data();
    void dailyRate();
    void statutoryFlag_data();
    void statutoryFlag();
    void status_data();
    void status();
    void registerOptionalKeys();
    void strictReading_data();
    void strictReading();
    void payslip_data();
    void payslip();
    void payslipSummary();
    void adjustedLine_data();
    void adjustedLine();
};

void tst_Payroll::registerDerivedValues_data()
{
    // `index` is the position of the line in registerMap. The other columns hold values that the
    // map doesn't contain.
    QTest::addColumn<int>("index");
    QTest::addColumn<qint64>("dailyRate");
    QTest::addColumn<qint64>("gross");
    QTest::addColumn<qint64>("deductions");
    QTest::addColumn<qint64>("net");
    QTest::addColumn<bool>("statutory");

    // 3000000 / 31 = 96774.19; gross 2903226 + 36000 + 50000; deductions 180000 + 10000 + 5000.
    QTest::newRow("ordinary") << 0 << qint64(96774) << qint64(2989226) << qint64(195000) << qint64(2794226) << true;
    // The net is not held at zero: 2000000 - 2500000 = -500000. With PF and ESI both 0 the line is
    // not statutory, however large its other deductions are.
    QTest::newRow("deductions exceed gross")
        << 1 << qint64(100000) << qint64(2000000) << qint64(2500000) << qint64(-500000) << false;
    // Zero days must give a rate of 0 instead of a division by zero, although the monthly salary
    // is 1234500.
    QTest::newRow("no days in month") << 2 << qint64(0) << qint64(0) << qint64(0) << qint64(0) << false;
}

void tst_Payroll::registerDerivedValues()
{
    QFETCH(int, index);
    QFETCH(qint64, dailyRate);
    QFETCH(qint64, gross);
    QFETCH(qint64, deductions);
    QFETCH(qint64, net);
    QFETCH(bool, statutory);

    const PayrollRegister reg = PayrollRegister::fromJson(registerMap());
    // QCOMPARE leaves the function when it fails, so this also keeps `at(index)` from running past
    // the end of a shorter list.
    QCOMPARE(reg.lines.size(), 3);
    const PayrollLine &line = reg.lines.at(index);
    QCOMPARE(line.dailyRatePaise(), dailyRate);
    QCOMPARE(line.grossPaise(), gross);
    QCOMPARE(line.deductionsPaise(), deductions);
    QCOMPARE(line.netPaise(), net);
    QCOMPARE(line.statutory, statutory);

    // The derived keys sit beside the stored ones in the written map.
    const QJsonObject written = line.toJson();
    // toInteger returns 0 for a missing key, so a row that expects 0 can't tell a missing key from
    // a written zero. The size check below covers that.
    QCOMPARE(written.value(u"dailyRatePaise"_s).toInteger(), dailyRate);
    QCOMPARE(written.value(u"grossPaise"_s).toInteger(), gross);
    QCOMPARE(written.value(u"deductionsPaise"_s).toInteger(), deductions);
    QCOMPARE(written.value(u"netPaise"_s).toInteger(), net);
    QCOMPARE(written.value(u"statutory"_s), QJsonValue(statutory));
    // The count is 37 for each of the three lines, though the first sends 28 keys and the second
    // 30. Keys that were not sent are therefore written too, and adding a field to the written
    // line means raising this number.
    QCOMPARE(written.size(), 37);

    // The written map reads back as the same line (the derived keys are ignored on reading).
    QCOMPARE(PayrollLine::fromJson(written), line);
}

void tst_Payroll::registerRoundTrip()
{
    const PayrollRegister reg = PayrollRegister::fromJson(registerMap());
    // True through the first line alone, whose PF is 180000.
    QVERIFY(reg.statutory());
    QCOMPARE(reg.status, PayrollStatus::draft);
    QCOMPARE(reg.constants.workingDays, 22);
    QCOMPARE(reg.lines.at(1).note, u"Advance recovered"_s);
    QCOMPARE(reg.lines.at(1).adjusted, true);
    // An absent department reads as an empty string, unlike the absent names and times of the
    // register, which stay unset.
    QCOMPARE(reg.lines.at(0).department, QString());
    QCOMPARE(reg.lines.at(0).paidDays, 30.0);

    // Totals are taken as sent, not summed from the lines.
    QCOMPARE(reg.totals.netPaise, 2294226);
    // 36000 of overtime pay and 50000 of bonus; the map itself has no such key.
    QCOMPARE(reg.totals.otPlusBonusPaise(), 86000);
    const QJsonObject totals = reg.totals.toJson();
    QCOMPARE(totals.value(u"otPlusBonusPaise"_s).toInteger(), 86000);
    // The nine keys of totalsMap and the derived one.
    QCOMPARE(totals.size(), 10);
    QCOMPARE(PayrollTotals::fromJson(totals), reg.totals);

    const QJsonObject written = reg.toJson();
    // QJsonObject returns its keys sorted, so this list has to be kept in alphabetical order. All
    // twelve are written although registerMap sends five. The inner parentheses keep the macro
    // from splitting the list at its commas.
    QCOMPARE(written.keys(), (QStringList{u"constants"_s, u"finalisedAt"_s, u"finalisedBy"_s, u"lines"_s,
                                          u"reopenedAt"_s, u"reopenedBy"_s, u"status"_s, u"totals"_s, u"unmarked"_s,
                                          u"unmarkedDays"_s, u"unmarkedEmployees"_s, u"yearMonth"_s}));
    QCOMPARE(PayrollRegister::fromJson(written), reg);

    // A register without lines carries no statutory columns.
    QVERIFY(!PayrollRegister::fromJson(with(registerMap(), {{u"lines"_s, QJsonArray()}})).statutory());
    // One statutory line is enough.
    QJsonArray lines{lineMap({{u"pfPaise"_s, 0}}), lineMap({{u"pfPaise"_s, 0}, {u"esiPaise"_s, 1}})};
    // The first line has neither amount and the second has 1 paisa of ESI, so the flag must come
    // from looking past the first line.
    QVERIFY(PayrollRegister::fromJson(with(registerMap(), {{u"lines"_s, lines}})).statutory());
}

void tst_Payroll::dailyRate_data()
{
    QTest::addColumn<qint64>("salary");
    QTest::addColumn<qint64>("days");
    QTest::addColumn<qint64>("rate");

    QTest::newRow("31 days rounds down") << qint64(3000000) << qint64(31) << qint64(96774);
    QTest::newRow("30 days exact") << qint64(3000000) << qint64(30) << qint64(100000);
    // 100001 / 2 = 50000.5 becomes 50001, and the next row mirrors it to -50001: halves move away
    // from zero on both sides.
    QTest::newRow("half rounds up") << qint64(100001) << qint64(2) << qint64(50001);
    QTest::newRow("negative half away from zero") << qint64(-100001) << qint64(2) << qint64(-50001);
    QTest::newRow("no salary") << qint64(0) << qint64(31) << qint64(0);
    QTest::newRow("no days") << qint64(3000000) << qint64(0) << qint64(0);
}

void tst_Payroll::dailyRate()
{
    QFETCH(qint64, salary);
    QFETCH(qint64, days);
    QFETCH(qint64, rate);
    // Just the salary and the days change; earned pay stays at 2903226 in each row. The expected
    // rates therefore can't come from the earned amount.
    const PayrollLine line =
        PayrollLine::fromJson(lineMap({{u"monthlySalaryPaise"_s, salary}, {u"totalDays"_s, days}}));
    QCOMPARE(line.dailyRatePaise(), rate);
    QCOMPARE(line.toJson().value(u"dailyRatePaise"_s).toInteger(), rate);
}

void tst_Payroll::statutoryFlag_data()
{
    QTest::addColumn<QJsonObject>("changes");
    QTest::addColumn<bool>("statutory");

    // Without the key, either amount being other than 0 makes the line statutory. The row with -5
    // shows that the test is for non-zero and not for positive.
    QTest::newRow("missing, ESI only") << QJsonObject{{u"pfPaise"_s, 0}, {u"esiPaise"_s, 150000}} << true;
    QTest::newRow("missing, PF only") << QJsonObject{{u"pfPaise"_s, 1}, {u"esiPaise"_s, 0}} << true;
    QTest::newRow("missing, negative PF") << QJsonObject{{u"pfPaise"_s, -5}, {u"esiPaise"_s, 0}} << true;
    QTest::newRow("missing, both zero") << QJsonObject{{u"pfPaise"_s, 0}, {u"esiPaise"_s, 0}} << false;
    // A null flag counts as not sent and is worked out from the amounts.
    QTest::newRow("null, both zero") << QJsonObject{{u"pfPaise"_s, 0},
                                                    {u"esiPaise"_s, 0},
                                                    {u"statutory"_s, QJsonValue::Null}}
                                     << false;
    // A flag that is sent beats the amounts in both directions: false with PF and ESI present,
    // true in the next row with neither.
    QTest::newRow("explicit false wins") << QJsonObject{{u"pfPaise"_s, 180000},
                                                        {u"esiPaise"_s, 150000},
                                                        {u"statutory"_s, false}}
                                         << false;
    QTest::newRow("explicit true wins") << QJsonObject{{u"pfPaise"_s, 0}, {u"esiPaise"_s, 0}, {u"statutory"_s, true}}
                                        << true;
}

void tst_Payroll::statutoryFlag()
{
    QFETCH(QJsonObject, changes);
    QFETCH(bool, statutory);
    const PayrollLine line = PayrollLine::fromJson(lineMap(changes));
    QCOMPARE(line.statutory, statutory);
    // The settled flag is written out, so a line that is read again carries it explicitly and no
    // longer depends on the amounts.
    QCOMPARE(line.toJson().value(u"statutory"_s), QJsonValue(statutory));
}

void tst_Payroll::status_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<PayrollStatus>("status");
    QTest::addColumn<QString>("written");

    QTest::newRow("final") << u"final"_s << PayrollStatus::finalised << u"final"_s;
    QTest::newRow("draft") << u"draft"_s << PayrollStatus::draft << u"draft"_s;
    // The one text meaning finalised is exactly "final". The enumerator's own name and a capital F
    // both fall back to draft, as does any text not known here.
    QTest::newRow("finalised") << u"finalised"_s << PayrollStatus::draft << u"draft"_s;
    QTest::newRow("Final") << u"Final"_s << PayrollStatus::draft << u"draft"_s;
    QTest::newRow("empty") << QString(u""_s) << PayrollStatus::draft << u"draft"_s;
    QTest::newRow("unknown") << u"locked"_s << PayrollStatus::draft << u"draft"_s;
}

void tst_Payroll::status()
{
    QFETCH(QString, text);
    QFETCH(PayrollStatus, status);
    QFETCH(QString, written);

    // An unknown text is not kept: "locked" reads as draft and is written as "draft". Register and
    // payslip are both checked, so the two must treat the text alike.
    const PayrollRegister reg = PayrollRegister::fromJson(with(registerMap(), {{u"status"_s, text}}));
    QCOMPARE(reg.status, status);
    QCOMPARE(reg.toJson().value(u"status"_s).toString(), written);

    const Payslip slip = Payslip::fromJson(with(payslipMap(lineMap()), {{u"status"_s, text}}));
    QCOMPARE(slip.status, status);
    QCOMPARE(slip.toJson().value(u"status"_s).toString(), written);
}

void tst_Payroll::registerOptionalKeys()
{
    const PayrollRegister bare = PayrollRegister::fromJson(registerMap());
    // Missing optional keys are no error: the list is empty, the counts are 0 and the names and
    // times are unset.
    QCOMPARE(bare.unmarked, QList<UnmarkedEmployee>());
    QCOMPARE(bare.unmarkedDays, 0);
    QCOMPARE(bare.unmarkedEmployees, 0);
    QCOMPARE(bare.finalisedBy, std::nullopt);
    const QJsonObject written = bare.toJson();
    // Comparing with a QJsonValue tells an empty array from a missing key, which toArray would
    // not.
    QCOMPARE(written.value(u"unmarked"_s), QJsonValue(QJsonArray()));
    QCOMPARE(written.value(u"unmarkedDays"_s), QJsonValue(0));
    QCOMPARE(written.value(u"unmarkedEmployees"_s), QJsonValue(0));
    // isNull is false for a key that isn't there, so this asks for the key to be written with a
    // null.
    QVERIFY(written.value(u"finalisedAt"_s).isNull());
    QVERIFY(written.value(u"reopenedBy"_s).isNull());

    const QJsonObject unmarked{{u"employeeId"_s, u"e9"_s},
                               {u"code"_s, u"VZ-009"_s},
                               {u"name"_s, u"Ravi"_s},
                               {u"days"_s, QJsonArray{u"2025-08-04"_s, u"2025-08-05"_s}}};
    const PayrollRegister full =
        PayrollRegister::fromJson(with(registerMap(), {{u"status"_s, u"final"_s},
                                                       {u"finalisedBy"_s, u"admin"_s},
                                                       {u"finalisedAt"_s, u"2025-09-01T10:00:00Z"_s},
                                                       {u"reopenedBy"_s, QJsonValue::Null},
                                                       {u"unmarkedDays"_s, 2},
                                                       {u"unmarkedEmployees"_s, 1},
                                                       {u"unmarked"_s, QJsonArray{unmarked}}}));
    QCOMPARE(full.finalisedBy, u"admin"_s);
    // An explicit null reads the same as an absent key.
    QCOMPARE(full.reopenedBy, std::nullopt);
    QCOMPARE(full.unmarked.size(), 1);
    QCOMPARE(full.unmarked.at(0).days, (QStringList{u"2025-08-04"_s, u"2025-08-05"_s}));
    // The entry is written with the same four keys and nothing added, unlike a line, which gains
    // derived ones.
    QCOMPARE(full.unmarked.at(0).toJson(), unmarked);
    QCOMPARE(PayrollRegister::fromJson(full.toJson()), full);
}

void tst_Payroll::strictReading_data()
{
    // `record` selects the reader in strictReading. A name other than "register" or "payslip" goes
    // to the summary reader, so it has to be spelled as there.
    QTest::addColumn<QString>("record");
    QTest::addColumn<QJsonObject>("map");

    // The changed line comes second, after a good one, so a reader that checked the first entry
    // alone would not throw.
    auto lineIn = [](const QJsonObject &line) {
        return with(registerMap(), {{u"lines"_s, QJsonArray{lineMap(), line}}});
    };
    QTest::newRow("line without totalDays") << u"register"_s << lineIn(without(lineMap(), u"totalDays"_s));
    // Null is no substitute for a required amount and must not turn into 0, which would silently
    // change the pay.
    QTest::newRow("line with null earned") << u"register"_s << lineIn(lineMap({{u"earnedPaise"_s, QJsonValue::Null}}));
    QTest::newRow("line with paidDays as text") << u"register"_s << lineIn(lineMap({{u"paidDays"_s, u"30"_s}}));
    // Money is whole paise, so 100.5 is refused, while `paidDays` may have a fraction, as
    // payslipSummary shows.
    QTest::newRow("line with real salary") << u"register"_s << lineIn(lineMap({{u"monthlySalaryPaise"_s, 100.5}}));
    // Being optional doesn't excuse a wrong type: the text "true" is refused and not treated as an
    // absent flag.
    QTest::newRow("line with statutory as text") << u"register"_s << lineIn(lineMap({{u"statutory"_s, u"true"_s}}));
    QTest::newRow("line entry not an object")
        << u"register"_s << with(registerMap(), {{u"lines"_s, QJsonArray{lineMap(), 5}}});
    QTest::newRow("lines missing") << u"register"_s << without(registerMap(), u"lines"_s);
    QTest::newRow("status missing") << u"register"_s << without(registerMap(), u"status"_s);
    // Unknown texts fall back to draft, but the value has to be a text and the key has to be
    // there.
    QTest::newRow("status not a text") << u"register"_s << with(registerMap(), {{u"status"_s, 1}});
    QTest::newRow("totals without net") << u"register"_s
                                        << with(registerMap(), {{u"totals"_s, without(totalsMap(), u"netPaise"_s)}});
    QTest::newRow("constants missing") << u"register"_s << without(registerMap(), u"constants"_s);
    // The entry is right except for the day, a number nested three levels down. The error must
    // come out of the whole register.
    QTest::newRow("unmarked day not a text")
        << u"register"_s
        << with(registerMap(), {{u"unmarked"_s, QJsonArray{QJsonObject{{u"employeeId"_s, u"e"_s},
                                                                       {u"code"_s, u"c"_s},
                                                                       {u"name"_s, u"n"_s},
                                                                       {u"days"_s, QJsonArray{20250804}}}}}});
    // A slip reads its line as strictly as a register does.
    QTest::newRow("slip line bad") << u"payslip"_s << payslipMap(without(lineMap(), u"employeeName"_s));
    QTest::newRow("slip employee without code")
        << u"payslip"_s << with(payslipMap(lineMap()), {{u"employee"_s, QJsonObject{{u"name"_s, u"A"_s}}}});
    QTest::newRow("slip without company") << u"payslip"_s << without(payslipMap(lineMap()), u"companyName"_s);
    // The remaining summary keys are valid, so the missing `netPaise` is what must cause the
    // error.
    QTest::newRow("summary without net") << u"summary"_s
                                         << QJsonObject{{u"yearMonth"_s, u"2025-08"_s},
                                                        {u"paidDays"_s, 30},
                                                        {u"totalDays"_s, 31},
                                                        {u"otMinutes"_s, 0}};
}

void tst_Payroll::strictReading()
{
    QFETCH(QString, record);
    QFETCH(QJsonObject, map);
    // Each map has one defect, and the exception type is part of the check: another type fails the
    // row just as a normal return does.
    if (record == u"register")
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, PayrollRegister::fromJson(map));
    else if (record == u"payslip")
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, Payslip::fromJson(map));
    else
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, PayslipSummary::fromJson(map));
}

void tst_Payroll::payslip_data()
{
    QTest::addColumn<QJsonObject>("line");
    QTest::addColumn<qint64>("net");
    QTest::addColumn<QString>("words");

    // 2794226 paise is 27942 rupees and 26 paise.
    QTest::newRow("ordinary") << lineMap() << qint64(2794226)
                              << u"Rupees Twenty-Seven Thousand Nine Hundred Forty-Two and Twenty-Six Paise Only"_s;
    // Pay is 0 and PF is 0, so the 10000 of other deductions makes the net -10000, or minus 100
    // rupees. The words carry the sign in front of "Rupees".
    QTest::newRow("negative net") << lineMap({{u"earnedPaise"_s, 0},
                                              {u"otPayPaise"_s, 0},
                                              {u"bonusPaise"_s, 0},
                                              {u"oneTimeDeductionPaise"_s, 0},
                                              {u"pfPaise"_s, 0},
                                              {u"otherDeductionPaise"_s, 10000}})
                                  << qint64(-10000) << u"Minus Rupees One Hundred Only"_s;
    // The net comes from the stored `earnedPaise` and not from a rate times the days, so 100 paise
    // survive a month of 0 days.
    QTest::newRow("no days in month") << lineMap({{u"totalDays"_s, 0},
                                                  {u"earnedPaise"_s, 100},
                                                  {u"otPayPaise"_s, 0},
                                                  {u"bonusPaise"_s, 0},
                                                  {u"pfPaise"_s, 0},
                                                  {u"otherDeductionPaise"_s, 0},
                                                  {u"oneTimeDeductionPaise"_s, 0}})
                                      << qint64(100) << u"Rupees One Only"_s;
}

void tst_Payroll::payslip()
{
    QFETCH(QJsonObject, line);
    QFETCH(qint64, net);
    QFETCH(QString, words);

    const Payslip slip = Payslip::fromJson(payslipMap(line));
    QCOMPARE(slip.line.netPaise(), net);
    // payslipMap sends no words, so the text has to be worked out from the line's net.
    QCOMPARE(slip.amountInWordsText(), words);
    QCOMPARE(slip.status, PayrollStatus::finalised);
    // Absence takes two forms here: the address and the masked account become empty strings, while
    // the joining date is unset and is written as null below.
    QCOMPARE(slip.companyAddress, QString());
    QCOMPARE(slip.employee.joiningDate, std::nullopt);
    QCOMPARE(slip.employee.bankAccountMasked, QString());

    const QJsonObject written = slip.toJson();
    QCOMPARE(written.value(u"amountInWords"_s).toString(), words);
    // The nested line is written with its derived keys, so the net can be read from the slip
    // without adding anything up.
    QCOMPARE(written.value(u"line"_s).toObject().value(u"netPaise"_s).toInteger(), net);
    QCOMPARE(written.value(u"finalisedAt"_s).toString(), u"2025-09-01T10:00:00Z"_s);
    QVERIFY(written.value(u"finalisedBy"_s).isNull());
    QVERIFY(written.value(u"employee"_s).toObject().value(u"joiningDate"_s).isNull());
    QCOMPARE(Payslip::fromJson(written), slip);
}

void tst_Payroll::payslipSummary()
{
    // `finalisedAt` is left out, to be read as unset. The half in 29.5 days must survive both
    // reading and writing.
    const QJsonObject map{{u"yearMonth"_s, u"2025-08"_s},
                          {u"netPaise"_s, 2794226},
                          {u"paidDays"_s, 29.5},
                          {u"totalDays"_s, 31},
                          {u"otMinutes"_s, 90}};
    const PayslipSummary s = PayslipSummary::fromJson(map);
    QCOMPARE(s.paidDays, 29.5);
    QCOMPARE(s.finalisedAt, std::nullopt);
    QCOMPARE(PayslipSummary::fromJson(s.toJson()), s);
    // An integer is a valid real.
    QCOMPARE(PayslipSummary::fromJson(with(map, {{u"paidDays"_s, 30}})).paidDays, 30.0);
}

void tst_Payroll::sumsThatDoNotFitAreRefused()
{
    constexpr qint64 top = std::numeric_limits<qint64>::max();
    // Built directly instead of from JSON, so just the fields set here carry amounts. The later
    // steps build on the values left by the earlier ones, so their order counts.
    PayrollLine line;
    line.earnedPaise = top;
    line.bonusPaise = 1;
    // The sum would be one above the largest qint64. Signed overflow is undefined in C++, so the
    // sum must be refused before it can wrap.
    QVERIFY_THROWS_EXCEPTION(FormatError, line.grossPaise());

    line.bonusPaise = 0;
    line.pfPaise = top;
    line.esiPaise = top;
    // Deductions twice too large don't disturb the gross: each sum is checked when it is asked
    // for, not when the fields are set.
    QCOMPARE(line.grossPaise(), top);
    QVERIFY_THROWS_EXCEPTION(FormatError, line.deductionsPaise());

    line.esiPaise = 0;
    line.earnedPaise = -top; // a gross this negative only comes from a broken answer
    // Gross is -top and deductions are top, and each fits by itself. Their difference, -2 × top,
    // does not, so the subtraction needs a check of its own.
    QVERIFY_THROWS_EXCEPTION(FormatError, line.netPaise());
}

// A line of ₹18,000 a month, statutory, ESI at 0.75 % of its gross of
// ₹17,028.27 (earned ₹16,128.27 and ₹900 of OT): ₹127.71. A bonus of ₹500 adds
// ₹3.75 of ESI, so the slip's net is ₹15,596.81, not ₹15,600.56.
void tst_Payroll::adjustedLine_data()
{
    QTest::addColumn<QJsonObject>("changes"); // laid over the line
    QTest::addColumn<QJsonObject>("payroll"); // the settings' section; empty for none
    QTest::addColumn<qint64>("bonus");
    QTest::addColumn<qint64>("oneTime");
    QTest::addColumn<qint64>("esi");
    QTest::addColumn<qint64>("net");

    // 75 of 10000 is the 0.75 % above, and the limit of 2100000 lies over the line's salary of
    // 1800000, so ESI applies.
    const QJsonObject on{{u"statutoryDeductions"_s, true}, {u"esiRateBp"_s, 75}, {u"esiWageLimitPaise"_s, 2100000}};
    QJsonObject off = on;
    off.insert(u"statutoryDeductions"_s, false);
    // A limit of 1700000 puts the same line, at 1800000 a month, outside ESI.
    QJsonObject lowLimit = on;
    lowLimit.insert(u"esiWageLimitPaise"_s, 1700000);
    // Gross rises to 1752827, and 0.75 % of that is 13146.2, so ESI goes from 12771 to 13146. Net
    // is 1752827 - 180000 - 13146 = 1559681.
    QTest::newRow("a bonus adds its ESI")
        << QJsonObject{} << on << qint64(50000) << qint64(0) << qint64(13146) << qint64(1559681);
    // ESI is reckoned on the gross, which a one-time deduction doesn't touch: 1702827 - 180000 -
    // 12771 - 20000 = 1490056.
    QTest::newRow("a one-time deduction adds none")
        << QJsonObject{} << on << qint64(0) << qint64(20000) << qint64(12771) << qint64(1490056);
    // The reverse of the first row: it starts with the bonus and its ESI in place and must come
    // back to exactly 12771, with no paisa lost in rounding.
    QTest::newRow("a bonus taken back takes its ESI back")
        << QJsonObject{{u"bonusPaise"_s, 50000}, {u"esiPaise"_s, 13146}} << on << qint64(0) << qint64(0)
        << qint64(12771) << qint64(1510056);
    // 15000 is not 0.75 % of the gross, which would be 12771, so it counts as set by hand and is
    // kept. The new bonus then adds nothing to it.
    QTest::newRow("a fixed ESI stays") << QJsonObject{{u"esiPaise"_s, 15000}} << on << qint64(50000) << qint64(0)
                                       << qint64(15000) << qint64(1557827);
    // From here on ESI must stay at 12771 in spite of the bonus, each row for a different reason.
    // The net is the same in all four: 1752827 - 180000 - 12771 = 1560056.
    QTest::newRow("salary above the ESI limit")
        << QJsonObject{} << lowLimit << qint64(50000) << qint64(0) << qint64(12771) << qint64(1560056);
    QTest::newRow("deductions off") << QJsonObject{} << off << qint64(50000) << qint64(0) << qint64(12771)
                                    << qint64(1560056);
    // The explicit false decides, although the line still has PF and ESI amounts.
    QTest::newRow("not statutory") << QJsonObject{{u"statutory"_s, false}} << on << qint64(50000) << qint64(0)
                                   << qint64(12771) << qint64(1560056);
    // Without settings there is no rate to apply, so the ESI already on the line is left alone.
    QTest::newRow("settings not known") << QJsonObject{} << QJsonObject{} << qint64(50000) << qint64(0) << qint64(12771)
                                        << qint64(1560056);
}

void tst_Payroll::adjustedLine()
{
    QFETCH(QJsonObject, changes);
    QFETCH(QJsonObject, payroll);
    QFETCH(qint64, bonus);
    QFETCH(qint64, oneTime);
    QFETCH(qint64, esi);
    QFETCH(qint64, net);
    // Two layers: the base figures of the comment above go over lineMap, then the row's changes go
    // over those, so a row can still replace the bonus, the ESI or the flag.
    const PayrollLine line = PayrollLine::fromJson(with(lineMap({{u"monthlySalaryPaise"_s, 1800000},
                                                                 {u"earnedPaise"_s, 1612827},
                                                                 {u"otPayPaise"_s, 90000},
                                                                 {u"bonusPaise"_s, 0},
                                                                 {u"pfPaise"_s, 180000},
                                                                 {u"esiPaise"_s, 12771},
                                                                 {u"otherDeductionPaise"_s, 0},
                                                                 {u"oneTimeDeductionPaise"_s, 0}}),
                                                        changes));
    // An empty section becomes no settings at all and is not passed to fromJson.
    const std::optional<PayrollSettings> settings =
        payroll.isEmpty() ? std::nullopt : std::optional(PayrollSettings::fromJson(payroll));
    // The two amounts replace the line's own and are not added to them: a bonus of 0 clears the
    // earlier 50000. The result is a separate line, and `line` keeps its values for the PF
    // comparison below.
    const PayrollLine adjusted = line.withAdjustment(bonus, oneTime, settings);
    QCOMPARE(adjusted.bonusPaise, bonus);
    QCOMPARE(adjusted.oneTimeDeductionPaise, oneTime);
    QCOMPARE(adjusted.esiPaise, esi);
    // PF must not move with the bonus; of the statutory amounts, ESI alone is reckoned again.
    QCOMPARE(adjusted.pfPaise, line.pfPaise);
    QCOMPARE(adjusted.netPaise(), net);
}

QTEST_APPLESS_MAIN(tst_Payroll)
#include "tst_payroll.moc"
