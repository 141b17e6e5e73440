// A running punch import ends when the person leaves it, in the whole
// console: by another tab of the Tools page or by signing out. The transfer
// stops and what the run held is let go, where it used to read its answer on
// for minutes behind the sign-in page.

#include "../../../../layout/StaffConsole.h"
#include "AsyncTest.h"

#include "features/staff/widgets/HrTabButton.h"
#include "features/staff/widgets/HrTabs.h"
#include "features/staff/widgets/import/ImportWizard.h"
#include "state/ApiProviders.h"
#include "state/SessionController.h"
#include "theme/Fonts.h"
#include "ui/Pressable.h"
#include "ui/VuvButton.h"

#include <QFile>
#include <QJsonObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

bool chooseTab(StaffConsole &console, const QString &label)
{
    for (staff::HrTabsBase *bar : console.window.findChildren<staff::HrTabsBase *>())
        for (staff::HrTabButton *b : bar->buttons())
            if (b->isVisibleTo(&console.window) && b->text() == label) {
                b->click();
                console.settle();
                return true;
            }
    return false;
}

} // namespace

class tst_ImportLeaving : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerFonts(); }
    void leavingEndsTheRun_data();
    void leavingEndsTheRun();
};

void tst_ImportLeaving::leavingEndsTheRun_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("another tool's tab") << u"tab"_s;
    QTest::newRow("signing out") << u"sign out"_s;
}

void tst_ImportLeaving::leavingEndsTheRun()
{
    QFETCH(QString, how);
    StaffConsole console;
    QVERIFY(console.start(1280, 900));
    QVERIFY(console.open(u"/hr/tools"_s));
    QVERIFY(chooseTab(console, u"Biometric import"_s));
    QPointer<staff::ImportWizard> wizard = console.window.findChild<staff::ImportWizard *>();
    QVERIFY(wizard);

    QTemporaryDir dir;
    QFile file(dir.filePath(u"punches.csv"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Emp Code,Date,In Time,Out Time\nVUV001,12/12/2025,09:01,18:05\nVUV002,12/12/2025,09:40,\n");
    file.close();
    console.dialogs.choose(file.fileName());
    wizard->uploadZone()->click();
    QTRY_COMPARE(wizard->step(), 2);

    // A server that takes its time over the dry run.
    TestServer &server = console.h.server;
    Reply slow = Reply::json(200, QJsonObject{{"dryRun", true},
                                              {"read", 2},
                                              {"matched", 2},
                                              {"matchedEmployees", 2},
                                              {"unmatched", 0},
                                              {"noOut", 1},
                                              {"skipped", 0},
                                              {"rows", {}}});
    slow.delayMs = 60000;
    server.on("POST", "/api/attendance/punches", slow);
    // Every holder of the signed-in client: the run keeps one while it goes on.
    std::weak_ptr<const ApiClient> client = console.container().read(apiProvider);
    const long idle = client.use_count();
    const int before = server.count();
    wizard->nextButton()->click();
    QVERIFY(server.waitForRequests(before + 1, 30000));
    QCOMPARE(server.last().path, u"/api/attendance/punches"_s);
    QVERIFY(client.use_count() > idle);
    const int closed = server.closedConnections();

    if (how == u"tab") {
        QVERIFY(chooseTab(console, u"Excel export"_s));
    } else {
        await(console.container().notifier(sessionProvider).signOut());
        console.settle();
    }

    QTRY_VERIFY(!wizard);
    QTRY_VERIFY_WITH_TIMEOUT(server.closedConnections() > closed, 5000);
    // Signed out, the client goes as a whole; otherwise it is back to the
    // holders it had before the run.
    if (how == u"tab")
        QTRY_COMPARE_WITH_TIMEOUT(client.use_count(), idle, 5000);
    else
        QTRY_VERIFY_WITH_TIMEOUT(client.expired(), 5000);
}

QTEST_MAIN(tst_ImportLeaving)
#include "tst_import_leaving.moc"
