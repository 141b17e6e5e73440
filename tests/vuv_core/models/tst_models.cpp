/*
 * Checks how the account, employee and daily report records are read from JSON and written back.
 * Fixture maps with each key filled are passed by record name to readAndWrite, which picks the
 * matching fromJson and toJson pair, so the same table-driven cases serve the different records.
 * Further cases derive damaged or reduced maps from those fixtures to test defaults, type errors,
 * unknown enumeration values and the report status rule. The final cases compare the draft text
 * that DprInput writes directly with the text made from its map.
 */
#include "Errors.h"
#include "models/Account.h"
#include "models/AppNotification.h"
#include "models/DprComment.h"
#include "models/DprInput.h"
#include "models/DprReport.h"
#include "models/DprTask.h"
#include "models/Employee.h"
#include "models/EmployeeRef.h"
#include "text/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace vuv;
using namespace Qt::StringLiterals;

namespace {

// The status is a parameter so that lists can mix states. It defaults to completed, which the
// delayed count and the draft comparison further down rely on.
QJsonObject taskMap(const QString &status = u"completed"_s)
{
    return {{u"name"_s, u"Wiring"_s}, {u"description"_s, u"Panel 3 wired"_s}, {u"status"_s, status}};
}

// The body holds markup on purpose: it has to come back exactly as it went in, neither escaped nor
// stripped. The author kind is "employee", which differs from the "staff" used when the key is
// missing.
QJsonObject commentMap()
{
    return {{u"id"_s, 9},
            {u"authorName"_s, u"Meera"_s},
            {u"authorKind"_s, u"employee"_s},
            {u"body"_s, u"Done <b>today</b>"_s},
            {u"createdAt"_s, u"2025-01-31T10:00:00.000Z"_s}};
}

// The values differ from what a missing key would give, so a key that is not read or not written
// changes the result. elOpening has a fraction because it is a real number, while the amounts are
// whole paise.
QJsonObject payMap()
{
    return {{u"monthlySalaryPaise"_s, 3000000},
            {u"otRatePaise"_s, 15000},
            {u"defaultBonusPaise"_s, 50000},
            {u"defaultDeductionPaise"_s, 10000},
            {u"pfPaise"_s, 180000},
            {u"esiPaise"_s, 22500},
            {u"otherDeductionPaise"_s, 500},
            {u"bankName"_s, u"State Bank"_s},
            {u"bankAccount"_s, u"00112233"_s},
            {u"ifsc"_s, u"SBIN0000001"_s},
            {u"pan"_s, u"ABCDE1234F"_s},
            {u"uan"_s, u"100200300400"_s},
            {u"elOpening"_s, 4.5},
            {u"elOpeningFy"_s, 2025}};
}

// Every key of each record, none null: what toJson must write back unchanged.
QJsonObject fullMap(const QString &record)
{
    if (record == u"Account")
        return {{u"id"_s, u"u1"_s},
                {u"username"_s, u"meera"_s},
                {u"name"_s, u"Meera Rao"_s},
                {u"role"_s, u"hr"_s},
                {u"department"_s, u"People"_s}};
    // The three flags are the reverse of their defaults: active and loginEnabled are true when
    // missing, hasLogin is false. If reading dropped one of them, the written map would differ.
    if (record == u"Employee")
        return {{u"id"_s, u"e1"_s},
                {u"code"_s, u"VUV-007"_s},
                {u"name"_s, u"Arjun Nair"_s},
                {u"department"_s, u"Site"_s},
                {u"designation"_s, u"Electrician"_s},
                {u"joiningDate"_s, u"2023-06-01"_s},
                {u"leavingDate"_s, u"2025-12-31"_s},
                {u"active"_s, false},
                {u"hasLogin"_s, true},
                {u"loginEnabled"_s, false},
                {u"phone"_s, u"+91 98000 00000"_s},
                {u"email"_s, u"arjun@example.com"_s},
                {u"emergencyContact"_s, u"Lata 98111 11111"_s},
                {u"bloodGroup"_s, u"O+"_s},
                {u"branch"_s, u"Pune"_s},
                {u"biometricId"_s, u"17"_s},
                {u"updatedAt"_s, u"2025-01-02T03:04:05.000Z"_s},
                {u"updatedBy"_s, u"meera"_s},
                {u"pay"_s, payMap()}};
    if (record == u"EmployeePay")
        return payMap();
    if (record == u"EmployeeRef")
        return {{u"id"_s, u"e1"_s},
                {u"code"_s, u"VUV-007"_s},
                {u"name"_s, u"Arjun Nair"_s},
                {u"department"_s, u"Site"_s},
                {u"designation"_s, u"Electrician"_s}};
    if (record == u"DprTask")
        return taskMap(u"in_progress"_s);
    if (record == u"DprComment")
        return commentMap();
    // Two of the three tasks are delayed and there is one comment; derivedValues counts on these
    // numbers. The status is sent_back although reviewedAt is set, so a status worked out from
    // reviewedAt would not match.
    if (record == u"DprReport")
        return {{u"id"_s, 41},
                {u"employeeId"_s, u"e1"_s},
                {u"employeeCode"_s, u"VUV-007"_s},
                {u"employeeName"_s, u"Arjun Nair"_s},
                {u"department"_s, u"Site"_s},
                {u"reportDate"_s, u"2025-01-31"_s},
                {u"tasks"_s, QJsonArray{taskMap(), taskMap(u"delayed"_s), taskMap(u"delayed"_s)}},
                {u"roadblocks"_s, u"Cable late"_s},
                {u"planTomorrow"_s, u"Panel 4"_s},
                {u"createdAt"_s, u"2025-01-31T12:00:00.000Z"_s},
                {u"updatedAt"_s, u"2025-01-31T12:30:00.000Z"_s},
                {u"reviewedAt"_s, u"2025-02-01T09:00:00.000Z"_s},
                {u"reviewedBy"_s, u"meera"_s},
                {u"comments"_s, QJsonArray{commentMap()}},
                {u"status"_s, u"sent_back"_s},
                {u"statusBy"_s, u"meera"_s},
                {u"statusAt"_s, u"2025-02-01T09:05:00.000Z"_s},
                {u"reopenedAt"_s, u"2025-02-01T09:05:00.000Z"_s},
                {u"unreadComments"_s, 1},
                {u"commentCount"_s, 1}};
    if (record == u"DprInput")
        return {{u"reportDate"_s, u"2025-01-31"_s},
                {u"tasks"_s, QJsonArray{taskMap(), taskMap(u"delayed"_s)}},
                {u"roadblocks"_s, u"None"_s},
                {u"planTomorrow"_s, u"Panel 4"_s}};
    if (record == u"AppNotification")
        return {{u"id"_s, 77},
                {u"kind"_s, u"report_comment"_s},
                {u"title"_s, u"New comment"_s},
                {u"body"_s, u"Meera commented"_s},
                {u"link"_s, u"report:2025-01-31"_s},
                {u"createdAt"_s, u"2025-02-01T09:00:00.000Z"_s},
                {u"read"_s, true}};
    // qFatal ends the program, so no return is needed after it. A record added to the list of
    // names without a fixture stops the run here instead of being tested with an empty map.
    qFatal("no fixture for %s", qPrintable(record));
}

// Reads a map as the named record and writes it back.
QJsonObject readAndWrite(const QString &record, const QJsonObject &o)
{
    // Maps a record name to a function that reads and writes that type. The table is static and is
    // built once, on the first call. Exceptions thrown by fromJson pass straight through to the
    // caller, which the failure cases need.
    static const QHash<QString, std::function<QJsonObject(const QJsonObject &)>> readers{
        {u"Account"_s, [](const QJsonObject &m) { return Account::fromJson(m).toJson(); }},
        {u"Employee"_s, [](const QJsonObject &m) { return Employee::fromJson(m).toJson(); }},
        {u"EmployeePay"_s, [](const QJsonObject &m) { return EmployeePay::fromJson(m).toJson(); }},
        {u"EmployeeRef"_s, [](const QJsonObject &m) { return EmployeeRef::fromJson(m).toJson(); }},
        {u"DprTask"_s, [](const QJsonObject &m) { return DprTask::fromJson(m).toJson(); }},
        {u"DprComment"_s, [](const QJsonObject &m) { return DprComment::fromJson(m).toJson(); }},
        {u"DprReport"_s, [](const QJsonObject &m) { return DprReport::fromJson(m).toJson(); }},
        {u"DprInput"_s, [](const QJsonObject &m) { return DprInput::fromJson(m).toJson(); }},
        {u"AppNotification"_s, [](const QJsonObject &m) { return AppNotification::fromJson(m).toJson(); }},
    };
    // An unknown name yields an empty std::function, and calling that throws
    // std::bad_function_call. Each name in the list below therefore needs an entry in the table
    // above.
    return readers.value(record)(o);
}

// Drives the round-trip cases and the missing or null key cases. A new record has to be added
// here, in fullMap, in readAndWrite and in requiredKeys. Forgetting the last one goes unnoticed,
// because looking up an absent name gives an empty list and so no rows.
const QStringList records{u"Account"_s,    u"Employee"_s,  u"EmployeePay"_s, u"EmployeeRef"_s,    u"DprTask"_s,
                          u"DprComment"_s, u"DprReport"_s, u"DprInput"_s,    u"AppNotification"_s};

// The keys whose absence or null must make fromJson throw. EmployeePay has none, since its missing
// amounts read as zero or null. Keys left out of a list, such as authorKind of a comment or status
// of a report, have a fallback that defaultsWritten_data spells out.
const QHash<QString, QStringList> requiredKeys{
    {u"Account"_s, {u"id"_s, u"username"_s, u"name"_s, u"role"_s}},
    {u"Employee"_s, {u"id"_s, u"code"_s, u"name"_s}},
    {u"EmployeePay"_s, {}},
    {u"EmployeeRef"_s, {u"id"_s, u"code"_s, u"name"_s}},
    {u"DprTask"_s, {u"name"_s, u"description"_s, u"status"_s}},
    {u"DprComment"_s, {u"id"_s, u"authorName"_s, u"body"_s, u"createdAt"_s}},
    {u"DprReport"_s,
     {u"id"_s, u"employeeId"_s, u"employeeCode"_s, u"employeeName"_s, u"reportDate"_s, u"tasks"_s, u"planTomorrow"_s,
      u"createdAt"_s, u"updatedAt"_s}},
    {u"DprInput"_s, {u"reportDate"_s, u"tasks"_s, u"planTomorrow"_s}},
    {u"AppNotification"_s, {u"id"_s, u"kind"_s, u"title"_s, u"createdAt"_s}},
};

// Records are compared as text. QJsonObject keeps its keys sorted, so the order in which a fixture
// lists them has no effect, while a null and an absent key still look different.
QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

class tst_Models : public QObject
{
    Q_OBJECT

private slots:
    // Every key read and written back under its own name and type.
    void fullMapsRoundTrip_data()
    {
        QTest::addColumn<QString>("record");
        for (const QString &r : records)
            QTest::newRow(qPrintable(r)) << r;
    }

    void fullMapsRoundTrip()
    {
        QFETCH(QString, record);
        const QJsonObject full = fullMap(record);
        // The whole text is compared, so an extra key written by toJson fails just as a lost one
        // does.
        QCOMPARE(compact(readAndWrite(record, full)), compact(full));
    }

    // Optional keys left out: toJson writes the defaults, nothing as null.
    void defaultsWritten_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QJsonObject>("input");
        QTest::addColumn<QJsonObject>("output");

        QTest::newRow("Account") << u"Account"_s
                                 << QJsonObject{{u"id"_s, u"u1"_s},
                                                {u"username"_s, u"a"_s},
                                                {u"name"_s, u"A"_s},
                                                {u"role"_s, u"employee"_s}}
                                 << QJsonObject{{u"id"_s, u"u1"_s},
                                                {u"username"_s, u"a"_s},
                                                {u"name"_s, u"A"_s},
                                                {u"role"_s, u"employee"_s},
                                                {u"department"_s, u""_s}};
        // Without pay terms the output has no pay key at all, not even a null one. Dates and
        // updatedAt come back as null and other texts as empty. An explicit null joiningDate is
        // treated like the missing leavingDate.
        QTest::newRow("Employee without pay") << u"Employee"_s
                                              << QJsonObject{{u"id"_s, u"e1"_s},
                                                             {u"code"_s, u"C1"_s},
                                                             {u"name"_s, u"N"_s},
                                                             {u"joiningDate"_s, QJsonValue::Null}}
                                              << QJsonObject{{u"id"_s, u"e1"_s},
                                                             {u"code"_s, u"C1"_s},
                                                             {u"name"_s, u"N"_s},
                                                             {u"department"_s, u""_s},
                                                             {u"designation"_s, u""_s},
                                                             {u"joiningDate"_s, QJsonValue::Null},
                                                             {u"leavingDate"_s, QJsonValue::Null},
                                                             {u"active"_s, true},
                                                             {u"hasLogin"_s, false},
                                                             {u"loginEnabled"_s, true},
                                                             {u"phone"_s, u""_s},
                                                             {u"email"_s, u""_s},
                                                             {u"emergencyContact"_s, u""_s},
                                                             {u"bloodGroup"_s, u""_s},
                                                             {u"branch"_s, u""_s},
                                                             {u"biometricId"_s, u""_s},
                                                             {u"updatedAt"_s, QJsonValue::Null},
                                                             {u"updatedBy"_s, u""_s}};
        // The amounts fall into two groups. Salary, bonus and the two deduction amounts become 0
        // when missing, but otRatePaise, pfPaise and esiPaise stay null, so "not set" can be told
        // apart from a rate of zero. The same holds for elOpeningFy. The whole number 3 is
        // accepted for elOpening although the field is a real.
        QTest::newRow("EmployeePay, amounts missing or null")
            << u"EmployeePay"_s << QJsonObject{{u"otRatePaise"_s, QJsonValue::Null}, {u"elOpening"_s, 3}}
            << QJsonObject{{u"monthlySalaryPaise"_s, 0},
                           {u"otRatePaise"_s, QJsonValue::Null},
                           {u"defaultBonusPaise"_s, 0},
                           {u"defaultDeductionPaise"_s, 0},
                           {u"pfPaise"_s, QJsonValue::Null},
                           {u"esiPaise"_s, QJsonValue::Null},
                           {u"otherDeductionPaise"_s, 0},
                           {u"bankName"_s, u""_s},
                           {u"bankAccount"_s, u""_s},
                           {u"ifsc"_s, u""_s},
                           {u"pan"_s, u""_s},
                           {u"uan"_s, u""_s},
                           {u"elOpening"_s, 3.0},
                           {u"elOpeningFy"_s, QJsonValue::Null}};
        // A null department reads the same as a missing designation: both are written back as
        // empty text.
        QTest::newRow("EmployeeRef") << u"EmployeeRef"_s
                                     << QJsonObject{{u"id"_s, u"e1"_s},
                                                    {u"code"_s, u"C1"_s},
                                                    {u"name"_s, u"N"_s},
                                                    {u"department"_s, QJsonValue::Null}}
                                     << QJsonObject{{u"id"_s, u"e1"_s},
                                                    {u"code"_s, u"C1"_s},
                                                    {u"name"_s, u"N"_s},
                                                    {u"department"_s, u""_s},
                                                    {u"designation"_s, u""_s}};
        // A comment without an author kind counts as written by staff, so byEmployee is false for
        // it.
        QTest::newRow("DprComment without author kind")
            << u"DprComment"_s
            << QJsonObject{{u"id"_s, 1}, {u"authorName"_s, u"A"_s}, {u"body"_s, u"B"_s}, {u"createdAt"_s, u"T"_s}}
            << QJsonObject{{u"id"_s, 1},
                           {u"authorName"_s, u"A"_s},
                           {u"authorKind"_s, u"staff"_s},
                           {u"body"_s, u"B"_s},
                           {u"createdAt"_s, u"T"_s}};
        // The id is given as 5.0 to show that a whole real passes as an integer and is written as
        // 5. With neither status nor reviewedAt the status becomes submitted. Both counters start
        // at 0, and a missing comment list is written as an empty list rather than null.
        QTest::newRow("DprReport, no status, no comments") << u"DprReport"_s
                                                           << QJsonObject{{u"id"_s, 5.0},
                                                                          {u"employeeId"_s, u"e1"_s},
                                                                          {u"employeeCode"_s, u"C1"_s},
                                                                          {u"employeeName"_s, u"N"_s},
                                                                          {u"reportDate"_s, u"2025-01-31"_s},
                                                                          {u"tasks"_s, QJsonArray()},
                                                                          {u"planTomorrow"_s, u"P"_s},
                                                                          {u"createdAt"_s, u"T1"_s},
                                                                          {u"updatedAt"_s, u"T2"_s}}
                                                           << QJsonObject{{u"id"_s, 5},
                                                                          {u"employeeId"_s, u"e1"_s},
                                                                          {u"employeeCode"_s, u"C1"_s},
                                                                          {u"employeeName"_s, u"N"_s},
                                                                          {u"department"_s, u""_s},
                                                                          {u"reportDate"_s, u"2025-01-31"_s},
                                                                          {u"tasks"_s, QJsonArray()},
                                                                          {u"roadblocks"_s, u""_s},
                                                                          {u"planTomorrow"_s, u"P"_s},
                                                                          {u"createdAt"_s, u"T1"_s},
                                                                          {u"updatedAt"_s, u"T2"_s},
                                                                          {u"reviewedAt"_s, QJsonValue::Null},
                                                                          {u"reviewedBy"_s, QJsonValue::Null},
                                                                          {u"comments"_s, QJsonArray()},
                                                                          {u"status"_s, u"submitted"_s},
                                                                          {u"statusBy"_s, QJsonValue::Null},
                                                                          {u"statusAt"_s, QJsonValue::Null},
                                                                          {u"reopenedAt"_s, QJsonValue::Null},
                                                                          {u"unreadComments"_s, 0},
                                                                          {u"commentCount"_s, 0}};
        // An empty task list is valid: the key is required, but it need not hold anything.
        QTest::newRow("DprInput without roadblocks")
            << u"DprInput"_s
            << QJsonObject{{u"reportDate"_s, u"2025-01-31"_s}, {u"tasks"_s, QJsonArray()}, {u"planTomorrow"_s, u"P"_s}}
            << QJsonObject{{u"reportDate"_s, u"2025-01-31"_s},
                           {u"tasks"_s, QJsonArray()},
                           {u"roadblocks"_s, u""_s},
                           {u"planTomorrow"_s, u"P"_s}};
        // The null link and the missing body both become empty text, and a notification without a
        // read flag counts as unread.
        QTest::newRow("AppNotification") << u"AppNotification"_s
                                         << QJsonObject{{u"id"_s, 1},
                                                        {u"kind"_s, u"k"_s},
                                                        {u"title"_s, u"t"_s},
                                                        {u"createdAt"_s, u"T"_s},
                                                        {u"link"_s, QJsonValue::Null}}
                                         << QJsonObject{{u"id"_s, 1},         {u"kind"_s, u"k"_s},
                                                        {u"title"_s, u"t"_s}, {u"body"_s, u""_s},
                                                        {u"link"_s, u""_s},   {u"createdAt"_s, u"T"_s},
                                                        {u"read"_s, false}};
    }

    void defaultsWritten()
    {
        QFETCH(QString, record);
        QFETCH(QJsonObject, input);
        QFETCH(QJsonObject, output);
        QCOMPARE(compact(readAndWrite(record, input)), compact(output));
    }

    // A required key missing, null or of another type fails the whole record;
    // so does an optional key of another type.
    void badMapsFail_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QJsonObject>("input");

        // Two rows for each required key, one with the key removed and one with it set to null.
        // The nine lists hold 33 keys, which makes 66 rows. Each row starts from a fresh full map,
        // so exactly one key is at fault.
        for (const QString &record : records) {
            for (const QString &key : requiredKeys.value(record)) {
                QJsonObject missing = fullMap(record);
                missing.remove(key);
                QTest::addRow("%s: %s missing", qPrintable(record), qPrintable(key)) << record << missing;
                QJsonObject null = fullMap(record);
                null.insert(key, QJsonValue::Null);
                QTest::addRow("%s: %s null", qPrintable(record), qPrintable(key)) << record << null;
            }
        }

        // Replaces or adds one key in an otherwise valid map, so a failure can only come from that
        // value.
        const auto with = [](const QString &record, const QString &key, const QJsonValue &value) {
            QJsonObject o = fullMap(record);
            o.insert(key, value);
            return o;
        };
        // One wrong type per row, covering required and optional keys. Reals with a fraction, such
        // as 1.5 or 100.25, are refused for integers, and so is 1e19: it is whole but lies above
        // the 64-bit maximum of about 9.22e18. The list rows check the elements as well as the
        // list itself.
        const struct
        {
            const char *name;
            QString record;
            QString key;
            QJsonValue value;
        } mistyped[] = {
            {"number for a text id", u"Account"_s, u"id"_s, 7},
            {"number for a role", u"Account"_s, u"role"_s, 1},
            {"number for an optional text", u"Account"_s, u"department"_s, 3},
            {"text for an integer id", u"DprReport"_s, u"id"_s, u"41"_s},
            {"real for an integer id", u"DprComment"_s, u"id"_s, 1.5},
            {"real for an integer amount", u"EmployeePay"_s, u"monthlySalaryPaise"_s, 100.25},
            {"text for an amount", u"EmployeePay"_s, u"otRatePaise"_s, u"150"_s},
            {"text for a real", u"EmployeePay"_s, u"elOpening"_s, u"4.5"_s},
            {"text for a boolean", u"Employee"_s, u"active"_s, u"yes"_s},
            {"number for a boolean", u"AppNotification"_s, u"read"_s, 1},
            {"list for pay terms", u"Employee"_s, u"pay"_s, QJsonArray()},
            {"object for the task list", u"DprInput"_s, u"tasks"_s, QJsonObject()},
            {"text in the task list", u"DprInput"_s, u"tasks"_s, QJsonArray{taskMap(), u"task"_s}},
            {"null in the comment list", u"DprReport"_s, u"comments"_s, QJsonArray{QJsonValue::Null}},
            {"number for a day key", u"DprReport"_s, u"reportDate"_s, 20250131},
            {"boolean for an instant", u"DprReport"_s, u"reviewedAt"_s, true},
            {"integer beyond 64 bits", u"DprReport"_s, u"commentCount"_s, 1e19},
        };
        for (const auto &row : mistyped)
            QTest::newRow(row.name) << row.record << with(row.record, row.key, row.value);

        // Pay terms may be absent, but once present they are read strictly, and an error inside
        // them fails the whole employee.
        QJsonObject badPay = fullMap(u"Employee"_s);
        QJsonObject pay = payMap();
        pay.insert(u"pfPaise"_s, u"auto"_s);
        badPay.insert(u"pay"_s, pay);
        QTest::newRow("mistyped key inside pay terms") << u"Employee"_s << badPay;

        // The faulty task comes second, after a good one, so the error appears only if the reader
        // checks elements beyond the first.
        QJsonObject badTask = fullMap(u"DprReport"_s);
        QJsonObject task = taskMap();
        task.remove(u"description"_s);
        badTask.insert(u"tasks"_s, QJsonArray{taskMap(), task});
        QTest::newRow("task without description inside a report") << u"DprReport"_s << badTask;
    }

    void badMapsFail()
    {
        QFETCH(QString, record);
        QFETCH(QJsonObject, input);
        // The exception type is part of the check. A wrong type or a missing key raises
        // JsonTypeError; a text that is no known enumeration value is covered by the next test,
        // which expects a FormatError with a precise message.
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, readAndWrite(record, input));
    }

    void unknownEnumerationValues_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QJsonObject>("input");
        QTest::addColumn<QString>("message");

        // Enumeration texts are matched exactly, including case, so "Admin" is unknown. The
        // message repeats the offending text.
        QJsonObject account = fullMap(u"Account"_s);
        account.insert(u"role"_s, u"Admin"_s);
        QTest::newRow("role label") << u"Account"_s << account << u"Unknown role: Admin"_s;

        QJsonObject report = fullMap(u"DprReport"_s);
        report.insert(u"tasks"_s, QJsonArray{taskMap(), taskMap(u"done"_s)});
        QTest::newRow("one bad task fails the report") << u"DprReport"_s << report << u"Unknown task status: done"_s;

        // The report is rebuilt from the fixture. Otherwise the bad task from the row above would
        // still be in it and could raise its own error before the status is looked at.
        report = fullMap(u"DprReport"_s);
        // "sentBack" is the spelling of the enumerator in the code; the JSON form is "sent_back".
        // Mixing up the two must not pass.
        report.insert(u"status"_s, u"sentBack"_s);
        QTest::newRow("report status") << u"DprReport"_s << report << u"Unknown report status: sentBack"_s;

        QJsonObject input = fullMap(u"DprInput"_s);
        input.insert(u"tasks"_s, QJsonArray{taskMap(u"In_Progress"_s)});
        QTest::newRow("task status case") << u"DprInput"_s << input << u"Unknown task status: In_Progress"_s;
    }

    void unknownEnumerationValues()
    {
        QFETCH(QString, record);
        QFETCH(QJsonObject, input);
        QFETCH(QString, message);
        // If nothing is thrown, QFAIL ends the test. An exception of another type is not caught
        // here and makes the test fail as well.
        try {
            readAndWrite(record, input);
            QFAIL("no error");
        } catch (const FormatError &e) {
            QCOMPARE(e.message(), message);
        }
    }

    // The rule behind the rows: a status that is present decides by itself. If it is missing or
    // null, a reviewedAt value means reviewed, and without one the report counts as submitted.
    void reportStatus_data()
    {
        QTest::addColumn<QJsonValue>("status");
        QTest::addColumn<QJsonValue>("reviewedAt");
        QTest::addColumn<DprStatus>("expected");
        // An undefined value marks a key to be left out of the map, while a null is really stored.
        // That keeps the "absent" and "null" rows apart.
        const QJsonValue absent(QJsonValue::Undefined);
        const QJsonValue null(QJsonValue::Null);
        const QJsonValue reviewed(u"2025-02-01T09:00:00Z"_s);
        QTest::newRow("neither") << absent << absent << DprStatus::submitted;
        QTest::newRow("both null") << null << null << DprStatus::submitted;
        QTest::newRow("reviewed at, no status") << absent << reviewed << DprStatus::reviewed;
        QTest::newRow("reviewed at, null status") << null << reviewed << DprStatus::reviewed;
        QTest::newRow("status wins over reviewed at") << QJsonValue(u"approved"_s) << reviewed << DprStatus::approved;
        // An explicit submitted stays as it is and is not raised to reviewed just because
        // reviewedAt is filled in.
        QTest::newRow("submitted though reviewed at") << QJsonValue(u"submitted"_s) << reviewed << DprStatus::submitted;
        QTest::newRow("sent back") << QJsonValue(u"sent_back"_s) << absent << DprStatus::sentBack;
    }

    void reportStatus()
    {
        QFETCH(QJsonValue, status);
        QFETCH(QJsonValue, reviewedAt);
        QFETCH(DprStatus, expected);
        QJsonObject o = fullMap(u"DprReport"_s);
        // The fixture has both keys filled, so they are removed first. Without this the "neither"
        // row would still carry sent_back and a review time.
        o.remove(u"status"_s);
        o.remove(u"reviewedAt"_s);
        if (!status.isUndefined())
            o.insert(u"status"_s, status);
        if (!reviewedAt.isUndefined())
            o.insert(u"reviewedAt"_s, reviewedAt);
        const DprReport r = DprReport::fromJson(o);
        QVERIFY(r.status == expected);
        // The derived status is also written out, so a record read without one gains it on the
        // next save.
        QCOMPARE(r.toJson().value(u"status"_s).toString(), wire(expected));
    }

    void derivedValues()
    {
        const DprReport report = DprReport::fromJson(fullMap(u"DprReport"_s));
        // Counts the tasks whose status is delayed: the fixture has one completed and two delayed,
        // which gives 2.
        QCOMPARE(report.delayedCount(), 2);
        QCOMPARE(report.tasks.size(), 3);
        QCOMPARE(report.comments.size(), 1);
        QVERIFY(report.comments.first().byEmployee());

        // Only the exact text "employee" counts. Unlike a role or a status, an unrecognised kind
        // such as "Employee" raises no error; it simply makes byEmployee false.
        const auto byEmployee = [](const QJsonValue &kind) {
            QJsonObject o = commentMap();
            o.insert(u"authorKind"_s, kind);
            return DprComment::fromJson(o).byEmployee();
        };
        QVERIFY(byEmployee(u"employee"_s));
        QVERIFY(!byEmployee(u"hr"_s));
        QVERIFY(!byEmployee(u"staff"_s));
        QVERIFY(!byEmployee(u"Employee"_s));
        QVERIFY(!byEmployee(QJsonValue::Null));
    }

    // Looks at the fields themselves. A round trip alone would not notice two keys swapped in both
    // fromJson and toJson, because the two mistakes would cancel out.
    void readValues()
    {
        const Employee e = Employee::fromJson(fullMap(u"Employee"_s));
        // Checked before the lines below dereference the optional; QVERIFY leaves the test when it
        // fails.
        QVERIFY(e.pay);
        QCOMPARE(e.pay->otRatePaise, std::optional<qint64>(15000));
        QCOMPARE(e.pay->elOpening, 4.5);
        QCOMPARE(e.joiningDate, std::optional(u"2023-06-01"_s));

        const Account a = Account::fromJson(fullMap(u"Account"_s));
        QVERIFY(a.role == Role::hr);
        QCOMPARE(Account::fromJson(a.toJson()), a);
    }

    void draftsSurviveStorage()
    {
        const DprInput input = DprInput::fromJson(fullMap(u"DprInput"_s));
        QCOMPARE(input.tasks.size(), 2);
        QVERIFY(input.tasks.at(1).status == TaskStatus::delayed);
        // Through the text a draft is stored as.
        const QByteArray stored = QJsonDocument(input.toJson()).toJson(QJsonDocument::Compact);
        // Equality is tested on the records rather than on the text, so operator== takes part in
        // the check. The change made below shows that it does not simply return true.
        QVERIFY(DprInput::fromJson(QJsonDocument::fromJson(stored).object()) == input);

        DprInput changed = input;
        // Goes from completed to in progress, a difference one level down inside the task list.
        // Changing the copy detaches its list, so the original draft keeps its value.
        changed.tasks[0].status = TaskStatus::inProgress;
        QVERIFY(!(changed == input));
    }

    // A draft's stored text is written directly; it must be the text of its
    // map, whatever the fields hold.
    void draftTextIsItsMapsText_data()
    {
        QTest::addColumn<DprInput>("input");
        // Together these two units form U+1F600, a character outside the basic plane that takes
        // four bytes in UTF-8. Used apart, each is an unpaired surrogate.
        const QChar high(0xD83D), low(0xDE00);
        const DprInput full = DprInput::fromJson(fullMap(u"DprInput"_s));
        QTest::newRow("full") << full;
        // A default-constructed draft has null strings and no tasks, yet its text must still match
        // that of its map.
        QTest::newRow("nothing filled") << DprInput{};
        DprInput escapes = full;
        escapes.tasks[0].name = u"\"quoted\" \\ back/slash"_s;
        escapes.tasks[0].description = u"line\nbreak\ttab\r\b\f"_s + QChar(0x01) + QChar(0x1F) + QChar(0) + QChar(0x7F);
        escapes.roadblocks = u"₹ 1,200 — café "_s + high + low + u" 日本"_s;
        QTest::newRow("escapes and non-ASCII") << escapes;
        // Runs of plain text longer than eight units, broken at every place
        // within a run of eight by what needs escaping or encoding.
        DprInput runs = full;
        // One character for each of the eight positions: two that need a backslash, the last
        // control character, the last ASCII code, one of two UTF-8 bytes and three of three bytes,
        // up to the highest 16-bit unit. The loop below indexes this list, so it must keep at
        // least eight entries.
        const QList<QChar> breaks{u'"',        u'\\',         QChar(0x1F),   QChar(0x7F),
                                  QChar(0xE9), QChar(0x20B9), QChar(0x8000), QChar(0xFFFF)};
        for (qsizetype at = 0; at < 8; ++at) {
            QString text = u"Called the two new leads again"_s;
            // The text has 30 units and the break goes in at index 8 to 15, so the first eight are
            // plain and the break falls on each place of the second eight in turn.
            text.insert(8 + at, breaks.at(at));
            // The name is 31 units long, one short of four eights, so each repeat moves the break
            // back by one place. For at = 2 the breaks sit at 10, 41 and 72, which are places 2, 1
            // and 0 within their eights. The short piece after the surrogate pair varies the
            // length of the tail from 0 to 7 units.
            runs.tasks << DprTask{text, text.repeated(at + 1) + high + low + text.left(at), TaskStatus::completed};
        }
        QTest::newRow("long runs broken anywhere") << runs;
        DprInput lone = full;
        // No two neighbours form a valid pair here: the first high is followed by a dash, the lows
        // come without a high before them, and the last high ends the string. The direct writer
        // must treat each of them just as the map's text does.
        lone.planTomorrow = QString(high) + u"-"_s + low + QString(low) + high;
        // The whole string is one high surrogate, so looking for its partner would read beyond the
        // end.
        lone.tasks[1].name = QString(high);
        QTest::newRow("lone surrogates") << lone;
        DprInput every = full;
        every.tasks.clear();
        // Runs over the list of statuses, so a value added to allTaskStatuses is covered without
        // touching this test. The description is a null QString, which must be written the same
        // way as in the map's text.
        for (const TaskStatus status : allTaskStatuses)
            every.tasks << DprTask{u"t"_s, QString(), status};
        QTest::newRow("every status, empty description") << every;
        DprInput long_ = full;
        // 30 tasks of 240 + 2,000 characters make 67,200 characters of task text, by far the
        // longest output in the table.
        long_.tasks = QList<DprTask>(30, DprTask{QString(240, u'n'), QString(2000, u'd'), TaskStatus::delayed});
        QTest::newRow("at the limits") << long_;
    }

    void draftTextIsItsMapsText()
    {
        QFETCH(DprInput, input);
        // The comparison is byte for byte, so the order of the keys, the spacing and the choice of
        // escapes must all agree. A field added to toJson has to be added to toJsonText at the
        // matching place.
        QCOMPARE(input.toJsonText(), jsonBytes(input.toJson()));
    }
};

// This main creates no application object, so the cases above must not depend on an event loop or
// on application settings.
QTEST_APPLESS_MAIN(tst_Models)
#include "tst_models.moc"
