/*
 * Runs the garden preference and payslip providers inside a state container whose session, garden
 * store, server and clock the test controls. Each test starts the container with a fixed signed-in
 * or empty session, awaits that session, then watches or reads a provider. The preference tests
 * push new sessions or updates through the notifiers and compare what a watcher sees with what the
 * store holds. The payslip tests script the server's replies and count the requests that reach it.
 */
#include "../data/api/ApiFixtures.h"
#include "../state/StateFixture.h"

#include "AsyncTest.h"
#include "EmployeeFixture.h"
#include "data/api/ApiError.h"
#include "features/employee/providers/GardenProviders.h"
#include "features/employee/providers/PayslipProviders.h"

#include <QTest>

using namespace vuv;
using namespace vuv::employee;
using namespace vuv::test;
using namespace vuv::test::fixtures;

namespace {

// The store the delayed override hands out, so a test can see when it opens.
std::shared_ptr<GardenPrefsStore> s_slowStore;

// The lambda captures nothing and picks up s_slowStore after the delay has passed, so a test must
// fill that pointer before it advances the clock by 100 ms.
Override storeOpeningAfter100ms()
{
    return gardenStoreProvider.overrideWith([](Ref) -> QCoro::Task<std::shared_ptr<GardenPrefsStore>> {
        co_await Clock::instance().delay(100);
        co_return std::shared_ptr<GardenPrefsStore>(s_slowStore);
    });
}

// The provider has its store at once, with no opening phase. The test keeps its own pointer to the
// same store, so it can write or read rows without going through the provider.
Override storeOf(const std::shared_ptr<GardenPrefsStore> &store)
{
    return gardenStoreProvider.overrideWithValue(store);
}

// The other fields keep their defaults, so comparing a whole record with this one also shows that
// nothing but the pet name was changed.
GardenPrefs named(const QString &petName)
{
    return GardenPrefs{}.copyWith({.petName = petName});
}

// Counts the rows of all accounts, so a row saved under an unexpected key is noticed too. COUNT(*)
// gives one row even for an empty table, hence the result is read without a check.
int rowCount(GardenPrefsStore &store)
{
    return int(store.database().queryText("SELECT COUNT(*) FROM garden_prefs")->toInt());
}

} // namespace

class tst_EmployeeProviders : public QObject
{
    Q_OBJECT

private slots:
    void prefsAreDefaultsUntilTheStoreOpens();
    void prefsFollowTheAccountNotTheToken();
    void updateSavesForTheSignedInAccount();
    void unreadableTableGivesDefaults();
    void payslips_data();
    void payslips();
    void droppedMonthIsReadAgain();
};

// Follows one watcher through three phases: store still opening, store open, and signed out.
void tst_EmployeeProviders::prefsAreDefaultsUntilTheStoreOpens()
{
    StateHarness h;
    s_slowStore = std::make_shared<GardenPrefsStore>(GardenPrefsStore::inMemory());
    s_slowStore->save("e1", named("Mitthu"));
    auto &c = h.start({StateHarness::fixedSession(h.signedInAs(employeeAccount())), storeOpeningAfter100ms()});
    await(c.future(sessionProvider));

    QObject screen;
    // A value that is neither the defaults nor the stored record, so the next comparison passes
    // only if watching delivers a value at once.
    GardenPrefs seen = named("unseen");
    c.watch(&screen, gardenPrefsProvider, [&](const GardenPrefs &p) { seen = p; });
    QCOMPARE(seen, GardenPrefs{});

    // Before the store opens a change shows at once but is stored nowhere.
    c.notifier(gardenPrefsProvider).update([](const GardenPrefs &p) {
        return p.copyWith({.petName = QString("Early")});
    });
    QCOMPARE(seen.petName, QStringLiteral("Early"));
    QCOMPARE(s_slowStore->load("e1").petName, QStringLiteral("Mitthu"));

    // Once the store is open its record replaces what was shown: the name goes from "Early" to
    // "Mitthu", so the early change is dropped and not merged.
    h.clock.advance(100);
    QTRY_COMPARE(seen, named("Mitthu"));

    // Signed out: the defaults again, and changes are stored for nobody.
    c.notifier(sessionProvider).setData(SessionState{h.server.url(), std::nullopt, std::nullopt, false});
    QCOMPARE(seen, GardenPrefs{});
    // The count shows that no row was added under some other key, and the load further down shows
    // that e1's own row was not overwritten.
    const int rows = rowCount(*s_slowStore);
    c.notifier(gardenPrefsProvider).update([](const GardenPrefs &p) { return p.copyWith({.gentle = true}); });
    QVERIFY(seen.gentle);
    QCOMPARE(rowCount(*s_slowStore), rows);
    QCOMPARE(s_slowStore->load("e1"), named("Mitthu"));
    // The pointer belongs to the whole program, so without this the store would stay alive after
    // the test that made it.
    s_slowStore.reset();
}

// The preferences are tied to the account id. A new token for the same account must not cause a
// new read, while a change of account must.
void tst_EmployeeProviders::prefsFollowTheAccountNotTheToken()
{
    StateHarness h;
    auto store = std::make_shared<GardenPrefsStore>(GardenPrefsStore::inMemory());
    store->save("e1", named("Mitthu"));
    store->save("e2", named("Tota"));
    auto &c = h.start({StateHarness::fixedSession(h.signedInAs(employeeAccount())), storeOf(store)});
    await(c.future(sessionProvider));

    QObject screen;
    GardenPrefs seen;
    // Counting the calls catches a rebuild that delivers an equal value, which comparing the
    // values alone would miss.
    int changes = 0;
    c.watch(&screen, gardenPrefsProvider, [&](const GardenPrefs &p) {
        seen = p;
        ++changes;
    });
    QTRY_COMPARE(seen, named("Mitthu"));

    // Rows changed behind the controller's back show only when it rebuilds.
    store->save("e1", named("Changed"));
    auto &session = c.notifier(sessionProvider);
    SessionState renewed = h.signedInAs(employeeAccount());
    // Same account e1, different token: the session value changes but the owner of the preferences
    // does not.
    renewed.token = QStringLiteral("another-token");
    const int before = changes;
    session.setData(renewed);
    // Gives a rebuild that was put off to the event loop the chance to run, so that the unchanged
    // count is not just a check made too early.
    QCoreApplication::processEvents();
    QCOMPARE(seen, named("Mitthu"));
    QCOMPARE(changes, before);

    session.setData(h.signedInAs(employeeAccount("e2", "Ravi Kumar")));
    QCOMPARE(seen, named("Tota"));
    session.setData(h.signedInAs(employeeAccount()));
    // On the way back to e1 the row written behind the provider's back appears, so the record was
    // read from the store again and not kept from the first visit.
    QCOMPARE(seen, named("Changed"));
}

// Covers a save that succeeds and one that the database refuses, both through the same notifier.
void tst_EmployeeProviders::updateSavesForTheSignedInAccount()
{
    StateHarness h;
    auto store = std::make_shared<GardenPrefsStore>(GardenPrefsStore::inMemory());
    auto &c = h.start({StateHarness::fixedSession(h.signedInAs(employeeAccount())), storeOf(store)});
    await(c.future(sessionProvider));
    // An update made before the store is open is stored nowhere, so the store has to be there
    // before the first update.
    await(c.future(gardenStoreProvider));

    auto &prefs = c.notifier(gardenPrefsProvider);
    prefs.update([](const GardenPrefs &p) {
        return p.copyWith({.opened = QSet<QString>{"2025-06-03", "2025-06-02"}});
    });
    // The days were given in the other order; sets compare by content. The next check makes sure
    // that the save did not land on a second account.
    QCOMPARE(store->load("e1").opened, (QSet<QString>{"2025-06-02", "2025-06-03"}));
    QCOMPARE(store->load("e2"), GardenPrefs{});

    // A failed save reaches the caller after the screen already shows the change;
    // the stored rows stay as they were.
    store->database().exec(
        "CREATE TRIGGER refuse BEFORE INSERT ON garden_prefs BEGIN SELECT RAISE(ABORT, 'full'); END");
    // The trigger aborts each insert, so the update has to throw. If it returns normally, QFAIL
    // ends the test; any other exception type is not caught here.
    try {
        prefs.update([](const GardenPrefs &p) { return p.copyWith({.garden = false}); });
        QFAIL("the save should have failed");
    } catch (const SqliteError &) {
    }
    // Memory and store now differ on purpose: the provider holds garden = false, while the store
    // still has true and the two opened days from the first save.
    QCOMPARE(c.read(gardenPrefsProvider).garden, false);
    QCOMPARE(store->load("e1").garden, true);
    QCOMPARE(store->load("e1").opened.size(), 2);
}

// A failed read must end in the default record and one log line, not in an exception for the
// watcher.
void tst_EmployeeProviders::unreadableTableGivesDefaults()
{
    StateHarness h;
    auto store = std::make_shared<GardenPrefsStore>(GardenPrefsStore::inMemory());
    // e2 has a saved name, so getting the defaults after the switch cannot be mistaken for a
    // successful read of its row.
    store->save("e2", named("Tota"));
    auto &c = h.start({StateHarness::fixedSession(h.signedInAs(employeeAccount())), storeOf(store)});
    await(c.future(sessionProvider));
    QObject screen;
    GardenPrefs seen;
    c.watch(&screen, gardenPrefsProvider, [&](const GardenPrefs &p) { seen = p; });

    store->database().exec("DROP TABLE garden_prefs");
    LogCapture log;
    // Changing the account forces a new read, which now meets the dropped table. The log capture
    // starts just before it, so the single line belongs to this step.
    c.notifier(sessionProvider).setData(h.signedInAs(employeeAccount("e2", "Ravi Kumar")));
    QCOMPARE(seen, GardenPrefs{});
    QCOMPARE(log.lines.size(), 1);
    QVERIFY2(log.lines.first().startsWith("Garden preferences could not be read:"), qPrintable(log.lines.first()));
}

void tst_EmployeeProviders::payslips_data()
{
    QTest::addColumn<bool>("server");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("outcome"); // "data" or the error

    QTest::newRow("loaded") << true << 200 << "data";
    QTest::newRow("not ready") << true << 404 << "404 Not ready";
    QTest::newRow("server error") << true << 500 << "500 Boom";
    // The status 0 is a filler: without a server in the session no request is made, which the
    // request count at the end of the test confirms.
    QTest::newRow("no server") << false << 0 << "Not connected to a server";
}

// Runs both providers, the year's list and a single month, against the same kind of reply and
// expects the same outcome from each.
void tst_EmployeeProviders::payslips()
{
    QFETCH(bool, server);
    QFETCH(int, status);
    QFETCH(QString, outcome);

    StateHarness h;
    const QJsonObject list{{"payslips", QJsonArray{payslipSummary()}}, {"fy", 2025}, {"fyNetPaise", 4200000}};
    const QJsonObject one{{"payslip", payslip()}};
    const QJsonObject refusal{{"error", status == 404 ? "Not ready" : "Boom"}};
    h.server.on("GET", "/api/me/payslips", Reply::json(status, status == 200 ? list : refusal));
    h.server.on("GET", "/api/me/payslips/2025-04", Reply::json(status, status == 200 ? one : refusal));
    const SessionState session = server ? h.signedInAs(employeeAccount()) : SessionState{};
    auto &c = h.start({StateHarness::fixedSession(session), StateHarness::noDefaultServer()});
    await(c.future(sessionProvider));

    // "data" when the value is the answer's record, else the failure.
    const auto outcomeOf = [&](auto task, const auto &expected) {
        // The two futures give different types, so the helper is generic. It turns a value or an
        // exception into text, which lets one column describe success and failure alike.
        try {
            return await(std::move(task)) == expected ? QStringLiteral("data") : QStringLiteral("other data");
        } catch (...) {
            return failureText(std::current_exception());
        }
    };
    QCOMPARE(outcomeOf(c.future(myPayslipsProvider), MyPayslips::fromJson(list)), outcome);
    // The reply wraps the record in a "payslip" object while the expected value is built from the
    // inner one, so this also checks that the provider unwraps it.
    QCOMPARE(outcomeOf(c.future(myPayslipProvider("2025-04")), Payslip::fromJson(payslip())), outcome);
    // One request for each provider, also when the reply is an error: a refusal is not retried.
    QCOMPARE(h.server.count(), server ? 2 : 0);
}

// A month's payslip lives as long as something watches it; after that, the next visit must ask the
// server again.
void tst_EmployeeProviders::droppedMonthIsReadAgain()
{
    StateHarness h;
    h.server.on("GET", "/api/me/payslips/2025-04", Reply::json(200, QJsonObject{{"payslip", payslip()}}));
    auto &c = h.start({StateHarness::fixedSession(h.signedInAs(employeeAccount()))});
    await(c.future(sessionProvider));

    AsyncValue<Payslip> seen;
    // Clearing the value first means that a later hasValue() can only come from the new watch. The
    // returned object stands for the page: destroying it ends the watch.
    const auto showMonth = [&] {
        seen = {};
        auto page = std::make_unique<QObject>();
        c.watch(page.get(), myPayslipProvider("2025-04"), [&](const AsyncValue<Payslip> &v) { seen = v; });
        return page;
    };
    auto page = showMonth();
    QTRY_VERIFY(seen.hasValue());
    QCOMPARE(h.server.count(), 1);
    page.reset();
    // The provider is not necessarily dropped at once, so the test waits. Showing the month again
    // too early could find the old value and send no second request.
    QTRY_VERIFY(!c.exists(myPayslipProvider("2025-04")));
    page = showMonth();
    QTRY_VERIFY(seen.hasValue());
    QCOMPARE(h.server.count(), 2);

    // A month that is not a month key never reaches the server.
    try {
        // The key has the right shape but there is no month 13, so it fails as a FormatError
        // before a request is made and the count stays at 2.
        await(c.future(myPayslipProvider("2025-13")));
        QFAIL("an invalid month should fail");
    } catch (const FormatError &) {
    }
    QCOMPARE(h.server.count(), 2);
}

QTEST_GUILESS_MAIN(tst_EmployeeProviders)
#include "tst_employee_providers.moc"
