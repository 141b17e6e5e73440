#include "DoubleClick.h"
#include "EditorFixture.h"
#include "LateWrites.h"

#include "features/employee/report_editor/CelebrationView.h"
#include "features/employee/report_editor/DateChips.h"
#include "features/employee/report_editor/EditorParts.h"
#include "features/employee/report_editor/EditorRules.h"
#include "features/employee/today/GardenCard.h"
#include "features/employee/today/TodayScreen.h"
#include "features/employee/widgets/HeadingLabel.h"
#include "features/employee/widgets/PushedBar.h"
#include "features/employee/widgets/Shake.h"
#include "platform/router/Router.h"
#include "router/AppRouter.h"
#include "rules/DprRules.h"
#include "state/CoreProviders.h"
#include "state/ReportOnServer.h"
#include "state/ReportProviders.h"
#include "ui/ConfirmDialog.h"
#include "ui/OverlayHost.h"
#include "ui/Snack.h"
#include "ui/StatusSelector.h"
#include "ui/VuvBanner.h"
#include "ui/VuvButton.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QStyleHints>

using namespace vuv;
using namespace vuv::employee;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

const QString kTenDaysBack = QStringLiteral("2025-03-04");

void fillReport(DprEditorScreen &screen, const QString &name = "Audit")
{
    typeInto(screen.tasks()[0]->nameEdit(), name);
    typeInto(screen.tasks()[0]->descriptionEdit(), "Counted stock");
    typeInto(screen.planEdit(), "Inventory");
}

void press(DprEditorScreen &screen)
{
    QTest::mouseClick(screen.submitButton(), Qt::LeftButton);
}

QList<RecordedRequest> puts(const TestServer &server)
{
    QList<RecordedRequest> found;
    for (const RecordedRequest &r : server.requests())
        if (r.method == "PUT")
            found << r;
    return found;
}

// The editor of today, filled and submitted; the server holds its answer 300 ms.
std::unique_ptr<DprEditorScreen> submittingSlowly(EditorHarness &h, Reply answer)
{
    answer.delayMs = 300;
    h.server.on("PUT", reportPath(kToday), answer);
    auto screen = h.open(kToday);
    fillReport(*screen);
    press(*screen);
    EditorHarness::waitUntil([&] { return screen->isSubmitting(); });
    return screen;
}

QString bodyTask(const RecordedRequest &r)
{
    return QJsonDocument::fromJson(r.body)
        .object()
        .value("tasks")
        .toArray()
        .first()
        .toObject()
        .value("name")
        .toString();
}

// Today's report as the server holds it once it stored what was typed.
QJsonObject storedCopy(const DprInput &typed)
{
    QJsonObject stored = reportJson(kToday, "submitted", {});
    stored["tasks"] = QJsonArray{typed.tasks.first().toJson()};
    stored["planTomorrow"] = typed.planTomorrow;
    stored["roadblocks"] = "None";
    return stored;
}

} // namespace

class tst_ReportEditorSubmit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerFonts(); }
    void outcomes_data();
    void outcomes();
    void problems_data();
    void problems();
    void sentBackIgnoresTheWindow();
    void busyDisablesTheForm();
    void filedAtIsWhenTheServerTookIt();
    void typedJustBeforeARefusalIsKept();
    void conflictReadsTheServerAgain();
    void doubleClickSubmitsOnce_data();
    void doubleClickSubmitsOnce();
    void lostAnswer_data();
    void lostAnswer();
    void checkOutlivesTheEditor_data();
    void checkOutlivesTheEditor();
    void offlineEditOfAFiledReport_data();
    void offlineEditOfAFiledReport();
    void signOutDuringTheRequestKeepsTheDraft();
    void olderQueuedCopyNeverLands();
    void pressWhileTheOutboxReadsTheDayReadsBeforeSending();
    void closingDuringTheRequestStillDeletesTheDraft();
    void fullStore_data();
    void fullStore();
    void celebrationData_data();
    void celebrationData();
};

enum class Copy { none, editable, sentBack };

void tst_ReportEditorSubmit::outcomes_data()
{
    QTest::addColumn<Copy>("copy");
    QTest::addColumn<Reply>("answer");
    QTest::addColumn<bool>("draftKept");
    QTest::addColumn<bool>("queued");
    QTest::addColumn<QString>("celebration"); // the filed line; empty: none
    QTest::addColumn<QString>("snack");
    QTest::addColumn<QStringList>("problems");
    QTest::addColumn<QStringList>("visited");

    const Reply saved = Reply::json(200, QJsonObject{{"report", reportJson(kToday)}});
    const QString filedLine = QStringLiteral("Filed at 9:00 AM · editable till 11:59 PM");
    QTest::newRow("new, saved") << Copy::none << saved << false << false << filedLine << "" << QStringList{}
                                << QStringList{};
    QTest::newRow("editable, saved") << Copy::editable << saved << false << false << ""
                                     << "Changes saved" << QStringList{} << QStringList{"back"};
    QTest::newRow("sent back, saved") << Copy::sentBack << saved << false << false << ""
                                      << "Resubmitted · your 14 Mar report is back with HR" << QStringList{}
                                      << QStringList{"back"};
    // The server went away after the page opened: the report never left.
    Reply gone;
    gone.status = 0;
    QTest::newRow("new, connection refused") << Copy::none << gone << false << true << "Queued · sends when online"
                                             << "" << QStringList{} << QStringList{};
    QTest::newRow("editable, connection refused")
        << Copy::editable << gone << false << true << ""
        << "Saved on this computer · sends when online" << QStringList{} << QStringList{"back"};
    QTest::newRow("422 with two errors") << Copy::none
                                         << Reply::json(422, QJsonObject{{"error", "Invalid"},
                                                                         {"errors", QJsonArray{"Task 1 is too long",
                                                                                               "Plan is empty"}}})
                                         << true << false << ""
                                         << "" << QStringList{"Task 1 is too long", "Plan is empty"} << QStringList{};
    QTest::newRow("409 without errors") << Copy::editable
                                        << Reply::json(409, QJsonObject{{"error", "This report is locked now"}}) << true
                                        << false << ""
                                        << "" << QStringList{"This report is locked now"} << QStringList{};
    QTest::newRow("200 with an unreadable body")
        << Copy::none << Reply::raw(200, "text/html", "<html/>") << true << false << ""
        << "" << QStringList{"The server sent an unexpected response."} << QStringList{};
}

void tst_ReportEditorSubmit::fullStore_data()
{
    QTest::addColumn<QString>("when"); // "typing", "offline": opened without the server, "submit": pressed without it
    QTest::addColumn<QStringList>("problems");
    const QString full = QStringLiteral("This computer's disk is full. Free some space, then try again.");
    QTest::newRow("typing") << u"typing"_s << QStringList{};
    QTest::newRow("opened offline, typing") << u"offline"_s << QStringList{};
    QTest::newRow("submitted while the server is unreachable")
        << u"submit"_s << QStringList{u"Couldn't keep it on this computer to send later. "_s + full};
}

// The disk under the local store is full: every write of the report fails.
// The editor says so in its header and in the person's words, never claims
// the store holds what it does not, and its close asks before throwing away
// the text kept only in the window.
void tst_ReportEditorSubmit::fullStore()
{
    QFETCH(QString, when);
    QFETCH(QStringList, problems);
    const QString full = QStringLiteral("This computer's disk is full. Free some space, then try again.");
    EditorHarness h;
    if (when == u"offline"_s)
        h.server.refuseConnections();
    auto screen = h.open(kToday);
    QCOMPARE(screen->isOffline(), when == u"offline"_s);
    h.fillStore();
    fillReport(*screen);
    h.clock().advance(700);
    QCOMPARE(h.storedRows(u"drafts"_s), 0);
    QCOMPARE(screen->topBar()->subtitleLabel()->text(), u"Draft not saved on this computer"_s);
    QCOMPARE(snackText(screen.get()), u"Couldn't save the draft. "_s + full);
    if (when == u"submit"_s) {
        h.server.refuseConnections();
        press(*screen);
        QTRY_VERIFY(!screen->isSubmitting());
        QVERIFY(!screen->celebrationView());
        QCOMPARE(h.storedRows(u"outbox"_s), 0);
    }
    QCOMPARE(screen->problemLines(), problems);
    QVERIFY(!screen->hasDraft());
    if (screen->isOffline()) {
        QVERIFY(screen->offlineBanner()->isVisible());
        QCOMPARE(screen->offlineBanner()->messageLabel()->text(), u"Not saved on this computer. "_s + full);
    }
    for (const QString &said :
         problems + QStringList{snackText(screen.get()), screen->topBar()->subtitleLabel()->text(),
                                screen->offlineBanner()->messageLabel()->text()})
        QVERIFY2(!said.contains(u"database or disk"_s) && !said.contains(u"Saved as draft"_s) &&
                     !said.contains(u"Will send"_s),
                 qPrintable(said));

    // ✕ asks first; kept, nothing moves and the text is still there.
    screen->topBar()->backButton()->click();
    ConfirmDialog *ask = nullptr;
    QTRY_VERIFY((ask = screen->findChild<ConfirmDialog *>()));
    QCOMPARE(ask->options().title, u"Close without saving?"_s);
    ask->cancelButton()->click();
    QTRY_VERIFY(!screen->findChild<ConfirmDialog *>());
    QCOMPARE(h.visited, QStringList{});
    QCOMPARE(screen->tasks()[0]->nameEdit()->text(), u"Audit"_s);
    screen->topBar()->backButton()->click();
    QTRY_VERIFY((ask = screen->findChild<ConfirmDialog *>()));
    ask->confirmButton()->click();
    QTRY_COMPARE(h.visited.size(), 1);
}

void tst_ReportEditorSubmit::outcomes()
{
    QFETCH(Copy, copy);
    QFETCH(Reply, answer);
    QFETCH(bool, draftKept);
    QFETCH(bool, queued);
    QFETCH(QString, celebration);
    QFETCH(QString, snack);
    QFETCH(QStringList, problems);
    QFETCH(QStringList, visited);

    EditorHarness h;
    if (copy != Copy::none)
        h.server.on("GET", reportPath(kToday),
                    serverCopy(reportJson(kToday, copy == Copy::sentBack ? "sent_back" : "submitted"), true));
    h.server.on("PUT", reportPath(kToday), answer);
    auto screen = h.open(kToday);
    if (copy != Copy::none)
        screen->tasks()[0]->nameEdit()->clear();
    fillReport(*screen);
    const bool refused = answer.status == 0;
    const LocalAccount me = h.here();
    if (refused)
        h.server.refuseConnections();
    press(*screen);
    QTRY_VERIFY(!screen->isSubmitting());
    QTRY_VERIFY(!celebration.isEmpty() == bool(screen->celebrationView()));

    QCOMPARE(puts(h.server).size(), refused ? 0 : 1);
    if (refused) {
        QCOMPARE(h.local->outbox(me).size(), 1);
        QCOMPARE(h.local->outbox(me).first().input.tasks.first().name, QStringLiteral("Audit"));
    } else
        QCOMPARE(bodyTask(puts(h.server).first()), QStringLiteral("Audit"));
    const std::optional<DprInput> draft = h.local->draft(me, kToday);
    QCOMPARE(draft.has_value(), draftKept);
    if (draftKept)
        QCOMPARE(*draft, screen->currentInput());
    QCOMPARE(h.local->outbox(me).size(), queued ? 1 : 0);
    if (!celebration.isEmpty()) {
        QCOMPARE(screen->celebrationData()->filedLine, celebration);
        QCOMPARE(screen->celebrationData()->queued, queued);
        QCOMPARE(h.haptics.count(HapticKind::Medium), 1);
    }
    if (!snack.isEmpty())
        QCOMPARE(snackText(screen.get()), snack);
    QCOMPARE(screen->problemLines(), problems);
    QCOMPARE(h.visited, visited);
    if (!problems.isEmpty()) {
        QVERIFY(screen->problemsBox()->isVisible());
        QCOMPARE(screen->problemsBox()->accessibleName(), problems.join('\n'));
        QCOMPARE(h.haptics.count(HapticKind::Heavy), 0);
        QVERIFY(screen->submitButton()->isEnabled());
    }
}

void tst_ReportEditorSubmit::problems_data()
{
    QTest::addColumn<int>("tasks");
    QTest::addColumn<int>("unnamed");
    QTest::addColumn<int>("undescribed");
    QTest::addColumn<bool>("plan");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("no task, no plan") << 0 << 0 << 0 << false << kToday
                                      << QStringList{"Almost there: add at least one task, add tomorrow's plan."};
    QTest::newRow("two unnamed, one undescribed")
        << 3 << 2 << 1 << true << kToday << QStringList{"Almost there: name 2 tasks, describe 1 task."};
    QTest::newRow("outside the window")
        << 1 << 0 << 0 << true << kTenDaysBack
        << DprRules::validate(DprInput{kTenDaysBack, {DprTask{"A", "B", TaskStatus::completed}}, {}, "P"},
                              DprSettings{}, QDateTime(QDate(2025, 3, 14), QTime(9, 0)));
}

void tst_ReportEditorSubmit::problems()
{
    QFETCH(int, tasks);
    QFETCH(int, unnamed);
    QFETCH(int, undescribed);
    QFETCH(bool, plan);
    QFETCH(QString, day);
    QFETCH(QStringList, lines);
    QVERIFY(!lines.isEmpty());

    EditorHarness h;
    auto screen = h.open(day);
    if (tasks == 0)
        screen->removeTask(screen->tasks()[0]);
    while (screen->tasks().size() < tasks)
        screen->addTask();
    for (int i = 0; i < tasks; ++i) {
        screen->tasks()[i]->nameEdit()->setText(i < unnamed ? QStringLiteral("  ") : QStringLiteral("Task"));
        screen->tasks()[i]->descriptionEdit()->setPlainText(i < undescribed ? QString() : QStringLiteral("Did"));
    }
    if (plan)
        screen->planEdit()->setPlainText(QStringLiteral("Plan"));
    press(*screen);
    QTRY_VERIFY(screen->showsErrors());
    QCOMPARE(screen->problemLines(), lines);
    QCOMPARE(h.haptics.count(HapticKind::Heavy), 1);
    QCOMPARE(puts(h.server).size(), 0);
    QVERIFY(!screen->isSubmitting());
    QVERIFY(screen->problemsShake()->isShaking() || screen->problemsShake()->trigger() == 1);
    if (!plan) {
        QVERIFY(screen->planLabel()->isVisible());
        // The line shrinks as the fields are fixed.
        screen->planEdit()->setPlainText(QStringLiteral("Tomorrow"));
        QCOMPARE(screen->problemLines(), QStringList{"Almost there: add at least one task."});
    }
}

void tst_ReportEditorSubmit::sentBackIgnoresTheWindow()
{
    EditorHarness h;
    h.server.on("GET", reportPath(kTenDaysBack), serverCopy(reportJson(kTenDaysBack, "sent_back"), true));
    h.server.on("PUT", reportPath(kTenDaysBack), Reply::json(200, QJsonObject{{"report", reportJson(kTenDaysBack)}}));
    auto screen = h.open(kTenDaysBack);
    press(*screen);
    QTRY_COMPARE(puts(h.server).size(), 1);
    QTRY_COMPARE(h.visited, QStringList{"back"});
}

void tst_ReportEditorSubmit::filedAtIsWhenTheServerTookIt()
{
    EditorHarness h;
    auto screen = submittingSlowly(h, Reply::json(200, QJsonObject{{"report", reportJson(kToday)}}));
    // Pressed at 9:00; the answer comes after the clock turned.
    h.clock().setNow(h.clock().now().addSecs(120));
    QTRY_VERIFY(screen->celebrationView());
    QCOMPARE(screen->celebrationData()->filedLine, QStringLiteral("Filed at 9:02 AM · editable till 11:59 PM"));
}

void tst_ReportEditorSubmit::busyDisablesTheForm()
{
    EditorHarness h;
    auto screen = submittingSlowly(h, Reply::json(200, QJsonObject{{"report", reportJson(kToday)}}));
    QVERIFY(screen->submitButton()->isLoading());
    QVERIFY(!screen->tasks()[0]->isEditable());
    QVERIFY(screen->tasks()[0]->nameEdit()->isReadOnly());
    QVERIFY(!screen->tasks()[0]->statusSelector()->isInteractive());
    QVERIFY(!screen->addTile()->hasAction());
    QVERIFY(screen->planEdit()->isReadOnly());
    QVERIFY(screen->roadblocksEdit()->isReadOnly());
    QVERIFY(!screen->dateChips()->isPickable());
    screen->switchDate(kYesterday);
    QCOMPARE(screen->date(), kToday);
    press(*screen);
    runDetached(screen.get(), screen->submit());
    QTRY_VERIFY(!screen->isSubmitting());
    QCOMPARE(puts(h.server).size(), 1);
}

void tst_ReportEditorSubmit::typedJustBeforeARefusalIsKept()
{
    EditorHarness h;
    h.server.on("PUT", reportPath(kToday), Reply::json(422, QJsonObject{{"error", "No"}}));
    auto screen = h.open(kToday);
    fillReport(*screen, "Audi");
    h.clock().advance(800); // the draft holds "Audi"
    typeInto(screen->tasks()[0]->nameEdit(), "t");
    h.clock().advance(300);
    press(*screen);
    QTRY_VERIFY(!screen->isSubmitting());
    QCOMPARE(screen->problemLines(), QStringList{"No"});
    QCOMPARE(h.local->draft(h.here(), kToday)->tasks.first().name, QStringLiteral("Audit"));
    h.clock().advance(2000);
    screen.reset();
    QCOMPARE(h.local->draft(h.here(), kToday)->tasks.first().name, QStringLiteral("Audit"));
}

void tst_ReportEditorSubmit::conflictReadsTheServerAgain()
{
    EditorHarness h;
    h.server.on("GET", reportPath(kToday), serverCopy(reportJson(kToday), true));
    h.server.on("PUT", reportPath(kToday), Reply::json(409, QJsonObject{{"error", "This report is locked now"}}));
    auto screen = h.open(kToday);
    screen->tasks()[0]->nameEdit()->clear();
    fillReport(*screen, "Stock take");
    h.server.on("GET", reportPath(kToday), serverCopy(reportJson(kToday, "approved"), false));
    press(*screen);
    QTRY_VERIFY(!screen->isSubmitting());
    QTRY_VERIFY(!screen->isLoading());

    // The page shows the server's copy as it is now; nothing typed is lost.
    QCOMPARE(puts(h.server).size(), 1);
    QVERIFY(!screen->isEditable());
    QCOMPARE(screen->titleText(), QStringLiteral("Report"));
    QCOMPARE(screen->problemLines(), QStringList{"This report is locked now"});
    QCOMPARE(h.local->draft(h.here(), kToday)->tasks.first().name, QStringLiteral("Stock take"));
    QVERIFY(h.local->outbox(h.here()).isEmpty());
}

void tst_ReportEditorSubmit::doubleClickSubmitsOnce_data()
{
    QTest::addColumn<Reply>("answer");
    QTest::addColumn<bool>("waitForIt"); // the first answer comes between the two clicks
    Reply slow = Reply::json(200, QJsonObject{{"report", reportJson(kToday)}});
    slow.delayMs = 300;
    QTest::newRow("first one filed") << Reply::json(200, QJsonObject{{"report", reportJson(kToday)}}) << true;
    QTest::newRow("first one refused at once")
        << Reply::json(422, QJsonObject{{"error", "Invalid"}, {"errors", QJsonArray{"Plan is empty"}}}) << true;
    QTest::newRow("first one still on its way") << slow << false;
}

// A double click on the submit button files the report once, whatever
// became of the first click's request.
void tst_ReportEditorSubmit::doubleClickSubmitsOnce()
{
    QFETCH(Reply, answer);
    QFETCH(bool, waitForIt);
    EditorHarness h;
    h.server.on("GET", reportPath(kToday), serverCopy(reportJson(kToday), true));
    h.server.on("PUT", reportPath(kToday), answer);
    auto screen = h.open(kToday);
    fillReport(*screen, "Stock take");
    const int gap = QGuiApplication::styleHints()->mouseDoubleClickInterval() / 2;
    doubleClickOn(screen->submitButton(), screen->submitButton()->rect().center(), gap, h.clock(), [&] {
        if (waitForIt)
            QTRY_VERIFY(!screen->isSubmitting());
    });
    QTRY_VERIFY(!screen->isSubmitting());
    QTest::qWait(100);
    QCOMPARE(puts(h.server).size(), 1);
}

void tst_ReportEditorSubmit::lostAnswer_data()
{
    QTest::addColumn<Copy>("copy");
    QTest::addColumn<QString>("server"); // what it does with the report: "late", "dropped", "after the bound",
                                         // "sent back meanwhile" (never stores it; HR sends its copy back),
                                         // "unreachable", "dropped unstored" (the connection goes before the server
                                         // gets it; it is stored when the outbox sends it later), "cut" (as that,
                                         // and no read is answered either until the server is up again); ", unchanged":
                                         // the copy is sent as it was opened, so the body equals what the server holds
    QTest::addColumn<QString>("celebration"); // the filed line; empty: none
    QTest::addColumn<QString>("snack");
    QTest::addColumn<QString>("banner");     // the page's own line once it settled
    QTest::addColumn<QString>("outboxThen"); // what the outbox does with it afterwards: "sent", "draft", ""

    const QString filedLine = QStringLiteral("Filed at 9:00 AM · editable till 11:59 PM");
    // clang-format off
    QTest::newRow("new, filed late") << Copy::none << "late" << filedLine << "" << "" << "";
    QTest::newRow("edited, saved late") << Copy::editable << "late" << "" << "Changes saved" << "" << "";
    QTest::newRow("sent back, dropped, resubmitted late")
        << Copy::sentBack << "dropped" << "" << "Resubmitted · your 14 Mar report is back with HR" << "" << "";
    // Not seen within the bound: it waits in the outbox (the page says so,
    // not "try again"), which reads the day before it sends and finds it filed.
    QTest::newRow("new, filed after the bound")
        << Copy::none << "after the bound" << "" << "" << DprEditorScreen::keptUntilTheServerAnswersText() << "sent";
    // Never stored, and HR sent the report back meanwhile: the outbox keeps it
    // as a draft instead of resubmitting it over HR's decision.
    QTest::newRow("edited, HR sends it back meanwhile")
        << Copy::editable << "sent back meanwhile" << "" << "" << DprEditorScreen::keptUntilTheServerAnswersText()
        << "draft";
    // The body equals the server's state: a sent-back report resubmitted
    // without edits carries the server's text before the server ever got it.
    // Only its status leaving "sent back" shows it resubmitted; the outbox
    // then resubmits it, once.
    QTest::newRow("sent back, unchanged, dropped unstored (body equals the server's)")
        << Copy::sentBack << "dropped unstored, unchanged" << "" << "" << DprEditorScreen::keptUntilTheServerAnswersText()
        << "sent";
    QTest::newRow("sent back, unchanged, resubmitted late (body equals the server's)")
        << Copy::sentBack << "late, unchanged" << "" << "Resubmitted · your 14 Mar report is back with HR" << "" << "";
    // An unchanged save of a submitted report changes nothing: the server's
    // state equal to the body, its status kept, is all there is to see.
    QTest::newRow("edited, unchanged, dropped unstored (body equals the server's)")
        << Copy::editable << "dropped unstored, unchanged" << "" << "Changes saved" << "" << "";
    // The first filing's connection drops before the server gets it: kept,
    // and the outbox files it once the server answers.
    QTest::newRow("new, dropped unstored")
        << Copy::none << "dropped unstored" << "" << "" << DprEditorScreen::keptUntilTheServerAnswersText() << "sent";
    // Cut, and not even a read answered: one story at once, queued; the page
    // is free to leave while the check goes on behind it, and its
    // celebration says filed once the outbox sent it.
    QTest::newRow("new, cut, nothing answered")
        << Copy::none << "cut" << "Queued · sends when online" << "" << "" << "sent";
    // Never sent at all: queued at once, nothing to check.
    QTest::newRow("new, server unreachable")
        << Copy::none << "unreachable" << "Queued · sends when online" << "" << "" << "";
    // clang-format on
}

// A submit whose answer never came: the page says it checks, reads the day on
// the shared schedule, and says "filed" once the server shows the report; the
// report reaches the server once, and is never sent over a copy HR changed.
// Today, open beside it, tells the same story: waiting while the report is
// kept, and sent when the outbox sends it.
void tst_ReportEditorSubmit::lostAnswer()
{
    QFETCH(Copy, copy);
    QFETCH(QString, server);
    QFETCH(QString, celebration);
    QFETCH(QString, snack);
    QFETCH(QString, banner);
    QFETCH(QString, outboxThen);
    const bool unchanged = server.endsWith(QStringLiteral(", unchanged"));
    server.remove(QStringLiteral(", unchanged"));

    EditorHarness h;
    h.extra << responseLimitProvider.overrideWithValue(kShortClientLimit);
    const QString held = copy == Copy::sentBack ? "sent_back" : "submitted";
    if (copy != Copy::none)
        h.server.on("GET", reportPath(kToday), serverCopy(reportJson(kToday, held), true));
    std::optional<SessionState> session;
    if (server == "unreachable") {
        session = h.signedIn();
        session->server = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(TestServer::unusedPort()));
    }
    h.start(session);
    auto screen = h.open(kToday);
    TodayScreen today(h.container.get());
    today.resize(900, 1200);
    today.show();
    const auto todayTitles = [&] {
        QStringList titles;
        for (const TodayBanner &b : today.bannerSpecs())
            titles << b.title;
        return titles;
    };
    if (copy != Copy::none && !unchanged)
        screen->tasks()[0]->nameEdit()->clear();
    if (!unchanged)
        fillReport(*screen, "Stock take");
    const DprInput typed = screen->currentInput();
    // The server's copy once it stored the report.
    QJsonObject stored = storedCopy(typed);
    const auto store = [&] { h.server.on("GET", reportPath(kToday), serverCopy(stored, true)); };
    if (server == "late")
        h.server.onWrite("PUT", reportPath(kToday), lateWrite(store));
    else if (server == "dropped")
        h.server.onWrite("PUT", reportPath(kToday), droppedWrite(store));
    else if (server == "after the bound") // past the last check (77 s), before the outbox's second pass (120 s)
        h.server.onWrite("PUT", reportPath(kToday), lateWrite(store, 100000));
    Reply never = Reply::json(500, QJsonObject{});
    never.delayMs = 600000;
    if (server == "sent back meanwhile")
        h.server.on("PUT", reportPath(kToday), never);
    if (server == "dropped unstored" || server == "cut")
        h.server.on("PUT", reportPath(kToday), Reply::dropConnection());
    if (server == "cut")
        h.server.on("GET", reportPath(kToday), Reply::dropConnection());

    press(*screen);
    if (server == "sent back meanwhile") {
        QTRY_COMPARE(puts(h.server).size(), 1);
        QJsonObject back = reportJson(kToday, "sent_back");
        back["statusAt"] = "2025-03-14T09:01:00Z";
        h.server.on("GET", reportPath(kToday), serverCopy(back, true));
        QTRY_VERIFY(screen->checkingBanner()->isVisible());
    } else if (server == "dropped unstored" || server == "cut") {
        QTRY_COMPARE(puts(h.server).size(), 1);
        QTRY_VERIFY(screen->checkingBanner()->isVisible());
        QCOMPARE(screen->checkingBanner()->titleLabel()->text(), writeCheckingText());
        QVERIFY(screen->isSubmitting());
    } else if (server != "unreachable") {
        QVERIFY(waitForLoss(h.server, "PUT", reportPath(kToday)));
        QTRY_VERIFY(screen->checkingBanner()->isVisible());
        QCOMPARE(screen->checkingBanner()->titleLabel()->text(), writeCheckingText());
        QVERIFY(screen->isSubmitting());
        // Kept on this machine meanwhile, and not sent by the outbox.
        QCOMPARE(h.local->outbox(h.here()).size(), 1);
    }
    // Not confirmed, the page reads the day again before it says so.
    QVERIFY(checkUntil(h.clock(), [&] { return !screen->isSubmitting() || screen->isLoading(); }));
    QTRY_VERIFY(!screen->isSubmitting());

    QCOMPARE(bool(screen->celebrationView()), !celebration.isEmpty());
    if (!celebration.isEmpty())
        QCOMPARE(screen->celebrationData()->filedLine, celebration);
    if (server == "cut") {
        // Told before the check ended, which goes on for the session.
        QVERIFY(writeRunning(screen.get(), reportFilingKey(kToday)));
        QVERIFY(!screen->offlineBanner()->isVisible());
    }
    if (!snack.isEmpty())
        QCOMPARE(snackText(screen.get()), snack);
    else
        QVERIFY(!snackText(screen.get()).startsWith(QStringLiteral("Resubmitted")));
    if (banner.isEmpty()) {
        QVERIFY(!screen->checkingBanner()->isVisible());
    } else {
        QVERIFY(screen->checkingBanner()->isVisible());
        QCOMPARE(screen->checkingBanner()->titleLabel()->text(), banner);
        QVERIFY(!screen->celebrationView());
        // What the server holds now, with the text that waits to be sent.
        QCOMPARE(screen->titleText(), server == "sent back meanwhile" || copy == Copy::sentBack
                                          ? QStringLiteral("Fix and resubmit")
                                          : QStringLiteral("New report"));
        QCOMPARE(screen->currentInput(), typed);
        QVERIFY(screen->submitButton()->isEnabled());
    }
    const LocalAccount mine{h.container->read(sessionProvider).value().server->toString(), QStringLiteral("e1")};
    QCOMPARE(h.local->outbox(mine).size(), (banner.isEmpty() && server != "unreachable" && server != "cut") ? 0 : 1);
    QCOMPARE(h.drafts(), 0);
    // Kept (the editor says so, or its queued filing), Today says it waits:
    // its card says so while the server is in reach (one report of today
    // needs no banner besides), and the offline banner says it when not.
    const bool kept = !h.local->outbox(mine).isEmpty();
    const bool unreachable = server == "unreachable";
    QTRY_COMPARE(todayTitles(), kept && unreachable ? QStringList{u"You're offline"_s} : QStringList{});
    if (kept)
        QTRY_COMPARE(today.gardenCard()->actionText(),
                     unreachable ? u"Queued · sends when online"_s : DprEditorScreen::keptUntilTheServerAnswersText());

    if (server == "cut")
        h.server.on("GET", reportPath(kToday), Reply::json(404, QJsonObject{{"error", "Not found"}}));
    if (server == "dropped unstored" || server == "cut") // up again, it stores what it gets
        h.server.onWrite("PUT", reportPath(kToday),
                         writeOnce(store, Reply::json(200, QJsonObject{{"report", stored}})));
    if (server == "cut") {
        // The check behind the celebration reads on to its end, never seeing
        // it stored: the page keeps its word, and nothing was sent again.
        QVERIFY(checkUntil(h.clock(), [&] { return !writeRunning(screen.get(), reportFilingKey(kToday)); }));
        QCOMPARE(screen->celebrationData()->filedLine, celebration);
        QCOMPARE(puts(h.server).size(), 1);
    }
    if (!outboxThen.isEmpty()) {
        // Later the server has finished (or HR acted); the outbox's next pass.
        QSignalSpy delivered(&h.container->notifier(outboxProvider), &OutboxController::delivered);
        h.clock().advance(130000);
        QVERIFY(waitForChecks());
        QTRY_VERIFY(h.local->outbox(h.here()).isEmpty());
        QTRY_VERIFY(!h.container->notifier(outboxProvider).isBusy());
        QCOMPARE(delivered.size(), outboxThen == "sent" ? 1 : 0);
        QCOMPARE(h.local->draft(h.here(), kToday).has_value(), outboxThen == "draft");
        if (outboxThen == "draft")
            QCOMPARE(*h.local->draft(h.here(), kToday), typed);
        // The open editor follows the outbox: no word of a report waiting any more.
        QTRY_VERIFY(!screen->isLoading());
        QVERIFY(!screen->checkingBanner()->isVisible());
        QCOMPARE(todayTitles(), QStringList{});
        if (server == "cut") {
            QVERIFY(screen->celebrationData()->filedLine.startsWith(u"Filed at "_s));
            QCOMPARE(screen->celebrationData()->queued, false);
        } else if (outboxThen == "sent") {
            QCOMPARE(screen->titleText(), QStringLiteral("Edit report"));
            QCOMPARE(snackText(&today), u"14 Mar report sent"_s);
        }
    }
    if (server != "unreachable") {
        h.clock().advance(130000);
        QVERIFY(waitForChecks());
        // The unstored one reaches the server through the outbox, stored once;
        // one that changes nothing is not sent again.
        const bool resent = (server == "dropped unstored" || server == "cut") && outboxThen == "sent";
        QCOMPARE(puts(h.server).size(), resent ? 2 : 1);
        QCOMPARE(h.server.applied("PUT", reportPath(kToday)),
                 server == "sent back meanwhile" || (server == "dropped unstored" && !resent) ? 0 : 1);
        if (resent)
            QCOMPARE(QJsonDocument::fromJson(puts(h.server).last().body).object().value("tasks"), stored["tasks"]);
    }
}

void tst_ReportEditorSubmit::checkOutlivesTheEditor_data()
{
    QTest::addColumn<Copy>("copy");
    QTest::addColumn<QString>("away");        // "closed": the editor closes and opens again; "another day":
                                              // another day's editor opens in between; "left": it closes and
                                              // the person stays on Today; "moved": its route takes it to
                                              // yesterday
    QTest::addColumn<int>("lateMs");          // after the client gave up, the server stores it
    QTest::addColumn<QString>("celebration"); // the filed line; empty: none
    QTest::addColumn<QString>("snack");
    QTest::addColumn<QString>("banner"); // the page's own line once it settled

    const QString filedLine = QStringLiteral("Filed at 9:00 AM · editable till 11:59 PM");
    // clang-format off
    QTest::newRow("new, closed and opened again, filed late")
        << Copy::none << "closed" << kLateBy << filedLine << "" << "";
    QTest::newRow("sent back, another day and back, resubmitted late")
        << Copy::sentBack << "another day" << kLateBy << "" << "Resubmitted · your 14 Mar report is back with HR" << "";
    // Stored after the outbox's first pass over the copy kept meanwhile: that
    // pass leaves the day alone, so the report is sent once.
    QTest::newRow("edited, closed and opened again, saved after the outbox's pass")
        << Copy::editable << "closed" << 70000 << "" << "Changes saved" << "";
    QTest::newRow("new, closed and opened again, not seen within the bound")
        << Copy::none << "closed" << 100000 << "" << "" << DprEditorScreen::keptUntilTheServerAnswersText();
    // Nobody opens it again: Today, where the person is, says the outcome
    // (the snack column), once, with a way to the report.
    QTest::newRow("new, closed, told on Today: filed late")
        << Copy::none << "left" << kLateBy << "" << "14 Mar report sent" << "";
    QTest::newRow("edited, closed, told on Today: not seen within the bound")
        << Copy::editable << "left" << 100000 << ""
        << "14 Mar report · " + DprEditorScreen::keptUntilTheServerAnswersText() << "";
    // The route moves the editor to another day: it shows that day, and the
    // first day's outcome is told over the window as if it had closed.
    QTest::newRow("new, moved to yesterday, told over it: filed late")
        << Copy::none << "moved" << kLateBy << "" << "14 Mar report sent" << "";
    QTest::newRow("edited, moved to yesterday, told over it: not seen within the bound")
        << Copy::editable << "moved" << 100000 << ""
        << "14 Mar report · " + DprEditorScreen::keptUntilTheServerAnswersText() << "";
    // clang-format on
}

// The check of a filing belongs to the filing, not to the editor: the person
// closes the editor while it is checked (or opens another day's) and comes
// back. The editor built again shows the text on its way, the submit held and
// busy, the checking banner; a press sends nothing; when the check ends, the
// outcome's own message. The server gets the report once.
void tst_ReportEditorSubmit::checkOutlivesTheEditor()
{
    QFETCH(Copy, copy);
    QFETCH(QString, away);
    QFETCH(int, lateMs);
    QFETCH(QString, celebration);
    QFETCH(QString, snack);
    QFETCH(QString, banner);

    EditorHarness h;
    h.extra << responseLimitProvider.overrideWithValue(kShortClientLimit);
    if (copy != Copy::none)
        h.server.on("GET", reportPath(kToday),
                    serverCopy(reportJson(kToday, copy == Copy::sentBack ? "sent_back" : "submitted"), true));
    h.start();
    // The outbox runs for the session, as the shell keeps it.
    QObject keeper;
    h.container->watch(&keeper, outboxProvider, [](const auto &) {});
    // The editor opens in the window over Today; the router leads from a snack.
    QWidget window;
    window.resize(900, 1200);
    h.container->attachTo(&window);
    Router *router = h.container->read(routerProvider);
    router->setReducedMotion(true);
    auto *today = new TodayScreen(h.container.get(), &window);
    today->resize(window.size());
    window.show();
    auto screen = h.open(kToday);
    screen->setParent(&window);
    screen->resize(400, 900);
    screen->show();
    if (copy != Copy::none)
        screen->tasks()[0]->nameEdit()->clear();
    fillReport(*screen, "Stock take");
    const DprInput typed = screen->currentInput();
    QJsonObject stored = storedCopy(typed);
    stored["statusAt"] = "2025-03-14T09:01:00Z";
    h.server.onWrite("PUT", reportPath(kToday),
                     lateWrite([&] { h.server.on("GET", reportPath(kToday), serverCopy(stored, true)); }, lateMs));
    press(*screen);
    QVERIFY(waitForLoss(h.server, "PUT", reportPath(kToday)));
    QTRY_VERIFY(screen->checkingBanner()->isVisible());

    if (away == "moved") {
        RouteMatch yesterday;
        yesterday.params.insert(u"date"_s, kYesterday);
        screen->setRouteArgs(yesterday);
        QTRY_VERIFY(!screen->isLoading());
        // Yesterday's own form, free to fill in while the 14th is checked.
        QCOMPARE(screen->date(), kYesterday);
        QVERIFY(!screen->isSubmitting());
        QVERIFY(!screen->submitButton()->isLoading());
        QVERIFY(!screen->checkingBanner()->isVisible());
        QVERIFY(screen->isEnabledForm());
        typeInto(screen->tasks()[0]->nameEdit(), u"Yard"_s);
    } else {
        screen.reset();
    }
    QVERIFY(snackText(today).isEmpty());
    if (away == "left" || away == "moved") {
        QVERIFY(checkUntil(h.clock(), [&] { return !snackText(today).isEmpty(); }));
        if (screen) {
            // Nothing moved, and what was typed for yesterday is still there.
            QCOMPARE(h.visited, QStringList{});
            QCOMPARE(screen->date(), kYesterday);
            QCOMPARE(screen->tasks()[0]->nameEdit()->text(), u"Yard"_s);
            QVERIFY(!screen->checkingBanner()->isVisible());
            QVERIFY(!screen->isSubmitting());
            QVERIFY(!screen->celebrationView());
        }
        QPointer<SnackBar> bar = OverlayHost::of(today)->snackBar();
        QCOMPARE(bar->message(), snack);
        const bool filed = lateMs == kLateBy;
        QCOMPARE(bar->actionLabel(), filed ? u"View"_s : u"Open"_s);
        const auto laterPasses = [&] {
            h.clock().advance(130000);
            QVERIFY(waitForChecks());
            QTRY_VERIFY(!h.container->notifier(outboxProvider).isBusy());
        };
        bar->triggerAction();
        QTRY_COMPARE(router->location(), (filed ? u"/reports/"_s : u"/dpr/"_s) + kToday);
        if (filed) {
            // Told once: nothing more is said of it later.
            laterPasses();
            QCOMPARE(snackText(today), QString());
        } else {
            // Kept, it waits in the outbox, whose next pass finds it filed
            // and says so: the next outcome, not the same one again.
            laterPasses();
            QCOMPARE(snackText(today), u"14 Mar report sent"_s);
        }
        QTRY_VERIFY(h.local->outbox(h.here()).isEmpty());
        QCOMPARE(puts(h.server).size(), 1);
        QCOMPARE(h.server.applied("PUT", reportPath(kToday)), 1);
        return;
    }
    if (away == "another day") {
        auto other = h.open(kYesterday);
        QVERIFY(!other->isSubmitting());
        QVERIFY(!other->submitButton()->isLoading());
        QVERIFY(!other->checkingBanner()->isVisible());
    }
    screen = h.open(kToday);
    QTRY_VERIFY(screen->isSubmitting());
    QVERIFY(screen->submitButton()->isLoading());
    QVERIFY(!screen->isEnabledForm());
    QVERIFY(screen->checkingBanner()->isVisible());
    QCOMPARE(screen->checkingBanner()->titleLabel()->text(), writeCheckingText());
    QCOMPARE(screen->currentInput(), typed);
    press(*screen);

    // Not confirmed, the page reads the day again before it says so.
    QVERIFY(checkUntil(h.clock(), [&] { return !screen->isSubmitting() || screen->isLoading(); }));
    QTRY_VERIFY(!screen->isSubmitting());
    QCOMPARE(puts(h.server).size(), 1);
    QCOMPARE(bool(screen->celebrationView()), !celebration.isEmpty());
    if (!celebration.isEmpty())
        QCOMPARE(screen->celebrationData()->filedLine, celebration);
    if (!snack.isEmpty())
        QCOMPARE(snackText(screen.get()), snack);
    // The editor opened again says it: Today does not say it too.
    QVERIFY(snackText(today).isEmpty());
    if (banner.isEmpty()) {
        QVERIFY(!screen->checkingBanner()->isVisible());
        // Filed: no copy of it waits on this machine.
        QVERIFY(h.local->outbox(h.here()).isEmpty());
        QCOMPARE(h.drafts(), 0);
    } else {
        QVERIFY(screen->checkingBanner()->isVisible());
        QCOMPARE(screen->checkingBanner()->titleLabel()->text(), banner);
        QCOMPARE(screen->currentInput(), typed);
        QVERIFY(screen->submitButton()->isEnabled());
        QVERIFY(!screen->submitButton()->isLoading());
        QCOMPARE(h.local->outbox(h.here()).size(), 1);
    }
    // Later passes of the outbox find it filed: it reached the server once.
    h.clock().advance(130000);
    QVERIFY(waitForChecks());
    QTRY_VERIFY(h.local->outbox(h.here()).isEmpty());
    QTRY_VERIFY(!h.container->notifier(outboxProvider).isBusy());
    QCOMPARE(puts(h.server).size(), 1);
    QCOMPARE(h.server.applied("PUT", reportPath(kToday)), 1);
}

void tst_ReportEditorSubmit::offlineEditOfAFiledReport_data()
{
    QTest::addColumn<QString>("how"); // "opened offline" (over the listed report), "answer lost, then offline"
    QTest::addColumn<bool>("listed"); // the report list was read before (the page may take the copy from it)
    QTest::newRow("opened offline over the listed report") << "opened offline" << true;
    QTest::newRow("answer lost, then the server went away") << "answer lost, then offline" << true;
    QTest::newRow("answer lost, then the server went away, no list read") << "answer lost, then offline" << false;
}

// A filed report edited while the server does not answer stays a filed
// report: the page never turns into a new one, and says once that the report
// waits here.
void tst_ReportEditorSubmit::offlineEditOfAFiledReport()
{
    QFETCH(QString, how);
    QFETCH(bool, listed);

    EditorHarness h;
    h.extra << responseLimitProvider.overrideWithValue(kShortClientLimit);
    h.server.on("GET", reportPath(kToday), serverCopy(reportJson(kToday), true));
    h.server.on("GET", "/api/me/reports", Reply::json(200, QJsonObject{{"reports", QJsonArray{reportJson(kToday)}}}));
    ProviderContainer &c = h.start();
    QObject keeper;
    if (listed) {
        c.watch(&keeper, myReportsProvider, [](const auto &) {});
        await(c.future(myReportsProvider));
    }
    const LocalAccount mine = h.here(); // the server's address, while it still listens
    if (how == "opened offline")
        h.server.refuseConnections();
    else // the connection goes with the request, and the server with it
        connect(&h.server, &TestServer::requestReceived, &h.server, [&](const RecordedRequest &r) {
            if (r.method == "PUT")
                h.server.refuseConnections();
        });

    auto screen = h.open(kToday);
    QCOMPARE(screen->isOffline(), how == "opened offline");
    QCOMPARE(screen->titleText(), QStringLiteral("Edit report"));
    QCOMPARE(screen->submitButton()->label(), QStringLiteral("Save changes"));
    screen->tasks()[0]->nameEdit()->clear();
    fillReport(*screen, "Stock take");
    const DprInput typed = screen->currentInput();
    press(*screen);

    if (how == "opened offline") {
        // Never sent: queued at once, and the editor goes back to the report.
        QTRY_VERIFY(!screen->isSubmitting());
        QVERIFY(!screen->celebrationView());
        QCOMPARE(snackText(screen.get()), QStringLiteral("Saved on this computer · sends when online"));
    } else {
        QTRY_VERIFY(screen->checkingBanner()->isVisible());
        // Not even the check's first read is answered: one story at once, as
        // offline, and the editor goes back to the report while the check
        // goes on behind it (a minute and a half of it).
        const qint64 pressed = Clock::instance().now().toMSecsSinceEpoch();
        QVERIFY(checkUntil(h.clock(), [&] { return !screen->isSubmitting(); }));
        QVERIFY(Clock::instance().now().toMSecsSinceEpoch() - pressed < 10000);
        QVERIFY(!screen->celebrationView());
        QCOMPARE(snackText(screen.get()), QStringLiteral("Saved on this computer · sends when online"));
        QVERIFY(!screen->checkingBanner()->isVisible());
        QVERIFY(writeRunning(screen.get(), reportFilingKey(kToday)));
    }
    QCOMPARE(h.local->outbox(mine).size(), 1);
    QCOMPARE(h.local->outbox(mine).first().input, typed);
    QCOMPARE(h.local->outbox(mine).first().serverCopy,
             std::optional<QString>(serverCopyMark(DprReport::fromJson(reportJson(kToday)))));
}

void tst_ReportEditorSubmit::signOutDuringTheRequestKeepsTheDraft()
{
    EditorHarness h;
    auto screen = submittingSlowly(h, Reply::dropConnection());
    h.container->notifier(sessionProvider).setData(SessionState{h.server.url(), std::nullopt, std::nullopt, false});
    // The answer was lost: the page checks, signed out it cannot see the report.
    QVERIFY(checkUntil(h.clock(), [&] { return !screen->isSubmitting(); }));
    QVERIFY(!screen->celebrationView());
    QVERIFY(h.local->draft(h.here(), kToday).has_value());
    QVERIFY(h.local->outbox(h.here()).isEmpty());
    QVERIFY(snackText(screen.get()) != QStringLiteral("Saved on this computer · sends when online"));
    QVERIFY(snackText(screen.get()).contains(QStringLiteral("draft")));
}

void tst_ReportEditorSubmit::olderQueuedCopyNeverLands()
{
    EditorHarness h;
    h.local->enqueue(h.here(), draftOf(kToday, "Older"));
    Reply held = Reply::json(200, QJsonObject{{"report", storedCopy(draftOf(kToday, "Older"))}});
    held.delayMs = 300;
    held.onClock = true;
    h.server.on("PUT", reportPath(kToday), held);
    h.start();
    QObject keeper;
    h.container->watch(&keeper, outboxProvider, [](const auto &) {});
    // The outbox's own pass starts sending the older copy.
    QTRY_COMPARE(puts(h.server).size(), 1);
    QVERIFY(h.container->notifier(outboxProvider).isBusy());
    // An editor opened on it meanwhile knows it is on its way and holds its submit.
    auto screen = h.open(kToday);
    QTRY_VERIFY(screen->checkingBanner()->isVisible());
    QCOMPARE(screen->checkingBanner()->titleLabel()->text(), QStringLiteral("Sending…"));
    QVERIFY(screen->isSubmitting());
    QVERIFY(!screen->isEnabledForm());
    press(*screen);
    QCOMPARE(puts(h.server).size(), 1);

    // Once the server has it, the page is the filed report's editor.
    h.server.on("GET", reportPath(kToday), serverCopy(storedCopy(draftOf(kToday, "Older")), true));
    h.clock().advance(300);
    QTRY_VERIFY(!screen->isSubmitting());
    QTRY_VERIFY(!screen->isLoading());
    QVERIFY(!screen->checkingBanner()->isVisible());
    QCOMPARE(screen->titleText(), QStringLiteral("Edit report"));
    QCOMPARE(h.local->outbox(h.here()).size(), 0);

    // A newer text goes out after the older one, never before it.
    screen->tasks()[0]->nameEdit()->setText(QStringLiteral("Newer"));
    press(*screen);
    QTRY_COMPARE(puts(h.server).size(), 2);
    h.clock().advance(300);
    QTRY_VERIFY(!screen->isSubmitting());
    QCOMPARE(bodyTask(puts(h.server)[0]), QStringLiteral("Older"));
    QCOMPARE(bodyTask(puts(h.server)[1]), QStringLiteral("Newer"));
    QTRY_VERIFY(h.local->outbox(h.here()).isEmpty());
    QVERIFY(!h.local->draft(h.here(), kToday));
}

void tst_ReportEditorSubmit::pressWhileTheOutboxReadsTheDayReadsBeforeSending()
{
    EditorHarness h;
    h.local->enqueue(h.here(), draftOf(kToday, "Older"));
    // The first pass finds the server in trouble; the report stays queued.
    h.server.on("PUT", reportPath(kToday), Reply::json(503, QJsonObject{{"error", "Busy"}}));
    auto screen = h.open(kToday);
    QTRY_COMPARE(puts(h.server).size(), 1);
    QTRY_VERIFY(!h.container->notifier(outboxProvider).isBusy());
    QTRY_VERIFY(!screen->isSubmitting());
    QTRY_VERIFY(!screen->isLoading());
    QCOMPARE(screen->titleText(), QStringLiteral("New report"));

    // The next pass reads the day slowly, then files the older copy.
    Reply slowRead = Reply::json(404, QJsonObject{{"error", "No report"}});
    slowRead.delayMs = 500;
    slowRead.onClock = true;
    h.server.on("GET", reportPath(kToday), slowRead);
    const auto store = [&] {
        h.server.on("GET", reportPath(kToday), serverCopy(storedCopy(draftOf(kToday, "Older")), true));
    };
    h.server.onWrite("PUT", reportPath(kToday),
                     writeOnce(store, Reply::json(200, QJsonObject{{"report", storedCopy(draftOf(kToday, "Older"))}})));
    const int reads = h.server.requestCount("GET", reportPath(kToday));
    h.clock().advance(OutboxController::kRetryIntervalMs);
    QTRY_COMPARE(h.server.requestCount("GET", reportPath(kToday)), reads + 1);
    QVERIFY(h.container->notifier(outboxProvider).isBusy());
    // Pressed while the pass reads: it waits for the pass, then reads the day.
    screen->tasks()[0]->nameEdit()->setText(QStringLiteral("Newer"));
    press(*screen);
    h.clock().advance(500);
    QTRY_VERIFY(!screen->isSubmitting());
    QTRY_VERIFY(!screen->isLoading());
    QCOMPARE(puts(h.server).size(), 2);
    QCOMPARE(bodyTask(puts(h.server)[1]), QStringLiteral("Older"));
    QCOMPARE(snackText(screen.get()),
             QStringLiteral("Your queued report was just sent · check it before you submit again"));
    QCOMPARE(screen->titleText(), QStringLiteral("Edit report"));
    QVERIFY(!screen->celebrationView());
}

void tst_ReportEditorSubmit::closingDuringTheRequestStillDeletesTheDraft()
{
    EditorHarness h;
    auto screen = submittingSlowly(h, Reply::json(200, QJsonObject{{"report", reportJson(kToday)}}));
    QCOMPARE(h.drafts(), 1); // what is being sent stays here until the server has it
    screen.reset();
    QTRY_COMPARE(puts(h.server).size(), 1);
    QTRY_COMPARE(h.drafts(), 0);
}

void tst_ReportEditorSubmit::celebrationData_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("queued");
    QTest::addColumn<int>("grace");
    QTest::addColumn<int>("streak");
    QTest::addColumn<bool>("filedToday");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("after");
    QTest::addColumn<int>("blooms");
    const QString filed = QStringLiteral("Filed at 9:00 AM");
    QTest::newRow("today, streak 4") << kToday << false << 0 << 4 << false << filed + " · editable till 11:59 PM" << 5
                                     << 7;
    QTest::newRow("yesterday keeps the streak")
        << kYesterday << false << 0 << 4 << false << filed + " · editable till 11:59 PM" << 4 << 7;
    QTest::newRow("today already filed") << kToday << false << 0 << 4 << true << filed + " · editable till 11:59 PM"
                                         << 4 << 7;
    QTest::newRow("last month: no new bloom")
        << "2025-02-28" << false << 0 << 4 << false << filed + " · editable till 11:59 PM" << 4 << 6;
    QTest::newRow("grace 1: no deadline") << kToday << false << 1 << 0 << false << filed << 1 << 7;
    QTest::newRow("queued") << kToday << true << 0 << 2 << false << "Queued · sends when online" << 3 << 7;
}

void tst_ReportEditorSubmit::celebrationData()
{
    QFETCH(QString, date);
    QFETCH(bool, queued);
    QFETCH(int, grace);
    QFETCH(int, streak);
    QFETCH(bool, filedToday);
    QFETCH(QString, line);
    QFETCH(int, after);
    QFETCH(int, blooms);
    GardenModel garden;
    garden.streak = streak;
    garden.filedToday = filedToday;
    garden.bloomsThisMonth = 6;
    DprSettings settings;
    settings.editGraceDays = grace;
    const CelebrationData data = editor::celebrationData(date, queued, QDateTime(QDate(2025, 3, 14), QTime(9, 0)),
                                                         settings, garden, QStringLiteral("Asha Rao"));
    QCOMPARE(data.filedLine, line);
    QCOMPARE(data.streakBefore, streak);
    QCOMPARE(data.streakAfter, after);
    QCOMPARE(data.blooms, blooms);
    QCOMPARE(data.firstName, QStringLiteral("Asha"));
    QCOMPARE(data.queued, queued);
    // Without a model: nothing before, today counts.
    const CelebrationData bare =
        editor::celebrationData(kToday, false, QDateTime(QDate(2025, 3, 14), QTime(9, 0)), settings, std::nullopt, {});
    QCOMPARE(bare.streakAfter, 1);
    QCOMPARE(bare.blooms, 1);
    QCOMPARE(bare.firstName, QString());
}

QTEST_MAIN(tst_ReportEditorSubmit)
#include "tst_report_editor_submit.moc"
