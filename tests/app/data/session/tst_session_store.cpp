/*
 * Checks how a session is split into text entries under vuv.* keys and put together again. The
 * tests run a SessionStore over an in-memory storage, whose values map can be seeded or inspected
 * and whose operations list shows which keys were touched and in what order. Store calls are
 * coroutines: await runs one to its end and returns its result or lets its error through, while
 * the slow-store test starts one without waiting. The storage is declared before the store that
 * uses it, so it is destroyed after it.
 */
#include "data/session/SessionStore.h"

#include "AsyncTest.h"
#include "Errors.h"
#include "MemorySecureStorage.h"

#include <QTest>

using namespace vuv;
using vuv::test::await;
using vuv::test::MemorySecureStorage;
using Values = QHash<QString, QString>;

// QTest table cells are held and fetched through the meta-type system, so the struct is registered
// for use as a column.
Q_DECLARE_METATYPE(StoredSession)

namespace {

// Saved text is compared with this character for character, so the alphabetical key order and the
// lack of spaces matter.
const QString kAccountJson =
    QStringLiteral(R"({"department":"Site","id":"e-7","name":"Asha Rao","role":"employee","username":"EMP007"})");

// Must describe the same person as kAccountJson; the fields here go by position (id, username,
// name, role, department), not alphabetically.
Account asha()
{
    return Account{u"e-7"_qs, u"EMP007"_qs, u"Asha Rao"_qs, Role::employee, u"Site"_qs};
}

} // namespace

class tst_SessionStore : public QObject
{
    Q_OBJECT

private slots:
    void loadReadsWhatIsStored_data();
    void loadReadsWhatIsStored();
    void saveSessionWritesTheKeysInOrder();
    void clearKeepsServerThemeAndBiometric();
    void unreadableAccountFailsTheLoad_data();
    void unreadableAccountFailsTheLoad();
    void storeFailuresReachTheCaller();
    void preferencesRoundTrip();
    void loadWaitsForASlowStore();
};

void tst_SessionStore::loadReadsWhatIsStored_data()
{
    QTest::addColumn<Values>("stored");
    QTest::addColumn<StoredSession>("expected");

    const QString server = u"https://hr.example.com"_qs;
    QTest::newRow("nothing saved") << Values{} << StoredSession{};
    QTest::newRow("full session") << Values{{u"vuv.server_url"_qs, server},
                                            {u"vuv.token"_qs, u"tok-1"_qs},
                                            {u"vuv.account"_qs, kAccountJson},
                                            {u"vuv.must_change_password"_qs, u"true"_qs}}
                                  << StoredSession{server, u"tok-1"_qs, asha(), true};
    QTest::newRow("server only") << Values{{u"vuv.server_url"_qs, server}} << StoredSession{server, {}, {}, false};
    // Token and account are read independently: a token alone loads with an empty account instead
    // of failing.
    QTest::newRow("token without account") << Values{{u"vuv.server_url"_qs, server}, {u"vuv.token"_qs, u"tok-1"_qs}}
                                           << StoredSession{server, u"tok-1"_qs, {}, false};
    // Only the exact text "true" means a password change is due.
    for (const QString &flag : {u"TRUE"_qs, u"True"_qs, u"1"_qs, u"yes"_qs, u" true"_qs, u"false"_qs, u""_qs})
        QTest::addRow("flag '%s'", qPrintable(flag))
            << Values{{u"vuv.token"_qs, u"t"_qs}, {u"vuv.must_change_password"_qs, flag}}
            << StoredSession{{}, u"t"_qs, {}, false};
}

void tst_SessionStore::loadReadsWhatIsStored()
{
    QFETCH(Values, stored);
    QFETCH(StoredSession, expected);
    MemorySecureStorage storage;
    storage.values = stored;
    SessionStore store(storage);

    const StoredSession loaded = await(store.load());
    // Single fields come first so that a mismatch shows which one differs; the whole comparison
    // below also covers the password flag.
    QCOMPARE(loaded.serverUrl, expected.serverUrl);
    QCOMPARE(loaded.token, expected.token);
    QCOMPARE(loaded.account.has_value(), expected.account.has_value());
    QVERIFY(loaded == expected);
    // The same four reads are expected for every row, so a missing server or token must not cut
    // the load short.
    QCOMPARE(storage.operations, QStringList({u"read vuv.server_url"_qs, u"read vuv.token"_qs, u"read vuv.account"_qs,
                                              u"read vuv.must_change_password"_qs}));
}

void tst_SessionStore::saveSessionWritesTheKeysInOrder()
{
    MemorySecureStorage storage;
    SessionStore store(storage);
    await(store.saveServer(u"http://192.168.1.20:8080"_qs));
    await(store.saveSession(u"tok-2"_qs, asha(), false));

    QCOMPARE(storage.operations, QStringList({u"write vuv.server_url"_qs, u"write vuv.token"_qs,
                                              u"write vuv.account"_qs, u"write vuv.must_change_password"_qs}));
    QCOMPARE(storage.values.value(u"vuv.account"_qs), kAccountJson);
    // A flag that is not set is written as the text "false"; its key is not left out.
    QCOMPARE(storage.values.value(u"vuv.must_change_password"_qs), u"false"_qs);
    QCOMPARE(await(store.load()), (StoredSession{u"http://192.168.1.20:8080"_qs, u"tok-2"_qs, asha(), false}));

    await(store.saveSession(u"tok-3"_qs, asha(), true));
    QCOMPARE(storage.values.value(u"vuv.must_change_password"_qs), u"true"_qs);
    QCOMPARE(await(store.load()).token, std::optional<QString>(u"tok-3"_qs));
}

void tst_SessionStore::clearKeepsServerThemeAndBiometric()
{
    MemorySecureStorage storage;
    SessionStore store(storage);
    await(store.saveServer(u"https://hr.example.com"_qs));
    await(store.saveSession(u"tok"_qs, asha(), true));
    await(store.saveTheme(u"dark"_qs));
    await(store.saveBiometric(u"on"_qs));
    // Forgets the setup writes, so the next check sees only what clearSession does.
    storage.operations.clear();

    await(store.clearSession());
    QCOMPARE(storage.operations,
             QStringList({u"remove vuv.token"_qs, u"remove vuv.account"_qs, u"remove vuv.must_change_password"_qs}));
    QCOMPARE(storage.values, (Values{{u"vuv.server_url"_qs, u"https://hr.example.com"_qs},
                                     {u"vuv.theme"_qs, u"dark"_qs},
                                     {u"vuv.biometric"_qs, u"on"_qs}}));
    QCOMPARE(await(store.load()), (StoredSession{u"https://hr.example.com"_qs, {}, {}, false}));

    // Clearing what is already clear is no failure.
    await(store.clearSession());
}

void tst_SessionStore::unreadableAccountFailsTheLoad_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("message");
    QTest::newRow("not json") << u"{id:"_qs << u"The saved account is not valid JSON"_qs;
    QTest::newRow("not an object") << u"[1,2]"_qs << u"The saved account is not a JSON object."_qs;
    QTest::newRow("missing id") << u"{\"username\":\"u\",\"name\":\"n\",\"role\":\"hr\"}"_qs << u"id"_qs;
    // The other required fields are present, so only the role can cause this failure.
    QTest::newRow("unknown role") << u"{\"id\":\"1\",\"username\":\"u\",\"name\":\"n\",\"role\":\"boss\"}"_qs
                                  << u"Unknown role: boss"_qs;
}

void tst_SessionStore::unreadableAccountFailsTheLoad()
{
    QFETCH(QString, account);
    QFETCH(QString, message);
    MemorySecureStorage storage;
    storage.values = {{u"vuv.token"_qs, u"t"_qs}, {u"vuv.account"_qs, account}};
    SessionStore store(storage);
    try {
        await(store.load());
        QFAIL("an unreadable account was accepted");
    } catch (const VuvError &e) {
        // Matches a part of the message, which leaves room for details such as the parser's own
        // words.
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
    // Reading never repairs or removes what is stored.
    QCOMPARE(storage.values.value(u"vuv.account"_qs), account);
}

void tst_SessionStore::storeFailuresReachTheCaller()
{
    MemorySecureStorage storage;
    SessionStore store(storage);
    await(store.saveSession(u"old"_qs, asha(), true));

    // A failure part-way leaves the keys before it written and the keys after it untouched.
    storage.failWith(u"The system keyring is not available."_qs, u"vuv.account"_qs);
    // Traced: the token is written as "new", the account write fails, and the flag is never
    // reached, so it keeps "true" from the first save although this call passed false.
    QVERIFY_THROWS_EXCEPTION(StateError, await(store.saveSession(u"new"_qs, asha(), false)));
    QCOMPARE(storage.values.value(u"vuv.token"_qs), u"new"_qs);
    QCOMPARE(storage.values.value(u"vuv.must_change_password"_qs), u"true"_qs);

    QVERIFY_THROWS_EXCEPTION(StateError, await(store.load()));
    // Clearing stops at the failing key too: the token is already removed while the account stays,
    // so a failed clear can leave half a session behind.
    QVERIFY_THROWS_EXCEPTION(StateError, await(store.clearSession()));
    QVERIFY(storage.values.contains(u"vuv.account"_qs));
    QVERIFY(!storage.values.contains(u"vuv.token"_qs));

    // Without a key the failure is no longer limited to the account, so the preference calls fail
    // as well.
    storage.failWith(u"The system keyring is not available."_qs);
    try {
        await(store.loadTheme());
        QFAIL("no failure");
    } catch (const StateError &e) {
        QCOMPARE(e.message(), u"The system keyring is not available."_qs);
    }
    QVERIFY_THROWS_EXCEPTION(StateError, await(store.saveBiometric(u"off"_qs)));
}

void tst_SessionStore::preferencesRoundTrip()
{
    MemorySecureStorage storage;
    SessionStore store(storage);
    QCOMPARE(await(store.loadTheme()), std::nullopt);
    QCOMPARE(await(store.loadBiometric()), std::nullopt);

    await(store.saveTheme(u"light"_qs));
    await(store.saveBiometric(u"off"_qs));
    QCOMPARE(await(store.loadTheme()), std::optional<QString>(u"light"_qs));
    QCOMPARE(await(store.loadBiometric()), std::optional<QString>(u"off"_qs));
    // Comparing the whole map shows that preferences are stored as the text given and add no
    // session keys.
    QCOMPARE(storage.values, (Values{{u"vuv.theme"_qs, u"light"_qs}, {u"vuv.biometric"_qs, u"off"_qs}}));
}

void tst_SessionStore::loadWaitsForASlowStore()
{
    MemorySecureStorage storage;
    storage.values = {{u"vuv.server_url"_qs, u"https://hr.example.com"_qs}};
    // Has to be set before the load starts, so that its very first read is held.
    storage.setHanging(true);
    SessionStore store(storage);

    std::optional<StoredSession> loaded;
    // The store and the result are parameters, not captures: the lambda object is gone after this
    // statement while the coroutine is still suspended, so captures would dangle. Parameters live
    // in the coroutine's own frame. QCoro tasks start at once, so the load is already at its first
    // read when this returns.
    auto running = [](SessionStore &s, std::optional<StoredSession> &out) -> QCoro::Task<void> {
        out = co_await s.load();
    }(store, loaded);
    // Gives the event loop time in which a load that did not wait would finish and set the result.
    QTest::qWait(50);
    QVERIFY(!loaded);
    QCOMPARE(storage.waiting(), 1);
    QCOMPARE(storage.operations, QStringList({u"read vuv.server_url"_qs})); // one key at a time

    storage.release();
    // Keeps processing events while it polls, since the resumed load may need the event loop to
    // finish.
    QTRY_VERIFY(loaded.has_value());
    QCOMPARE(*loaded, (StoredSession{u"https://hr.example.com"_qs, {}, {}, false}));
    QCOMPARE(storage.operations.size(), 4);
}

QTEST_GUILESS_MAIN(tst_SessionStore)
#include "tst_session_store.moc"
