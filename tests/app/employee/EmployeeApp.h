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

// Everything the employee pages read, as the server answers it for Asha Rao.
inline void scriptEmployeeServer(TestServer &server)
{
    using namespace fixtures;
    QJsonObject filed = report();
    filed["reportDate"] = "2025-06-06";
    filed["createdAt"] = "2025-06-06T09:00:00Z";
    filed["updatedAt"] = "2025-06-06T09:00:00Z";
    server.on("GET", "/api/me", jsonReply(200, accountAnswer(employeeAccount(), false)));
    server.on("GET", "/api/me/reports", Reply::json(200, QJsonObject{{"reports", QJsonArray{filed}}}));
    server.on("GET", "/api/me/reports/2025-06-06",
              Reply::json(200, QJsonObject{{"report", filed}, {"canEdit", false}}));
    server.on("GET", "/api/me/reports/2025-06-09", Reply::json(404, obj(R"({"error":"Not found"})")));
    server.on("GET", "/api/me/streak", Reply::json(200, QJsonObject{{"streak", streak()}}));
    server.on("GET", "/api/me/notifications",
              Reply::json(200, obj(R"({"unread":1,"notifications":[{"id":7,"kind":"reviewed",
                  "title":"Meera Iyer reviewed your 6 Jun report","body":"Neat work on the audit.",
                  "link":"report:2025-06-06","createdAt":"2025-06-07T10:00:00Z","read":false}]})")));
    QJsonObject today = attendanceDay();
    today["date"] = "2025-06-09";
    server.on("GET", "/api/me/attendance",
              Reply::json(200, QJsonObject{{"month", "2025-06"},
                                           {"constants", monthConstants()},
                                           {"summary", attendanceSummary()},
                                           {"today", today},
                                           {"weeklyOffs", QJsonArray{6, 7}},
                                           {"el", elBalance()}}));
    server.on("GET", "/api/holidays",
              Reply::json(200, obj(R"({"holidays":[{"id":3,"date":"2025-06-16","name":"Bakrid"}]})")));
    QJsonObject person = fixtures::employee();
    person["designation"] = "Field engineer";
    person["joiningDate"] = "2023-04-03";
    server.on("GET", "/api/me/profile",
              Reply::json(200, QJsonObject{{"employee", person},
                                           {"company", obj(R"({"name":"Vozivida Works"})")},
                                           {"validUntil", "2026-03-31"},
                                           {"el", elBalance()}}));
    server.on("GET", "/api/settings", Reply::json(200, QJsonObject{{"settings", QJsonObject{}}}));
    server.on("GET", "/api/me/payslips",
              Reply::json(200, QJsonObject{{"payslips", QJsonArray{summaryOf(QStringLiteral("2025-05")).toJson()}},
                                           {"fy", 2025},
                                           {"fyNetPaise", 2500000}}));
    Payslip may = samplePayslip();
    may.yearMonth = QStringLiteral("2025-05");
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

    EmployeeApp()
    {
        h.clock.setNow(kEmployeeMonday);
        scriptEmployeeServer(h.server);
        h.storage.values = {{"vuv.server_url", h.server.url().toString()},
                            {"vuv.token", kToken},
                            {"vuv.account", QString::fromUtf8(QJsonDocument(employeeAccount().toJson()).toJson())},
                            {"vuv.must_change_password", "false"}};
        h.start({employee::gardenStoreProvider.overrideWithValue(
            std::make_shared<employee::GardenPrefsStore>(employee::GardenPrefsStore::inMemory()))});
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
    // Delivers what is queued, and what the server answers meanwhile, until
    // nothing more arrives for a few rounds.
    void settle()
    {
        int quiet = 0;
        for (int round = 0; round < 200 && quiet < 3; ++round) {
            const int before = h.server.count();
            deliverQueued();
            h.clock.advance(50);
            QTest::qWait(5);
            deliverQueued();
            quiet = h.server.count() == before ? quiet + 1 : 0;
        }
    }
};

} // namespace vuv::test
