/*
 * Feeds JSON maps to the decoders of the API records and checks what comes out, and does the
 * reverse for AttendanceInput. The strictness table runs each map through a name-to-decoder
 * registry and looks only at whether decoding succeeds or which kind of error it raises; the other
 * decoding tests compare field values. Base maps come from the fixtures header and from the local
 * helpers below, and with() and without() derive broken or sparse variants from them. No test
 * leaves changed state for another, so each can be run alone.
 */
#include "data/api/AccountRecords.h"
#include "data/api/AttendanceRecords.h"
#include "data/api/DashboardSummary.h"
#include "data/api/StaffRecords.h"

#include "ApiFixtures.h"
#include "Errors.h"

#include <QTest>

#include <functional>

using namespace vuv;
using namespace vuv::test::fixtures;
using namespace Qt::StringLiterals;

namespace {

using Decoder = std::function<void(const QJsonObject &)>;

// Hides the record type behind one common signature, so that fromJson functions with different
// return types fit in a single table. The decoded value is thrown away because callers only care
// whether an exception escapes.
template<typename T>
Decoder decoderOf()
{
    return [](const QJsonObject &o) { (void)T::fromJson(o); };
}

// Maps the text in the "record" column to its decoder. A new record needs an entry here and rows
// in strictness_data(): an entry without rows is never run, and a row without an entry fails the
// contains() check in strictness().
const QHash<QString, Decoder> &decoders()
{
    // Built on the first call and kept for the whole run, which is why returning a reference is
    // valid.
    static const QHash<QString, Decoder> all{
        {u"ServerHealth"_s, decoderOf<ServerHealth>()},
        {u"SessionResult"_s, decoderOf<SessionResult>()},
        {u"ReportWithEditState"_s, decoderOf<ReportWithEditState>()},
        {u"NotificationFeed"_s, decoderOf<NotificationFeed>()},
        {u"MyProfile"_s, decoderOf<MyProfile>()},
        {u"MyAttendance"_s, decoderOf<MyAttendance>()},
        {u"MyPayslips"_s, decoderOf<MyPayslips>()},
        {u"EmployeeDetail"_s, decoderOf<EmployeeDetail>()},
        {u"CreatedEmployee"_s, decoderOf<CreatedEmployee>()},
        {u"EmployeeImpact"_s, decoderOf<EmployeeImpact>()},
        {u"ReportCounts"_s, decoderOf<ReportCounts>()},
        {u"MissingReport"_s, decoderOf<MissingReport>()},
        {u"EmployeeEl"_s, decoderOf<EmployeeEl>()},
        {u"LegacyImportSummary"_s, decoderOf<LegacyImportSummary>()},
        {u"AttendanceSheet"_s, decoderOf<AttendanceSheet>()},
        {u"AttendanceGrid"_s, decoderOf<AttendanceGrid>()},
        {u"PunchImportResult"_s, decoderOf<PunchImportResult>()},
        {u"DashboardSummary"_s, decoderOf<DashboardSummary>()},
    };
    return all;
}

// The company map holds nothing but a name. employeeSelfService() depends on that when it expects
// the remaining CompanyCard members to be empty.
QJsonObject myProfile()
{
    return QJsonObject{{"employee", employee()},
                       {"company", obj(R"({"name":"Vozivida Works"})")},
                       {"validUntil", "2026-03-31"},
                       {"el", elBalance()}};
}

// The holiday has a date and a name and no other key, so the first member of the decoded Holiday
// comes out as 0 in employeeSelfService().
QJsonObject myAttendance()
{
    return QJsonObject{{"month", "2025-05"},
                       {"constants", monthConstants()},
                       {"holidays", QJsonArray{obj(R"({"date":"2025-05-01","name":"May Day"})")}},
                       {"weeklyOffs", QJsonArray{0, 6}},
                       {"days", QJsonArray{attendanceDay()}},
                       {"summary", attendanceSummary()},
                       {"today", attendanceDay()},
                       {"el", elBalance()}};
}

QJsonObject punchResult()
{
    // The two rows cover both kinds of missing value: r1 sends a null outTime, while r2 leaves out
    // the date and times altogether and has a null employee. The counts say 3 read but there are 2
    // rows, so a decoder that checked one against the other would reject this map.
    return obj(R"({"dryRun":true,"read":3,"matched":2,"matchedEmployees":1,"unmatched":1,"noOut":0,"skipped":0,
                   "rows":[{"id":"r1","date":"2025-05-02","inTime":"09:01","outTime":null,"status":"matched",
                            "employee":{"id":"e1","code":"VUV001","name":"Asha Rao"}},
                           {"id":"r2","status":"unmatched","employee":null}]})");
}

// There is no lastFiledAt key, and staffRecords() expects that member to be empty.
QJsonObject missingReport()
{
    return QJsonObject{{"employee", employee()}, {"lastFiledDate", "2025-04-30"}, {"attendanceCode", "WFH"}};
}

} // namespace

// Qt Test calls each private slot as a test, except that a slot ending in _data runs just before
// its namesake to fill the table. Renaming one of such a pair without the other breaks the link,
// and the test then has no rows to fetch from.
class tst_ApiRecords : public QObject
{
    Q_OBJECT

private slots:
    void strictness_data();
    void strictness();
    void accountAndSessionDefaults();
    void editDeadline_data();
    void editDeadline();
    void employeeSelfService();
    void staffRecords();
    void attendanceSheetAndGrid();
    void punchImport();
    void attendanceInputWritesEveryKey_data();
    void attendanceInputWritesEveryKey();
    void dashboardIsFlattened();
};

// Every record: its minimal map decodes, and a missing or mistyped required
// key fails the whole record with the right kind of error.
void tst_ApiRecords::strictness_data()
{
    // Column names and types must match the QFETCH calls in strictness(). A mismatch shows up only
    // when the test runs, not when it is compiled.
    QTest::addColumn<QString>("record");
    QTest::addColumn<QJsonObject>("json");
    QTest::addColumn<QString>("failure"); // "", "type" or "format"

    // The values are streamed in the order the columns were added. Leaving out the last argument
    // gives an empty string, which means the map must decode. The pointer from qPrintable() lasts
    // until the end of the statement, which is enough because newRow() copies the name.
    auto row = [](const QString &name, const QString &record, const QJsonObject &json, const QString &failure = {}) {
        QTest::newRow(qPrintable(name)) << record << json << failure;
    };
    // Leaves out mustChangePassword, so the plain SessionResult row also shows that this key is
    // optional.
    const QJsonObject session{{"token", "t"}, {"account", account()}};
    const QJsonObject withState{{"report", report()}, {"canEdit", true}};

    row(u"ServerHealth from {}"_s, u"ServerHealth"_s, {});
    // A default stands in for an absent key only. Text where a boolean belongs is still a type
    // error.
    row(u"ServerHealth mistyped default"_s, u"ServerHealth"_s, obj(R"({"setupRequired":"yes"})"), u"type"_s);
    row(u"SessionResult"_s, u"SessionResult"_s, session);
    row(u"SessionResult without token"_s, u"SessionResult"_s, without(session, u"token"_s), u"type"_s);
    // For a required key, null counts as the wrong type, just like leaving the key out.
    row(u"SessionResult null account"_s, u"SessionResult"_s, with(session, u"account"_s, QJsonValue::Null), u"type"_s);
    // "boss" is text, as a role should be, but not a known role, so the error kind is "format" and
    // not "type". The error comes from the nested account and must reach the caller with its kind
    // unchanged.
    row(u"SessionResult unknown role"_s, u"SessionResult"_s,
        with(session, u"account"_s, with(account(), u"role"_s, u"boss"_s)), u"format"_s);
    row(u"ReportWithEditState"_s, u"ReportWithEditState"_s, withState);
    row(u"ReportWithEditState without canEdit"_s, u"ReportWithEditState"_s, without(withState, u"canEdit"_s),
        u"type"_s);
    row(u"NotificationFeed"_s, u"NotificationFeed"_s, obj(R"({"unread":0})"));
    row(u"NotificationFeed unread as text"_s, u"NotificationFeed"_s, obj(R"({"unread":"3"})"), u"type"_s);
    // List elements are checked one by one, so a single number among the notifications fails the
    // whole feed.
    row(u"NotificationFeed element not an object"_s, u"NotificationFeed"_s, obj(R"({"unread":0,"notifications":[5]})"),
        u"type"_s);
    row(u"MyProfile"_s, u"MyProfile"_s, myProfile());
    row(u"MyProfile company without name"_s, u"MyProfile"_s, with(myProfile(), u"company"_s, QJsonObject()), u"type"_s);
    row(u"MyProfile without validUntil"_s, u"MyProfile"_s, without(myProfile(), u"validUntil"_s), u"type"_s);
    row(u"MyAttendance"_s, u"MyAttendance"_s, myAttendance());
    row(u"MyAttendance without today"_s, u"MyAttendance"_s, without(myAttendance(), u"today"_s), u"type"_s);
    row(u"MyAttendance holiday without name"_s, u"MyAttendance"_s,
        with(myAttendance(), u"holidays"_s, QJsonArray{obj(R"({"date":"2025-05-01"})")}), u"type"_s);
    row(u"MyAttendance weekly off not integer"_s, u"MyAttendance"_s,
        with(myAttendance(), u"weeklyOffs"_s, QJsonArray{u"Sun"_s}), u"type"_s);
    // A zero total still has to be sent: the next row drops fyNetPaise and must fail. The payslips
    // list may be absent.
    row(u"MyPayslips"_s, u"MyPayslips"_s, obj(R"({"fy":2025,"fyNetPaise":0})"));
    row(u"MyPayslips without fyNetPaise"_s, u"MyPayslips"_s, obj(R"({"fy":2025})"), u"type"_s);
    row(u"EmployeeDetail"_s, u"EmployeeDetail"_s, QJsonObject{{"employee", employee()}, {"el", elBalance()}});
    row(u"EmployeeDetail without el"_s, u"EmployeeDetail"_s, QJsonObject{{"employee", employee()}}, u"type"_s);
    row(u"CreatedEmployee"_s, u"CreatedEmployee"_s, QJsonObject{{"employee", employee()}});
    // An optional key is still strict about its type when present: the number 1234 is not turned
    // into text.
    row(u"CreatedEmployee password not text"_s, u"CreatedEmployee"_s,
        QJsonObject{{"employee", employee()}, {"temporaryPassword", 1234}}, u"type"_s);
    row(u"EmployeeImpact"_s, u"EmployeeImpact"_s, obj(R"({"reports":1,"attendanceDays":2,"payslips":3})"));
    row(u"EmployeeImpact without payslips"_s, u"EmployeeImpact"_s, obj(R"({"reports":1,"attendanceDays":2})"),
        u"type"_s);
    row(u"ReportCounts"_s, u"ReportCounts"_s,
        obj(R"({"date":"2025-05-02","filed":1,"unreviewed":1,"missing":0,"unreviewedAll":4})"));
    row(u"ReportCounts without unreviewedAll"_s, u"ReportCounts"_s,
        obj(R"({"date":"2025-05-02","filed":1,"unreviewed":1,"missing":0})"), u"type"_s);
    row(u"MissingReport"_s, u"MissingReport"_s, missingReport());
    row(u"MissingReport unknown code"_s, u"MissingReport"_s, with(missingReport(), u"attendanceCode"_s, u"XX"_s),
        u"format"_s);
    row(u"EmployeeEl"_s, u"EmployeeEl"_s, QJsonObject{{"employee", employeeRef()}, {"el", elBalance()}});
    row(u"EmployeeEl without employee"_s, u"EmployeeEl"_s, QJsonObject{{"el", elBalance()}}, u"type"_s);
    row(u"LegacyImportSummary"_s, u"LegacyImportSummary"_s,
        obj(R"({"employeesNew":2,"employeesUpdated":1,"attendanceEntries":40,"companyName":"Old Co"})"));
    // The warnings list may be left out, as the row above shows, but one element that is not text
    // fails the whole summary.
    row(u"LegacyImportSummary warning not text"_s, u"LegacyImportSummary"_s,
        obj(R"({"employeesNew":2,"employeesUpdated":1,"attendanceEntries":40,"companyName":"Old Co","warnings":[1]})"),
        u"type"_s);
    row(u"AttendanceSheet"_s, u"AttendanceSheet"_s, attendanceSheet());
    row(u"AttendanceSheet without defaults"_s, u"AttendanceSheet"_s, without(attendanceSheet(), u"defaults"_s),
        u"type"_s);
    // Replaces the fixture's rows with one that lacks suggestedCode, so the error has to come up
    // from inside the list.
    row(u"AttendanceSheet row without suggestedCode"_s, u"AttendanceSheet"_s,
        with(attendanceSheet(), u"rows"_s, QJsonArray{QJsonObject{{"employee", employeeRef()}, {"elBalance", 0}}}),
        u"type"_s);
    row(u"AttendanceGrid"_s, u"AttendanceGrid"_s, attendanceGrid());
    row(u"AttendanceGrid without locked"_s, u"AttendanceGrid"_s, without(attendanceGrid(), u"locked"_s), u"type"_s);
    row(u"PunchImportResult"_s, u"PunchImportResult"_s, punchResult());
    row(u"PunchImportResult without skipped"_s, u"PunchImportResult"_s, without(punchResult(), u"skipped"_s),
        u"type"_s);
    // Status is required in a row, whereas the date and times are not: row r2 of punchResult()
    // omits them and decodes.
    row(u"PunchImportResult row without status"_s, u"PunchImportResult"_s,
        with(punchResult(), u"rows"_s, QJsonArray{obj(R"({"id":"r1"})")}), u"type"_s);
    row(u"DashboardSummary"_s, u"DashboardSummary"_s, dashboard());
    row(u"DashboardSummary without payroll"_s, u"DashboardSummary"_s, without(dashboard(), u"payroll"_s), u"type"_s);
    // Replaces all of dprToday with a map that has the four counts but no locksAt.
    row(u"DashboardSummary without locksAt"_s, u"DashboardSummary"_s,
        with(dashboard(), u"dprToday"_s, obj(R"({"filed":7,"expected":11,"missing":4,"unreviewed":3})")), u"type"_s);
    // Here the unknown code is a key of the map, not a value. The inner with() changes a copy of
    // attendanceToday and the outer one puts it back, so the other keys of that object stay in
    // place and only "ZZ" can cause the failure.
    row(u"DashboardSummary unknown code in byCode"_s, u"DashboardSummary"_s,
        with(dashboard(), u"attendanceToday"_s,
             with(dashboard()[u"attendanceToday"_s].toObject(), u"byCode"_s, obj(R"({"ZZ":1})"))),
        u"format"_s);
}

void tst_ApiRecords::strictness()
{
    QFETCH(QString, record);
    QFETCH(QJsonObject, json);
    QFETCH(QString, failure);

    // Looking up an unknown name would return an empty std::function, and calling that throws
    // std::bad_function_call. This check stops first, with a clearer failure.
    QVERIFY(decoders().contains(record));
    // Stays empty when decoding succeeds, which matches the empty "failure" of the good rows.
    // Other exception types are not caught below, so they cannot pass for one of the two expected
    // kinds.
    QString got;
    try {
        decoders().value(record)(json);
    } catch (const JsonTypeError &) {
        got = u"type"_s;
    } catch (const FormatError &) {
        got = u"format"_s;
    }
    QCOMPARE(got, failure);
}

void tst_ApiRecords::accountAndSessionDefaults()
{
    const ServerHealth empty = ServerHealth::fromJson({});
    // The extra parentheses keep the commas inside the braces from being read as further macro
    // arguments. The same is done wherever a whole record is compared.
    QCOMPARE(empty, (ServerHealth{false, QString(), QString(), QString(), std::nullopt}));
    // The null branch must not stop the decode, unlike the null account in the strictness table.
    const ServerHealth full =
        ServerHealth::fromJson(obj(R"({"setupRequired":true,"companyName":"Vozivida Works","city":"Pune",
                                       "version":"2.1","branch":null})"));
    QVERIFY(full.setupRequired);
    QCOMPARE(full.companyName, u"Vozivida Works"_s);

    const SessionResult s = SessionResult::fromJson(QJsonObject{{"token", "abc"}, {"account", account()}});
    QCOMPARE(s.token, u"abc"_s);
    QCOMPARE(s.account.username, u"asha"_s);
    // An absent flag reads as false; the next check sends true to show that the key is read at
    // all.
    QVERIFY(!s.mustChangePassword);
    QVERIFY(SessionResult::fromJson(QJsonObject{{"token", "abc"}, {"account", account()}, {"mustChangePassword", true}})
                .mustChangePassword);
}

void tst_ApiRecords::editDeadline_data()
{
    // The column holds a QJsonValue and not text, so that a row can also carry null or undefined.
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QDateTime>("deadline"); // invalid: none

    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << QDateTime();
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QDateTime();
    // Unreadable text gives no deadline and raises no error, in contrast to an unknown role or
    // attendance code, which fails the record.
    QTest::newRow("not a date-time") << QJsonValue(u"tomorrow"_s) << QDateTime();
    QTest::newRow("utc instant") << QJsonValue(u"2025-05-03T18:29:59Z"_s)
                                 << QDateTime(QDate(2025, 5, 3), QTime(18, 29, 59), Qt::UTC);
    // 23:59:59 at +05:30 is 18:29:59 UTC, the same instant as in the row above.
    QTest::newRow("with offset") << QJsonValue(u"2025-05-03T23:59:59+05:30"_s)
                                 << QDateTime(QDate(2025, 5, 3), QTime(18, 29, 59), Qt::UTC);
}

void tst_ApiRecords::editDeadline()
{
    QFETCH(QJsonValue, value);
    QFETCH(QDateTime, deadline);

    QJsonObject o{{"report", report()}, {"canEdit", true}};
    // Undefined stands for an absent key, so nothing is inserted. The null row does insert an
    // explicit null, which keeps the two cases apart.
    if (!value.isUndefined())
        o.insert(u"editableUntil"_s, value);
    const ReportWithEditState r = ReportWithEditState::fromJson(o);

    QVERIFY(r.canEdit);
    QCOMPARE(r.report.id, 41);
    // Also guards the dereference below: a failed QCOMPARE leaves the function, so a valid
    // expected deadline means the optional holds a value.
    QCOMPARE(r.editableUntil.has_value(), deadline.isValid());
    // The decoded time is converted to UTC so that the comparison does not depend on the offset it
    // was sent with.
    if (deadline.isValid())
        QCOMPARE(r.editableUntil->toUTC(), deadline);
}

void tst_ApiRecords::employeeSelfService()
{
    const NotificationFeed feed =
        NotificationFeed::fromJson(QJsonObject{{"unread", 2}, {"notifications", QJsonArray{notification()}}});
    QCOMPARE(feed.unread, 2);
    QCOMPARE(feed.notifications.size(), 1);
    QCOMPARE(feed.notifications.first().title, u"New comment"_s);
    // A null list is accepted and read as empty, the same result as an absent one.
    QVERIFY(NotificationFeed::fromJson(obj(R"({"unread":0,"notifications":null})")).notifications.isEmpty());

    const MyProfile profile = MyProfile::fromJson(myProfile());
    // Keys missing from the company map become empty strings or empty optionals, depending on the
    // member's type.
    QCOMPARE(profile.company, (CompanyCard{u"Vozivida Works"_s, QString(), QString(), std::nullopt, std::nullopt}));
    QCOMPARE(profile.employee.code, u"VUV001"_s);
    QCOMPARE(profile.el.earned, 1.5);

    const MyAttendance month = MyAttendance::fromJson(myAttendance());
    QCOMPARE(month.holidays, (QList<Holiday>{Holiday{0, u"2025-05-01"_s, u"May Day"_s}}));
    QCOMPARE(month.weeklyOffs, (QList<qint64>{0, 6}));
    QCOMPARE(month.days.size(), 1);
    // The expected value is wrapped in std::optional because QCOMPARE needs the same type on both
    // sides.
    QCOMPARE(month.today.code, std::optional(AttendanceCode::present));
    QCOMPARE(month.summary.wfh, 1.5);
    // These three lists can all be absent at once and come out empty. The key today cannot: the
    // strictness table expects an error without it.
    const MyAttendance bare =
        MyAttendance::fromJson(without(without(without(myAttendance(), u"holidays"_s), u"weeklyOffs"_s), u"days"_s));
    QVERIFY(bare.holidays.isEmpty() && bare.weeklyOffs.isEmpty() && bare.days.isEmpty());

    // Amounts are whole numbers of paise, so 2500000 is 25,000 rupees and no rounding comes into
    // play.
    const MyPayslips slips = MyPayslips::fromJson(QJsonObject{{"payslips", QJsonArray{payslipSummary()}},
                                                              {"fy", 2025},
                                                              {"fyNetPaise", 2500000},
                                                              {"pendingMonth", "2025-05"}});
    QCOMPARE(slips.payslips.size(), 1);
    QCOMPARE(slips.payslips.first().netPaise, 2500000);
    QCOMPARE(slips.pendingMonth, std::optional(u"2025-05"_s));
    QCOMPARE(MyPayslips::fromJson(obj(R"({"fy":2025,"fyNetPaise":0,"pendingMonth":null})")).pendingMonth, std::nullopt);
}

void tst_ApiRecords::staffRecords()
{
    const CreatedEmployee withLogin =
        CreatedEmployee::fromJson(QJsonObject{{"employee", employee()}, {"temporaryPassword", "k7-Qm2-x9"}});
    QCOMPARE(withLogin.temporaryPassword, std::optional(u"k7-Qm2-x9"_s));
    QCOMPARE(CreatedEmployee::fromJson(QJsonObject{{"employee", employee()}}).temporaryPassword, std::nullopt);

    const MissingReport marked = MissingReport::fromJson(missingReport());
    // The text "WFH" stands for wfhFull; the half day has its own text, "WFHH", in the
    // AttendanceInput rows.
    QCOMPARE(marked.attendanceCode, std::optional(AttendanceCode::wfhFull));
    QCOMPARE(marked.lastFiledDate, std::optional(u"2025-04-30"_s));
    QCOMPARE(marked.lastFiledAt, std::nullopt);
    // Null means that no code is set and decodes to an empty optional, while an unknown code such
    // as "XX" fails the record.
    QCOMPARE(MissingReport::fromJson(with(missingReport(), u"attendanceCode"_s, QJsonValue::Null)).attendanceCode,
             std::nullopt);

    const LegacyImportSummary summary = LegacyImportSummary::fromJson(
        obj(R"({"employeesNew":2,"employeesUpdated":1,"attendanceEntries":40,"companyName":"Old Co",
                "warnings":["Row 4 has no code"]})"));
    // The members are given by position, so reordering the fields of LegacyImportSummary would
    // change what this line compares.
    QCOMPARE(summary, (LegacyImportSummary{2, 1, 40, u"Old Co"_s, {u"Row 4 has no code"_s}}));
}

void tst_ApiRecords::attendanceSheetAndGrid()
{
    const AttendanceSheet sheet = AttendanceSheet::fromJson(attendanceSheet());
    QCOMPARE(sheet.dayKind, u"working"_s);
    QCOMPARE(sheet.holidayName, std::nullopt);
    QCOMPARE(sheet.defaults.defaultIn, u"09:30"_s);
    QCOMPARE(sheet.rows.size(), 1);
    const AttendanceSheetRow &row = sheet.rows.first();
    // A row with no entry is valid and still carries a suggested code, which is a plain value and
    // not an optional.
    QCOMPARE(row.entry, std::nullopt);
    QCOMPARE(row.suggestedCode, AttendanceCode::present);
    QCOMPARE(row.elBalance, 1.0);

    // Qt's JSON getters return copies. The row is therefore taken out, changed, put in a new array
    // and written back; changing markedRow alone would leave the sheet as it was.
    QJsonObject marked = attendanceSheet();
    QJsonObject markedRow = marked[u"rows"_s].toArray().first().toObject();
    markedRow.insert(u"entry"_s, attendanceDay());
    markedRow.insert(u"suggestedIn"_s, u"09:30"_s);
    markedRow.insert(u"elBalance"_s, 2.5);
    marked.insert(u"rows"_s, QJsonArray{markedRow});
    marked.insert(u"holidayName"_s, u"Founders' Day"_s);
    const AttendanceSheet withEntry = AttendanceSheet::fromJson(marked);
    QCOMPARE(withEntry.holidayName, std::optional(u"Founders' Day"_s));
    QCOMPARE(withEntry.rows.first().entry->inTime, std::optional(u"09:30"_s));
    QCOMPARE(withEntry.rows.first().suggestedIn, std::optional(u"09:30"_s));
    QCOMPARE(withEntry.rows.first().elBalance, 2.5);

    const AttendanceGrid grid = AttendanceGrid::fromJson(attendanceGrid());
    QVERIFY(grid.locked);
    QCOMPARE(grid.today, u"2025-05-02"_s);
    QCOMPARE(grid.rows.size(), 1);
    QCOMPARE(grid.rows.first().employee.code, u"VUV001"_s);
    QCOMPARE(grid.rows.first().days.size(), 1);
    // The summary says 27 marked although the row holds a single day, so the totals are taken from
    // the map and not counted from the days.
    QCOMPARE(grid.rows.first().summary.marked, 27);
}

void tst_ApiRecords::punchImport()
{
    const PunchImportResult result = PunchImportResult::fromJson(punchResult());
    QCOMPARE(result.read, 3);
    QCOMPARE(result.unmatched, 1);
    QCOMPARE(result.rows.size(), 2);
    QCOMPARE(result.rows.at(0).employee->id, u"e1"_s);
    QCOMPARE(result.rows.at(0).outTime, std::nullopt);
    // The null employee and the absent date of row r2 both have to end up as empty optionals.
    QCOMPARE(result.rows.at(1).employee, std::nullopt);
    QCOMPARE(result.rows.at(1).date, std::nullopt);
}

void tst_ApiRecords::attendanceInputWritesEveryKey_data()
{
    QTest::addColumn<AttendanceInput>("input");
    QTest::addColumn<QJsonObject>("json");

    // Expected maps are written out by hand so that the exact text for each code is fixed, here
    // "WFHH" for wfhHalf.
    QTest::newRow("worked day") << AttendanceInput{u"e1"_s, AttendanceCode::wfhHalf, u"09:30"_s, u"13:30"_s, 15}
                                << obj(R"({"employeeId":"e1","code":"WFHH","inTime":"09:30","outTime":"13:30",
                                          "otMinutes":15})");
    // Empty optionals are written as null and their keys are kept.
    QTest::newRow("leave without times")
        << AttendanceInput{u"e2"_s, AttendanceCode::earnedLeave, std::nullopt, std::nullopt, std::nullopt}
        << obj(R"({"employeeId":"e2","code":"EL","inTime":null,"outTime":null,"otMinutes":null})");
    // Clearing a mark sends a null code. The 0 minutes must stay 0 and not turn into null, which
    // the row above uses for no value.
    QTest::newRow("cleared mark") << AttendanceInput{u"e3"_s, std::nullopt, std::nullopt, std::nullopt, 0}
                                  << obj(R"({"employeeId":"e3","code":null,"inTime":null,"outTime":null,
                                            "otMinutes":0})");
}

void tst_ApiRecords::attendanceInputWritesEveryKey()
{
    QFETCH(AttendanceInput, input);
    QFETCH(QJsonObject, json);
    // QJsonObject comparison ignores key order but tells a null value from a missing key, so a
    // dropped key fails here.
    QCOMPARE(input.toJson(), json);
    // Checks the count separately, in case an expected map in the table lacks the same key that
    // toJson() leaves out.
    QCOMPARE(input.toJson().keys().size(), 5);
}

// The JSON groups its values under objects such as attendanceToday, dprToday and payroll, while
// DashboardSummary keeps them side by side with a prefix in the member name.
void tst_ApiRecords::dashboardIsFlattened()
{
    const DashboardSummary d = DashboardSummary::fromJson(dashboard());
    QCOMPARE(d.date, u"2025-05-02"_s);
    QCOMPARE(d.employeesActive, 12);
    QCOMPARE(d.employeesJoinedThisMonth, 1);
    // The text keys of byCode become enum keys. The fixture's figures agree with each other: 8
    // present and 2 at wfhFull make the 10 below, and with 1 on leave and 1 unmarked that gives
    // the 12 active employees.
    QCOMPARE(d.attendanceByCode,
             (QMap<AttendanceCode, qint64>{
                 {AttendanceCode::present, 8}, {AttendanceCode::wfhFull, 2}, {AttendanceCode::earnedLeave, 1}}));
    QCOMPARE(d.attendancePresent, 10);
    QCOMPARE(d.attendanceInOffice, 8);
    QCOMPARE(d.attendanceWfh, 2);
    QCOMPARE(d.attendanceOnLeave.size(), 1);
    QCOMPARE(d.attendanceOnLeave.first().employee.name, u"Asha Rao"_s);
    QCOMPARE(d.attendanceOnLeave.first().code, AttendanceCode::earnedLeave);
    QCOMPARE(d.attendanceUnmarked, 1);
    QCOMPARE(d.dprFiled, 7);
    QCOMPARE(d.dprExpected, 11);
    QCOMPARE(d.dprMissing, 4);
    QCOMPARE(d.dprUnreviewed, 3);
    QCOMPARE(d.dprLocksAt, u"23:59"_s);
    QCOMPARE(d.submissionRateDays.size(), 2);
    QCOMPARE(d.submissionRateDays.at(0).rate, std::optional<qint64>(82));
    // A day that is off has no rate at all, which is different from a rate of 0.
    QCOMPARE(d.submissionRateDays.at(1).rate, std::nullopt);
    QVERIFY(d.submissionRateDays.at(1).off);
    // Stays empty even though the first day has a rate of 82, so the average is not worked out
    // from the days.
    QCOMPARE(d.submissionRateAverage, std::nullopt);
    QCOMPARE(d.payrollMonth, u"2025-05"_s);
    QCOMPARE(d.payrollStatus, PayrollStatus::finalised);
    QCOMPARE(d.payrollNetPaise, 123456789);
    QCOMPARE(d.payrollEmployees, 12);
    QCOMPARE(d.needsAttention.size(), 1);
    QCOMPARE(d.needsAttention.first().reportId, std::optional<qint64>(41));
    // The 105 is the number of days from the dashboard date, 2 May, to 15 August: 29 + 30 + 31 +
    // 15.
    QCOMPARE(d.upcomingHolidays.first(), (UpcomingHoliday{u"2025-08-15"_s, u"Independence Day"_s, 105, true}));

    // Drops the three lists that may be absent. The onLeave list sits inside attendanceToday, so
    // that object is edited as a copy and inserted again; its other keys stay, since the decode
    // must still succeed.
    QJsonObject lean = without(without(dashboard(), u"needsAttention"_s), u"upcomingHolidays"_s);
    QJsonObject attendance = without(lean[u"attendanceToday"_s].toObject(), u"onLeave"_s);
    lean.insert(u"attendanceToday"_s, attendance);
    const DashboardSummary bare = DashboardSummary::fromJson(lean);
    QVERIFY(bare.needsAttention.isEmpty());
    QVERIFY(bare.upcomingHolidays.isEmpty());
    QVERIFY(bare.attendanceOnLeave.isEmpty());
}

// Supplies main(). The class is declared in a source file and uses Q_OBJECT, so the generated moc
// code has to be included after it, or linking fails.
QTEST_MAIN(tst_ApiRecords)
#include "tst_api_records.moc"
