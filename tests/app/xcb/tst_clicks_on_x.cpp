// Clicks as a person makes them, on a real X window (Xvfb): a double click on
// a control whose meaning changes when its call ends does one thing only.

#include "QuietStage.h"
#include "ScriptedFileDialogs.h"
#include "TestServer.h"

#include "data/api/ApiClient.h"
#include "data/api/HttpClient.h"
#include "features/staff/widgets/import/ImportWizard.h"
#include "platform/providers/Providers.h"
#include "platform/services/HostServiceProviders.h"
#include "state/ApiProviders.h"
#include "state/CoreProviders.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/OverlayHost.h"
#include "ui/Pressable.h"
#include "ui/Snack.h"
#include "ui/VuvButton.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QMouseEvent>
#include <QScreen>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <memory>

using namespace vuv;
using namespace vuv::staff;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

constexpr int kWait = 20000;
const QByteArray kPunches = "/api/attendance/punches";

QJsonObject punchAnswer(bool dryRun, qint64 matched)
{
    QJsonArray rows;
    for (int i = 0; i < 3; ++i)
        rows.append(QJsonObject{{"id", u"BC00%1"_s.arg(i + 1)},
                                {"date", "2024-01-05"},
                                {"inTime", "09:01"},
                                {"outTime", "18:05"},
                                {"status", "matched"},
                                {"employee", QJsonObject{{"id", "e1"}, {"code", "BC001"}, {"name", "Asha Kulkarni"}}}});
    return {{"dryRun", dryRun}, {"read", matched}, {"matched", matched}, {"matchedEmployees", 3},
            {"unmatched", 0},   {"noOut", 0},      {"skipped", 0},       {"rows", rows}};
}

// Where a click on `target` lands once the layout is done. A step's page is
// laid out over several posted layout requests (a wrapping strip asks for its
// height once it knows its width), and on a loaded machine the loop may not
// have run them all when the step changes: the point is taken once they are
// delivered and the control stays put, never after a wait.
QPoint settledCentre(QWidget *window, QWidget *target)
{
    QPoint at = target->mapTo(window, target->rect().center());
    for (int round = 0; round < 20; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const QPoint now = target->mapTo(window, target->rect().center());
        if (now == at && round > 0)
            break;
        at = now;
    }
    return at;
}

// Whether a click at `at` in `window` reaches `target`, with the layouts
// pending now delivered first (as they would be before the click arrives).
bool lands(QWidget *window, QPoint at, QWidget *target)
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QWidget *hit = window->childAt(at);
    return hit && (hit == target || target->isAncestorOf(hit));
}

// The page under a snack: counts the presses that reach it.
class PressCounter : public QWidget
{
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        ++presses;
        event->accept();
    }
};

} // namespace

class tst_ClicksOnX : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(registerFonts());
        QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
        theme().applyToApplication();
    }
    void doubleClickOnContinueRunsTheDryRunOnly();
    void clickBesideTheSnackReachesThePage_data();
    void clickBesideTheSnackReachesThePage();
};

void tst_ClicksOnX::doubleClickOnContinueRunsTheDryRunOnly()
{
    QuietStage stage; // the fake clock: the time between the two clicks is set, not waited
    TestServer server;
    vuv::HttpClient http;
    ScriptedFileDialogs dialogs;
    QTemporaryDir dir;
    auto api = std::make_shared<const ApiClient>(server.url(), u"tok-staff"_s, &http);
    ProviderContainer container(QList<Override>{apiProvider.overrideWithValue(api),
                                                httpClientProvider.overrideWithValue(&http),
                                                fileDialogsProvider.overrideWithValue(&dialogs)});
    server.on("GET", "/api/dashboard", Reply::json(200, QJsonObject{}));

    QWidget window;
    container.attachTo(&window);
    auto *layout = new QVBoxLayout(&window);
    auto *wizard = new ImportWizard;
    layout->addWidget(wizard);
    window.resize(1280, 900);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&window, kWait));
    QVERIFY(QTest::qWaitForWindowActive(&window, kWait));

    QFile file(dir.filePath(u"punches.csv"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("Emp Code,Date,In Time,Out Time\nBC001,13/01/2024,09:01,18:05\nBC002,13/01/2024,09:02,18:00\n");
    file.close();
    dialogs.choose(file.fileName());
    wizard->uploadZone()->click();
    QTRY_COMPARE_WITH_TIMEOUT(wizard->step(), 2, kWait);

    auto *next = qobject_cast<VuvButton *>(wizard->nextButton());
    QVERIFY(next);
    QCOMPARE(next->label(), u"Continue"_s);
    QTRY_VERIFY_WITH_TIMEOUT(next->isVisible() && next->isEnabled(), kWait);
    QWindow *handle = window.windowHandle();
    const QPoint at = settledCentre(&window, next);
    QVERIFY(lands(&window, at, next));
    const auto posts = [&server] {
        QList<bool> dryRuns;
        for (const RecordedRequest &r : server.requests())
            if (r.method == "POST" && r.path == QString::fromLatin1(kPunches))
                dryRuns.append(r.json().toObject().value("dryRun").toBool());
        return dryRuns;
    };

    // The first click of the double click: the dry run goes out and answers
    // before the second click, turning "Continue" into "Import 50 rows".
    server.on("POST", kPunches, Reply::json(200, punchAnswer(true, 50)));
    QTest::mouseClick(handle, Qt::LeftButton, {}, at);
    QTRY_COMPARE_WITH_TIMEOUT(wizard->step(), 3, kWait);
    QCOMPARE(next->label(), u"Import 50 rows"_s);
    // The second click lands on the button wherever the new step put it.
    const QPoint second = settledCentre(&window, next);
    QVERIFY(lands(&window, second, next));

    // The second click, 200 ms after the first.
    stage.clock.advance(200);
    server.on("POST", kPunches, Reply::json(200, punchAnswer(false, 50)));
    QTest::mousePress(handle, Qt::LeftButton, {}, second);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, second);
    QCoreApplication::processEvents();
    // An import would have started in the click itself: the button loading.
    QVERIFY(!wizard->isBusy());
    QVERIFY(!next->isLoading());
    QCOMPARE(wizard->step(), 3);

    // A click once the double-click interval is over is a decision of its
    // own: it imports, and the server has seen the dry run, then the import.
    stage.clock.advance(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    QTest::mouseClick(handle, Qt::LeftButton, {}, second);
    QTRY_COMPARE_WITH_TIMEOUT(wizard->step(), 4, kWait);
    QCOMPARE(posts(), (QList<bool>{true, false}));
}

void tst_ClicksOnX::clickBesideTheSnackReachesThePage_data()
{
    // Where the click lands, from the snack's top left corner; and whether
    // the snack is drawn there.
    QTest::addColumn<QPoint>("offset");
    QTest::addColumn<bool>("onSnack");
    QTest::newRow("past the rounded top left corner") << QPoint(2, 2) << false;
    QTest::newRow("past the rounded bottom left corner") << QPoint(2, -3) << false;
    QTest::newRow("on the message") << QPoint(40, 20) << true;
}

void tst_ClicksOnX::clickBesideTheSnackReachesThePage()
{
    QFETCH(QPoint, offset);
    QFETCH(bool, onSnack);
    QuietStage stage;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *page = new PressCounter;
    layout->addWidget(page);
    window.resize(900, 600);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&window, kWait));
    QVERIFY(QTest::qWaitForWindowActive(&window, kWait));

    showSnack(&window, u"16 Dec report sent"_s, {.action = u"View"_s, .onAction = [] {}});
    QTRY_VERIFY_WITH_TIMEOUT(OverlayHost::of(&window)->snackBar(), kWait);
    SnackBar *snack = OverlayHost::of(&window)->snackBar();
    QTRY_COMPARE_WITH_TIMEOUT(snack->presence(), 1.0, kWait);
    QCoreApplication::processEvents();
    const QPoint origin = snack->mapTo(&window, QPoint(0, 0));
    const QPoint at = origin + (offset.y() < 0 ? QPoint(offset.x(), snack->height() + offset.y()) : offset);
    // What the X server shows there: the page's ground, or the snack's.
    const QImage screen = window.screen()->grabWindow(window.winId()).toImage();
    const QColor shown = screen.pixelColor(at);
    const QColor pageGround = screen.pixelColor(origin + QPoint(-20, snack->height() / 2));
    QCOMPARE(shown == pageGround, !onSnack);

    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
    QCOMPARE(page->presses, onSnack ? 0 : 1);
}

QTEST_MAIN(tst_ClicksOnX)
#include "tst_clicks_on_x.moc"
