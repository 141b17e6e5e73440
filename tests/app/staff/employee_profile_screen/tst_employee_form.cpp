/*
 * Checks, without showing a window, how an EmployeeForm turns a stored record or a blank start
 * into editable texts and back into the JSON body, which inputs it refuses, and which days
 * reportDays lists. Most tests are table driven: a data function fills rows, and the test of the
 * same name builds a fresh form for each row, fills it, then reads validate() and body(). The
 * fixture from stored() is the common starting point, so changing one of its values also changes
 * the expected JSON in several rows. Money is held in paise in records and bodies but typed in
 * rupees in the form.
 */
#include "features/staff/employee_profile_screen/EmployeeForm.h"
#include "features/staff/employee_profile_screen/EmployeeHistory.h"

#include <QJsonDocument>
#include <QTest>

using namespace vuv;
using namespace vuv::staff;
using namespace Qt::StringLiterals;

namespace {

// A record that passes validation, so a test that alters one part of it sees only the effect of
// that part. It sets no leaving date, which the rows expect back as an empty string, and the
// expected bodies repeat its values literally.
Employee stored()
{
    Employee e;
    e.id = u"e7"_s;
    e.code = u"VUV-007"_s;
    e.name = u"Asha Verma"_s;
    e.department = u"Sales"_s;
    e.designation = u"Executive"_s;
    e.joiningDate = u"2023-04-01"_s;
    e.phone = u"98450 12345"_s;
    e.bloodGroup = u"O+"_s;
    e.biometricId = u"E-0142"_s;
    e.hasLogin = true;
    EmployeePay pay;
    // Paise, so 2500000 is ₹25,000.00.
    pay.monthlySalaryPaise = 2500000;
    pay.otRatePaise = 20000;
    pay.defaultBonusPaise = 0;
    pay.defaultDeductionPaise = 50000;
    pay.pfPaise = 180000;
    // No amount is not the same as 0: this must come back as null in the body, while
    // otherDeductionPaise below comes back as 0.
    pay.esiPaise = std::nullopt;
    pay.otherDeductionPaise = 0;
    pay.bankName = u"HDFC"_s;
    pay.bankAccount = u"50100123"_s;
    pay.pan = u"KLMNT4821P"_s;
    pay.uan = u"100200300400"_s;
    e.pay = pay;
    return e;
}

// Text that does not parse, or whose top level is not an object, yields an empty object instead of
// an error, which is why fillToBody() first checks that the expected body is not empty.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data is not a test
// itself: it runs before the slot it is named after, which then runs once per row.
class tst_EmployeeForm : public QObject
{
    Q_OBJECT

private slots:
    void fillToBody_data();
    void fillToBody();
    void amounts_data();
    void amounts();
    void validation_data();
    void validation();
    void stateFollowsEveryField();
    void departmentChoices();
    void reportDayWalk_data();
    void reportDayWalk();
};

void tst_EmployeeForm::fillToBody_data()
{
    // Kind also decides the expected validity. For 0 the employee column is ignored and the form
    // starts from a code and a joining date alone.
    QTest::addColumn<int>("kind"); // 0 new, 1 stored record
    QTest::addColumn<Employee>("employee");
    QTest::addColumn<QJsonObject>("body");

    // Untouched optional amounts (OT rate, PF, ESI) are sent as null and the other amounts as 0,
    // while the login starts enabled.
    QTest::newRow("new employee") << 0 << Employee() << json(R"({
        "code":"VUV-031","name":"","department":"","designation":"","joiningDate":"2025-03-10","leavingDate":"",
        "phone":"","bloodGroup":"","biometricId":"","loginEnabled":true,
        "pay":{"monthlySalaryPaise":0,"otRatePaise":null,"defaultBonusPaise":0,"defaultDeductionPaise":0,
               "pfPaise":null,"esiPaise":null,"otherDeductionPaise":0,"bankName":"","bankAccount":"","pan":"","uan":""}})");

    QTest::newRow("existing employee") << 1 << stored() << json(R"({
        "code":"VUV-007","name":"Asha Verma","department":"Sales","designation":"Executive","joiningDate":"2023-04-01",
        "leavingDate":"","phone":"98450 12345","bloodGroup":"O+","biometricId":"E-0142","loginEnabled":true,
        "pay":{"monthlySalaryPaise":2500000,"otRatePaise":20000,"defaultBonusPaise":0,"defaultDeductionPaise":50000,
               "pfPaise":180000,"esiPaise":null,"otherDeductionPaise":0,"bankName":"HDFC","bankAccount":"50100123",
               "pan":"KLMNT4821P","uan":"100200300400"}})");

    Employee leaver = stored();
    leaver.leavingDate = u"2025-01-31"_s;
    // Set to true on purpose: the expected body still has loginEnabled false, so the leaving date
    // overrides the stored flag.
    leaver.loginEnabled = true;
    QJsonObject leaverBody = json(R"({
        "code":"VUV-007","name":"Asha Verma","department":"Sales","designation":"Executive","joiningDate":"2023-04-01",
        "leavingDate":"2025-01-31","phone":"98450 12345","bloodGroup":"O+","biometricId":"E-0142","loginEnabled":false})");
    leaverBody.insert(u"pay"_s, json(R"({"monthlySalaryPaise":2500000,"otRatePaise":20000,"defaultBonusPaise":0,
        "defaultDeductionPaise":50000,"pfPaise":180000,"esiPaise":null,"otherDeductionPaise":0,"bankName":"HDFC",
        "bankAccount":"50100123","pan":"KLMNT4821P","uan":"100200300400"})"));
    QTest::newRow("leaver with an enabled login") << 1 << leaver << leaverBody;

    Employee inactive = stored();
    // Being inactive switches the login off in the body even with no leaving date.
    inactive.active = false;
    // A record without pay terms must give the same pay object as a new employee, with its zeros,
    // nulls and empty texts, rather than leave the key out.
    inactive.pay.reset();
    inactive.department = u"Field Ops"_s;
    QTest::newRow("inactive, no pay terms, a sixth department") << 1 << inactive << json(R"({
        "code":"VUV-007","name":"Asha Verma","department":"Field Ops","designation":"Executive",
        "joiningDate":"2023-04-01","leavingDate":"","phone":"98450 12345","bloodGroup":"O+","biometricId":"E-0142",
        "loginEnabled":false,
        "pay":{"monthlySalaryPaise":0,"otRatePaise":null,"defaultBonusPaise":0,"defaultDeductionPaise":0,
               "pfPaise":null,"esiPaise":null,"otherDeductionPaise":0,"bankName":"","bankAccount":"","pan":"","uan":""}})");

    Employee paise = stored();
    // The form edits amounts as text, so these rows catch paise lost on the way through it:
    // 2500050 is ₹25,000.50 and 99 is ₹0.99.
    paise.pay->monthlySalaryPaise = 2500050;
    paise.pay->otRatePaise = 12345;
    paise.pay->pfPaise = 180001;
    paise.pay->esiPaise = 18749;
    paise.pay->otherDeductionPaise = 99;
    QTest::newRow("amounts with paise come back unchanged") << 1 << paise << json(R"({
        "code":"VUV-007","name":"Asha Verma","department":"Sales","designation":"Executive","joiningDate":"2023-04-01",
        "leavingDate":"","phone":"98450 12345","bloodGroup":"O+","biometricId":"E-0142","loginEnabled":true,
        "pay":{"monthlySalaryPaise":2500050,"otRatePaise":12345,"defaultBonusPaise":0,"defaultDeductionPaise":50000,
               "pfPaise":180001,"esiPaise":18749,"otherDeductionPaise":99,"bankName":"HDFC","bankAccount":"50100123",
               "pan":"KLMNT4821P","uan":"100200300400"}})");
}

void tst_EmployeeForm::fillToBody()
{
    QFETCH(int, kind);
    QFETCH(Employee, employee);
    QFETCH(QJsonObject, body);
    QVERIFY(!body.isEmpty());
    EmployeeForm form;
    if (kind == 0)
        form.fillNew(u"VUV-031"_s, u"2025-03-10"_s);
    else
        form.fill(employee);
    // body() is compared below even when validation fails, so it has to work on a form that still
    // has errors.
    QCOMPARE(form.validate().isEmpty(), kind == 1); // a new employee still needs a name
    QCOMPARE(form.body(), body);
}

void tst_EmployeeForm::amounts_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    // Read in two ways: for an accepted amount it is the key inside the body's pay object, for a
    // refused one the key in the validate() map. The same field is thus monthlySalaryPaise in one
    // row and salary in another.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("sent"); // undefined: refused; a text: refused with that reason
    QTest::newRow("grouped lakh") << int(EmployeeForm::salary) << u"1,00,000"_s << u"monthlySalaryPaise"_s
                                  << QJsonValue(10000000);
    // 12.345 rupees is 1234.5 paise, and the half rounds up to 1235.
    QTest::newRow("three decimals round")
        << int(EmployeeForm::deduction) << u"12.345"_s << u"defaultDeductionPaise"_s << QJsonValue(1235);
    // Null is a value the body must carry, unlike Undefined, which marks a refused text in this
    // table.
    QTest::newRow("empty OT is worked out by the server")
        << int(EmployeeForm::otRate) << QString() << u"otRatePaise"_s << QJsonValue(QJsonValue::Null);
    QTest::newRow("empty salary is 0") << int(EmployeeForm::salary) << u"  "_s << u"monthlySalaryPaise"_s
                                       << QJsonValue(0);
    QTest::newRow("rupee sign") << int(EmployeeForm::esi) << u"₹187.49"_s << u"esiPaise"_s << QJsonValue(18749);
    QTest::newRow("two points") << int(EmployeeForm::salary) << u"1.2.3"_s << u"salary"_s
                                << QJsonValue(QJsonValue::Undefined);
    QTest::newRow("hidden PF still checked")
        << int(EmployeeForm::pf) << u"1e"_s << u"pf"_s << QJsonValue(QJsonValue::Undefined);
    // This text is a proper number, so it must fail with the limit message and not with "Use
    // numbers only."
    QTest::newRow("a salary beyond a crore") << int(EmployeeForm::salary) << u"99999999999999"_s << u"salary"_s
                                             << QJsonValue(u"Enter at most ₹1,00,00,000."_s);
}

void tst_EmployeeForm::amounts()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(QJsonValue, sent);
    EmployeeForm form;
    form.fillNew(u"VUV-1"_s, u"2025-03-10"_s);
    // fillNew() leaves the name empty, which is an error of its own; with a name set, the amount
    // is the only thing that can fail and the size check of 1 holds.
    form[EmployeeForm::name] = u"A"_s;
    form.texts[field] = text;
    if (sent.isUndefined() || sent.isString()) {
        QCOMPARE(form.validate().value(key), sent.isString() ? sent.toString() : u"Use numbers only."_s);
        QCOMPARE(form.validate().size(), 1);
    } else {
        QVERIFY(form.validate().isEmpty());
        // A key absent from pay would read as Undefined and so fail even in the row that expects
        // null.
        QCOMPARE(form.body().value(u"pay"_s).toObject().value(key), sent);
    }
}

void tst_EmployeeForm::validation_data()
{
    QTest::addColumn<QString>("joining");
    QTest::addColumn<QString>("leaving");
    // Only whether this list is empty matters. Any entry makes validation() spoil the code, the
    // name and all seven amounts, so the last row expects ten errors: those nine plus the leaving
    // date.
    QTest::addColumn<QStringList>("blank");
    QTest::addColumn<QMap<QString, QString>>("errors");
    QTest::newRow("leaving before joining")
        << u"2025-03-10"_s << u"2025-03-09"_s << QStringList()
        << QMap<QString, QString>{{u"leaving"_s, u"Leaving date is before the joining date."_s}};
    // The order check is strict: the same day is allowed, one day earlier is not.
    QTest::newRow("leaving on the joining day")
        << u"2025-03-10"_s << u"2025-03-10"_s << QStringList() << QMap<QString, QString>();
    // With no joining date there is nothing to compare against, so even a leaving date in 2000
    // passes.
    QTest::newRow("leaving without joining")
        << QString() << u"2000-01-01"_s << QStringList() << QMap<QString, QString>();
    QTest::newRow("every key at once")
        << u"2025-03-10"_s << u"2024-01-01"_s << QStringList{u"code"_s, u"name"_s}
        << QMap<QString, QString>{
               {u"code"_s, u"Enter an employee ID."_s}, {u"name"_s, u"Enter the full name."_s},
               {u"salary"_s, u"Use numbers only."_s},   {u"ot"_s, u"Use numbers only."_s},
               {u"bonus"_s, u"Use numbers only."_s},    {u"deduction"_s, u"Use numbers only."_s},
               {u"pf"_s, u"Use numbers only."_s},       {u"esi"_s, u"Use numbers only."_s},
               {u"other"_s, u"Use numbers only."_s},    {u"leaving"_s, u"Leaving date is before the joining date."_s}};
}

void tst_EmployeeForm::validation()
{
    QFETCH(QString, joining);
    QFETCH(QString, leaving);
    QFETCH(QStringList, blank);
    using Errors = QMap<QString, QString>;
    // The alias is needed because QFETCH is a macro and would split QMap<QString, QString> at its
    // comma into two arguments.
    QFETCH(Errors, errors);
    EmployeeForm form;
    form.fill(stored());
    form.joiningDate = joining.isEmpty() ? std::nullopt : std::optional(joining);
    form.leavingDate = leaving;
    if (!blank.isEmpty()) {
        // Spaces alone count as no code.
        form[EmployeeForm::code] = u"  "_s;
        form[EmployeeForm::name] = QString();
        for (auto f : {EmployeeForm::salary, EmployeeForm::otRate, EmployeeForm::bonus, EmployeeForm::deduction,
                       EmployeeForm::pf, EmployeeForm::esi, EmployeeForm::otherDeduction})
            form[f] = u"1.2.3"_s;
    }
    QCOMPARE(form.validate(), errors);
}

// state() is compared as a fingerprint of the form. Each change is undone before the next, so a
// difference can come from one field only, and the last comparison confirms that undoing them
// gives the baseline again.
void tst_EmployeeForm::stateFollowsEveryField()
{
    EmployeeForm form;
    form.fill(stored());
    const QString baseline = form.state();
    for (int i = 0; i < EmployeeForm::textCount; ++i) {
        form.texts[i] += u'x';
        // Prints the index of the text that state() failed to reflect.
        QVERIFY2(form.state() != baseline, qPrintable(QString::number(i)));
        form.texts[i].chop(1);
        QCOMPARE(form.state(), baseline);
    }
    form[EmployeeForm::name] += u' '; // as typed, not trimmed
    QVERIFY(form.state() != baseline);
    form[EmployeeForm::name].chop(1);
    form.loginEnabled = false;
    QVERIFY(form.state() != baseline);
    form.loginEnabled = true;
    form.bloodGroup.clear();
    QVERIFY(form.state() != baseline);
    form.bloodGroup = u"O+"_s;
    form.leavingDate = u"2026-01-01"_s;
    QVERIFY(form.state() != baseline);
    form.leavingDate.reset();
    QCOMPARE(form.state(), baseline);
}

void tst_EmployeeForm::departmentChoices()
{
    // Sales is already one of the five standard choices, so nothing is added; an unknown
    // department is appended at the end, which lets a record that has one keep it.
    QCOMPARE(EmployeeForm::departmentChoices(u"Sales"_s).size(), 5);
    QCOMPARE(EmployeeForm::departmentChoices(std::nullopt).size(), 5);
    QCOMPARE(EmployeeForm::departmentChoices(u"Field Ops"_s).last(), u"Field Ops"_s);
}

void tst_EmployeeForm::reportDayWalk_data()
{
    // Weekday numbers as in QDate::dayOfWeek(), 1 for Monday to 7 for Sunday.
    QTest::addColumn<QList<int>>("offs");
    QTest::addColumn<QStringList>("reports");
    QTest::addColumn<QStringList>("listed");
    // Monday 10 March 2025, 09:30.
    QTest::newRow("weekends off, filed every working day")
        << QList<int>{6, 7} << QStringList{u"2025-03-10"_s, u"2025-03-07"_s, u"2025-03-06"_s, u"2025-03-05"_s}
        << QStringList{u"2025-03-10"_s, u"2025-03-07"_s, u"2025-03-06"_s, u"2025-03-05"_s, u"2025-03-04"_s};
    // A filed report brings in a day that is otherwise off. The list still stops at five, so 4
    // March, listed in the row above, drops out here.
    QTest::newRow("a Sunday report is listed")
        << QList<int>{6, 7} << QStringList{u"2025-03-09"_s}
        << QStringList{u"2025-03-10"_s, u"2025-03-09"_s, u"2025-03-07"_s, u"2025-03-06"_s, u"2025-03-05"_s};
    // Here the reach back ends the walk before five days are found: 17 February is exactly 21 days
    // before 10 March, and the Monday before it is not listed.
    QTest::newRow("six weekly offs: Mondays back to 21 days ago")
        << QList<int>{2, 3, 4, 5, 6, 7} << QStringList()
        << QStringList{u"2025-03-10"_s, u"2025-03-03"_s, u"2025-02-24"_s, u"2025-02-17"_s};
    QTest::newRow("six weekly offs and a report day")
        << QList<int>{2, 3, 4, 5, 6, 7} << QStringList{u"2025-03-05"_s}
        << QStringList{u"2025-03-10"_s, u"2025-03-05"_s, u"2025-03-03"_s, u"2025-02-24"_s, u"2025-02-17"_s};
    // Today gets no exception: off and without a report, it is left out too.
    QTest::newRow("every weekday off, nothing filed")
        << QList<int>{1, 2, 3, 4, 5, 6, 7} << QStringList() << QStringList();
    // reportDays() is given weekly offs and reports but no holidays, so a working day with nothing
    // filed, such as 7 March, is listed like the others.
    QTest::newRow("a holiday without a report is still listed")
        << QList<int>{6, 7} << QStringList{u"2025-03-10"_s}
        << QStringList{u"2025-03-10"_s, u"2025-03-07"_s, u"2025-03-06"_s, u"2025-03-05"_s, u"2025-03-04"_s};
}

void tst_EmployeeForm::reportDayWalk()
{
    QFETCH(QList<int>, offs);
    QFETCH(QStringList, reports);
    QFETCH(QStringList, listed);
    const QDate today(2025, 3, 10);
    // A fixed date and time keep the result independent of the clock of the machine running the
    // test.
    const QDateTime now(today, QTime(9, 30));
    QStringList got;
    // The reports go in as a set, so their order in the row is irrelevant; the days must come out
    // newest first, since the lists are compared in order.
    for (const QDate &d : reportDays(today, now, offs, QSet<QString>(reports.begin(), reports.end())))
        got << d.toString(Qt::ISODate);
    QCOMPARE(got, listed);
}

// Runs on a QCoreApplication, so no display is needed. The .moc include after it is required
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_GUILESS_MAIN(tst_EmployeeForm)
#include "tst_employee_form.moc"
