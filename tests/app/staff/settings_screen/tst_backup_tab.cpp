#include "../ShownToasts.h"
#include "AsyncTest.h"
#include "BackupFixtures.h"
#include "DiskSyncs.h"
#include "LateWrites.h"
#include "LayoutCheck.h"
#include "ManualAnimationDriver.h"
#include "PageFacts.h"
#include "PaintedTextCheck.h"
#include "Picture.h"
#include "SettingsFixture.h"

#include "Errors.h"
#include "features/staff/providers/StaffIntents.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/settings_screen/BackupReader.h"
#include "features/staff/settings_screen/BackupTab.h"
#include "features/staff/settings_screen/JsonObjectCheck.h"
#include "features/staff/settings_screen/SettingsScreen.h"
#include "features/staff/widgets/HrConfirm.h"
#include "features/staff/widgets/HrTextButton.h"
#include "text/ShownText.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/PaintedText.h"
#include "ui/Pressable.h"
#include "ui/VuvButton.h"
#include "widgets/WriteLedger.h"

#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QJsonArray>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vuv;
using namespace vuv::staff;
using namespace vuv::staff::settings;
using namespace vuv::test;
using namespace Qt::StringLiterals;

using Rows = QList<QPair<QString, QString>>;

// A backup is read, checked and written on worker threads, and each step
// here waits for one of them. On a busy machine (a sanitizer build among
// other work) such a step has taken more than the five seconds these waits
// give by default; they are bounds, not timings, so they are wide. A step
// that misses its bound fails its row there: the toolkit's own waits would
// then wait twice the bound again only to say when it would have passed,
// which took a row past the test program's limit, and the later rows never
// ran.
#undef QTRY_COMPARE_WITH_TIMEOUT
#define QTRY_COMPARE_WITH_TIMEOUT(expr, expected, timeout)                                                             \
    do {                                                                                                               \
        if (!QTest::qWaitFor([&] { return (expr) == (expected); }, timeout))                                           \
            QCOMPARE(expr, expected);                                                                                  \
    } while (false)
#undef QTRY_VERIFY_WITH_TIMEOUT
#define QTRY_VERIFY_WITH_TIMEOUT(expr, timeout)                                                                        \
    do {                                                                                                               \
        if (!QTest::qWaitFor([&] { return bool(expr); }, timeout))                                                     \
            QVERIFY(expr);                                                                                             \
    } while (false)
#undef QTRY_VERIFY2_WITH_TIMEOUT
#define QTRY_VERIFY2_WITH_TIMEOUT(expr, message, timeout)                                                              \
    do {                                                                                                               \
        if (!QTest::qWaitFor([&] { return bool(expr); }, timeout))                                                     \
            QVERIFY2(expr, message);                                                                                   \
    } while (false)
#undef QTRY_COMPARE
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, 30000)
#undef QTRY_VERIFY
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, 30000)
#undef QTRY_VERIFY2
#define QTRY_VERIFY2(expr, message) QTRY_VERIFY2_WITH_TIMEOUT(expr, message, 30000)

Q_DECLARE_METATYPE(vuv::test::Reply)

namespace {

QJsonObject diffWith(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

const QByteArray kBackup = backup::kBackupFile;
const QJsonObject kDiff = QJsonDocument::fromJson(backup::kDiffTwoRemoved).object();

// Bytes this process has read (read() and pread() together).
qint64 bytesRead()
{
    QFile io(u"/proc/self/io"_s);
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

// Confirms (or cancels) the staff confirmation on top, ticking it first.
HrConfirmDialog *confirmation(SettingsHarness &h)
{
    return h.dialog<HrConfirmDialog>();
}

// Settings opened on its Backup tab, with the confirmation of a restore (or
// of the old app's import) of the file at `path` ticked and not yet pressed.
struct ConfirmationOnTab
{
    QPointer<SettingsScreen> screen;
    QPointer<BackupTab> tab;
    HrConfirmDialog *dialog = nullptr; // null when it did not come
};

void openConfirmation(SettingsHarness &h, const QString &path, bool legacy, ConfirmationOnTab &opened)
{
    h.container->notifier(settingsTabIntent).set(u"backup"_s);
    opened.screen = new SettingsScreen(h.container.get());
    h.show(opened.screen);
    QTRY_VERIFY((opened.tab = qobject_cast<BackupTab *>(opened.screen->tabContent())));
    h.dialogs.choose(path);
    if (legacy)
        opened.tab->legacyButton()->click();
    else
        opened.tab->dropZone()->click();
    QTRY_VERIFY(confirmation(h));
    QTest::mouseClick(confirmation(h)->tickRow(), Qt::LeftButton);
    opened.dialog = confirmation(h);
}

// Takes the person away from the Backup tab while its write runs: "tab"
// (another tab), "sign out", "page" (Settings left) or "page and back"
// (Settings left and opened again on the Backup tab).
void moveAway(SettingsHarness &h, QPointer<SettingsScreen> &screen, const QString &move)
{
    if (move == u"tab"_s) {
        screen->selectTab(SettingsTab::dpr);
    } else if (move == u"sign out"_s) {
        await(h.container->notifier(sessionProvider).signOut());
    } else {
        delete screen;
        if (move == u"page and back"_s) {
            screen = new SettingsScreen(h.container.get());
            h.window->layout()->addWidget(screen);
            screen->selectTab(SettingsTab::backup);
        }
    }
    h.settle();
}

} // namespace

class tst_BackupTab : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        registerFonts();
        steadyCaret();
        // The application style, palette and font the program installs.
        theme().applyToApplication();
    }
    void preview_data();
    void preview();
    void restoreAsksBeforeTheRealRun_data();
    void restoreAsksBeforeTheRealRun();
    void restoreHeldByTheServer_data();
    void restoreHeldByTheServer();
    void lateRestore_data();
    void lateRestore();
    void restoreOutlivesItsTab_data();
    void restoreOutlivesItsTab();
    void badPreviewSendsNothingMore();
    void jsonObjectCheck_data();
    void jsonObjectCheck();
    void restoreSendsTheFileAsItIs_data();
    void restoreSendsTheFileAsItIs();
    void notABackup_data();
    void notABackup();
    void refusedAtItsFirstBytes();
    void chosenFileRefusedUnread_data();
    void chosenFileRefusedUnread();
    void leavingOrSigningOutEndsTheTransfer_data();
    void leavingOrSigningOutEndsTheTransfer();
    void downloadedText_data();
    void downloadedText();
    void downloadShowsItsTotal();
    void adminsOnly_data();
    void adminsOnly();
    void legacyImport();
    void dropZoneReadsWhole_data();
    void dropZoneReadsWhole();
    void legacyRealRunUnsureReadsAgain_data();
    void legacyRealRunUnsureReadsAgain();
    void lateImportReadsTheDirectory_data();
    void lateImportReadsTheDirectory();
    void tabLeftDuringTheRealRun_data();
    void tabLeftDuringTheRealRun();
    void importOutlivesItsTab_data();
    void importOutlivesItsTab();
    void downloadIsPrivate();
    void downloadStreamsPastTheAnswerCap();
    void failedDownloadLeavesNoFile_data();
    void failedDownloadLeavesNoFile();
    void downloadCheckedAsItArrives();
    void downloadIntoAFolderThatTakesNoFile();
    void downloadCapOfItsOwn();
    void busyTabIgnoresTheOthers();
    void dropZoneFadesIn_data();
    void dropZoneFadesIn();
    void render();
};

void tst_BackupTab::preview_data()
{
    QTest::addColumn<QJsonObject>("diff");
    QTest::addColumn<QString>("title");
    QTest::addColumn<Rows>("rows");
    QTest::newRow("no createdAt, two removed")
        << kDiff << u"Restore this backup?"_s
        << Rows{{u"Employees"_s, u"12 → 10 · Asha Kulkarni, Rohan Mehta removed"_s},
                {u"Attendance"_s, u"4 entries after the backup removed"_s},
                {u"DPRs"_s, u"2 reports after the backup removed"_s},
                {u"Payroll"_s, u"No status changes"_s}};
    QTest::newRow("after 18:30 UTC is the next local day")
        << diffWith(backup::kDiffNextLocalDay) << u"Restore backup from 10 Mar 2026?"_s
        << Rows{{u"Employees"_s, u"3 → 5 · 2 added"_s},
                {u"Attendance"_s, u"0 entries after 10 Mar removed"_s},
                {u"DPRs"_s, u"0 reports after 10 Mar removed"_s},
                {u"Payroll"_s, u"February 2026 finalised → none · December 2025 draft → finalised"_s}};
    QTest::newRow("five removed") << diffWith(backup::kDiffFiveRemoved) << u"Restore this backup?"_s
                                  << Rows{{u"Employees"_s, u"9 → 4 · A, B +3 removed"_s},
                                          {u"Attendance"_s, u"0 entries after the backup removed"_s},
                                          {u"DPRs"_s, u"0 reports after the backup removed"_s},
                                          {u"Payroll"_s, u"No status changes"_s}};
    // The dry run drops rows the counts after the backup's day miss: the
    // tables that change say so, and no row says "0 … removed" over them.
    QTest::newRow("today's marks and reports go")
        << diffWith(backup::kDiffTodayGoes) << u"Restore backup from 10 Mar 2026?"_s
        << Rows{{u"Employees"_s, u"12 → 12"_s},
                {u"Attendance"_s, u"106 → 100 entries"_s},
                {u"DPRs"_s, u"52 → 50 reports"_s},
                {u"Shift plans"_s, u"3 → 0 rows"_s},
                {u"Payroll"_s, u"No status changes"_s}};
    QTest::newRow("dated after the backup, and more")
        << diffWith(R"({"createdAt": "2026-03-09T03:30:00Z", "tables": {"employees": {"current": 4, "backup": 4},
            "attendance": {"current": 120, "backup": 100}, "reports": {"current": 30, "backup": 30},
            "users": {"current": 2, "backup": 3}}, "attendanceAfterBackup": 8, "reportsAfterBackup": 0})")
        << u"Restore backup from 9 Mar 2026?"_s
        << Rows{{u"Employees"_s, u"4 → 4"_s},
                {u"Attendance"_s, u"120 → 100 entries · 8 after 9 Mar removed"_s},
                {u"DPRs"_s, u"0 reports after 9 Mar removed"_s},
                {u"Staff accounts"_s, u"2 → 3 rows"_s},
                {u"Payroll"_s, u"No status changes"_s}};
    // Tables the client has no name for read as plain words, however the
    // server spells them.
    QTest::newRow("server's own table names") << diffWith(R"({"tables": {"employees": {"current": 4, "backup": 4},
            "PayrollMonths": {"current": 12, "backup": 10}, "leaveRequests": {"current": 3, "backup": 0},
            "DPRComments": {"current": 9, "backup": 7}}})")
                                              << u"Restore this backup?"_s
                                              << Rows{{u"Employees"_s, u"4 → 4"_s},
                                                      {u"Attendance"_s, u"0 entries after the backup removed"_s},
                                                      {u"DPRs"_s, u"0 reports after the backup removed"_s},
                                                      {u"DPR comments"_s, u"9 → 7 rows"_s},
                                                      {u"Payroll months"_s, u"12 → 10 rows"_s},
                                                      {u"Leave requests"_s, u"3 → 0 rows"_s},
                                                      {u"Payroll"_s, u"No status changes"_s}};
    // Server names can neither reorder what the confirmation says nor make it
    // lay out a million characters.
    const QJsonObject hostile{{"tables", QJsonObject{{"employees", QJsonObject{{"current", 2}, {"backup", 0}}}}},
                              {"employeesRemoved", QJsonArray{u"Ravi\u202Egpj.exe\u2066"_s, QString(1'000'000, u'W')}}};
    QTest::newRow("hostile names") << hostile << u"Restore this backup?"_s
                                   << Rows{{u"Employees"_s, u"2 → 0 · Ravigpj.exe, "_s +
                                                                QString(kShownLineChars - 1, u'W') + u"… removed"_s},
                                           {u"Attendance"_s, u"0 entries after the backup removed"_s},
                                           {u"DPRs"_s, u"0 reports after the backup removed"_s},
                                           {u"Payroll"_s, u"No status changes"_s}};
}

void tst_BackupTab::preview()
{
    QFETCH(QJsonObject, diff);
    QFETCH(QString, title);
    QFETCH(Rows, rows);
    const RestorePreview p = restorePreview(diff);
    QCOMPARE(p.title, title);
    QCOMPARE(p.rows, rows);
    QVERIFY_THROWS_EXCEPTION(FormatError, restorePreview(QJsonObject{}));
    QVERIFY_THROWS_EXCEPTION(FormatError, restorePreview(diffWith(backup::kDiffHalfCount)));
}

void tst_BackupTab::restoreAsksBeforeTheRealRun_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<int>("realStatus");
    // The real run's answer waits this long; the client gives up after 1 s.
    QTest::addColumn<int>("lateBy");
    QTest::newRow("cancelled") << false << 0 << 0;
    QTest::newRow("confirmed") << true << 200 << 0;
    QTest::newRow("real run refused") << true << 403 << 0;
    // The server may hold another change: all is read again.
    QTest::newRow("real run in conflict") << true << 409 << 0;
}

void tst_BackupTab::restoreAsksBeforeTheRealRun()
{
    QFETCH(bool, confirm);
    QFETCH(int, realStatus);
    QFETCH(int, lateBy);
    SettingsHarness h(Role::admin, true, true, std::chrono::milliseconds(lateBy ? 1000 : 20000));
    QTemporaryDir dir;
    writeFile(dir.filePath(u"vuv-backup.json"_s), kBackup);
    auto *tab = new BackupTab(h.container.get());
    h.show(tab, 900);
    QObject watcher;
    int settingsLoads = 0;
    h.container->watch(&watcher, hrSettingsProvider, [&](const AsyncValue<AppSettings> &v) {
        if (!v.isLoading())
            ++settingsLoads;
    });
    QTRY_COMPARE(settingsLoads, 1);
    h.server.on("POST", "/api/backup/restore", Reply::json(200, QJsonObject{{"diff", kDiff}}));
    h.dialogs.choose(dir.filePath(u"vuv-backup.json"_s));
    const int before = h.server.count();
    tab->dropZone()->click();
    QTRY_VERIFY(confirmation(h));
    QCOMPARE(h.server.count(), before + 1);
    QCOMPARE(h.server.last().query.queryItemValue(u"dryRun"_s), u"true"_s);
    QCOMPARE(h.server.last().json().toObject(), QJsonDocument::fromJson(kBackup).object());
    QCOMPARE(tab->running(), BackupTab::Operation::none);
    HrConfirmDialog *dialog = confirmation(h);
    QVERIFY(!dialog->confirmButton()->isEnabled() || !dialog->isTicked());
    if (!confirm) {
        dialog->cancelButton()->click();
        h.settle();
        QCOMPARE(h.requestsTo("POST", u"/api/backup/restore"_s), 1);
        QCOMPARE(tab->running(), BackupTab::Operation::none);
        return;
    }
    if (realStatus != 200) {
        h.server.on("POST", "/api/backup/restore", Reply::json(realStatus, QJsonObject{{"error", "Restore refused"}}));
    } else if (lateBy) {
        Reply late = Reply::json(200, QJsonObject{{"diff", kDiff}});
        late.delayMs = lateBy;
        h.server.on("POST", "/api/backup/restore", late);
    }
    QTest::mouseClick(dialog->tickRow(), Qt::LeftButton);
    QVERIFY(dialog->isTicked());
    dialog->confirmButton()->click();
    QTRY_COMPARE(h.requestsTo("POST", u"/api/backup/restore"_s), 2);
    QList<RecordedRequest> posts;
    for (const RecordedRequest &r : h.server.requests())
        if (r.method == "POST")
            posts.append(r);
    const RecordedRequest dry = posts.at(0);
    const RecordedRequest real = posts.at(1);
    QCOMPARE(real.query.queryItemValue(u"dryRun"_s), u"false"_s);
    QCOMPARE(real.body, dry.body);
    QCOMPARE(real.json().toObject(), QJsonDocument::fromJson(kBackup).object());
    if (realStatus == 200 && !lateBy) {
        QTRY_COMPARE(h.lastToast(), u"Backup restored"_s);
        QTRY_COMPARE(settingsLoads, 2);
    } else {
        QTRY_COMPARE(h.lastToast(), u"Restore refused"_s);
        QVERIFY(h.lastToastIsError());
        if (realStatus == 409) {
            QTRY_COMPARE(settingsLoads, 2);
        } else {
            h.settle();
            QCOMPARE(settingsLoads, 1);
        }
    }
    QTRY_COMPARE(tab->running(), BackupTab::Operation::none);
}

void tst_BackupTab::restoreHeldByTheServer_data()
{
    QTest::addColumn<QByteArray>("diff");
    QTest::addColumn<bool>("held");
    QTest::newRow("nothing to change") << QByteArray(R"({"tables": {"employees": {"current": 10, "backup": 10},
        "attendance": {"current": 300, "backup": 300}}, "employeesRemoved": [], "employeesAdded": [],
        "attendanceAfterBackup": 0, "reportsAfterBackup": 0,
        "payroll": [{"month": "2026-11", "current": "final", "backup": "final"}]})")
                                       << true;
    QTest::newRow("counts left out") << QByteArray(R"({"tables": {"employees": {"current": 3, "backup": 3}}})") << true;
    QTest::newRow("a table differs")
        << QByteArray(R"({"tables": {"employees": {"current": 10, "backup": 10}, "attendance": {"current": 301,
            "backup": 300}}})")
        << false;
    QTest::newRow("employees to remove") << QByteArray(backup::kDiffTwoRemoved) << false;
    QTest::newRow("employee to add") << QByteArray(R"({"tables": {"employees": {"current": 3, "backup": 3}},
        "employeesAdded": ["Ravi"]})")
                                     << false;
    QTest::newRow("attendance after it") << QByteArray(R"({"tables": {}, "attendanceAfterBackup": 4})") << false;
    QTest::newRow("reports after it") << QByteArray(R"({"tables": {}, "reportsAfterBackup": 1})") << false;
    QTest::newRow("payroll month in another state")
        << QByteArray(R"({"tables": {}, "payroll": [{"month": "2026-11", "current": "final", "backup": null}]})")
        << false;
    QTest::newRow("no tables") << QByteArray("{}") << false;
}

// A dry run of the backup tells whether the server holds it: nothing left to
// change anywhere.
void tst_BackupTab::restoreHeldByTheServer()
{
    QFETCH(QByteArray, diff);
    QFETCH(bool, held);
    const QJsonObject parsed = QJsonDocument::fromJson(diff).object();
    QVERIFY(!parsed.isEmpty() || diff == "{}");
    QCOMPARE(restoreHeld(parsed), held);
}

void tst_BackupTab::lateRestore_data()
{
    QTest::addColumn<int>("lateMs"); // after the real run went out, the server holds the backup; -1 never
    QTest::addColumn<bool>("done");
    QTest::newRow("done late") << kLateBy << true;
    QTest::newRow("never done") << -1 << false;
}

// A restore whose answer was lost: the tab says it checks, the drop zone
// stays busy (nothing is sent again), and a dry run of the same file is
// asked on the schedule until it finds nothing left to change; then the tab
// says the backup was restored. The server restores once.
void tst_BackupTab::lateRestore()
{
    QFETCH(int, lateMs);
    QFETCH(bool, done);
    SettingsHarness h(Role::admin, true, true, kShortClientLimit);
    QTemporaryDir dir;
    writeFile(dir.filePath(u"vuv-backup.json"_s), kBackup);
    auto *tab = new BackupTab(h.container.get());
    h.show(tab, 900);
    const QJsonObject heldDiff =
        QJsonDocument::fromJson(R"({"tables": {"employees": {"current": 10, "backup": 10}}})").object();
    bool held = false;
    int restores = 0;
    int applied = 0;
    const auto serve = [&] {
        h.server.on("POST", "/api/backup/restore", Reply::json(200, QJsonObject{{"diff", held ? heldDiff : kDiff}}));
    };
    serve();
    // The real run is held past the client's limit; the server finishes it
    // `lateMs` later; dry runs answer what it holds at the time.
    connect(&h.server, &TestServer::requestReceived, tab, [&](const RecordedRequest &r) {
        if (r.path != u"/api/backup/restore"_s)
            return;
        if (r.query.queryItemValue(u"dryRun"_s) != u"false"_s) {
            serve();
            return;
        }
        ++restores;
        Reply late = Reply::json(200, QJsonObject{{"diff", heldDiff}});
        late.delayMs = 4000;
        h.server.on("POST", "/api/backup/restore", late);
        if (lateMs >= 0)
            Clock::instance().singleShot(lateMs, &h.server, [&] {
                held = true;
                ++applied;
                serve();
            });
    });
    ShownToasts shown;
    h.dialogs.choose(dir.filePath(u"vuv-backup.json"_s));
    tab->dropZone()->click();
    QTRY_VERIFY(confirmation(h));
    HrConfirmDialog *dialog = confirmation(h);
    QTest::mouseClick(dialog->tickRow(), Qt::LeftButton);
    dialog->confirmButton()->click();
    QTRY_COMPARE(shown.texts, QStringList{writeCheckingText()});
    QCOMPARE(tab->running(), BackupTab::Operation::restore);
    QVERIFY(!tab->dropZone()->isEnabled());
    // A pending note, not a result's tick, and it stays past a result's time.
    h.stage.clock.advance(3000);
    QVERIFY(waitForChecks());
    QCOMPARE(applied, 0);
    QCOMPARE(shown.tones, QStringList{u"pending"_s});
    QCOMPARE(pendingToasts(tab->window()), 1);
    QVERIFY(checkUntil(h.stage.clock, [&] { return tab->running() == BackupTab::Operation::none; }));
    QCOMPARE(restores, 1);
    QCOMPARE(applied, done ? 1 : 0);
    QCOMPARE(shown.lastText(), done ? u"Backup restored"_s : writeUnconfirmedText());
    // The outcome's own toast took the pending one's place.
    QCOMPARE(shown.lastTone(), done ? u"done"_s : u"error"_s);
    QCOMPARE(pendingToasts(tab->window()), 0);
    QVERIFY(tab->dropZone()->isEnabled());
}

void tst_BackupTab::restoreOutlivesItsTab_data()
{
    QTest::addColumn<bool>("checked"); // the move comes during the check of a lost answer, not the upload
    QTest::addColumn<QString>("move"); // "tab", "page", "page and back", "sign out"
    QTest::addColumn<QStringList>("toasts");
    QTest::addColumn<QStringList>("snacks");
    const QStringList restored{u"Backup restored"_s};
    QTest::newRow("another tab during the upload") << false << u"tab"_s << restored << QStringList();
    QTest::newRow("another tab during the check") << true << u"tab"_s << restored << QStringList();
    QTest::newRow("page left during the check") << true << u"page"_s << QStringList() << restored;
    // The tab built again follows the restore: it says the outcome itself.
    QTest::newRow("page left and back during the check")
        << true << u"page and back"_s << (QStringList{writeCheckingText()} + restored) << QStringList();
    QTest::newRow("signed out during the upload") << false << u"sign out"_s << QStringList() << QStringList();
    QTest::newRow("signed out during the check") << true << u"sign out"_s << QStringList() << QStringList();
}

// A confirmed restore belongs to the session, not to the tab that sent it:
// another tab or page chosen during its upload or its check neither stops it
// nor moves the window, and its outcome is told once, where the person is.
// Signing out stops it at once, and nothing is said after.
void tst_BackupTab::restoreOutlivesItsTab()
{
    QFETCH(bool, checked);
    QFETCH(QString, move);
    QFETCH(QStringList, toasts);
    QFETCH(QStringList, snacks);
    SettingsHarness h(Role::admin, true, true, checked ? kShortClientLimit : kResponseStartLimit);
    QTemporaryDir dir;
    // Large enough that its upload to a slow reader is still under way when
    // the person moves on.
    const QByteArray file = R"({"version": 3, "notes": ")" + QByteArray(512 * 1024, 'n') + R"("})";
    writeFile(dir.filePath(u"vuv-backup.json"_s), file);
    const QJsonObject heldDiff =
        QJsonDocument::fromJson(R"({"tables": {"employees": {"current": 10, "backup": 10}}})").object();
    bool held = false;
    int applied = 0;
    QList<QByteArray> realRuns;
    const auto serve = [&] {
        h.server.on("POST", "/api/backup/restore", Reply::json(200, QJsonObject{{"diff", held ? heldDiff : kDiff}}));
    };
    serve();
    connect(&h.server, &TestServer::requestReceived, &h.server, [&](const RecordedRequest &r) {
        if (r.path != u"/api/backup/restore"_s)
            return;
        if (r.query.queryItemValue(u"dryRun"_s) != u"false"_s) {
            serve();
            return;
        }
        realRuns.append(r.body);
        // Uploaded whole: done now and answered a second later, or (checked)
        // answered past the client's limit and done `kLateBy` after it.
        Reply answer = Reply::json(200, QJsonObject{{"diff", heldDiff}});
        answer.delayMs = checked ? 60000 : 1000;
        answer.onClock = !checked;
        h.server.on("POST", "/api/backup/restore", answer);
        Clock::instance().singleShot(checked ? kLateBy : 0, &h.server, [&] {
            held = true;
            ++applied;
            serve();
        });
    });
    ConfirmationOnTab opened;
    openConfirmation(h, dir.filePath(u"vuv-backup.json"_s), false, opened);
    QVERIFY(opened.dialog);
    QPointer<SettingsScreen> screen = opened.screen;
    QPointer<BackupTab> tab = opened.tab;
    HrConfirmDialog *dialog = opened.dialog;
    ShownToasts shown;
    ShownSnacks shownSnacks;
    const int connectionsBefore = h.server.connectionCount();
    int upload = 0;
    if (!checked)
        h.server.setReadThrottle(16 * 1024, 10);
    dialog->confirmButton()->click();
    if (checked) {
        QTRY_COMPARE(shown.texts, QStringList{writeCheckingText()});
        shown.texts.clear();
        shown.tones.clear();
    } else {
        QTRY_COMPARE(tab->running(), BackupTab::Operation::restore);
        // The upload goes over a connection of its own, to the slow reader.
        QTRY_COMPARE(h.server.connectionCount(), connectionsBefore + 1);
        upload = h.server.connectionCount();
        QVERIFY(realRuns.isEmpty());
    }
    const int postsBefore = h.requestsTo("POST", u"/api/backup/restore"_s);

    moveAway(h, screen, move);
    QCOMPARE(tab.isNull(), move != u"sign out"_s);
    if (move == u"sign out"_s && !checked)
        QTRY_VERIFY2_WITH_TIMEOUT(h.server.connectionClosed(upload), "the upload goes on", 10000);
    // The transfer's waits for the slow reader run on the fake clock: it
    // moves with the reader's pace.
    if (!checked && move != u"sign out"_s)
        QVERIFY(QTest::qWaitFor(
            [&] {
                h.stage.clock.advance(10);
                return realRuns.size() == 1;
            },
            60000));
    h.server.setReadThrottle(0, 0);
    QVERIFY(checkUntil(h.stage.clock, [&] {
        return shown.texts.size() + shownSnacks.texts.size() >= toasts.size() + snacks.size() &&
               (shown.texts.isEmpty() || shown.lastTone() != u"pending"_s);
    }));
    // Told once: the checks' time runs out with nothing more said or read.
    h.stage.clock.advance(120000);
    QVERIFY(waitForChecks());
    h.settle();
    QCOMPARE(shown.texts, toasts);
    QCOMPARE(shownSnacks.texts, snacks);
    if (move == u"sign out"_s) {
        QCOMPARE(h.requestsTo("POST", u"/api/backup/restore"_s), postsBefore);
        QCOMPARE(realRuns.size(), checked ? 1 : 0);
        return;
    }
    // The server got the whole file once and restored it once.
    QCOMPARE(realRuns, QList<QByteArray>{file});
    QCOMPARE(applied, 1);
    if (move == u"tab"_s)
        QCOMPARE(screen->tab(), SettingsTab::dpr);
    if (move == u"page and back"_s) {
        QCOMPARE(screen->tab(), SettingsTab::backup);
        auto *again = qobject_cast<BackupTab *>(screen->tabContent());
        QVERIFY(again);
        QCOMPARE(again->running(), BackupTab::Operation::none);
        QVERIFY(again->dropZone()->isEnabled());
    }
}

void tst_BackupTab::badPreviewSendsNothingMore()
{
    SettingsHarness h;
    QTemporaryDir dir;
    writeFile(dir.filePath(u"b.json"_s), kBackup);
    auto *tab = new BackupTab(h.container.get());
    h.show(tab, 900);
    h.server.on("POST", "/api/backup/restore",
                Reply::json(200, QJsonObject{{"diff", diffWith(backup::kDiffPayrollNotList)}}));
    h.dialogs.choose(dir.filePath(u"b.json"_s));
    tab->restore();
    QTRY_COMPARE(h.lastToast(), u"Something went wrong. Try again."_s);
    QVERIFY(!confirmation(h));
    QCOMPARE(h.requestsTo("POST", u"/api/backup/restore"_s), 1);
    QCOMPARE(tab->running(), BackupTab::Operation::none);
}

void tst_BackupTab::jsonObjectCheck_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // How many bytes the check takes before it says no (-1: only at the end,
    // 0: never, the bytes are one whole object).
    QTest::addColumn<int>("refusedAt");
    const auto nested = [](int depth) {
        return "{\"a\":" + QByteArray(depth - 1, '[') + QByteArray(depth - 1, ']') + '}';
    };
    QTest::newRow("empty object") << QByteArray("{}") << 0;
    QTest::newRow("white space around, byte-order mark before") << QByteArray("\xEF\xBB\xBF \n{ }\t\r\n") << 0;
    QTest::newRow("every kind of value")
        << QByteArray(R"({"a":[1,-0,0.5,-1.5e-3,2E+10,1e999,true,false,null,"x\"\\\/\b\f\n\r\t\u00e9"],"b":{}})") << 0;
    QTest::newRow("text beyond ASCII") << QByteArray("{\"s\":\"\xC3\xA9 \xE2\x82\xB9 \xF0\x9F\x98\x80\"}") << 0;
    QTest::newRow("1024 levels deep, as Qt's reader allows") << nested(1024) << 0;
    QTest::newRow("1025 levels deep") << nested(1025) << 1025 + 4;
    QTest::newRow("an array") << QByteArray("[1, 2]") << 1;
    QTest::newRow("NUL bytes") << QByteArray(64, '\0') << 1;
    QTest::newRow("a table of names") << QByteArray("name,code\nAsha,BC001\n") << 1;
    QTest::newRow("nothing") << QByteArray() << -1;
    QTest::newRow("cut short") << QByteArray(R"({"a":[1,2)") << -1;
    QTest::newRow("cut short after a number") << QByteArray(R"({"a":12)") << -1;
    QTest::newRow("two objects") << QByteArray("{}{}") << 3;
    QTest::newRow("junk after the object") << QByteArray(R"({"a":1} junk)") << 9;
    QTest::newRow("a NUL after the object") << QByteArray("{\"a\":1}\0", 8) << 8;
    QTest::newRow("a second byte-order mark") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF{}") << 4;
    QTest::newRow("a leading zero") << QByteArray(R"({"a":01})") << 7;
    QTest::newRow("a point without digits") << QByteArray(R"({"a":1.})") << 8;
    QTest::newRow("a plus sign") << QByteArray(R"({"a":+1})") << 6;
    QTest::newRow("an exponent without digits") << QByteArray(R"({"a":1e})") << 8;
    QTest::newRow("an exponent's sign without digits") << QByteArray(R"({"a":1E+})") << 9;
    QTest::newRow("an exponent after a point") << QByteArray(R"({"a":1.e5})") << 8;
    QTest::newRow("a minus sign alone") << QByteArray(R"({"a":-})") << 7;
    QTest::newRow("a minus sign before a leading zero") << QByteArray(R"({"a":-01})") << 8;
    QTest::newRow("a fraction without its integer") << QByteArray(R"({"a":.5})") << 6;
    QTest::newRow("an exponent cut short at the end") << QByteArray(R"({"a":[1e)") << -1;
    QTest::newRow("a word that is not a literal") << QByteArray(R"({"a":tru})") << 9;
    QTest::newRow("a trailing comma") << QByteArray(R"({"a":1,})") << 8;
    QTest::newRow("an array's trailing comma") << QByteArray(R"({"a":[1,]})") << 9;
    QTest::newRow("an array of a comma alone") << QByteArray(R"({"a":[,]})") << 7;
    QTest::newRow("an object of a comma alone") << QByteArray(R"({,})") << 2;
    QTest::newRow("a key that is not a string") << QByteArray(R"({a:1})") << 2;
    QTest::newRow("a bracket that closes the wrong thing") << QByteArray(R"({"a":[1}})") << 8;
    QTest::newRow("an escape that is not one") << QByteArray(R"({"s":"\x"})") << 8;
    QTest::newRow("a short \\u escape") << QByteArray(R"({"s":"\u12g4"})") << 11;
    QTest::newRow("a control character in a string") << QByteArray("{\"s\":\"\x01\"}") << 7;
    QTest::newRow("a byte that begins no character") << QByteArray("{\"s\":\"\xFF\"}") << 7;
    QTest::newRow("a character written too long") << QByteArray("{\"s\":\"\xC0\x80\"}") << 7;
    QTest::newRow("a surrogate written in UTF-8") << QByteArray("{\"s\":\"\xED\xA0\x80\"}") << 8;
    QTest::newRow("past U+10FFFF") << QByteArray("{\"s\":\"\xF4\x90\x80\x80\"}") << 8;
    QTest::newRow("a character cut short by the quote") << QByteArray("{\"s\":\"\xE2\x82\"}") << 9;
}

// One JSON object in strict UTF-8, told however the bytes come in pieces,
// and refused at the first byte that shows it cannot be one.
void tst_BackupTab::jsonObjectCheck()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, refusedAt);
    const bool whole = refusedAt == 0;
    JsonObjectCheck all;
    QCOMPARE(all.take(bytes) && all.whole(), whole);
    for (qsizetype split = 0; split <= bytes.size(); ++split) {
        JsonObjectCheck two;
        const bool taken =
            two.take(QByteArrayView(bytes).first(split)) && two.take(QByteArrayView(bytes).sliced(split));
        QVERIFY2((taken && two.whole()) == whole, qPrintable(u"split at %1"_s.arg(split)));
    }
    JsonObjectCheck bytewise;
    int taken = 0;
    while (taken < bytes.size() && bytewise.take(QByteArrayView(bytes).sliced(taken, 1)))
        ++taken;
    if (refusedAt > 0) {
        QCOMPARE(taken + 1, refusedAt);
        QVERIFY(bytewise.failed());
        QVERIFY(!bytewise.take("}"));
    } else {
        QCOMPARE(taken, bytes.size());
        QCOMPARE(bytewise.whole(), whole);
    }
}

void tst_BackupTab::restoreSendsTheFileAsItIs_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("sent");
    const QByteArray exact = backup::kExactBackupFile;
    QTest::newRow("big integer, lists, text beyond ASCII") << exact << exact;
    QTest::newRow("byte-order mark before the file")
        << QByteArray("\xEF\xBB\xBF{\"version\": 3}") << QByteArray("{\"version\": 3}");
    const QByteArray bomName = "{\"employees\": [{\"name\": \"\xEF\xBB\xBF"
                               "Asha\"}]}";
    QTest::newRow("a name begins with U+FEFF") << bomName << bomName;
    // Found by fuzzing the parsed form: the key lost its first character.
    const QByteArray bomKey = "{\"\xEF\xBB\xBFles\": {\"s\": 1}, \"l\": []}";
    QTest::newRow("a key begins with U+FEFF") << bomKey << bomKey;
    // Text with no UTF-8 form is refused by a strict server: half a pair
    // goes as U+FFFD, as the client writes such text everywhere else.
    QTest::newRow("half a pair, alone") << QByteArray(R"({"a": "Asha \ud800", "b": "\uDC00x", "\ud801": []})")
                                        << QByteArray(R"({"a": "Asha \ufffd", "b": "\ufffdx", "\ufffd": []})");
    QTest::newRow("half a pair before another escape or pair")
        << QByteArray(R"({"a": "\ud800\n", "b": "\ud800\ud83d\ude00"})")
        << QByteArray(R"({"a": "\ufffd\n", "b": "\ufffd\ud83d\ude00"})");
}

// What a restore sends is what the file held: its own bytes, not a copy
// parsed and written again (a big integer stays exact, keys keep their
// order and their first character).
void tst_BackupTab::restoreSendsTheFileAsItIs()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, sent);
    SettingsHarness h;
    QTemporaryDir dir;
    writeFile(dir.filePath(u"b.json"_s), file);
    auto *tab = new BackupTab(h.container.get());
    h.show(tab, 900);
    h.server.on("POST", "/api/backup/restore", Reply::json(200, QJsonObject{{"diff", kDiff}}));
    h.dialogs.choose(dir.filePath(u"b.json"_s));
    tab->restore();
    QTRY_VERIFY2(confirmation(h), qPrintable(h.lastToast()));
    QCOMPARE(h.server.last().body, sent);
    QVERIFY(h.server.last().json().isObject());
    confirmation(h)->cancelButton()->click();
    h.settle();
}

void tst_BackupTab::notABackup_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("array") << QByteArray("[1, 2]");
    QTest::newRow("invalid UTF-8") << QByteArray("{\"name\": \"\xff\xfe\"}");
    QTest::newRow("not JSON") << QByteArray("name,code\nAsha,BC001\n");
    QTest::newRow("an object cut short") << QByteArray(R"({"employees": [{"id": "e1")");
}

void tst_BackupTab::notABackup()
{
    QFETCH(QByteArray, bytes);
    SettingsHarness h;
    QTemporaryDir dir;
    writeFile(dir.filePath(u"x.json"_s), bytes);
    auto *tab = new BackupTab(h.container.get());
    h.show(tab, 900);
    const int before = h.server.count();
    h.dialogs.choose(dir.filePath(u"x.json"_s));
    tab->restore();
    QTRY_COMPARE(h.lastToast(), u"That file isn't a JSON backup"_s);
    h.dialogs.choose(dir.filePath(u"x.json"_s));
    tab->importLegacy();
    // Busy while the file is read on its thread.
    QTRY_COMPARE(tab->running(), BackupTab::Operation::none);
    h.settle();
    QCOMPARE(h.server.count(), before);
}

// A file as large as a backup may be, but of NUL bytes: refused at its first
// byte, not after reading (and holding) the gigabyte.
void tst_BackupTab::refusedAtItsFirstBytes()
{
    SettingsHarness h;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"backup.json"_s);
    {
        // Sparse: reading it costs no disk, only the reading.
        QFile zeros(path);
        QVERIFY(zeros.open(QIODevice::WriteOnly));
        QVERIFY(zeros.resize(kBackupSizeLimit));
    }
    auto *tab = new BackupTab(h.container.get());
    h.show(tab, 900);
    const int before = h.server.count();
    const qint64 readBefore = bytesRead();
    QVERIFY(readBefore >= 0);
    h.dialogs.choose(path);
    tab->restore();
    QTRY_COMPARE(h.lastToast(), u"That file isn't a JSON backup"_s);
    QTRY_COMPARE(tab->running(), BackupTab::Operation::none);
    const qint64 read = bytesRead() - readBefore;
    QVERIFY2(read < 64 * 1024 * 1024, qPrintable(u"%1 bytes read"_s.arg(read)));
    QCOMPARE(h.server.count(), before);
}

void tst_BackupTab::chosenFileRefusedUnread_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("toast");
    QTest::newRow("a device without end") << u"device"_s << u"That file isn't a JSON backup"_s;
    QTest::newRow("a named pipe") << u"pipe"_s << u"That file isn't a JSON backup"_s;
    QTest::newRow("larger than a download may be") << u"large"_s << u"That file is larger than a backup can be"_s;
}

void tst_BackupTab::chosenFileRefusedUnread()
{
    // Each would hold the window still (or for good) if it were read whole,
    // and each is told apart without reading it: a short bound of its own,
    // not the run's, and a failure that says which one hung.
    QFETCH(QString, kind);
    QFETCH(QString, toast);
    constexpr int kBoundMs = 10000;
    SettingsHarness h;
    QTemporaryDir dir;
    QString path = u"/dev/zero"_s;
    if (kind == u"pipe") {
        path = dir.filePath(u"backup.json"_s);
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == u"large") {
        // Sparse: its size is all there is to it.
        path = dir.filePath(u"backup.json"_s);
        QFile large(path);
        QVERIFY(large.open(QIODevice::WriteOnly));
        QVERIFY(large.resize(kBackupSizeLimit + 1));
    }
    // Whatever the outcome, a reader left waiting on the pipe is let go.
    const auto release = qScopeGuard([&] {
        if (kind != u"pipe")
            return;
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    });
    auto *tab = new BackupTab(h.container.get());
    h.show(tab, 900);
    const int before = h.server.count();
    h.dialogs.choose(path);
    tab->restore();
    QTRY_VERIFY2_WITH_TIMEOUT(!h.lastToast().isEmpty(),
                              qPrintable(kind + u": nothing said within %1 ms"_s.arg(kBoundMs)), kBoundMs);
    QCOMPARE(h.lastToast(), toast);
    QVERIFY(h.lastToastIsError());
    QCOMPARE(h.server.count(), before);
    QCOMPARE(tab->running(), BackupTab::Operation::none);
}

void tst_BackupTab::leavingOrSigningOutEndsTheTransfer_data()
{
    QTest::addColumn<bool>("download");
    QTest::addColumn<bool>("signOut");
    QTest::addColumn<bool>("cancel");
    QTest::newRow("download, page left") << true << false << false;
    QTest::newRow("download, signed out") << true << true << false;
    QTest::newRow("download, cancelled") << true << false << true;
    QTest::newRow("restore's dry run, page left") << false << false << false;
    QTest::newRow("restore's dry run, signed out") << false << true << false;
}

// A backup transfer lives no longer than its page and its session, or than
// the person wants: the connection ends at once, a download's unfinished file
// goes, and nothing is said to a person who is no longer there or who
// stopped it. A download shows how much has come while it runs.
void tst_BackupTab::leavingOrSigningOutEndsTheTransfer()
{
    QFETCH(bool, download);
    QFETCH(bool, signOut);
    QFETCH(bool, cancel);
    SettingsHarness h;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"backup.json"_s);
    writeFile(path, download ? QByteArray("old") : kBackup);
    // A download that goes on for as long as it is read; a dry run the
    // server takes a minute over.
    Reply endless = Reply::raw(200, "application/json", R"({"notes": ")");
    endless.endless = true;
    endless.chunkBytes = 64 * 1024;
    endless.chunkDelayMs = 20;
    h.server.on("GET", "/api/backup", endless);
    Reply slow = Reply::json(200, QJsonObject{{"diff", kDiff}});
    slow.delayMs = 60000;
    h.server.on("POST", "/api/backup/restore", slow);
    auto *tab = new BackupTab(h.container.get());
    h.show(tab, 900);
    const int closedBefore = h.server.closedConnections();
    h.dialogs.choose(path);
    if (download) {
        tab->download();
        QTRY_VERIFY(h.server.bodyBytesSent() > 256 * 1024);
    } else {
        tab->restore();
        QTRY_COMPARE(h.requestsTo("POST", u"/api/backup/restore"_s), 1);
    }
    QCOMPARE(h.server.closedConnections(), closedBefore);
    if (download) {
        QTRY_VERIFY(!tab->downloadProgress()->text().isEmpty());
        const QString shown = tab->downloadProgress()->text();
        QVERIFY2(shown.startsWith(u"Downloading · "_s) && shown.endsWith(u"\u00a0MB"_s) &&
                     shown != u"Downloading · 0.0\u00a0MB"_s,
                 qPrintable(shown));
        QVERIFY(tab->cancelDownloadButton()->isVisible());
        for (const int width : {360, 1280}) {
            tab->window()->resize(width, 700);
            h.settle();
            VUV_EXPECT_LAYOUT(*tab->window(), tab);
            if (qEnvironmentVariableIsSet("VUV_GRAB_DIR"))
                tab->window()->grab().save(qEnvironmentVariable("VUV_GRAB_DIR") + u"/backup-%1.png"_s.arg(width));
        }
    }
    if (cancel)
        tab->cancelDownloadButton()->click();
    else if (signOut)
        h.container->notifier(sessionProvider).setData(SessionState{h.server.url(), std::nullopt, std::nullopt, false});
    else
        delete tab;
    QTRY_VERIFY2_WITH_TIMEOUT(h.server.closedConnections() > closedBefore, "the transfer goes on", 10000);
    // The file that was there is untouched and no partial one is left beside it.
    QTRY_COMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"backup.json"_s});
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), download ? QByteArray("old") : kBackup);
    h.settle();
    if (signOut) {
        QCOMPARE(tab->running(), BackupTab::Operation::none);
        QVERIFY(tab->showsAdminsOnly());
    }
    if (cancel) {
        QTRY_COMPARE(tab->running(), BackupTab::Operation::none);
        QVERIFY(tab->downloadProgress()->text().isEmpty());
        QVERIFY(!tab->cancelDownloadButton()->isVisible());
        QVERIFY(tab->downloadButton()->isEnabled());
    }
    QCOMPARE(h.lastToast(), QString());
    QVERIFY(!confirmation(h));
    QCOMPARE(h.requestsTo("POST", u"/api/backup/restore"_s), download ? 0 : 1);
}

void tst_BackupTab::downloadedText_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<qint64>("total"); // -1: the server did not say
    QTest::addColumn<QString>("text");
    constexpr qint64 mb = 1024 * 1024;
    QTest::newRow("no total") << qint64(0.2 * mb) << qint64(-1) << u"Downloading · 0.2\u00a0MB"_s;
    QTest::newRow("of a total") << qint64(12.4 * mb) << qint64(210 * mb) << u"Downloading · 12 of 210\u00a0MB"_s;
    QTest::newRow("small total") << qint64(1.5 * mb) << qint64(3 * mb) << u"Downloading · 1.5 of 3.0\u00a0MB"_s;
    QTest::newRow("all of it") << qint64(3 * mb) << qint64(3 * mb) << u"Downloading · 3.0 of 3.0\u00a0MB"_s;
    // A server that said less than it sent: the count alone, never "5 of 3".
    QTest::newRow("past a wrong total") << qint64(5 * mb) << qint64(3 * mb) << u"Downloading · 5.0\u00a0MB"_s;
}

void tst_BackupTab::downloadedText()
{
    QFETCH(qint64, bytes);
    QFETCH(qint64, total);
    QFETCH(QString, text);
    QCOMPARE(BackupTab::downloadedText(bytes, total < 0 ? std::nullopt : std::optional<qint64>(total)), text);
}

// A download whose answer says its length shows how much of it has come.
void tst_BackupTab::downloadShowsItsTotal()
{
    SettingsHarness h;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"backup.json"_s);
    // 3 MiB said, 1 MiB sent, then nothing until the person stops it.
    Reply held = Reply::raw(200, "application/json", R"({"notes": 1})");
    held.fillerBytes = 3 * 1024 * 1024 - held.body.size();
    held.stallAfterBytes = 1024 * 1024;
    h.server.on("GET", "/api/backup", held);
    auto *tab = new BackupTab(h.container.get());
    h.show(tab, 900);
    h.dialogs.choose(path);
    tab->download();
    // Once the first megabyte is in, the text says it, with or without the
    // total: the wait ends either way, and the text says whether it was kept.
    QTRY_VERIFY2(tab->downloadProgress()->text().startsWith(u"Downloading · 1.0"_s),
                 qPrintable(tab->downloadProgress()->text()));
    QCOMPARE(tab->downloadProgress()->text(), u"Downloading · 1.0 of 3.0\u00a0MB"_s);
    tab->cancelDownloadButton()->click();
    QTRY_COMPARE(tab->running(), BackupTab::Operation::none);
    QVERIFY(!QFile::exists(path));
}

void tst_BackupTab::adminsOnly_data()
{
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("known");
    QTest::newRow("hr") << int(Role::hr) << true;
    QTest::newRow("session loading") << int(Role::admin) << false;
}

void tst_BackupTab::adminsOnly()
{
    QFETCH(int, role);
    QFETCH(bool, known);
    SettingsHarness h(Role(role), true, known);
    auto *tab = new BackupTab(h.container.get());
    h.show(tab, 900);
    QVERIFY(tab->showsAdminsOnly());
    QVERIFY(!tab->downloadButton()->isVisible());
    tab->download();
    tab->restore();
    h.settle();
    QCOMPARE(h.dialogs.calls.size(), 0);
    QCOMPARE(h.requestsTo("GET", u"/api/backup"_s), 0);
}

void tst_BackupTab::dropZoneReadsWhole_data()
{
    QTest::addColumn<int>("width");
    for (const int width : {360, 400, 1280})
        QTest::addRow("%d", width) << width;
}

// "Choose vuv-backup-….json to see what would change" reads whole in the
// drop zone at every width, on two lines where one has no room.
void tst_BackupTab::dropZoneReadsWhole()
{
    QFETCH(int, width);
    SettingsHarness h;
    auto *tab = new BackupTab(h.container.get());
    h.show(tab, width);
    h.settle();
    QWidget *zone = tab->dropZone();
    QVERIFY(zone->isVisible());
    QList<PaintedText> paintedTexts;
    {
        test::PaintedTextLog log;
        zone->grab();
        paintedTexts = log.texts();
    }
    QStringList words;
    for (const PaintedText &t : std::as_const(paintedTexts)) {
        QCOMPARE(t.shown, t.text);
        QVERIFY2(QRectF(zone->rect()).contains(t.inked), qPrintable(t.text));
        words << t.shown.trimmed();
    }
    QCOMPARE(words.join(u' '), u"Choose vuv-backup-….json to see what would change"_s);
}

void tst_BackupTab::legacyImport()
{
    SettingsHarness h;
    QTemporaryDir dir;
    writeFile(dir.filePath(u"VUV_backup.json"_s), R"({"staff": []})");
    auto *tab = new BackupTab(h.container.get());
    h.show(tab, 900);
    const QJsonObject first{
        {"employeesNew", 2}, {"employeesUpdated", 3}, {"attendanceEntries", 40}, {"companyName", ""}};
    h.server.on("POST", "/api/backup/import-legacy", Reply::json(200, QJsonObject{{"summary", first}}));
    h.dialogs.choose(dir.filePath(u"VUV_backup.json"_s));
    tab->legacyButton()->click();
    QTRY_VERIFY(confirmation(h));
    HrConfirmDialog *dialog = confirmation(h);
    QVERIFY(dialog->rowsPanel());
    QCOMPARE(dialog->rowsPanel()->findChildren<QWidget *>().isEmpty(), false);
    const QJsonObject second{
        {"employeesNew", 1}, {"employeesUpdated", 0}, {"attendanceEntries", 7}, {"companyName", "Brellcourt"}};
    h.server.on("POST", "/api/backup/import-legacy", Reply::json(200, QJsonObject{{"summary", second}}));
    QTest::mouseClick(dialog->tickRow(), Qt::LeftButton);
    dialog->confirmButton()->click();
    QTRY_COMPARE(h.lastToast(), u"Imported 1 employee · 7 attendance entries"_s);
    QCOMPARE(h.requestsTo("POST", u"/api/backup/import-legacy"_s), 2);
    QCOMPARE(h.server.last().query.queryItemValue(u"dryRun"_s), u"false"_s);
    QCOMPARE(legacyImportToast(5, 40), u"Imported 5 employees · 40 attendance entries"_s);
}

void tst_BackupTab::legacyRealRunUnsureReadsAgain_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("reread");
    QTest::newRow("refused") << Reply::json(403, QJsonObject{{"error", "Not allowed"}}) << u"Not allowed"_s << false;
    QTest::newRow("conflict") << Reply::json(409, QJsonObject{{"error", "An import is running"}})
                              << u"An import is running"_s << true;
    Reply late = Reply::json(200, QJsonObject{{"summary", QJsonObject{{"employeesNew", 1},
                                                                      {"employeesUpdated", 0},
                                                                      {"attendanceEntries", 7},
                                                                      {"companyName", ""}}}});
    late.delayMs = 5000;
    // The directory never shows the new employee: the lost answer is said unconfirmed.
    QTest::newRow("late") << late << writeUnconfirmedText() << true;
}

void tst_BackupTab::legacyRealRunUnsureReadsAgain()
{
    // The import may have been done (a time-out) or the data changed under
    // it (409): what the pages show is read again.
    QFETCH(Reply, reply);
    QFETCH(QString, toast);
    QFETCH(bool, reread);
    SettingsHarness h(Role::admin, true, true, std::chrono::milliseconds(reply.delayMs ? 1000 : 20000));
    QTemporaryDir dir;
    writeFile(dir.filePath(u"VUV_backup.json"_s), R"({"staff": []})");
    auto *tab = new BackupTab(h.container.get());
    h.show(tab, 900);
    QObject watcher;
    int settingsLoads = 0;
    h.container->watch(&watcher, hrSettingsProvider, [&](const AsyncValue<AppSettings> &v) {
        if (!v.isLoading())
            ++settingsLoads;
    });
    QTRY_COMPARE(settingsLoads, 1);
    const QJsonObject dry{{"employeesNew", 1}, {"employeesUpdated", 0}, {"attendanceEntries", 7}, {"companyName", ""}};
    h.server.on("POST", "/api/backup/import-legacy", Reply::json(200, QJsonObject{{"summary", dry}}));
    h.dialogs.choose(dir.filePath(u"VUV_backup.json"_s));
    tab->legacyButton()->click();
    QTRY_VERIFY(confirmation(h));
    HrConfirmDialog *dialog = confirmation(h);
    h.server.on("POST", "/api/backup/import-legacy", reply);
    QTest::mouseClick(dialog->tickRow(), Qt::LeftButton);
    dialog->confirmButton()->click();
    if (reply.delayMs > 0) {
        // Its answer lost, the import is checked against the directory on
        // the schedule before anything is said.
        QTRY_COMPARE(h.lastToast(), writeCheckingText());
        QVERIFY(checkUntil(h.stage.clock, [&] { return h.lastToast() == toast; }));
    }
    QTRY_COMPARE(h.lastToast(), toast);
    QVERIFY(h.lastToastIsError());
    if (reread) {
        QTRY_COMPARE(settingsLoads, 2);
    } else {
        h.settle();
        QCOMPARE(settingsLoads, 1);
    }
    QTRY_COMPARE(tab->running(), BackupTab::Operation::none);
}

void tst_BackupTab::lateImportReadsTheDirectory_data()
{
    QTest::addColumn<int>("employeesNew"); // in the file, as the dry run counts them
    QTest::addColumn<bool>("dropped");     // the connection dropped rather than the answer late
    QTest::addColumn<int>("lateMs");       // after the client gave up the server merges it; large: never
    QTest::addColumn<bool>("hidden");      // the tab out of sight when the outcome comes
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("error");
    const QString done = u"Imported 1 employee · 7 attendance entries"_s;
    QTest::newRow("done late") << 1 << false << kLateBy << false << done << false;
    QTest::newRow("dropped, done late") << 1 << true << kLateBy << false << done << false;
    QTest::newRow("done late, heard elsewhere") << 1 << false << kLateBy << true << done << false;
    QTest::newRow("never done") << 1 << false << 400000 << false << writeUnconfirmedText() << true;
    QTest::newRow("never done, heard elsewhere")
        << 1 << false << 400000 << true << u"Import from the old app · "_s + writeUnconfirmedText() << true;
    // Updates only: no read tells a merge done, and nothing is waited for.
    QTest::newRow("updates only") << 0 << false << kLateBy << false << writeUnconfirmedText() << true;
}

// An import from the old app whose answer was lost: when the file brings new
// employees the tab reads the directory on the schedule before it says
// anything, sends nothing again, and says the import done once they show;
// heard out of sight, what it says names the import.
void tst_BackupTab::lateImportReadsTheDirectory()
{
    QFETCH(int, employeesNew);
    QFETCH(bool, dropped);
    QFETCH(int, lateMs);
    QFETCH(bool, hidden);
    QFETCH(QString, toast);
    QFETCH(bool, error);
    SettingsHarness h(Role::admin, true, true, kShortClientLimit);
    QTemporaryDir dir;
    writeFile(dir.filePath(u"VUV_backup.json"_s), R"({"staff": []})");
    auto *tab = new BackupTab(h.container.get());
    h.show(tab, 900);
    const QJsonObject summary{{"employeesNew", employeesNew},
                              {"employeesUpdated", 1 - employeesNew},
                              {"attendanceEntries", 7},
                              {"companyName", ""}};
    h.server.on("POST", "/api/backup/import-legacy", Reply::json(200, QJsonObject{{"summary", summary}}));
    h.dialogs.choose(dir.filePath(u"VUV_backup.json"_s));
    tab->legacyButton()->click();
    QTRY_VERIFY(confirmation(h));
    HrConfirmDialog *dialog = confirmation(h);
    // The real run: merged late, the directory then lists one more.
    const auto merge = [&] {
        QJsonArray listed = employeesFixture();
        listed.append(QJsonObject{{"id", "e99"}, {"code", "OLD-7"}, {"name", "Ravi Old"}, {"active", true}});
        h.server.on("GET", "/api/employees", Reply::json(200, QJsonObject{{"employees", listed}}));
    };
    ServerWrite late = dropped ? droppedWrite(merge, lateMs) : lateWrite(merge, lateMs);
    late.answer = Reply::json(200, QJsonObject{{"summary", summary}});
    h.server.onWrite("POST", "/api/backup/import-legacy", late);
    QTest::mouseClick(dialog->tickRow(), Qt::LeftButton);
    dialog->confirmButton()->click();
    QVERIFY(waitForLoss(h.server, "POST", "/api/backup/import-legacy"));
    if (hidden)
        tab->hide();
    if (employeesNew > 0) {
        if (!hidden)
            QTRY_COMPARE(h.lastToast(), writeCheckingText());
        // Nothing is said while the check runs, whatever the time.
        h.stage.clock.advance(3000);
        QVERIFY(waitForChecks());
        QCOMPARE(tab->running(), BackupTab::Operation::legacy);
        QVERIFY(h.lastToast().isEmpty() || h.lastToast() == writeCheckingText());
        QVERIFY(checkUntil(h.stage.clock, [&] { return tab->running() == BackupTab::Operation::none; }));
        QVERIFY(h.requestsTo("GET", u"/api/employees"_s) >= 2);
    }
    QTRY_COMPARE(h.lastToast(), toast);
    QCOMPARE(h.lastToastIsError(), error);
    QCOMPARE(tab->running(), BackupTab::Operation::none);
    QCOMPARE(h.server.applied("POST", "/api/backup/import-legacy"), lateMs < 100000 && employeesNew > 0 ? 1 : 0);
    int realRuns = 0;
    for (const RecordedRequest &r : h.server.requests())
        realRuns += r.path == u"/api/backup/import-legacy"_s && r.query.queryItemValue(u"dryRun"_s) == u"false"_s;
    QCOMPARE(realRuns, 1);
}

void tst_BackupTab::tabLeftDuringTheRealRun_data()
{
    QTest::addColumn<bool>("legacy");
    QTest::newRow("restore") << false;
    QTest::newRow("legacy import") << true;
}

// The lists are refreshed after the server changed the data, even when the
// person left the tab before the answer came.
void tst_BackupTab::tabLeftDuringTheRealRun()
{
    QFETCH(bool, legacy);
    SettingsHarness h;
    QTemporaryDir dir;
    writeFile(dir.filePath(u"file.json"_s), legacy ? QByteArray(R"({"staff": []})") : kBackup);
    auto *tab = new BackupTab(h.container.get());
    h.show(tab, 900);
    QObject watcher;
    int settingsLoads = 0;
    int directoryLoads = 0;
    h.container->watch(&watcher, hrSettingsProvider, [&](const AsyncValue<AppSettings> &v) {
        if (!v.isLoading())
            ++settingsLoads;
    });
    h.container->watch(&watcher, directoryProvider, [&](const AsyncValue<QList<Employee>> &v) {
        if (!v.isLoading())
            ++directoryLoads;
    });
    QTRY_COMPARE(settingsLoads, 1);
    QTRY_COMPARE(directoryLoads, 1);
    const QString path = legacy ? u"/api/backup/import-legacy"_s : u"/api/backup/restore"_s;
    const QJsonObject summary{
        {"employeesNew", 1}, {"employeesUpdated", 0}, {"attendanceEntries", 7}, {"companyName", "Brellcourt"}};
    const QJsonObject answer = legacy ? QJsonObject{{"summary", summary}} : QJsonObject{{"diff", kDiff}};
    h.server.on("POST", path.toUtf8(), Reply::json(200, answer));
    h.dialogs.choose(dir.filePath(u"file.json"_s));
    if (legacy)
        tab->importLegacy();
    else
        tab->restore();
    QTRY_VERIFY(confirmation(h));
    Reply slow = Reply::json(200, answer);
    slow.delayMs = 300;
    h.server.on("POST", path.toUtf8(), slow);
    HrConfirmDialog *dialog = confirmation(h);
    QTest::mouseClick(dialog->tickRow(), Qt::LeftButton);
    dialog->confirmButton()->click();
    QTRY_COMPARE(h.requestsTo("POST", path), 2);
    delete tab;
    QTRY_COMPARE(settingsLoads, 2);
    QTRY_COMPARE(directoryLoads, 2);
}

void tst_BackupTab::importOutlivesItsTab_data()
{
    QTest::addColumn<QString>("move"); // "tab", "page", "page and back", "sign out"
    QTest::addColumn<bool>("lost");    // the answer comes past the client's limit
    QTest::addColumn<QStringList>("toasts");
    QTest::addColumn<QStringList>("snacks");
    const QStringList imported{u"Imported 1 employee · 7 attendance entries"_s};
    QTest::newRow("another tab") << u"tab"_s << false << imported << QStringList();
    QTest::newRow("page left") << u"page"_s << false << QStringList() << imported;
    // The tab built again follows the import: it says the outcome itself.
    QTest::newRow("page left and back") << u"page and back"_s << false << imported << QStringList();
    QTest::newRow("page left, answer lost")
        << u"page"_s << true << QStringList() << QStringList{u"Import from the old app · "_s + writeUnconfirmedText()};
    QTest::newRow("signed out") << u"sign out"_s << false << QStringList() << QStringList();
}

// A confirmed import from the old app belongs to the session, not to the tab
// that sent it: another tab or page chosen during its upload neither stops it
// nor moves the window, and its outcome is told once, where the person is.
// Signing out stops it at once, and nothing is said after.
void tst_BackupTab::importOutlivesItsTab()
{
    QFETCH(QString, move);
    QFETCH(bool, lost);
    QFETCH(QStringList, toasts);
    QFETCH(QStringList, snacks);
    SettingsHarness h(Role::admin, true, true, lost ? kShortClientLimit : kResponseStartLimit);
    QTemporaryDir dir;
    // Large enough that its upload to a slow reader is still under way when
    // the person moves on.
    const QByteArray file = R"({"staff": [], "notes": ")" + QByteArray(512 * 1024, 'n') + R"("})";
    writeFile(dir.filePath(u"VUV_backup.json"_s), file);
    const QJsonObject summary{
        {"employeesNew", 1}, {"employeesUpdated", 0}, {"attendanceEntries", 7}, {"companyName", "Brellcourt"}};
    h.server.on("POST", "/api/backup/import-legacy", Reply::json(200, QJsonObject{{"summary", summary}}));
    QList<QByteArray> realRuns;
    connect(&h.server, &TestServer::requestReceived, &h.server, [&](const RecordedRequest &r) {
        if (r.path == u"/api/backup/import-legacy"_s && r.query.queryItemValue(u"dryRun"_s) == u"false"_s)
            realRuns.append(r.body);
    });
    ConfirmationOnTab opened;
    openConfirmation(h, dir.filePath(u"VUV_backup.json"_s), true, opened);
    QVERIFY(opened.dialog);
    QPointer<SettingsScreen> screen = opened.screen;
    QPointer<BackupTab> tab = opened.tab;
    HrConfirmDialog *dialog = opened.dialog;
    // Answered a second after the whole file came, or past the client's limit.
    Reply answer = Reply::json(200, QJsonObject{{"summary", summary}});
    answer.delayMs = lost ? 60000 : 1000;
    answer.onClock = !lost;
    h.server.on("POST", "/api/backup/import-legacy", answer);
    ShownToasts shown;
    ShownSnacks shownSnacks;
    const int connectionsBefore = h.server.connectionCount();
    h.server.setReadThrottle(16 * 1024, 10);
    dialog->confirmButton()->click();
    QTRY_COMPARE(tab->running(), BackupTab::Operation::legacy);
    // The upload goes over a connection of its own, to the slow reader.
    QTRY_COMPARE(h.server.connectionCount(), connectionsBefore + 1);
    const int upload = h.server.connectionCount();
    QVERIFY(realRuns.isEmpty());

    moveAway(h, screen, move);
    QCOMPARE(tab.isNull(), move != u"sign out"_s);
    if (move == u"sign out"_s) {
        QTRY_VERIFY2_WITH_TIMEOUT(h.server.connectionClosed(upload), "the upload goes on", 10000);
    } else {
        // The transfer's waits for the slow reader run on the fake clock: it
        // moves with the reader's pace.
        QVERIFY(QTest::qWaitFor(
            [&] {
                h.stage.clock.advance(10);
                return realRuns.size() == 1;
            },
            60000));
    }
    h.server.setReadThrottle(0, 0);
    const auto told = [&] { return shown.texts.size() + shownSnacks.texts.size() >= toasts.size() + snacks.size(); };
    // The client gives up on its own clock; the directory is then read on the
    // fake one until the check's bound.
    if (lost) {
        const std::shared_ptr<WriteLedger> ledger = h.container->read(writeLedgerProvider);
        QTRY_VERIFY_WITH_TIMEOUT(ledger->lost(u"legacy import"_s), 20000);
    }
    QVERIFY(checkUntil(h.stage.clock, told));
    // Told once: nothing more is said as the clock runs on.
    h.stage.clock.advance(120000);
    h.settle();
    QCOMPARE(shown.texts, toasts);
    QCOMPARE(shownSnacks.texts, snacks);
    if (move == u"sign out"_s) {
        QVERIFY(realRuns.isEmpty());
        return;
    }
    // The server got the whole file once.
    QCOMPARE(realRuns, QList<QByteArray>{file});
    if (move == u"tab"_s)
        QCOMPARE(screen->tab(), SettingsTab::dpr);
    if (move == u"page and back"_s) {
        auto *again = qobject_cast<BackupTab *>(screen->tabContent());
        QVERIFY(again);
        QCOMPARE(again->running(), BackupTab::Operation::none);
        QVERIFY(again->legacyButton()->isEnabled());
    }
}

void tst_BackupTab::downloadIsPrivate()
{
    SettingsHarness h;
    h.stage.clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(18, 0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(u"backup.json"_s);
    writeFile(path, "old");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const QByteArray backup = vuv::test::backup::kExactBackupFile;
    h.server.on("GET", "/api/backup", Reply::raw(200, "application/json", backup));
    auto *tab = new BackupTab(h.container.get());
    h.show(tab, 900);
    h.dialogs.choose(path);
    vuv::test::clearDiskSyncs();
    tab->downloadButton()->click();
    // The toast names the file written, not the name the dialog suggested.
    QTRY_COMPARE(h.lastToast(), u"Saved backup.json"_s);
    // Its wait for the disk was had off the interface thread, and so were
    // its writes.
    for (const QString &synced : vuv::test::diskSyncsOnGuiThread())
        QVERIFY2(!synced.startsWith(dir.path()), qPrintable(synced));
    for (const QString &written : vuv::test::diskWritesOnGuiThread())
        QVERIFY2(!written.startsWith(dir.path()), qPrintable(u"written on the interface thread: "_s + written));
    QCOMPARE(h.dialogs.calls.last().suggestedName, u"vuv-backup-2026-12-14.json"_s);
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QCOMPARE(QJsonDocument::fromJson(bytes).object(), QJsonDocument::fromJson(backup).object());
    QCOMPARE(QJsonDocument::fromJson(bytes).object()["big"].toInteger(), Q_INT64_C(9007199254740993));
    QCOMPARE(saved.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
    QVERIFY(saved.permissions() & QFile::ReadOwner);
}

void tst_BackupTab::downloadStreamsPastTheAnswerCap()
{
    SettingsHarness h;
    h.stage.clock.setNow(QDateTime(QDate(2026, 12, 14), QTime(18, 0)));
    QTemporaryDir dir;
    const QString path = dir.filePath(u"backup.json"_s);
    // Larger than any answer held in memory may be: only a stream gets it whole.
    const QByteArray head = R"({"version":3,"employees":[{"id":"e1"}]})";
    const qint64 filler = kAnswerSizeLimit + 6 * 1024 * 1024;
    Reply big = Reply::raw(200, "application/json", head);
    big.fillerBytes = filler;
    h.server.on("GET", "/api/backup", big);
    auto *tab = new BackupTab(h.container.get());
    h.show(tab, 900);
    h.dialogs.choose(path);
    vuv::test::clearDiskSyncs();
    tab->downloadButton()->click();
    QCOMPARE(h.dialogs.calls.last().kind, ScriptedFileDialogs::Call::Kind::Save);
    QTRY_COMPARE_WITH_TIMEOUT(h.lastToast(), u"Saved backup.json"_s, 60000);
    QCOMPARE(tab->running(), BackupTab::Operation::none);
    // Not a piece of it was written on the interface thread.
    for (const QString &written : vuv::test::diskWritesOnGuiThread())
        QVERIFY2(!written.startsWith(dir.path()), qPrintable(u"written on the interface thread: "_s + written));
    QFile saved(path);
    QCOMPARE(saved.size(), head.size() + filler);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.read(head.size()), head);
    QCOMPARE(saved.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
    // Nothing but the backup is left in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"backup.json"_s});
}

void tst_BackupTab::failedDownloadLeavesNoFile_data()
{
    QTest::addColumn<Reply>("reply");
    QTest::addColumn<QString>("toast");
    Reply list = Reply::raw(200, "application/json", "[1,2,3]");
    list.fillerBytes = 2 * 1024 * 1024;
    QTest::newRow("not an object, after megabytes") << list << u"The server sent an unexpected response."_s;
    // Braces at both ends do not make a backup: what was saved is parsed whole.
    QTest::newRow("an object, then junk")
        << Reply::raw(200, "application/json", R"({"a":1} junk })") << u"The server sent an unexpected response."_s;
    Reply trailing = Reply::raw(200, "application/json", R"({"employees":[]}])");
    trailing.fillerBytes = 1024 * 1024;
    QTest::newRow("an object with a stray bracket, megabytes long")
        << trailing << u"The server sent an unexpected response."_s;
    // Braces at both ends, but the last is inside a string that never ends.
    QTest::newRow("an object cut short inside a string")
        << Reply::raw(200, "application/json", R"({"employees": [], "note": "})")
        << u"The server sent an unexpected response."_s;
    QTest::newRow("refused") << Reply::json(403, QJsonObject{{"error", "Admins only"}}) << u"Admins only"_s;
    QTest::newRow("connection closed midway")
        << Reply::dropConnection() << u"Can't reach the server. Check your connection."_s;
}

void tst_BackupTab::failedDownloadLeavesNoFile()
{
    QFETCH(Reply, reply);
    QFETCH(QString, toast);
    SettingsHarness h;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"backup.json"_s);
    writeFile(path, "old");
    h.server.on("GET", "/api/backup", reply);
    auto *tab = new BackupTab(h.container.get());
    h.show(tab, 900);
    h.dialogs.choose(path);
    tab->downloadButton()->click();
    QTRY_COMPARE(h.lastToast(), toast);
    QTRY_COMPARE(tab->running(), BackupTab::Operation::none);
    // The file that was there is untouched and no partial one is left beside it.
    QFile old(path);
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"backup.json"_s});
}

// What cannot be a backup ends the download at its first wrong byte, not at
// the gigabyte a backup may run to: the answer is checked as it arrives.
void tst_BackupTab::downloadCheckedAsItArrives()
{
    SettingsHarness h;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"backup.json"_s);
    Reply list = Reply::raw(200, "application/json", "[");
    list.endless = true;
    h.server.on("GET", "/api/backup", list);
    auto *tab = new BackupTab(h.container.get());
    h.show(tab, 900);
    h.dialogs.choose(path);
    tab->downloadButton()->click();
    QTRY_COMPARE(h.lastToast(), u"The server sent an unexpected response."_s);
    QTRY_COMPARE(tab->running(), BackupTab::Operation::none);
    QVERIFY2(h.server.bodyBytesSent() < 64 * 1024 * 1024, QByteArray::number(h.server.bodyBytesSent()));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void tst_BackupTab::downloadIntoAFolderThatTakesNoFile()
{
    // A place no file can be made in (here a "folder" that is a file, which
    // fails the same way for every user, root included).
    SettingsHarness h;
    QTemporaryDir dir;
    writeFile(dir.filePath(u"notes.txt"_s), "notes");
    h.server.on("GET", "/api/backup", Reply::raw(200, "application/json", kBackup));
    auto *tab = new BackupTab(h.container.get());
    h.show(tab, 900);
    h.dialogs.choose(dir.filePath(u"notes.txt/backup.json"_s));
    tab->downloadButton()->click();
    QTRY_COMPARE(h.lastToast(), u"You can't save in that folder"_s);
    QVERIFY(h.lastToastIsError());
    QTRY_COMPARE(tab->running(), BackupTab::Operation::none);
    QCOMPARE(h.requestsTo("GET", u"/api/backup"_s), 0);
}

void tst_BackupTab::downloadCapOfItsOwn()
{
    SettingsHarness h;
    Reply big = Reply::raw(200, "application/json", "{}");
    big.fillerBytes = 3 * 1024 * 1024;
    h.server.on("GET", "/api/backup", big);
    const ApiClient api(h.server.url(), u"tok"_s, &h.http);
    qint64 received = 0;
    qint64 largestPiece = 0;
    const auto sink = [&](QByteArrayView piece) {
        received += piece.size();
        largestPiece = std::max<qint64>(largestPiece, piece.size());
        return true;
    };
    QVERIFY_THROWS_EXCEPTION(NetworkError, await(api.downloadBackupTo(sink, 1024 * 1024)));
    QVERIFY(received <= 1024 * 1024);
    // Under its limit the same answer arrives whole, in pieces.
    received = 0;
    QCOMPARE(await(api.downloadBackupTo(sink, 4 * 1024 * 1024)), 2 + 3 * 1024 * 1024);
    QCOMPARE(received, 2 + 3 * 1024 * 1024);
    QVERIFY(largestPiece < 1024 * 1024);
}

void tst_BackupTab::busyTabIgnoresTheOthers()
{
    SettingsHarness h;
    QTemporaryDir dir;
    Reply slow = Reply::json(200, QJsonObject{{"a", 1}});
    slow.delayMs = 200;
    h.server.on("GET", "/api/backup", slow);
    auto *tab = new BackupTab(h.container.get());
    h.show(tab, 900);
    // The file is chosen first; the download runs after.
    h.dialogs.choose(dir.filePath(u"b.json"_s));
    tab->download();
    QCOMPARE(tab->running(), BackupTab::Operation::download);
    QVERIFY(!tab->dropZone()->isEnabled());
    QVERIFY(!tab->legacyButton()->isEnabled());
    tab->dropZone()->click();
    tab->restore();
    tab->importLegacy();
    QTRY_COMPARE(tab->running(), BackupTab::Operation::none);
    QCOMPARE(h.dialogs.calls.size(), 1);
    QCOMPARE(h.dialogs.calls.first().kind, ScriptedFileDialogs::Call::Kind::Save);
}

void tst_BackupTab::dropZoneFadesIn_data()
{
    QTest::addColumn<bool>("reduced");
    QTest::newRow("motion") << false;
    QTest::newRow("reduced motion") << true;
}

// Under the pointer the restore zone takes the danger fill over 200 ms (at
// once under reduced motion) and its dashes the error colour.
void tst_BackupTab::dropZoneFadesIn()
{
    QFETCH(bool, reduced);
    SettingsHarness h;
    h.stage.a11y.setReducedMotionSetting(reduced);
    ManualAnimationDriver driver;
    auto *tab = new BackupTab(h.container.get());
    h.show(tab, 900);
    QWidget *zone = tab->dropZone();
    QTRY_VERIFY(zone->isVisible());
    // Inside the outline, clear of the icon and the text.
    const QPoint inside(10, zone->height() / 2);
    const auto colourAt = [&](QPoint at) {
        const QImage shot = zone->grab().toImage();
        return QColor(shot.pixel(at * shot.devicePixelRatio()));
    };
    const QColor before = colourAt(inside);
    const QPointF centre = QRectF(zone->rect()).center();
    QEnterEvent enter(centre, zone->mapTo(zone->window(), centre), zone->mapToGlobal(centre));
    QApplication::sendEvent(zone, &enter);
    if (!reduced) {
        QCOMPARE(colourAt(inside), before);
        driver.advance(100);
        const QColor midway = colourAt(inside);
        QVERIFY2(midway != before, qPrintable(midway.name()));
        driver.advance(120);
        QVERIFY(colourAt(inside) != midway);
    }
    const QColor hot = colourAt(inside);
    QVERIFY(hot != before);
    // The dashes: a 2 px line on the top edge, in the error colour.
    bool red = false;
    const QImage shot = zone->grab().toImage();
    const QColor error = theme().colors().error;
    for (int x = 20; x < 60 && !red; ++x) {
        const QColor at(shot.pixel(QPoint(x, 1) * shot.devicePixelRatio()));
        red = qAbs(at.red() - error.red()) + qAbs(at.green() - error.green()) + qAbs(at.blue() - error.blue()) < 12;
    }
    QVERIFY(red);
}

void tst_BackupTab::render()
{
    for (bool dark : {false, true}) {
        theme().setAppearance(dark ? Appearance::dark : Appearance::light);
        for (Role role : {Role::admin, Role::hr}) {
            SettingsHarness h(role);
            h.container->notifier(settingsTabIntent).set(u"backup"_s);
            auto *screen = new SettingsScreen(h.container.get());
            h.show(screen, 1280, 820);
            finishMotion();
            h.settle();
            // The tab's one reference, an admin's in light; the rest get facts.
            if (role == Role::admin && !dark)
                VUV_EXPECT_PICTURE(u"backup-1280-light"_s, *h.window);
            VUV_VERIFY_NOTHING_SPILLS(screen);
            QVERIFY(showsAt(h.window->grab().toImage(), QPoint(2, 818), theme().colors().surface));
            if (role != Role::admin)
                continue;
            QTemporaryDir dir;
            writeFile(dir.filePath(u"b.json"_s), kBackup);
            // The preview with the most rows: every table the restore changes.
            h.server.on("POST", "/api/backup/restore",
                        Reply::json(200, QJsonObject{{"diff", diffWith(backup::kDiffTodayGoes)}}));
            h.dialogs.choose(dir.filePath(u"b.json"_s));
            qobject_cast<BackupTab *>(screen->tabContent())->restore();
            QTRY_VERIFY(confirmation(h));
            h.stage.clock.advance(600);
            QTRY_COMPARE(OverlayHost::of(h.window.get())->topRoute()->progress(), 1.0);
            h.settle();
            finishMotion();
            h.settle();
            {
                QWidget *dialog = confirmation(h);
                VUV_VERIFY_NOTHING_SPILLS(dialog);
                const QRect shown(dialog->mapTo(h.window.get(), QPoint()), dialog->size());
                QVERIFY(h.window->rect().contains(shown));
            }
            confirmation(h)->cancelButton()->click();
            h.settle();
        }
    }
    theme().setAppearance(Appearance::light);
}

QTEST_MAIN(tst_BackupTab)
#include "tst_backup_tab.moc"
