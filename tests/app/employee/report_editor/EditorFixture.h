/*
 * Builds the JSON, drafts and canned replies that editor tests feed to a server, and a harness
 * that opens the editor screen against them. A test first sets replies, `settings`, `garden` or
 * `extra` on the harness, then calls start() or lets open() call it, because the container is
 * given those values when it is built. open() returns a loaded screen; the helpers after it read
 * the database, the request log and the snack bar to tell what the screen did.
 */
#pragma once

// What the report editor's tests share: a signed-in employee on a real local
// server, a local store in a temporary folder, the in-memory garden store, the
// fake clock (14 March 2025, 09:00), reduced motion and counted haptics.

#include "../../state/StateFixture.h"

#include "AsyncTest.h"
#include "Png.h"
#include "QuietStage.h"

#include "features/employee/providers/EmployeeProviders.h"
#include "features/employee/providers/GardenProviders.h"
#include "features/employee/report_editor/DprEditorScreen.h"
#include "features/employee/report_editor/EditorFields.h"
#include "features/employee/report_editor/TaskCard.h"
#include "features/employee/widgets/TintButton.h"
#include "platform/haptics/Haptics.h"
#include "state/OutboxController.h"
#include "state/SessionController.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/OverlayHost.h"
#include "ui/Snack.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>

#include <memory>

#include <sqlite3.h>

namespace vuv::test {

// Has to stay the fake clock's date, so that the editor takes it for today; kYesterday is the day
// before it.
inline const QString kToday = QStringLiteral("2025-03-14");
inline const QString kYesterday = QStringLiteral("2025-03-13");

inline QByteArray reportPath(const QString &day)
{
    return "/api/me/reports/" + day.toUtf8();
}

inline QJsonObject taskJson(const QString &name, const QString &description, const QString &status = "completed")
{
    return QJsonObject{{"name", name}, {"description", description}, {"status", status}};
}

// `updatedAt` gets the same moment as `createdAt`, so a test that needs a later edit sets it
// itself. The employee id is the `e1` that here() uses for the local account.
inline QJsonObject reportJson(const QString &day, const QString &status = "submitted",
                              QJsonArray tasks = {taskJson("Audit", "Stock audit")}, const QString &roadblocks = {},
                              const QString &createdAt = "2025-03-14T04:05:00Z")
{
    return QJsonObject{{"id", 41},
                       {"employeeId", "e1"},
                       {"employeeCode", "VUV001"},
                       {"employeeName", "Asha Rao"},
                       {"reportDate", day},
                       {"status", status},
                       {"tasks", tasks},
                       {"roadblocks", roadblocks},
                       {"planTomorrow", "Inventory"},
                       {"createdAt", createdAt},
                       {"updatedAt", createdAt}};
}

inline Reply serverCopy(const QJsonObject &report, bool canEdit)
{
    return Reply::json(200, QJsonObject{{"report", report}, {"canEdit", canEdit}});
}

// The task is delayed where taskJson() defaults to completed, which helps to tell a draft from a
// server copy of the same day.
inline DprInput draftOf(const QString &day, const QString &taskName, const QString &plan = "Plan")
{
    return DprInput{day, {DprTask{taskName, "Did it", TaskStatus::delayed}}, {}, plan};
}

// Members are destroyed in reverse order, so the container goes before the stores and the server
// that its overrides point to. A screen from open() keeps callbacks on this harness and is given
// the container's raw pointer, so it has to be destroyed first: declare it after the harness.
struct EditorHarness
{
    QuietStage stage;
    Haptics haptics;
    ScopedHaptics useHaptics{haptics};
    TestServer server;
    MemorySecureStorage storage;
    QTemporaryDir dir;
    std::optional<LocalStore> local;
    std::shared_ptr<employee::GardenPrefsStore> gardenStore =
        std::make_shared<employee::GardenPrefsStore>(employee::GardenPrefsStore::inMemory());
    // What the screen's side providers give (no server round trip, so that
    // nothing is in flight when a case ends).
    std::optional<AppSettings> settings;
    employee::GardenModel garden;
    QList<Override> extra;
    std::unique_ptr<ProviderContainer> container;
    QStringList visited;

    // The store is opened in the body, once `dir` has made its folder.
    EditorHarness() { local.emplace(LocalStore::open(dir.path())); }

    FakeClock &clock() { return stage.clock; }
    LocalAccount here() const { return LocalAccount{server.url().toString(), QStringLiteral("e1")}; }
    SessionState signedIn() const { return SessionState{server.url(), kToken, employeeAccount(), false}; }

    ProviderContainer &start(std::optional<SessionState> session = std::nullopt)
    {
        QList<Override> overrides{secureStorageProvider.overrideWithValue(&storage),
                                  localStoreProvider.overrideWithValue(&*local),
                                  StateHarness::fixedSession(session.value_or(signedIn())),
                                  employee::gardenStoreProvider.overrideWithValue(gardenStore),
                                  employee::appSettingsProvider.overrideWithValue(settings),
                                  employee::gardenProvider.overrideWithValue(garden),
                                  employee::holidaysProvider.overrideWith(
                                      [](Ref, int) -> QCoro::Task<QList<Holiday>> { co_return QList<Holiday>{}; })};
        container = std::make_unique<ProviderContainer>(overrides + extra);
        // Waits for the session, so that a screen opened next does not start on one that is still
        // loading.
        await(container->future(sessionProvider));
        return *container;
    }

    // The editor of `day`, shown at `width` and loaded.
    std::unique_ptr<employee::DprEditorScreen> open(const QString &day, int width = 400)
    {
        // A test that needs another session calls start() itself before open().
        if (!container)
            start();
        auto screen = std::make_unique<employee::DprEditorScreen>(day, container.get());
        // Navigation is only written down, in order, as `go /reports` or `back`; no other page
        // opens.
        screen->setNavigation({.go = [this](const QString &to) { visited << QStringLiteral("go ") + to; },
                               .back = [this] { visited << QStringLiteral("back"); }});
        screen->resize(width, 900);
        screen->show();
        // A day that the screen rejects is not waited for, so a test of that case gets its screen
        // at once.
        if (screen->isDayValid())
            waitUntil([&] { return !screen->isLoading(); });
        return screen;
    }

    // Runs the event loop in up to 500 waits of 10 ms, about 5 seconds. A timeout marks the test
    // as failed but returns only from here, so the caller's next lines still run.
    static void waitUntil(const std::function<bool()> &done)
    {
        for (int i = 0; i < 500 && !done(); ++i)
            QTest::qWait(10);
        QVERIFY2(done(), "timed out");
    }

    int drafts() { return int(local->database().queryText("SELECT COUNT(*) FROM drafts")->toInt()); }

    void fillStore() { fillLocalStore(*local); }
    // Rows of the account `full` are left out. `table` goes into the SQL as it stands, so pass a
    // fixed name of a table that has an `account_id` column.
    int storedRows(const QString &table)
    {
        return local->database()
            .queryText(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE account_id != 'full'").arg(table))
            ->toInt();
    }
    // The method is not compared: a GET and a PUT of the same report count as two.
    int requestsTo(const QByteArray &path) const
    {
        int n = 0;
        for (const RecordedRequest &r : server.requests())
            if (r.rawPath == path)
                ++n;
        return n;
    }
};

// Gives an empty string when there is no snack bar, so callers need no null check.
inline QString snackText(QWidget *context)
{
    SnackBar *bar = OverlayHost::of(context)->snackBar();
    return bar ? bar->message() : QString();
}

inline void typeInto(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    QTest::keyClicks(edit, text);
}

inline void typeInto(QPlainTextEdit *edit, const QString &text)
{
    edit->setFocus();
    QTest::keyClicks(edit, text);
}

} // namespace vuv::test
