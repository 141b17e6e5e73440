/*
 * Answers the console's requests from fixed JSON and runs the real application against those
 * answers in a window. Small builders make the people, reports, dashboard, sheet rows and payroll
 * lines, and scriptStaffServer() registers them by method and path. StaffConsole sets the clock,
 * scripts the server and fills the saved storage before it starts the harness; a test then calls
 * start() to show the window and reach the landing page, and open() or resize() after that. The
 * answers share ids, the day 2025-12-12 and several sums as plain literals, so a change to one
 * answer usually has to be carried by hand into the others.
 */
#pragma once

// The whole staff console over the real route table and session, on the
// local test server scripted with what a company's server sends, long texts
// included: long names, long attention details, a 430-character comment,
// December and September, five-digit overtime.

#include "../app/employee/EmployeeApp.h"
#include "ScriptedFileDialogs.h"

#include "platform/services/HostServiceProviders.h"

#include <QJsonArray>
#include <QJsonObject>

namespace vuv::test {

// Every page of the console, and the pages opened from its lists.
inline const QStringList kStaffPages{QStringLiteral("/hr"),
                                     QStringLiteral("/hr/inbox"),
                                     QStringLiteral("/hr/inbox/41"),
                                     QStringLiteral("/hr/employees"),
                                     QStringLiteral("/hr/employees/e1"),
                                     QStringLiteral("/hr/employees/new"),
                                     QStringLiteral("/hr/attendance"),
                                     QStringLiteral("/hr/payroll"),
                                     QStringLiteral("/hr/tools"),
                                     QStringLiteral("/hr/settings"),
                                     QStringLiteral("/hr/users"),
                                     QStringLiteral("/hr/more"),
                                     QStringLiteral("/hr/more/account")};

// Friday 12 December 2025, mid-morning.
inline const QDateTime kStaffFriday(QDate(2025, 12, 12), QTime(10, 30));

// The one signed-in person. The saved session, the /api/me answer and the row "s1" of /api/staff
// describe this same account, so its id, username and name have to stay equal in the three places.
inline Account staffAdmin()
{
    return Account{QStringLiteral("s1"), QStringLiteral("meera"), QStringLiteral("Meera Iyer"), Role::admin, {}};
}

// A staff comment of 430 characters.
inline QString longComment()
{
    QString text = QStringLiteral(
        "Thanks for the detailed report. The vendor call notes are clear, but the site survey task needs the exact "
        "measurements of the north wing, the names of the two contractors who were present, and the photographs you "
        "mentioned in the morning meeting. Please also add why the delivery was delayed by three days and what we "
        "agreed with the transport company, so that accounts can settle the invoice before the month closes. ");
    // Pads to at least the wanted length before the cut. The text above is 418 characters; two
    // rounds of 8 bring it to 434, and left(430) then ends it on "Than".
    while (text.size() < 430)
        text += QStringLiteral("Thanks. ");
    // Trimming can only shorten the result: if an edit of the text made the cut fall just after a
    // space, the comment would come out below 430 characters.
    return text.left(430).trimmed();
}

inline QJsonObject staffEmployee(const QString &id, const QString &code, const QString &name, const QString &department,
                                 const QString &designation, bool active = true)
{
    QJsonObject o{{"id", id},
                  {"code", code},
                  {"name", name},
                  {"department", department},
                  {"designation", designation},
                  {"joiningDate", "2023-09-04"},
                  {"monthlySalaryPaise", 4500000},
                  {"phone", "+91 98450 12345"},
                  {"email", name.section(QLatin1Char(' '), 0, 0).toLower() + QStringLiteral("@example.in")},
                  {"active", active},
                  {"loginEnabled", true}};
    // The key is absent, not null, for someone who still works here.
    if (!active)
        o.insert("leavingDate", "2025-09-30");
    return o;
}

// The order is relied on. scriptStaffServer() takes people[0] for the profile of e1 and people[1]
// for the missing report, and its loops stop one short of the end to leave out the last person,
// who is the inactive one. Put a new active employee before e5, or they get no sheet row, month
// row or payroll line.
inline QJsonArray staffEmployees()
{
    return {staffEmployee("e1", "VUV001", "Venkatesh Ramakrishnan", "Web Development", "Senior full stack developer"),
            staffEmployee("e2", "VUV002", "Asha Rao", "Operations", "Site engineer"),
            staffEmployee("e3", "VUV003", "Priyadarshini Subramaniam", "Human Resources", "HR executive"),
            staffEmployee("e4", "VUV004", "Rohan Mehta", "Sales", "Account manager"),
            staffEmployee("e5", "VUV005", "Meena Pillai", "Web", "Designer", false)};
}

// A report filed on the console's day, with one completed and one delayed task. The employee code
// is built from the id by dropping its first letter, so "e3" gives "VUV003"; this agrees with
// staffEmployees() only for ids with a single digit.
inline QJsonObject staffReport(qint64 id, const QString &employeeId, const QString &name, const QString &status,
                               const QJsonArray &comments = {})
{
    return QJsonObject{
        {"id", id},
        {"employeeId", employeeId},
        {"employeeCode", "VUV00" + employeeId.mid(1)},
        {"employeeName", name},
        {"department", "Web Development"},
        {"reportDate", "2025-12-12"},
        {"tasks", QJsonArray{QJsonObject{{"name", "Site survey of the north wing"},
                                         {"description", "Measured the rooms and photographed the ducts"},
                                         {"status", "completed"}},
                             QJsonObject{{"name", "Vendor call"},
                                         {"description", "Agreed the delivery dates for September and December"},
                                         {"status", "delayed"}}}},
        {"roadblocks", "The transport company has not confirmed the truck for Monday."},
        {"planTomorrow", "Finish the review notes and send the invoice to accounts"},
        {"createdAt", "2025-12-12T09:12:00Z"},
        {"updatedAt", "2025-12-12T09:12:00Z"},
        {"status", status},
        {"comments", comments}};
}

// The figures are literals that agree with each other: 18 in the office and 3 at home make 21
// present, the four codes add up to 23 and one unmarked person makes the 24 active, and 17 reports
// filed with 6 missing make 23 expected. The holidays are counted from 12 December: 13 days to the
// 25th and 45 to 26 January.
inline QJsonObject staffDashboard()
{
    const auto item = [](const char *kind, const QString &title, const QString &detail, int reportId = 0) {
        QJsonObject o{{"kind", kind}, {"title", title}, {"detail", detail}};
        // Zero stands for no report, and the key is then left out, so only the delayed tasks item
        // carries one (41, the report scripted in full).
        if (reportId)
            o.insert("reportId", reportId);
        return o;
    };
    // One entry for each day up to the console's today. 7 December 2025 is a Sunday: it is off,
    // expects nobody and has a null rate, since 0 of 0 has no percentage. The other days have 9 of
    // 11 filed, which rounds to 82. Both branches of the rate are wrapped in QJsonValue because
    // the conditional needs one type.
    QJsonArray days;
    for (int d = 1; d <= 12; ++d)
        days.append(QJsonObject{{"date", QDate(2025, 12, d).toString(Qt::ISODate)},
                                {"off", d == 7},
                                {"filed", d == 7 ? 0 : 9},
                                {"expected", d == 7 ? 0 : 11},
                                {"rate", d == 7 ? QJsonValue() : QJsonValue(82)}});
    return QJsonObject{
        {"date", "2025-12-12"},
        {"fy", 2025},
        {"employees", QJsonObject{{"active", 24}, {"joinedThisMonth", 2}, {"left", 1}}},
        {"attendanceToday",
         QJsonObject{
             {"byCode", QJsonObject{{"P", 18}, {"WFH", 3}, {"EL", 1}, {"HD", 1}}},
             {"present", 21},
             {"inOffice", 18},
             {"wfh", 3},
             {"onLeave",
              QJsonArray{QJsonObject{
                  {"employee", QJsonObject{{"id", "e3"}, {"code", "VUV003"}, {"name", "Priyadarshini Subramaniam"}}},
                  {"code", "EL"}}}},
             {"unmarked", 1}}},
        {"dprToday",
         QJsonObject{{"filed", 17}, {"expected", 23}, {"missing", 6}, {"unreviewed", 4}, {"locksAt", "23:59"}}},
        {"submissionRate", QJsonObject{{"days", days}, {"average", 82}}},
        {"payroll", QJsonObject{{"month", "2025-12"},
                                {"status", "draft"},
                                {"netPaise", 123456789},
                                {"employees", 24},
                                {"adjustedRows", 2}}},
        {"needsAttention",
         QJsonArray{item("missing_dprs", "6 DPRs missing", "Locks at 11:59 PM"),
                    item("delayed_tasks", "Venkatesh Ramakrishnan has 3 delayed tasks",
                         "Site survey of the north wing, vendor call about the September and December deliveries, "
                         "invoice reconciliation for the transport company, and the photographs of the ducts",
                         41),
                    item("payroll_draft", "December payroll is a draft", "2 adjusted rows"),
                    item("missing_out", "Priyadarshini Subramaniam has no out time", "Yesterday")}},
        {"upcomingHolidays",
         QJsonArray{
             QJsonObject{{"date", "2025-12-25"}, {"name", "Christmas"}, {"daysAway", 13}, {"longWeekend", false}},
             QJsonObject{{"date", "2026-01-26"}, {"name", "Republic Day"}, {"daysAway", 45}, {"longWeekend", true}}}},
    };
}

// A row of the daily sheet: the person, and the code and times suggested for them. The suggested
// times match the defaults of the day's answer and of the settings.
inline QJsonObject sheetRowOf(const QJsonObject &employee, const QJsonObject &entry = {})
{
    QJsonObject o{{"employee", employee},
                  {"suggestedCode", "P"},
                  {"suggestedIn", "09:30"},
                  {"suggestedOut", "18:30"},
                  {"elBalance", 4.5}};
    // An empty entry means the day is not marked yet, told by the missing key. scriptStaffServer()
    // passes none, so the sheet's rows arrive unmarked.
    if (!entry.isEmpty())
        o.insert("entry", entry);
    return o;
}

// One person's line in the register, with `ot` in minutes and money in paise. Pay earned is
// 4500000 × 29.5 / 31 = 4282258, rounded down. The provident fund figure follows the scripted
// settings: 1200 basis points of the 1500000 ceiling is 180000. These are literals, so changing
// the salary or the days means working them out again; only the overtime pay is computed.
inline QJsonObject payrollLineOf(const QJsonObject &employee, int ot)
{
    // Overtime pay multiplies before it divides, so that no minutes are lost to rounding: 12345 ×
    // 25000 / 60 = 5143750. The cast to qint64 comes first because the product would overflow an
    // int from 85,900 minutes on.
    QJsonObject o{{"employeeId", employee["id"]},
                  {"employeeCode", employee["code"]},
                  {"employeeName", employee["name"]},
                  {"department", employee["department"]},
                  {"monthlySalaryPaise", 4500000},
                  {"totalDays", 31},
                  {"employedDays", 31},
                  {"present", 20},
                  {"wfhFull", 2},
                  {"wfhHalf", 1},
                  {"compOff", 0},
                  {"halfDay", 1},
                  {"unpaidLeave", 0},
                  {"earnedLeave", 1},
                  {"absent", 0},
                  {"holidays", 1},
                  {"weeklyOffs", 4},
                  {"holidayWorked", 0},
                  {"projectedDays", 0},
                  {"paidDays", 29.5},
                  {"earnedPaise", 4282258},
                  {"otMinutes", ot},
                  {"otRatePaise", 25000},
                  {"otPayPaise", qint64(ot) * 25000 / 60},
                  {"bonusPaise", 0},
                  {"pfPaise", 180000},
                  {"esiPaise", 0},
                  {"otherDeductionPaise", 0},
                  {"oneTimeDeductionPaise", 0},
                  {"statutory", true}};
    return o;
}

// Everything the console reads, as a company's server answers it.
inline void scriptStaffServer(TestServer &server)
{
    using namespace fixtures;
    // An empty object with status 200 for requests that have no answer of their own below, so a
    // page that asks for something else gets valid JSON.
    server.onAny(Reply::json(200, QJsonObject()));
    // One list feeds the employees, profile, missing report, daily sheet, month grid and payroll
    // answers, which keeps ids and names the same between pages.
    const QJsonArray people = staffEmployees();
    server.on("GET", "/api/me", jsonReply(200, accountAnswer(staffAdmin(), false)));
    // The link names report 41, the one that has a detail answer below.
    server.on("GET", "/api/me/notifications",
              Reply::json(200, obj(R"({"unread":1,"notifications":[{"id":7,"kind":"filed",
                  "title":"Venkatesh Ramakrishnan filed the report of 12 December","body":"3 tasks, 1 delayed",
                  "link":"report-id:41","createdAt":"2025-12-12T09:12:00Z","read":false}]})")));
    server.on("GET", "/api/dashboard", Reply::json(200, staffDashboard()));
    // One comment from each side, staff and employee, so the thread shows both kinds; the staff
    // one is the long text.
    const QJsonArray comments{QJsonObject{{"id", 1},
                                          {"authorName", "Meera Iyer"},
                                          {"authorKind", "staff"},
                                          {"body", longComment()},
                                          {"createdAt", "2025-12-12T10:05:00Z"}},
                              QJsonObject{{"id", 2},
                                          {"authorName", "Venkatesh Ramakrishnan"},
                                          {"authorKind", "employee"},
                                          {"body", "I will add the measurements and the photographs by this evening."},
                                          {"createdAt", "2025-12-12T10:20:00Z"}}};
    // The same object answers both the list and the single report, so the two cannot disagree. Its
    // id is also part of the page /hr/inbox/41 in kStaffPages.
    const QJsonObject report = staffReport(41, "e1", "Venkatesh Ramakrishnan", "submitted", comments);
    server.on(
        "GET", "/api/reports",
        Reply::json(200, QJsonObject{{"reports",
                                      QJsonArray{report, staffReport(42, "e3", "Priyadarshini Subramaniam", "reviewed"),
                                                 staffReport(43, "e4", "Rohan Mehta", "sent_back")}}}));
    server.on("GET", "/api/reports/41", Reply::json(200, QJsonObject{{"report", report}}));
    // Written by hand to match the answers around it: three reports in the list, two of them not
    // "reviewed", and one person missing. Adding a report or changing a status means changing
    // these too.
    server.on(
        "GET", "/api/reports/counts",
        Reply::json(
            200, QJsonObject{
                     {"date", "2025-12-12"}, {"filed", 3}, {"unreviewed", 2}, {"missing", 1}, {"unreviewedAll", 2}}));
    // people[1] is Asha Rao, the one active employee without a report in the list above.
    server.on(
        "GET", "/api/reports/missing",
        Reply::json(200, QJsonObject{{"rows", QJsonArray{QJsonObject{{"employee", people[1]},
                                                                     {"lastFiledDate", "2025-12-10"},
                                                                     {"lastFiledAt", "2025-12-10T18:42:00Z"}}}}}));
    server.on("GET", "/api/employees", Reply::json(200, QJsonObject{{"employees", people}}));
    // The code after VUV005, the last one in staffEmployees().
    server.on("GET", "/api/employees/next-code", Reply::json(200, QJsonObject{{"code", "VUV006"}}));
    server.on("GET", "/api/employees/e1", Reply::json(200, QJsonObject{{"employee", people[0]}, {"el", elBalance()}}));
    // Nine months credited at the settings' 1.5 days a month make the 13.5 earned.
    server.on("GET", "/api/leave/el",
              Reply::json(200, QJsonObject{{"balances", QJsonArray{QJsonObject{{"employeeId", "e1"},
                                                                               {"fy", 2025},
                                                                               {"opening", 2},
                                                                               {"earned", 13.5},
                                                                               {"used", 4},
                                                                               {"monthsCredited", 9}}}}}));
    // One month with five-digit overtime and one with none.
    server.on("GET", "/api/payslips",
              Reply::json(200, QJsonObject{{"payslips", QJsonArray{obj(R"({"yearMonth":"2025-11","netPaise":4282258,
                                                                       "paidDays":29.5,"totalDays":30,"otMinutes":12345})"),
                                                                   obj(R"({"yearMonth":"2025-09","netPaise":4282258,
                                                                       "paidDays":30,"totalDays":30,"otMinutes":0})")}}}));
    QJsonArray sheetRows;
    // Stops before the last person, who has left the company (see staffEmployees()).
    for (int i = 0; i < people.size() - 1; ++i)
        sheetRows.append(sheetRowOf(people[i].toObject()));
    // From 09:30 to 18:30 is exactly the 540 minutes after which overtime starts, so a row with
    // the default times sits on the limit, not past it.
    server.on("GET", "/api/attendance/day",
              Reply::json(200, QJsonObject{{"date", "2025-12-12"},
                                           {"dayKind", "working"},
                                           {"locked", false},
                                           {"defaults", QJsonObject{{"defaultIn", "09:30"},
                                                                    {"defaultOut", "18:30"},
                                                                    {"halfDayOut", "13:30"},
                                                                    {"otAfterMinutes", 540}}},
                                           {"rows", sheetRows}}));
    QJsonArray gridRows;
    for (int i = 0; i < people.size() - 1; ++i) {
        QJsonArray days;
        // Only the days up to today are sent, although the month has 31. The 7th is the weekly
        // off, the 3rd and the 5th carry the two work-from-home codes, and the rest are present,
        // so four different codes appear in each row.
        for (int d = 1; d <= 12; ++d)
            days.append(QJsonObject{{"date", QDate(2025, 12, d).toString(Qt::ISODate)},
                                    {"code", d == 7   ? "WO"
                                             : d == 3 ? "WFH"
                                             : d == 5 ? "WFHH"
                                                      : "P"},
                                    {"inTime", "09:30"},
                                    {"outTime", "18:30"}});
        gridRows.append(QJsonObject{{"employee", people[i]}, {"days", days}, {"summary", attendanceSummary()}});
    }
    // The constants belong together: 31 days less 1 holiday and 4 weekly offs leave 26 working
    // days.
    server.on("GET", "/api/attendance/month",
              Reply::json(200, QJsonObject{{"month", "2025-12"},
                                           {"today", "2025-12-12"},
                                           {"constants", obj(R"({"totalDays":31,"holidays":1,"weeklyOffs":4,
                                                                 "workingDays":26})")},
                                           {"locked", false},
                                           {"rows", gridRows}}));
    QJsonArray lines;
    qint64 net = 0;
    for (int i = 0; i < people.size() - 1; ++i) {
        // The first person gets 12345 minutes (205 h 45 min) to try the widest figure; the others
        // get 90, 180 and 270.
        lines.append(payrollLineOf(people[i].toObject(), i == 0 ? 12345 : 90 * i));
        net += 4000000;
    }
    // Apart from the number of employees these are literals, not sums over `lines`, so they have
    // to be edited along with payrollLineOf(). Earned is 4 × 4282258, deductions are 4 × 180000,
    // gross is 17129032 + 5143750, and net is gross less deductions.
    const QJsonObject totals{{"employees", lines.size()}, {"earnedPaise", 17129032},   {"otPayPaise", 5143750},
                             {"bonusPaise", 0},           {"deductionsPaise", 720000}, {"grossPaise", 22272782},
                             {"netPaise", 21552782},      {"adjustedRows", 0},         {"projectedDays", 0}};
    // Two months get the same lines and totals. The month is read back from the path: the last 7
    // characters of "/api/payroll/2025-11" are "2025-11".
    for (const char *month : {"/api/payroll/2025-12", "/api/payroll/2025-11"})
        server.on(
            "GET", month,
            Reply::json(200, QJsonObject{{"register", QJsonObject{{"yearMonth", QString::fromLatin1(month).right(7)},
                                                                  {"status", "draft"},
                                                                  {"constants", monthConstants()},
                                                                  {"lines", lines},
                                                                  {"totals", totals}}}}));
    // A mistake in this JSON text does not stop the build: fromJson() gives a null document and
    // the settings arrive as an empty object. The reporting manager has to be an id from
    // staffEmployees(), and the times repeat the defaults of the attendance answer.
    server.on("GET", "/api/settings",
              Reply::json(200, QJsonObject{{"settings", QJsonDocument::fromJson(R"({
      "company": {"name": "Vozivida Works and Services", "branch": "Head office", "city": "Bengaluru",
                  "address": "2nd floor, Lotus Court, Station Road, Bengaluru 560001", "gstin": "29ABCDE1234F1Z5",
                  "phone": "+91 80 4000 1234", "email": "hr@vozivida.in", "reportingManagerEmployeeId": "e2"},
      "attendance": {"defaultIn": "09:30", "defaultOut": "18:30", "halfDayOut": "13:30",
                     "lateGraceMinutes": 15, "otAfterMinutes": 540, "weeklyOffs": [7]},
      "dpr": {"reminderTime": "18:30", "editCutoffTime": "23:59", "editGraceDays": 1, "backfillDays": 3,
              "maxTasks": 12},
      "payroll": {"statutoryDeductions": true, "pfRateBp": 1200, "pfWageCeilingPaise": 1500000, "esiRateBp": 75,
                  "esiWageLimitPaise": 2100000, "otAutoRateBp": 80},
      "leave": {"perMonth": 1.5, "minAttendancePct": 70, "carryOver": true, "carryOverCap": 30},
      "hasLogo": false})")
                                                            .object()}}));
    // A null picture, in step with "hasLogo": false in the settings.
    server.on("GET", "/api/settings/logo", Reply::json(200, QJsonObject{{"dataUrl", QJsonValue()}}));
    // The list must not be empty: the holiday scenes wait for its rows and open the first and the
    // last of them.
    server.on("GET", "/api/holidays", Reply::json(200, obj(R"({"holidays":[
                  {"id":1,"date":"2025-08-15","name":"Independence Day"},
                  {"id":2,"date":"2025-10-02","name":"Gandhi Jayanti and Dussehra"},
                  {"id":3,"date":"2025-12-25","name":"Christmas"}]})")));
    server.on("GET", "/api/staff", Reply::json(200, obj(R"({"staff":[
                  {"id":"s1","username":"meera","name":"Meera Iyer","role":"admin","active":true},
                  {"id":"s2","username":"venkatesh.ramakrishnan","name":"Venkatesh Ramakrishnan","role":"hr",
                   "active":true}]})")));
    server.on("POST", "/api/auth/logout", Reply::json(200, QJsonObject{{"ok", true}}));
}

// How the program finds the machine when it starts.
enum class StaffStart {
    signedIn,   // a saved session: the console
    signedOut,  // a server chosen, no session: the sign-in page
    noServer,   // nothing saved: the connect page
    mustChange, // a session whose password must be changed first
};

// The program as a staff member starts it: a saved session restored against
// the server, the console's pages in a window (or, by `start`, the pages
// before it).
struct StaffConsole
{
    StateHarness h;
    // Lent to the container by address in the constructor, so it has to live until the container
    // is gone. Tests use it to choose the file that a dialog will return.
    ScriptedFileDialogs dialogs;
    QWidget window;
    // Deleted by the destructor, ahead of the container it was built on.
    VuvApp *app = nullptr;
    // Read from the container and not deleted here; it is only good while the container lives.
    Router *router = nullptr;

    explicit StaffConsole(StaffStart start = StaffStart::signedIn)
    {
        // The clock, the server's answers and the saved values are all in place before h.start()
        // below, because the session is restored from them.
        h.clock.setNow(kStaffFriday);
        h.server.takeLastPort();
        scriptStaffServer(h.server);
        // Without an address saved there is nothing to connect to, which is what leads to the
        // connect page. With the address alone, and no token, the program stops at sign-in.
        if (start != StaffStart::noServer)
            h.storage.values.insert("vuv.server_url", h.server.url().toString());
        if (start == StaffStart::signedIn || start == StaffStart::mustChange) {
            h.storage.values.insert("vuv.token", kToken);
            h.storage.values.insert("vuv.account", QString::fromUtf8(QJsonDocument(staffAdmin().toJson()).toJson()));
            h.storage.values.insert("vuv.must_change_password", start == StaffStart::mustChange ? "true" : "false");
        }
        // Scripts /api/me a second time, so it has to follow scriptStaffServer(), which answers
        // that no change is needed. The server's answer and the saved flag then say the same
        // thing.
        if (start == StaffStart::mustChange)
            h.server.on("GET", "/api/me", jsonReply(200, accountAnswer(staffAdmin(), true)));
        // Replaces what would reach outside the test: the garden's preferences are kept in memory
        // and the file dialogs are the scripted ones.
        h.start({employee::gardenStoreProvider.overrideWithValue(
                     std::make_shared<employee::GardenPrefsStore>(employee::GardenPrefsStore::inMemory())),
                 fileDialogsProvider.overrideWithValue(&dialogs), StateHarness::noDefaultServer()});
        h.container->attachTo(&window);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        app = new VuvApp(*h.container);
        layout->addWidget(app);
        router = h.container->read(routerProvider);
        router->setReducedMotion(true);
    }
    // The order matters. The app goes first, while the container it refers to still exists;
    // deleting it also takes it out of the window, which would otherwise delete it as its child.
    // The container goes next, before the members `window` it was attached to and `dialogs` it
    // points at are destroyed.
    ~StaffConsole()
    {
        window.hide();
        delete app;
        h.container.reset();
    }
    ProviderContainer &container() { return *h.container; }

    void resize(int width, int height)
    {
        window.resize(width, height);
        settle();
    }
    // Shows the window at this size and waits until the router is at `landing`. The default suits
    // only a signed-in start; for the other StaffStart values pass the page expected there, or the
    // wait runs out and the result is false.
    bool start(int width, int height, const QString &landing = QStringLiteral("/hr"))
    {
        resize(width, height);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        // Restoring the session takes turns of the event loop, so the location is polled, for up
        // to qWaitFor's default of five seconds, instead of being read once.
        const bool home = QTest::qWaitFor([&] { return router->location() == landing; });
        // Names the page reached instead, since the caller sees only false.
        if (!home)
            qWarning() << "the console stopped at" << router->location();
        settle();
        return home;
    }
    // Goes to a page and reports whether the router is still there once things have settled, so a
    // redirect elsewhere gives false. The match is on the exact string.
    bool open(const QString &location)
    {
        router->go(location);
        settle();
        return router->location() == location;
    }
    void settle() { h.settle(); }
};

} // namespace vuv::test
