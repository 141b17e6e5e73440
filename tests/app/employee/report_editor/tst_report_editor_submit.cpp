#include "EditorFixture.h"

#include "features/employee/report_editor/CelebrationView.h"
#include "features/employee/report_editor/DateChips.h"
#include "features/employee/report_editor/EditorParts.h"
#include "features/employee/report_editor/EditorRules.h"
#include "features/employee/widgets/Shake.h"
#include "rules/DprRules.h"
#include "state/CoreProviders.h"
#include "state/ReportProviders.h"
#include "ui/StatusSelector.h"
#include "ui/VuvIconButton.h"

using namespace vuv;
using namespace vuv::employee;
using namespace vuv::test;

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
    void lateOrConflictingAnswerReadsTheServerAgain_data();
    void lateOrConflictingAnswerReadsTheServerAgain();
    void signOutDuringTheRequestKeepsTheDraft();
    void olderQueuedCopyNeverLands();
    void closingDuringTheRequestStillDeletesTheDraft();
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
    QTest::newRow("new, connection refused")
        << Copy::none << Reply::dropConnection() << false << true << "Queued · sends when online"
        << "" << QStringList{} << QStringList{};
    QTest::newRow("editable, connection refused")
        << Copy::editable << Reply::dropConnection() << false << true << ""
        << "Saved on this phone · sends when online" << QStringList{} << QStringList{"back"};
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
    press(*screen);
    QTRY_VERIFY(!screen->isSubmitting());
    QTRY_VERIFY(!celebration.isEmpty() == bool(screen->celebrationView()));

    QCOMPARE(puts(h.server).size(), 1);
    QCOMPARE(bodyTask(puts(h.server).first()), QStringLiteral("Audit"));
    const std::optional<DprInput> draft = h.local->draft(h.here(), kToday);
    QCOMPARE(draft.has_value(), draftKept);
    if (draftKept)
        QCOMPARE(*draft, screen->currentInput());
    QCOMPARE(h.local->outbox(h.here()).size(), queued ? 1 : 0);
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

void tst_ReportEditorSubmit::lateOrConflictingAnswerReadsTheServerAgain_data()
{
    QTest::addColumn<bool>("late");
    QTest::newRow("answer after the client's limit") << true;
    QTest::newRow("409, locked meanwhile") << false;
}

// The server may have filed a report whose answer came too late, and a
// conflict means its copy changed: the report lists read what it holds, the
// page shows its copy as it is now, and nothing typed is lost (it waits in
// the outbox, or in the draft).
void tst_ReportEditorSubmit::lateOrConflictingAnswerReadsTheServerAgain()
{
    QFETCH(bool, late);
    EditorHarness h;
    h.extra << responseLimitProvider.overrideWithValue(std::chrono::milliseconds(300));
    h.server.on("GET", reportPath(kToday), serverCopy(reportJson(kToday), true));
    h.server.on("GET", "/api/me/reports", Reply::json(200, QJsonObject{{"reports", QJsonArray{}}}));
    Reply answer = late ? Reply::json(200, QJsonObject{{"report", reportJson(kToday)}})
                        : Reply::json(409, QJsonObject{{"error", "This report is locked now"}});
    answer.delayMs = late ? 900 : 0;
    h.server.on("PUT", reportPath(kToday), answer);
    auto &c = h.start();
    QObject lists;
    c.watch(&lists, myReportsProvider, [](const AsyncValue<QList<DprReport>> &) {});
    auto screen = h.open(kToday);
    QTRY_COMPARE(h.requestsTo("/api/me/reports"), 1);
    screen->tasks()[0]->nameEdit()->clear();
    fillReport(*screen, "Stock take");
    h.clock().advance(800);
    if (!late)
        h.server.on("GET", reportPath(kToday), serverCopy(reportJson(kToday, "approved"), false));
    press(*screen);
    QTRY_VERIFY(!screen->isSubmitting());
    QTRY_VERIFY(!screen->isLoading());

    QCOMPARE(puts(h.server).size(), 1);
    QTRY_COMPARE(h.requestsTo("/api/me/reports"), 2);
    if (late) {
        // Kept to be sent again, as the outbox does with every report it holds.
        const QList<OutboxItem> held = h.local->outbox(h.here());
        QCOMPARE(held.size(), 1);
        QCOMPARE(held.first().input.tasks.first().name, QStringLiteral("Stock take"));
    } else {
        QCOMPARE(h.requestsTo(reportPath(kToday)), 3); // opened, refused, read again
        QVERIFY(!screen->isEditable());
        QCOMPARE(screen->titleText(), QStringLiteral("Report"));
        QCOMPARE(screen->problemLines(), QStringList{"This report is locked now"});
        QCOMPARE(h.local->draft(h.here(), kToday)->tasks.first().name, QStringLiteral("Stock take"));
    }
}

void tst_ReportEditorSubmit::signOutDuringTheRequestKeepsTheDraft()
{
    EditorHarness h;
    auto screen = submittingSlowly(h, Reply::dropConnection());
    h.container->notifier(sessionProvider).setData(SessionState{h.server.url(), std::nullopt, std::nullopt, false});
    QTRY_VERIFY(!screen->isSubmitting());
    QVERIFY(!screen->celebrationView());
    QVERIFY(h.local->draft(h.here(), kToday).has_value());
    QVERIFY(h.local->outbox(h.here()).isEmpty());
    QVERIFY(snackText(screen.get()) != QStringLiteral("Saved on this phone · sends when online"));
    QVERIFY(snackText(screen.get()).contains(QStringLiteral("draft")));
}

void tst_ReportEditorSubmit::olderQueuedCopyNeverLands()
{
    EditorHarness h;
    h.local->enqueue(h.here(), draftOf(kToday, "Older"));
    Reply held = Reply::json(200, QJsonObject{{"report", reportJson(kToday)}});
    held.delayMs = 300;
    h.server.on("PUT", reportPath(kToday), held);
    h.start();
    QObject keeper;
    h.container->watch(&keeper, outboxProvider, [](const auto &) {});
    // The outbox's own pass starts sending the older copy.
    QTRY_COMPARE(puts(h.server).size(), 1);
    QVERIFY(h.container->notifier(outboxProvider).isBusy());
    auto screen = h.open(kToday);
    screen->tasks()[0]->nameEdit()->setText(QStringLiteral("Newer"));
    press(*screen);
    QTRY_VERIFY(!screen->isSubmitting());
    QTRY_COMPARE(puts(h.server).size(), 2);
    QCOMPARE(bodyTask(puts(h.server)[0]), QStringLiteral("Older"));
    QCOMPARE(bodyTask(puts(h.server)[1]), QStringLiteral("Newer"));
    QTRY_VERIFY(h.local->outbox(h.here()).isEmpty());
    QVERIFY(!h.local->draft(h.here(), kToday));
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
