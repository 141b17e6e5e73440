/*
 * Builds sample server records as QJsonObject values, parsed from literal text by obj() or put
 * together key by key. Larger records nest the smaller ones: the register and payslip reuse the
 * month constants and payroll line, while the sheet, grid and dashboard reuse the employee
 * reference. A test takes one of these and bends it with with() or without() to get a changed or
 * missing key. No state is shared, since each call builds its result afresh, and the functions are
 * inline so that several test sources can include them.
 */
#pragma once

// Small, valid JSON maps of the records the server sends, for decoding tests.
// Each holds only what the record requires plus a few telling values.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vuv::test::fixtures {

// Stops the whole test program on bad text, so a typo in a fixture can't pass on as an empty
// object and look like a decoding failure. The isObject() test also catches text that parses but
// has another top level, such as "[1]".
inline QJsonObject obj(const char *json)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        qFatal("bad fixture JSON: %s", json);
    return doc.object();
}

// Takes the object by value, so the insert changes only this copy and the caller's fixture stays
// as it was. A key already there has its value replaced; nest calls to change several.
inline QJsonObject with(QJsonObject o, const QString &key, const QJsonValue &value)
{
    o.insert(key, value);
    return o;
}

// Removing a key that isn't there changes nothing and raises no error, so a misspelt key hands
// back the full record.
inline QJsonObject without(QJsonObject o, const QString &key)
{
    o.remove(key);
    return o;
}

inline QJsonObject account()
{
    return obj(R"({"id":"u1","username":"asha","name":"Asha Rao","role":"employee"})");
}

// The id "e1" is the one report(), employeeRef() and payrollLine() carry; the account's id "u1" is
// separate.
inline QJsonObject employee()
{
    return obj(R"({"id":"e1","code":"VUV001","name":"Asha Rao","department":"Ops"})");
}

inline QJsonObject employeeRef()
{
    return obj(R"({"id":"e1","code":"VUV001","name":"Asha Rao"})");
}

// The record id is a number while the employee id is a string, and reportDate is a bare date
// beside full UTC timestamps.
inline QJsonObject report()
{
    return obj(R"({"id":41,"employeeId":"e1","employeeCode":"VUV001","employeeName":"Asha Rao",
                   "reportDate":"2025-05-02","status":"submitted",
                   "tasks":[{"name":"Audit","description":"Stock audit","status":"completed"}],
                   "planTomorrow":"Inventory","createdAt":"2025-05-02T10:00:00Z","updatedAt":"2025-05-02T10:00:00Z"})");
}

inline QJsonObject notification()
{
    return obj(R"({"id":9,"kind":"comment","title":"New comment","createdAt":"2025-05-02T11:00:00Z"})");
}

// Earned and used carry halves, and no closing figure is given: 2 + 1.5 - 0.5 would come to 3.
inline QJsonObject elBalance()
{
    return obj(R"({"fy":2025,"opening":2,"earned":1.5,"used":0.5,"monthsCredited":1})");
}

// The figures agree with each other: 31 days less 1 holiday and 4 weekly offs leaves 26 working
// days.
inline QJsonObject monthConstants()
{
    return obj(R"({"totalDays":31,"holidays":1,"weeklyOffs":4,"workingDays":26})");
}

inline QJsonObject attendanceDay()
{
    return obj(R"({"date":"2025-05-02","code":"P","inTime":"09:30","outTime":"18:00"})");
}

// The 1.5 in wfh needs reading as a double; QJsonValue::toInt() would give its default instead.
inline QJsonObject attendanceSummary()
{
    return obj(R"({"present":20,"wfh":1.5,"halfDay":1,"earnedLeave":1,"unpaidLeave":0,"absent":0,"compOff":0,
                   "holidays":1,"weeklyOffs":4,"otMinutes":30,"marked":27})");
}

// Money is a whole number of paise, so 2500000 stands for 25,000 rupees.
inline QJsonObject payslipSummary()
{
    return obj(R"({"yearMonth":"2025-04","netPaise":2500000,"paidDays":30,"totalDays":30,"otMinutes":0})");
}

// Starts from the identifying keys and paidDays, then fills the remaining numeric keys with 0, so
// a test can raise just the figure it cares about.
inline QJsonObject payrollLine()
{
    QJsonObject o = obj(R"({"employeeId":"e1","employeeCode":"VUV001","employeeName":"Asha Rao","paidDays":30})");
    for (const char *key : {"monthlySalaryPaise",
                            "totalDays",
                            "employedDays",
                            "present",
                            "wfhFull",
                            "wfhHalf",
                            "compOff",
                            "halfDay",
                            "unpaidLeave",
                            "earnedLeave",
                            "absent",
                            "holidays",
                            "weeklyOffs",
                            "holidayWorked",
                            "projectedDays",
                            "earnedPaise",
                            "otMinutes",
                            "otRatePaise",
                            "otPayPaise",
                            "bonusPaise",
                            "pfPaise",
                            "esiPaise",
                            "otherDeductionPaise",
                            "oneTimeDeductionPaise"})
        o.insert(QLatin1String(key), 0);
    // Has to follow the loop, which also lists totalDays and would set it back to 0.
    o.insert(QStringLiteral("totalDays"), 30);
    return o;
}

// These are fixed zeros, not sums: employees stays 0 even where payrollRegister() puts this beside
// one line.
inline QJsonObject payrollTotals()
{
    QJsonObject o;
    for (const char *key : {"employees", "earnedPaise", "otPayPaise", "bonusPaise", "deductionsPaise", "grossPaise",
                            "netPaise", "adjustedRows", "projectedDays"})
        o.insert(QLatin1String(key), 0);
    return o;
}

inline QJsonObject payrollRegister()
{
    return QJsonObject{{"yearMonth", "2025-05"},
                       {"status", "draft"},
                       {"constants", monthConstants()},
                       {"lines", QJsonArray{payrollLine()}},
                       {"totals", payrollTotals()}};
}

inline QJsonObject payslip()
{
    return QJsonObject{{"yearMonth", "2025-04"},          {"status", "final"},
                       {"companyName", "Vozivida Works"}, {"employee", obj(R"({"code":"VUV001","name":"Asha Rao"})")},
                       {"constants", monthConstants()},   {"line", payrollLine()}};
}

inline QJsonObject streak()
{
    return obj(R"({"current":4,"filedThisMonth":2,"workingDaysThisMonth":20})");
}

inline QJsonObject holiday()
{
    return obj(R"({"id":3,"date":"2025-08-15","name":"Independence Day"})");
}

// The entry key is present with an explicit null, which a decoder meets differently from a missing
// key. Here elBalance is a plain number, not the object elBalance() returns.
inline QJsonObject attendanceSheet()
{
    return QJsonObject{
        {"date", "2025-05-02"},
        {"dayKind", "working"},
        {"locked", false},
        {"defaults", obj(R"({"defaultIn":"09:30"})")},
        {"rows",
         QJsonArray{QJsonObject{
             {"employee", employeeRef()}, {"entry", QJsonValue::Null}, {"suggestedCode", "P"}, {"elBalance", 1}}}}};
}

// The summary is a fixed fixture and isn't counted from the single day in the row.
inline QJsonObject attendanceGrid()
{
    return QJsonObject{{"month", "2025-05"},
                       {"today", "2025-05-02"},
                       {"constants", monthConstants()},
                       {"locked", true},
                       {"rows", QJsonArray{QJsonObject{{"employee", employeeRef()},
                                                       {"days", QJsonArray{attendanceDay()}},
                                                       {"summary", attendanceSummary()}}}}};
}

// The counts tie up, so change them together: 8 in office and 2 at home make 10 present, and with
// 1 on leave and 1 unmarked that reaches the 12 active. Reports likewise: 7 filed and 4 missing
// make 11 expected. A rate is a rounded percentage, 9 of 11 giving 82, and is null on the off day,
// when nothing is expected. The holiday is 105 days after the dashboard's date.
inline QJsonObject dashboard()
{
    return QJsonObject{
        {"date", "2025-05-02"},
        {"fy", 2025},
        {"employees", obj(R"({"active":12,"joinedThisMonth":1,"left":0})")},
        {"attendanceToday",
         QJsonObject{{"byCode", obj(R"({"P":8,"WFH":2,"EL":1})")},
                     {"present", 10},
                     {"inOffice", 8},
                     {"wfh", 2},
                     {"onLeave", QJsonArray{QJsonObject{{"employee", employeeRef()}, {"code", "EL"}}}},
                     {"unmarked", 1}}},
        {"dprToday", obj(R"({"filed":7,"expected":11,"missing":4,"unreviewed":3,"locksAt":"23:59"})")},
        {"submissionRate", obj(R"({"days":[{"date":"2025-05-01","off":false,"filed":9,"expected":11,"rate":82},
                                           {"date":"2025-05-04","off":true,"filed":0,"expected":0,"rate":null}],
                                   "average":null})")},
        {"payroll",
         obj(R"({"month":"2025-05","status":"final","netPaise":123456789,"employees":12,"adjustedRows":2})")},
        {"needsAttention", QJsonArray{obj(R"({"kind":"report","title":"Review","detail":"3 waiting","reportId":41})")}},
        {"upcomingHolidays", QJsonArray{obj(R"({"date":"2025-08-15","name":"Independence Day","daysAway":105,
                                                "longWeekend":true})")}},
    };
}

} // namespace vuv::test::fixtures
