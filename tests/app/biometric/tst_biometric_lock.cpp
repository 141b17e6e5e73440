/*
 * Checks how the app comes to lock itself behind the biometric reader: what the service makes of
 * the reader's answers, how the stored preference is read and written, and when the two lead to a
 * lock. The service tests need only a scripted reader; the others run a provider container over an
 * in-memory keychain, a session restore the test holds back, and a clock that moves when told. The
 * lock is decided once at start, when both preference and session are known. After that, a pause
 * followed by a late enough resume is what locks. Until both values have arrived the lock reads
 * false, so tests wait for them before judging the outcome.
 */
#include "BiometricDoubles.h"

#include "AsyncTest.h"

#include "features/device/biometric/BiometricService.h"
#include "features/lock/AppLock.h"

#include <QTest>

using namespace vuv;
using namespace vuv::test;

using Preference = std::optional<bool>;
Q_DECLARE_METATYPE(Preference)

class tst_BiometricLock : public QObject
{
    Q_OBJECT

private slots:
    void serviceAvailability_data();
    void serviceAvailability();
    void serviceAuthenticate_data();
    void serviceAuthenticate();
    void preferenceReads_data();
    void preferenceReads();
    void preferenceSetShowsAtOnce_data();
    void preferenceSetShowsAtOnce();
    void decidedOnce_data();
    void decidedOnce();
    void laterChangesNeverLockByThemselves();
    void resume_data();
    void resume();
    void secondResumeFindsNoMoment();
};

void tst_BiometricLock::serviceAvailability_data()
{
    QTest::addColumn<bool>("registered");
    QTest::addColumn<bool>("available");
    QTest::addColumn<bool>("fails");
    QTest::addColumn<bool>("expected");
    QTest::newRow("reader with a finger") << true << true << false << true;
    QTest::newRow("no usable reader") << true << false << false << false;
    // The reader counts as available here, so the false result can only come from the exception:
    // the service has to turn a throwing reader into "no kind" instead of passing the error on.
    QTest::newRow("platform failure") << true << true << true << false;
    QTest::newRow("no platform service") << false << true << false << false;
}

void tst_BiometricLock::serviceAvailability()
{
    QFETCH(bool, registered);
    QFETCH(bool, available);
    QFETCH(bool, fails);
    QFETCH(bool, expected);
    ScriptedBiometric reader;
    reader.available = available;
    reader.failAvailability = fails;
    // A null reader stands for a platform that registers no biometric service.
    BiometricService service(registered ? &reader : nullptr);
    const std::optional<BiometricKind> kind = await(service.available());
    QCOMPARE(kind.has_value(), expected);
    // The optional is read only in rows that expect a kind; the comparison above has already left
    // the function if it turned out empty.
    if (expected)
        QCOMPARE(*kind, (BiometricKind{QStringLiteral("fingerprint"), 0xE90D}));
}

void tst_BiometricLock::serviceAuthenticate_data()
{
    QTest::addColumn<BiometricOutcome>("outcome");
    QTest::addColumn<bool>("expected");
    QTest::newRow("recognised") << BiometricOutcome::Success << true;
    QTest::newRow("not recognised") << BiometricOutcome::Failure << false;
    QTest::newRow("cancelled") << BiometricOutcome::Cancelled << false;
}

void tst_BiometricLock::serviceAuthenticate()
{
    QFETCH(BiometricOutcome, outcome);
    QFETCH(bool, expected);
    ScriptedBiometric reader;
    // The outcome is queued before the call because the scripted reader parks a verification that
    // finds none, and the await below would then have nothing to end it.
    reader.outcomes = {outcome};
    BiometricService service(&reader);
    QCOMPARE(await(service.authenticate(QStringLiteral("Unlock Vozivida"))), expected);
    // Exactly one verification was asked for, with the caller's text passed on unchanged.
    QCOMPARE(reader.reasons, QStringList{QStringLiteral("Unlock Vozivida")});
    QCOMPARE(await(BiometricService(nullptr).authenticate(QStringLiteral("Unlock Vozivida"))), false);
}

void tst_BiometricLock::preferenceReads_data()
{
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<bool>("readFails");
    QTest::addColumn<Preference>("expected");
    QTest::newRow("never asked") << std::optional<QString>() << false << Preference();
    QTest::newRow("on") << std::optional<QString>(u"on"_qs) << false << Preference(true);
    QTest::newRow("off") << std::optional<QString>(u"off"_qs) << false << Preference(false);
    // The match is exact: "ON" is not "on", and any other stored text reads as off, not as never
    // asked.
    QTest::newRow("anything else") << std::optional<QString>(u"ON"_qs) << false << Preference(false);
    // The keychain holds "on", yet a failed read gives false. An empty preference would be wrong
    // here, since it means the person was never asked.
    QTest::newRow("keychain fails") << std::optional<QString>(u"on"_qs) << true << Preference(false);
}

void tst_BiometricLock::preferenceReads()
{
    QFETCH(std::optional<QString>, stored);
    QFETCH(bool, readFails);
    QFETCH(Preference, expected);
    BiometricHarness h;
    if (stored)
        h.storage.values.insert(SessionStore::kBiometric, *stored);
    if (readFails)
        h.storage.failWith(QStringLiteral("locked keyring"));
    // The session restore is left unfinished, so this also shows that the preference does not wait
    // for it. The harness lets the restore go when the test ends.
    ProviderContainer &c = h.start();
    QCOMPARE(await(c.future(biometricPrefProvider)), expected);
}

void tst_BiometricLock::preferenceSetShowsAtOnce_data()
{
    QTest::addColumn<bool>("writeFails");
    QTest::newRow("stored") << false;
    QTest::newRow("keychain refuses") << true;
}

void tst_BiometricLock::preferenceSetShowsAtOnce()
{
    QFETCH(bool, writeFails);
    BiometricHarness h;
    ProviderContainer &c = h.start();
    // The first read has to finish before the listener is added and the keychain is made to fail.
    // Otherwise the initial value could end up in the list, or the failure would turn the starting
    // preference into false.
    QCOMPARE(await(c.future(biometricPrefProvider)), Preference());
    QList<Preference> seen;
    c.listen(this, biometricPrefProvider, [&](auto *, const AsyncValue<Preference> &v) {
        if (v.hasValue())
            seen << v.value();
    });
    // A hanging keychain keeps the write open, so whatever the listener has seen by the comparison
    // cannot have come from a completed write.
    h.storage.setHanging(true);
    if (writeFails)
        h.storage.failWith(QStringLiteral("locked keyring"));
    auto writing = c.notifier(biometricPrefProvider).set(true);
    // Watchers see the choice before the keychain has answered.
    QCOMPARE(seen, QList<Preference>{Preference(true)});
    h.storage.release();
    await(std::move(writing));
    // A refused write does not take the choice back: the preference stays on in memory while the
    // keychain still holds nothing.
    QCOMPARE(c.read(biometricPrefProvider).value(), Preference(true));
    QCOMPARE(h.storage.value(SessionStore::kBiometric),
             writeFails ? std::optional<QString>() : std::optional<QString>(u"on"_qs));
}

// Preference and session arrive independently, so rows with the same outcome come in both orders:
// whichever is second must complete the decision.
void tst_BiometricLock::decidedOnce_data()
{
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("preferenceFirst"); // else the session is restored first
    QTest::addColumn<bool>("locked");

    const std::optional<QString> on(u"on"_qs), off(u"off"_qs), never;
    QTest::newRow("on, signed in, preference known first") << on << true << true << true;
    QTest::newRow("on, signed in, session known first") << on << true << false << true;
    QTest::newRow("on, signed out") << on << false << true << false;
    QTest::newRow("off, signed in") << off << true << true << false;
    QTest::newRow("never asked, signed in") << never << true << false << false;
}

void tst_BiometricLock::decidedOnce()
{
    QFETCH(std::optional<QString>, stored);
    QFETCH(bool, signedIn);
    QFETCH(bool, preferenceFirst);
    QFETCH(bool, locked);

    BiometricHarness h;
    if (stored)
        h.storage.values.insert(SessionStore::kBiometric, *stored);
    // Set before the container starts, so that the preference read hangs until release() and the
    // test controls which value comes first.
    h.storage.setHanging(true);
    ProviderContainer &c = h.start();
    QList<bool> states;
    c.watch(this, appLockProvider, [&](bool value) { states << value; });
    // The test:: prefix is needed because the fetched bool signedIn hides the function of that
    // name.
    const SessionState session = signedIn ? test::signedIn() : test::signedOut();

    if (preferenceFirst) {
        h.storage.release();
        QTRY_VERIFY(c.read(biometricPrefProvider).hasValue());
        QVERIFY(!c.read(appLockProvider)); // still waiting for the restore
        h.gate.finish(session);
    } else {
        h.gate.finish(session);
        QTRY_VERIFY(c.read(sessionProvider).hasValue());
        QVERIFY(!c.read(appLockProvider)); // still waiting for the keychain
        h.storage.release();
    }
    QTRY_VERIFY(c.read(biometricPrefProvider).hasValue() && c.read(sessionProvider).hasValue());
    QCOMPARE(c.read(appLockProvider), locked);
    // The watcher is told the current value first, hence the leading false. Comparing the whole
    // list also catches a lock that flickers or is reported twice, which the final value alone
    // would not show.
    QCOMPARE(states, locked ? (QList<bool>{false, true}) : QList<bool>{false});
}

void tst_BiometricLock::laterChangesNeverLockByThemselves()
{
    BiometricHarness h;
    ProviderContainer &c = h.startWith(std::nullopt, signedIn());
    // The callback has nothing to do; watching asks for the lock early, so its start-up decision
    // is over before the preference changes below.
    c.watch(this, appLockProvider, [](bool) {});
    QTRY_VERIFY(c.read(biometricPrefProvider).hasValue() && c.read(sessionProvider).hasValue());
    QVERIFY(!c.read(appLockProvider));
    // The offer (or the account screen) turning it on does not lock...
    await(c.notifier(biometricPrefProvider).set(true));
    QVERIFY(!c.read(appLockProvider));
    // ...and once locked, turning it off does not unlock.
    c.notifier(appLockProvider).paused();
    // With the preference now on and the session signed in, 61 s away is past the 60 s limit, so
    // this resume does lock.
    h.clock.advance(61000);
    c.notifier(appLockProvider).resumed();
    QVERIFY(c.read(appLockProvider));
    await(c.notifier(biometricPrefProvider).set(false));
    QVERIFY(c.read(appLockProvider));
    c.notifier(appLockProvider).unlock();
    QVERIFY(!c.read(appLockProvider));
}

void tst_BiometricLock::resume_data()
{
    QTest::addColumn<std::optional<QString>>("stored");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<QList<int>>("pauses"); // ms before each pause; the resume follows the last step
    QTest::addColumn<int>("away");          // ms between the last pause and the resume
    QTest::addColumn<bool>("locked");

    const std::optional<QString> on(u"on"_qs), off(u"off"_qs), never;
    // The limit itself still counts as a short absence: 60000 ms stays unlocked, 60001 ms locks.
    QTest::newRow("60 s away") << on << true << QList<int>{0} << 60000 << false;
    QTest::newRow("61 s away") << on << true << QList<int>{0} << 61000 << true;
    QTest::newRow("just over 60 s") << on << true << QList<int>{0} << 60001 << true;
    // 70 s pass since the first pause but only 40 s since the second, so this row would lock if
    // the earlier moment were kept.
    QTest::newRow("later pause counts") << on << true << QList<int>{0, 30000} << 40000 << false;
    QTest::newRow("resume without a pause") << on << true << QList<int>{} << 61000 << false;
    QTest::newRow("preference off") << off << true << QList<int>{0} << 61000 << false;
    QTest::newRow("never asked") << never << true << QList<int>{0} << 61000 << false;
    QTest::newRow("signed out") << on << false << QList<int>{0} << 61000 << false;
}

void tst_BiometricLock::resume()
{
    QFETCH(std::optional<QString>, stored);
    QFETCH(bool, signedIn);
    QFETCH(QList<int>, pauses);
    QFETCH(int, away);
    QFETCH(bool, locked);

    BiometricHarness h;
    // Decided unlocked (signed out at start); the session then signs in.
    ProviderContainer &c = h.startWith(stored, signedOut());
    c.watch(this, appLockProvider, [](bool) {});
    QTRY_VERIFY(c.read(biometricPrefProvider).hasValue() && c.read(sessionProvider).hasValue());
    // Signing in only now keeps the start-up decision out of the result: with "on" stored, a
    // session restored as signed in would have locked before any pause.
    if (signedIn)
        c.notifier(sessionProvider).setData(test::signedIn());
    QVERIFY(!c.read(appLockProvider));

    AppLock &lock = c.notifier(appLockProvider);
    // For pauses {0, 30000} this pauses at 0 and at 30 s; the resume then comes at 70 s. An empty
    // list goes straight to a resume with no pause to measure from.
    for (int before : pauses) {
        h.clock.advance(before);
        lock.paused();
    }
    h.clock.advance(away);
    lock.resumed();
    QCOMPARE(c.read(appLockProvider), locked);
}

void tst_BiometricLock::secondResumeFindsNoMoment()
{
    BiometricHarness h;
    ProviderContainer &c = h.startWith(u"on"_qs, signedOut());
    c.watch(this, appLockProvider, [](bool) {});
    QTRY_VERIFY(c.read(biometricPrefProvider).hasValue() && c.read(sessionProvider).hasValue());
    c.notifier(sessionProvider).setData(signedIn());
    AppLock &lock = c.notifier(appLockProvider);
    lock.paused();
    h.clock.advance(61000);
    lock.resumed();
    QVERIFY(c.read(appLockProvider));
    lock.unlock();
    h.clock.advance(61000);
    // The first resume used up the pause. Had it been kept, 122 s would have passed since then and
    // the app would lock again right after being unlocked.
    lock.resumed();
    QVERIFY(!c.read(appLockProvider));
}

// No window is needed, but the tests do need an application object and its event loop: waiting
// coroutines and the QTRY checks depend on events being processed.
QTEST_GUILESS_MAIN(tst_BiometricLock)
#include "tst_biometric_lock.moc"
