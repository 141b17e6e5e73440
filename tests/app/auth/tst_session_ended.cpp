// A session the server ends while the program is in use (a server started on
// other data, an account's session gone after a restore): whichever page
// meets the refusal, the person is told and led to sign in, and nothing
// typed or queued on this computer is lost. And after a restore, what the
// pages show is read again.

#include "../../layout/StaffConsole.h"
#include "../staff/settings_screen/BackupFixtures.h"
#include "AsyncTest.h"

#include "features/auth/SignInScreen.h"
#include "features/staff/dashboard_screen/DashboardScreen.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/settings_screen/BackupTab.h"
#include "features/staff/settings_screen/SettingsScreen.h"
#include "features/staff/widgets/HrConfirm.h"
#include "features/staff/widgets/HrTextButton.h"
#include "theme/Fonts.h"
#include "ui/OverlayHost.h"
#include "ui/Pressable.h"
#include "ui/VuvButton.h"
#include "widgets/Attempt.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

const QByteArray kEnded = R"({"error":"Your session has ended. Sign in again."})";

DprInput reportOf(const QString &day, const QString &plan)
{
    return DprInput{day, {DprTask{u"Audit"_s, u"Stock audit"_s, TaskStatus::completed}}, {}, plan};
}

template<typename Page>
Page *pageOf(Router *router)
{
    return qobject_cast<Page *>(router->currentPage());
}

// What the person sees once the session ended, and what the keychain keeps.
void checkLedToSignIn(Router *router, StateHarness &h)
{
    QTRY_COMPARE(router->location(), u"/sign-in"_s);
    auto *signIn = pageOf<SignInScreen>(router);
    QVERIFY(signIn);
    QTRY_COMPARE(signIn->endedNotice(), u"Your session has ended"_s);
    // The saved sign-in goes, the server stays: the next start asks for a
    // sign-in on the same server.
    QVERIFY(!h.storage.value("vuv.token"));
    QVERIFY(!h.storage.value("vuv.account"));
    QCOMPARE(h.storage.value("vuv.server_url"), std::optional<QString>(h.server.url().toString()));
}

} // namespace

class tst_SessionEnded : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerFonts(); }
    void staffPage_data();
    void staffPage();
    void employeePageKeepsDraftsAndOutbox();
    void refusalOfAnEarlierSessionChangesNothing();
    void restoreRereadsWhatIsShown_data();
    void restoreRereadsWhatIsShown();
};

void tst_SessionEnded::staffPage_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    // A page whose list is read for the first time, and one whose figures
    // were on show and are read again.
    QTest::newRow("employees, first read") << u"/hr/employees"_s << QByteArray("GET") << QByteArray("/api/employees");
    QTest::newRow("dashboard, read again") << u"/hr"_s << QByteArray("GET") << QByteArray("/api/dashboard");
}

void tst_SessionEnded::staffPage()
{
    QFETCH(QString, page);
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    StaffConsole console;
    QVERIFY(console.start(1280, 800));
    QVERIFY(pageOf<staff::dashboard::DashboardScreen>(console.router));

    console.h.server.on(method, path, jsonReply(401, kEnded));
    if (page == u"/hr"_s) {
        auto *dashboard = pageOf<staff::dashboard::DashboardScreen>(console.router);
        QCOMPARE(dashboard->summary()->employeesActive, 24);
        dashboard->refresh();
    } else {
        console.router->go(page);
    }
    console.settle();
    checkLedToSignIn(console.router, console.h);
    // The session's pages are gone with it: none of them is left to show
    // figures, or a Retry that could never work.
    QVERIFY(console.window.findChildren<staff::dashboard::DashboardScreen *>().isEmpty());
}

void tst_SessionEnded::employeePageKeepsDraftsAndOutbox()
{
    EmployeeApp app;
    const LocalAccount account = app.h.here(u"e1"_s);
    // Typed offline: a draft of today and a report queued for Thursday,
    // which the server could not take at start.
    app.h.local->saveDraft(account, reportOf(u"2025-06-09"_s, u"Typed before the server ended the session"_s));
    app.h.local->enqueue(account, reportOf(u"2025-06-05"_s, u"Queued"_s));
    app.h.server.on("PUT", "/api/me/reports/2025-06-05", jsonReply(503, R"({"error":"Busy"})"));
    QVERIFY(app.start(1280));

    app.h.server.on("GET", "/api/me/payslips", jsonReply(401, kEnded));
    app.router->go(u"/payslips"_s);
    app.settle();
    checkLedToSignIn(app.router, app.h);

    // Both wait on this computer for the account's next sign-in.
    const std::optional<DprInput> draft = app.h.local->draft(account, u"2025-06-09"_s);
    QVERIFY(draft);
    QCOMPARE(draft->planTomorrow, u"Typed before the server ended the session"_s);
    const QList<OutboxItem> outbox = app.h.local->outbox(account);
    QCOMPARE(outbox.size(), 1);
    QCOMPARE(outbox.first().input.reportDate, u"2025-06-05"_s);
}

void tst_SessionEnded::refusalOfAnEarlierSessionChangesNothing()
{
    // A 401 to a call made with another token (a sign-out told late, a call
    // of an earlier session still out) says nothing of this one.
    EmployeeApp app;
    QVERIFY(app.start(1280));
    const ApiClient earlier(app.h.server.url(), u"an-earlier-token"_s, app.container().read(httpClientProvider));
    app.h.server.on("GET", "/api/elsewhere", jsonReply(401, kEnded));
    auto asked = attempt([&earlier] { return earlier.send("GET", u"/api/elsewhere"_s); });
    const Attempt<QJsonObject> refused = await(std::move(asked));
    QVERIFY(refused.error);
    app.settle();
    QCOMPARE(app.router->location(), u"/today"_s);
    QVERIFY(app.h.storage.value("vuv.token"));
}

void tst_SessionEnded::restoreRereadsWhatIsShown_data()
{
    QTest::addColumn<bool>("sessionKept");
    // The backup holds this account: the pages show the restored data.
    QTest::newRow("session kept") << true;
    // The backup's accounts replaced this one: its session ends.
    QTest::newRow("session ended by the restore") << false;
}

void tst_SessionEnded::restoreRereadsWhatIsShown()
{
    QFETCH(bool, sessionKept);
    StaffConsole console;
    QTemporaryDir dir;
    const QString file = dir.filePath(u"vuv-backup.json"_s);
    {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(backup::kBackupFile);
    }
    console.h.server.on(
        "POST", "/api/backup/restore",
        Reply::json(200, QJsonObject{{"diff", QJsonDocument::fromJson(backup::kDiffTwoRemoved).object()}}));
    QVERIFY(console.start(1280, 800));
    auto *dashboard = pageOf<staff::dashboard::DashboardScreen>(console.router);
    QVERIFY(dashboard);
    QCOMPARE(dashboard->summary()->employeesActive, 24);
    QVERIFY(console.open(u"/hr/employees"_s));
    QVERIFY(console.open(u"/hr/settings"_s));
    auto *settings = pageOf<staff::SettingsScreen>(console.router);
    QVERIFY(settings);
    settings->selectTab(staff::SettingsTab::backup);
    staff::settings::BackupTab *tab = nullptr;
    QTRY_VERIFY((tab = qobject_cast<staff::settings::BackupTab *>(settings->tabContent())));
    console.dialogs.choose(file);
    tab->dropZone()->click();
    const auto confirmation = [&console]() -> staff::HrConfirmDialog * {
        OverlayHost *host = OverlayHost::of(&console.window);
        OverlayRoute *top = host ? host->topRoute() : nullptr;
        if (!top)
            return nullptr;
        if (auto *panel = qobject_cast<staff::HrConfirmDialog *>(top->panel()))
            return panel;
        return top->panel()->findChild<staff::HrConfirmDialog *>();
    };
    QTRY_VERIFY(confirmation());
    QTest::mouseClick(confirmation()->tickRow(), Qt::LeftButton);

    // The server as the backup left it: five active employees.
    QJsonObject restored = staffDashboard();
    QJsonObject employees = restored["employees"].toObject();
    employees["active"] = 5;
    restored["employees"] = employees;
    console.h.server.on("GET", "/api/dashboard", Reply::json(200, restored));
    if (!sessionKept)
        console.h.server.on("GET", "/api/dashboard", jsonReply(401, kEnded));
    const int employeeReads = console.h.server.requestCount("GET", u"/api/employees"_s);
    confirmation()->confirmButton()->click();
    console.settle();

    if (!sessionKept) {
        checkLedToSignIn(console.router, console.h);
        return;
    }
    // The dashboard waiting in its branch shows the restored figures, and the
    // list on the employees page was read again, not kept from before.
    QTRY_COMPARE(dashboard->summary()->employeesActive, 5);
    QVERIFY(console.h.server.requestCount("GET", u"/api/employees"_s) > employeeReads);
    QVERIFY(console.open(u"/hr"_s));
    QCOMPARE(pageOf<staff::dashboard::DashboardScreen>(console.router), dashboard);
    QCOMPARE(dashboard->summary()->employeesActive, 5);
}

QTEST_MAIN(tst_SessionEnded)
#include "tst_session_ended.moc"
