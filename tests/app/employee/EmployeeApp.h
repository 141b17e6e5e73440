#pragma once

// The whole employee side over the real route table, the real session
// controller and the local test server: for tests that look across pages
// (layout at a width, contrast, what goes over the wire around a sign-out).

#include "../data/api/ApiFixtures.h"
#include "../state/StateFixture.h"
#include "PayslipSamples.h"

#include "Settle.h"

#include "features/employee/providers/GardenProviders.h"
#include "features/root/VuvApp.h"
#include "platform/router/Router.h"
#include "router/AppRouter.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace vuv::test {

// Every page an employee can reach, with the data the fixture's server holds:
// the five destinations, a filed report and a payslip opened from their
// lists, today's report editor, the notifications and the ID card.
inline const QStringList kEmployeePages{
    QStringLiteral("/today"),      QStringLiteral("/reports"),        QStringLiteral("/reports/2025-06-06"),
    QStringLiteral("/attendance"), QStringLiteral("/payslips"),       QStringLiteral("/payslips/2025-05"),
    QStringLiteral("/me"),         QStringLiteral("/dpr/2025-06-09"), QStringLiteral("/notifications"),
    QStringLiteral("/id-card")};

// Monday 9 June 2025, mid-morning: a filed report on Friday 6 June, May's payslip out.
inline const QDateTime kEmployeeMonday(QDate(2025, 6, 9), QTime(10, 0));

// May 2025 of Asha Rao as the server finalised it on 2 June: the slip the list
// and the slip's own page both show, so that both read the same net pay. May
// has 9 weekly offs (Saturdays and Sundays) and Maharashtra Day; 18 days
// present, one from home, a half day and an absence make the other 21.
inline Payslip employeeMayPayslip()
{
    Payslip may = samplePayslip();
    may.yearMonth = QStringLiteral("2025-05");
    may.employee.code = QStringLiteral("VUV001");
    may.employee.designation = QStringLiteral("Field engineer");
    may.employee.department = QStringLiteral("Ops");
    may.employee.joiningDate = QStringLiteral("2023-04-03");
    may.constants.holidays = 1;
    may.constants.weeklyOffs = 9;
    may.constants.workingDays = 21;
    may.line.employeeCode = may.employee.code;
    may.line.present = 18;
    may.line.weeklyOffs = 9;
    // 18 + 1 + 0.5 + 9 + 1: the paid days the earned salary is counted on.
    may.line.paidDays = 29.5;
    may.finalisedAt = QStringLiteral("2025-06-02T12:30:00Z");
    return may;
}

// Her review of the 6 Jun report (a stock audit, with tomorrow's inventory
// count planned): the note the notification carries is the comment on the
// report it names. It is longer than a notification row, so that the pages
// show how they cut it.
inline const char *const kEmployeeReviewNote =
    "Neat work on the stock audit. Next time add the shelf numbers of the items that came up short, so that "
    "tomorrow's inventory count can start without a call back to you.";

// June's attendance and the year's holidays as the server answers them,
// with June's one holiday, Monday 16, named `holiday`.
inline void scriptEmployeeJune(TestServer &server, const QString &holiday = QStringLiteral("Bakrid"))
{
    using namespace fixtures;
    // June so far: weekly offs on Sunday 1 and the weekend of 7 and 8, present
    // every working day but Wednesday 4 (from home), 30 minutes of OT on
    // Thursday 5; today she came in at 09:30 and has not left yet. June has 30
    // days, 9 weekly offs and Bakrid: 20 working days.
    QJsonArray june;
    const auto day = [](const char *date, const char *code, const QJsonValue &in = {}, const QJsonValue &out = {},
                        int ot = 0) {
        return QJsonObject{{"date", date}, {"code", code}, {"inTime", in}, {"outTime", out}, {"otMinutes", ot}};
    };
    june << day("2025-06-01", "WO") << day("2025-06-02", "P", "09:30", "18:00")
         << day("2025-06-03", "P", "09:25", "18:05") << day("2025-06-04", "WFH")
         << day("2025-06-05", "P", "09:30", "18:30", 30) << day("2025-06-06", "P", "09:20", "18:00")
         << day("2025-06-07", "WO") << day("2025-06-08", "WO") << day("2025-06-09", "P", "09:30");
    const QJsonObject today = june.last().toObject();
    server.on(
        "GET", "/api/me/attendance",
        Reply::json(200, QJsonObject{{"month", "2025-06"},
                                     {"constants", obj(R"({"totalDays":30,"holidays":1,"weeklyOffs":9,
                                                                 "workingDays":20})")},
                                     {"holidays", QJsonArray{QJsonObject{{"date", "2025-06-16"}, {"name", holiday}}}},
                                     {"days", june},
                                     {"summary", obj(R"({"present":5,"wfh":1,"halfDay":0,"earnedLeave":0,
                                                               "unpaidLeave":0,"absent":0,"compOff":0,"holidays":0,
                                                               "weeklyOffs":3,"otMinutes":30,"marked":9})")},
                                     {"today", today},
                                     {"weeklyOffs", QJsonArray{6, 7}},
                                     {"el", elBalance()}}));
    server.on("GET", "/api/holidays",
              Reply::json(200, QJsonObject{{"holidays", QJsonArray{QJsonObject{
                                                            {"id", 3}, {"date", "2025-06-16"}, {"name", holiday}}}}}));
}

// Everything the employee pages read, as the server answers it for Asha Rao.
inline void scriptEmployeeServer(TestServer &server)
{
    using namespace fixtures;
    QJsonObject filed = report();
    filed["reportDate"] = "2025-06-06";
    filed["createdAt"] = "2025-06-06T09:00:00Z";
    filed["updatedAt"] = "2025-06-06T09:00:00Z";
    // Meera Iyer reviewed it the next morning and left the note her
    // notification shows.
    filed["status"] = "reviewed";
    filed["reviewedAt"] = "2025-06-07T10:00:00Z";
    filed["reviewedBy"] = "Meera Iyer";
    filed["statusBy"] = "Meera Iyer";
    filed["statusAt"] = "2025-06-07T10:00:00Z";
    filed["comments"] = QJsonArray{QJsonObject{{"id", 11},
                                               {"authorName", "Meera Iyer"},
                                               {"authorKind", "staff"},
                                               {"body", kEmployeeReviewNote},
                                               {"createdAt", "2025-06-07T10:00:00Z"}}};
    filed["commentCount"] = 1;
    server.on("GET", "/api/me", jsonReply(200, accountAnswer(employeeAccount(), false)));
    server.on("GET", "/api/me/reports", Reply::json(200, QJsonObject{{"reports", QJsonArray{filed}}}));
    server.on("GET", "/api/me/reports/2025-06-06",
              Reply::json(200, QJsonObject{{"report", filed}, {"canEdit", false}}));
    server.on("GET", "/api/me/reports/2025-06-09", Reply::json(404, obj(R"({"error":"Not found"})")));
    // The one report she filed this month is her streak: one day.
    server.on("GET", "/api/me/streak", Reply::json(200, QJsonObject{{"streak", obj(R"({"current":1,"filedThisMonth":1,
                                                              "workingDaysThisMonth":20})")}}));
    server.on("GET", "/api/me/notifications",
              Reply::json(200, QJsonObject{{"unread", 1},
                                           {"notifications",
                                            QJsonArray{QJsonObject{{"id", 7},
                                                                   {"kind", "reviewed"},
                                                                   {"title", "Meera Iyer reviewed your 6 Jun report"},
                                                                   {"body", kEmployeeReviewNote},
                                                                   {"link", "report:2025-06-06"},
                                                                   {"createdAt", "2025-06-07T10:00:00Z"},
                                                                   {"read", false}}}}}));
    scriptEmployeeJune(server);
    QJsonObject person = fixtures::employee();
    person["designation"] = "Field engineer";
    person["joiningDate"] = "2023-04-03";
    server.on("GET", "/api/me/profile",
              Reply::json(200, QJsonObject{{"employee", person},
                                           {"company", obj(R"({"name":"Vozivida Works"})")},
                                           {"validUntil", "2026-03-31"},
                                           {"el", elBalance()}}));
    server.on("GET", "/api/settings", Reply::json(200, QJsonObject{{"settings", QJsonObject{}}}));
    // The year's slips from April: May as its own page shows it, and a full
    // April (₹31,000 less PF ₹1,800); the year's net so far is their sum.
    const Payslip may = employeeMayPayslip();
    const qint64 mayNet = may.line.netPaise();
    const qint64 aprilNet = 2920000;
    server.on(
        "GET", "/api/me/payslips",
        Reply::json(200, QJsonObject{{"payslips", QJsonArray{summaryOf(may.yearMonth, mayNet, may.line.paidDays,
                                                                       may.line.totalDays, may.line.otMinutes)
                                                                 .toJson(),
                                                             summaryOf(QStringLiteral("2025-04"), aprilNet).toJson()}},
                                     {"fy", 2025},
                                     {"fyNetPaise", mayNet + aprilNet}}));
    server.on("GET", "/api/me/payslips/2025-05", Reply::json(200, QJsonObject{{"payslip", may.toJson()}}));
    server.on("POST", "/api/auth/logout", Reply::json(200, QJsonObject{{"ok", true}}));
    server.on("POST", "/api/auth/employee/login", jsonReply(200, sessionAnswer(kToken, employeeAccount(), false)));
}

// The program as an employee starts it: a session saved in the keychain,
// restored against the server, and the router's pages in a window.
struct EmployeeApp
{
    StateHarness h;
    QWidget window;
    VuvApp *app = nullptr;
    Router *router = nullptr;

    explicit EmployeeApp(QList<Override> extra = {})
    {
        h.clock.setNow(kEmployeeMonday);
        h.server.takeLastPort();
        scriptEmployeeServer(h.server);
        h.storage.values = {{"vuv.server_url", h.server.url().toString()},
                            {"vuv.token", kToken},
                            {"vuv.account", QString::fromUtf8(QJsonDocument(employeeAccount().toJson()).toJson())},
                            {"vuv.must_change_password", "false"}};
        extra << employee::gardenStoreProvider.overrideWithValue(
            std::make_shared<employee::GardenPrefsStore>(employee::GardenPrefsStore::inMemory()));
        h.start(extra);
        h.container->attachTo(&window);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        app = new VuvApp(*h.container);
        layout->addWidget(app);
        router = h.container->read(routerProvider);
        router->setReducedMotion(true);
    }
    ~EmployeeApp()
    {
        window.hide();
        delete app;
        h.container.reset();
    }
    ProviderContainer &container() { return *h.container; }

    void resize(int width, int height = 800)
    {
        window.resize(width, height);
        settle();
    }
    // Shows the window and waits until the saved session is restored and the
    // first page is up.
    bool start(int width = 1280, int height = 800)
    {
        resize(width, height);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        const bool home = QTest::qWaitFor([&] { return router->location() == QStringLiteral("/today"); });
        if (!home)
            qWarning() << "the program stopped at" << router->location();
        settle();
        return home;
    }
    bool open(const QString &location)
    {
        router->go(location);
        settle();
        return router->location() == location;
    }
    void settle() { h.settle(); }
};

} // namespace vuv::test
