/*
 * Tests the provider container by driving loads by hand. A gated loader parks a coroutine in a
 * global list, and a test later finishes or fails it, which resumes the loader inside that very
 * call, so results can be checked without waiting for the event loop. The providers below read,
 * watch or listen to one another, so one finished load or one counter change travels through the
 * container to dependents and subscribers. The event loop has to turn for deferred disposal and
 * for timers. Global counters and logs record builds and disposals that subscribers cannot see.
 */
#include "platform/providers/Providers.h"

#include "AsyncTest.h"
#include "Settle.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <coroutine>

using namespace vuv;

namespace {

// Loads that the test finishes by hand, so every await point is under its control.
struct PendingLoad
{
    // Lets a test tell which loader queued this entry; the two plain number providers leave it
    // empty.
    QString key;
    // Stays empty after a failure, so the loader has to look at the error before it reads this.
    std::optional<int> value;
    std::exception_ptr error;
    bool done = false;
    // The suspended loader, or null before it suspends and after it has been resumed.
    std::coroutine_handle<> waiting;

    // Awaiters may be copied on their way into co_await: point at the shared state.
    struct Awaiter
    {
        // Not owning: the loader's frame holds a shared pointer to the load for as long as it is
        // suspended.
        PendingLoad *load;
        bool await_ready() const noexcept { return load->done; }
        void await_suspend(std::coroutine_handle<> h) noexcept { load->waiting = h; }
        void await_resume() const noexcept {}
    };

    // The value must be stored first, because resume() runs the loader straight away and the
    // loader reads it before this call returns.
    void finish(int v)
    {
        value = v;
        resume();
    }
    void fail(std::exception_ptr e)
    {
        error = std::move(e);
        resume();
    }

private:
    // Runs the waiting loader on the caller's stack. The handle is cleared before the jump because
    // the loader may run to its end and free its frame; a second call then finds null and resumes
    // nothing.
    void resume()
    {
        done = true;
        if (auto h = std::exchange(waiting, {}))
            h.resume();
    }
};

// Loads in the order they started, so g_loads[1] is the second one in a test. Shared ownership
// lets a test finish a load whose provider or container is already gone.
QList<std::shared_ptr<PendingLoad>> g_loads;

// A QCoro task starts running when called, so the entry is in g_loads by the time the caller gets
// the task back. That is why tests can index the list right after a watch or read.
QCoro::Task<int> gatedLoad(Ref, QString key)
{
    auto load = std::make_shared<PendingLoad>();
    load->key = key;
    g_loads.append(load);
    co_await PendingLoad::Awaiter{load.get()};
    // The error comes first: after fail() the value is empty and must not be dereferenced.
    if (load->error)
        std::rethrow_exception(load->error);
    co_return *load->value;
}

// Has the default lifetime, so it is disposed once nothing subscribes to it; the next provider
// differs just in being kept alive.
const FutureProvider<int> numberProvider{[](Ref ref) { return gatedLoad(std::move(ref), QString()); }};
const FutureProvider<int> keptNumberProvider{[](Ref ref) { return gatedLoad(std::move(ref), QString()); },
                                             Lifetime::KeepAlive};
const FutureProviderFamily<int, QString> numberFamily{
    [](Ref ref, QString key) { return gatedLoad(std::move(ref), std::move(key)); }};

// setState() with an equal value tells nobody, so going from 1 to 1 is silent while 1 to 5 is
// announced.
class Counter : public Notifier<int>
{
public:
    int build() override { return 0; }
    void increment() { setState(state() + 1); }
    void set(int v) { setState(v); }
};
// Kept alive so that the count stays put between calls that hold no subscription.
const NotifierProvider<Counter> counterProvider{Lifetime::KeepAlive};

int g_doubledBuilds = 0;
// Counts its builds because a needless rebuild giving an equal result could go unnoticed by
// subscribers.
const Provider<int> doubledProvider{[](Ref ref) {
    ++g_doubledBuilds;
    return ref.watch(counterProvider) * 2;
}};

const Provider<QString> serverProvider{
    [](Ref) -> QString { throw StateError(QStringLiteral("Not connected to a server")); }};
const FutureProvider<int> needsServerProvider{[](Ref ref) -> QCoro::Task<int> {
    const QString server = ref.watch(serverProvider);
    co_return int(server.size());
}};

QList<QString> g_disposeLog;
// The callback captures n by value, so the log names the build being torn down: a change from 0 to
// 1 logs "dispose 0".
const Provider<int> disposeLoggingProvider{[](Ref ref) {
    const int n = ref.watch(counterProvider);
    ref.onDispose([n] { g_disposeLog.append(QStringLiteral("dispose %1").arg(n)); });
    return n;
}};

// A controller whose state loads asynchronously and whose operations replace it at their end.
class Session : public AsyncNotifier<QString>
{
public:
    QCoro::Task<QString> build() override
    {
        const int n = co_await gatedLoad(ref(), QStringLiteral("session"));
        co_return QStringLiteral("user%1").arg(n);
    }
    // The name is taken by value because the coroutine outlives the caller's argument. The
    // controller can be destroyed during the await, so the guard is made before it and checked
    // before any member is touched again.
    QCoro::Task<void> signIn(QString name)
    {
        QPointer<Session> self(this);
        co_await gatedLoad(ref(), QStringLiteral("signIn"));
        if (!self)
            co_return;
        setData(name);
    }
};
const AsyncNotifierProvider<Session> sessionProvider{Lifetime::KeepAlive};

int g_greetingBuilds = 0;
// Gives an empty string until the session has a value. It tests for a value and not for loading,
// so a greeting would stay up during a reload.
const Provider<QString> greetingProvider{[](Ref ref) {
    ++g_greetingBuilds;
    const auto session = ref.watch(sessionProvider);
    return session.hasValue() ? QStringLiteral("Hello ") + session.value() : QString();
}};

// One controller per key.
class Draft : public Notifier<QString>
{
public:
    explicit Draft(QString day) : m_day(std::move(day)) {}
    QString build() override { return QStringLiteral("draft for ") + m_day; }
    void edit(const QString &text) { setState(text); }

private:
    QString m_day;
};
// The key reaches the controller through its constructor, so build() can use it without a
// parameter.
const NotifierProviderFamily<Draft, QString> draftFamily{[](QString day) { return std::make_unique<Draft>(day); }};

QStringList g_listenLog;
// Listens instead of watching, so counter changes go to the callback. A null previous value would
// be logged as -1, which the counter never holds in these tests.
const Provider<int> listeningProvider{[](Ref ref) {
    ref.listen(counterProvider, [](const int *prev, const int &next) {
        g_listenLog << QStringLiteral("%1->%2").arg(prev ? *prev : -1).arg(next);
    });
    return 0;
}};

// Asks to be kept from within its own build, in place of a lifetime given at construction.
const Provider<int> selfKeepingProvider{[](Ref ref) {
    ref.keepAlive();
    return 1;
}};

// Two builds are expected for one load: one while it is loading and one when its value arrives.
int g_tokenBuilds = 0;
const Provider<int> tokenProvider{[](Ref ref) {
    ++g_tokenBuilds;
    return ref.watch(numberProvider).hasValue() ? 1 : 0;
}};

// What a provider owns that its loaders wait on, as the HTTP client is: its
// destruction ends every wait on it there and then.
struct Gate
{
    struct Awaiter
    {
        Gate *gate;
        // Never ready, so a loader reaching the gate always suspends and stays there until the
        // gate is destroyed.
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) { gate->waiting.append(h); }
        void await_resume() const noexcept {}
    };
    // Walks a list moved out of the member, so nothing a resumed loader does to the member can
    // disturb the loop. The loaders run inside this destructor.
    ~Gate()
    {
        for (std::coroutine_handle<> h : std::exchange(waiting, {}))
            h.resume();
    }
    QList<std::coroutine_handle<>> waiting;
};

// Number of gate loaders whose frames are still alive; it returns to zero when they have ended.
int g_runningGateLoads = 0;
int g_gateSumBuilds = 0;

// Declared ahead of its body because the body uses gateProvider, which must be defined between the
// two loaders that take this function's address.
QCoro::Task<int> loadThroughGate(Ref ref);
// One loader on each side of the gate, so that whichever order the container
// tears its providers down in, one of them is still standing when the gate goes.
const FutureProvider<int> gateLoadBefore{&loadThroughGate};
// The provider owns the gate through its dispose callback, so disposing the provider is what
// resumes the waiting loaders.
const Provider<Gate *> gateProvider{[](Ref ref) {
    auto *gate = new Gate;
    ref.onDispose([gate] { delete gate; });
    return gate;
}};
const FutureProvider<int> gateLoadAfter{&loadThroughGate};

QCoro::Task<int> loadThroughGate(Ref ref)
{
    Gate *gate = ref.watch(gateProvider);
    // A local whose destructor runs however the coroutine ends, by return, exception or
    // destruction of the frame, so the count cannot miss an exit.
    struct Running
    {
        Running() { ++g_runningGateLoads; }
        ~Running() { --g_runningGateLoads; }
    } running;
    co_await Gate::Awaiter{gate};
    // Resumed by the gate's destruction: like a real loader, it goes on to use
    // its provider.
    co_return ref.watch(counterProvider);
}

// A loader without a value counts as 0, so the first sum is 0 while both are loading. A rebuild
// during teardown would show in the build count.
const Provider<int> gateSumProvider{[](Ref ref) {
    ++g_gateSumBuilds;
    const AsyncValue<int> before = ref.watch(gateLoadBefore);
    const AsyncValue<int> after = ref.watch(gateLoadAfter);
    return (before.hasValue() ? before.value() : 0) + (after.hasValue() ? after.value() : 0);
}};

void settle()
{
    // The deferred disposal runs on the next turn of the event loop.
    QCoreApplication::processEvents();
    // The second pass gives work queued during the first one its turn as well.
    QCoreApplication::processEvents();
}

// Loading, value and error are reported independently because they can occur together: a reload
// over old data reads "loading value=1", and a failed reload "settled value=1 error".
QString describe(const AsyncValue<int> &v)
{
    QString s = v.isLoading() ? QStringLiteral("loading") : QStringLiteral("settled");
    if (v.hasValue())
        s += QStringLiteral(" value=%1").arg(v.value());
    if (v.hasError())
        s += QStringLiteral(" error");
    return s;
}

QString describeText(const AsyncValue<QString> &v)
{
    return (v.isLoading() ? QStringLiteral("loading") : QStringLiteral("settled")) +
           (v.hasValue() ? QStringLiteral(" value=") + v.value() : QString());
}

} // namespace

// Every test makes its own container, so provider state cannot leak from one to the next. The
// globals can, which is why init() resets those that tests compare with fixed numbers.
class tst_Providers : public QObject
{
    Q_OBJECT

private slots:
    // Loads a test left waiting end after their containers are gone: their results are dropped.
    void cleanup()
    {
        // Works on a copy, since a resumed loader runs other code that could append to g_loads
        // during the loop.
        const auto loads = g_loads;
        for (const auto &load : loads)
            if (!load->done)
                load->finish(0);
    }

    // Qt Test calls this before each test function. Clearing g_loads makes index 0 the first load
    // of the current test.
    void init()
    {
        g_loads.clear();
        g_disposeLog.clear();
        g_doubledBuilds = 0;
        g_greetingBuilds = 0;
        g_tokenBuilds = 0;
        g_listenLog.clear();
    }

    // watch() calls back at once with the current value, while listen() waits for a change and
    // also gets the previous value. Hence two entries at first, then three for each real change.
    void watchAndListenAreToldInSubscriptionOrder()
    {
        ProviderContainer c;
        QObject owner;
        QStringList log;
        c.watch(&owner, counterProvider, [&](int v) { log << QStringLiteral("watch1 %1").arg(v); });
        c.listen(&owner, counterProvider, [&](const int *prev, int next) {
            log << QStringLiteral("listen %1->%2")
                       .arg(prev ? QString::number(*prev) : QStringLiteral("none"))
                       .arg(next);
        });
        c.watch(&owner, counterProvider, [&](int v) { log << QStringLiteral("watch2 %1").arg(v); });
        QCOMPARE(log, QStringList({"watch1 0", "watch2 0"}));

        log.clear();
        c.notifier(counterProvider).increment();
        c.notifier(counterProvider).set(1); // equal: nobody is told
        c.notifier(counterProvider).set(5);
        QCOMPARE(log, QStringList({"watch1 1", "listen 0->1", "watch2 1", "watch1 5", "listen 1->5", "watch2 5"}));
    }

    void listenCanFireImmediately()
    {
        ProviderContainer c;
        QObject owner;
        QStringList log;
        c.listen(
            &owner, counterProvider,
            [&](const int *prev, int next) { log << QStringLiteral("%1 %2").arg(prev ? "prev" : "none").arg(next); },
            true);
        // With the last argument true the callback runs on subscribing, when there is no previous
        // value, so the pointer is null.
        QCOMPARE(log, QStringList({"none 0"}));
    }

    void asyncValueGoesFromLoadingToData()
    {
        ProviderContainer c;
        QObject owner;
        QStringList seen;
        c.watch(&owner, numberProvider, [&](const AsyncValue<int> &v) { seen << describe(v); });
        // Watching alone started the load, and the container settles the provider within finish(),
        // so no event loop turn is needed.
        QCOMPARE(g_loads.size(), 1);
        g_loads[0]->finish(7);
        QCOMPARE(seen, QStringList({"loading", "settled value=7"}));
        QCOMPARE(c.read(numberProvider).value(), 7);
    }

    // Previous data stays visible while reloading and after a failed reload,
    // and a failure is not retried until something invalidates it.
    void reloadKeepsPreviousDataAndFailureIsNotRetried()
    {
        ProviderContainer c;
        QObject owner;
        QStringList seen;
        c.watch(&owner, numberProvider, [&](const AsyncValue<int> &v) { seen << describe(v); });
        g_loads[0]->finish(1);

        c.invalidate(numberProvider); // watched: reloads at once
        QCOMPARE(g_loads.size(), 2);
        // Reloading means loading with the old value still present, here 1.
        QVERIFY(c.read(numberProvider).isReloading());
        g_loads[1]->fail(std::make_exception_ptr(FormatError(QStringLiteral("bad"))));

        const auto failed = c.read(numberProvider);
        QVERIFY(failed.hasError());
        QCOMPARE(failed.value(), 1);
        // Gives a retry waiting in the queue the chance to appear as a third load.
        test::deliverQueued();
        QCOMPARE(g_loads.size(), 2);

        c.invalidate(numberProvider);
        // Invalidating drops the error but keeps the value, which is why the next entry in the log
        // is "loading value=1".
        QVERIFY(!c.read(numberProvider).hasError());
        g_loads[2]->finish(3);
        QCOMPARE(seen, QStringList({"loading", "settled value=1", "loading value=1", "settled value=1 error",
                                    "loading value=1", "settled value=3"}));
    }

    void unwatchedInvalidationReloadsOnNextWatch()
    {
        ProviderContainer c;
        QObject owner;
        auto sub = c.watch(&owner, keptNumberProvider, [](const AsyncValue<int> &) {});
        g_loads[0]->finish(1);
        sub.close();
        c.invalidate(keptNumberProvider);
        settle();
        // With no subscriber the invalidation just marks the provider; the load count stays at 1
        // until the next watch.
        QCOMPARE(g_loads.size(), 1);

        AsyncValue<int> got;
        c.watch(&owner, keptNumberProvider, [&](const AsyncValue<int> &v) { got = v; });
        QCOMPARE(g_loads.size(), 2);
        // The kept provider still has 1 from before, so the new subscriber sees a reload and not a
        // first load.
        QVERIFY(got.isReloading());
        g_loads[1]->finish(2);
        QCOMPARE(got.value(), 2);
    }

    void familyHasOneInstanceAndOneLoadPerKey()
    {
        ProviderContainer c;
        QObject owner;
        // Compares addresses: equal keys must yield the same provider object.
        QCOMPARE(&numberFamily(QStringLiteral("2025-03")), &numberFamily(QStringLiteral("2025-03")));
        QVERIFY(&numberFamily(QStringLiteral("2025-03")) != &numberFamily(QStringLiteral("2025-04")));

        QMap<QString, int> values;
        // Three watches over two distinct keys, so the repeated key has to share the load that is
        // already running.
        for (const QString key : {"2025-03", "2025-04", "2025-03"})
            c.watch(&owner, numberFamily(key), [&values, key](const AsyncValue<int> &v) {
                if (v.hasValue())
                    values[key] = v.value();
            });
        QCOMPARE(g_loads.size(), 2);
        QCOMPARE(g_loads[0]->key, QStringLiteral("2025-03"));
        g_loads[0]->finish(3);
        g_loads[1]->finish(4);
        QCOMPARE(values.value("2025-03"), 3);
        QCOMPARE(values.value("2025-04"), 4);

        // Invalidating the family itself reaches both of its watched members: 2 loads plus 2
        // reloads make 4.
        c.invalidate(numberFamily);
        QCOMPARE(g_loads.size(), 4);
    }

    void disposedAfterLastSubscriberButNotWhenReplacedInTheSameTurn()
    {
        ProviderContainer c;
        auto first = std::make_unique<QObject>();
        c.watch(first.get(), numberProvider, [](const AsyncValue<int> &) {});
        g_loads[0]->finish(1);

        // A page rebuilt within one turn: the old subscriber goes, the new one comes.
        first.reset();
        // Subscribes before the event loop turns, so the pending disposal finds the provider in
        // use again and the load count stays at 1.
        QObject second;
        c.watch(&second, numberProvider, [](const AsyncValue<int> &) {});
        settle();
        QVERIFY(c.exists(numberProvider));
        QCOMPARE(g_loads.size(), 1);

        c.watch(&second, numberFamily(QStringLiteral("x")), [](const AsyncValue<int> &) {});
        auto third = std::make_unique<QObject>();
        c.watch(third.get(), numberFamily(QStringLiteral("y")), [](const AsyncValue<int> &) {});
        third.reset();
        QVERIFY(c.exists(numberFamily(QStringLiteral("y")))); // not before the next turn
        settle();
        QVERIFY(!c.exists(numberFamily(QStringLiteral("y"))));
        QVERIFY(c.exists(numberFamily(QStringLiteral("x"))));

        // Watched again later: loaded anew.
        c.watch(&second, numberFamily(QStringLiteral("y")), [](const AsyncValue<int> &) {});
        // One load for the number, one for x and two for y, which was disposed in between.
        QCOMPARE(g_loads.size(), 4);
    }

    // A read leaves no subscriber behind, so after a turn of the event loop the lifetime alone
    // decides which provider remains.
    void keepAliveSurvivesWithoutSubscribers()
    {
        ProviderContainer c;
        c.read(keptNumberProvider);
        c.read(numberProvider);
        settle();
        QVERIFY(c.exists(keptNumberProvider));
        QVERIFY(!c.exists(numberProvider));
    }

    void overridesReplaceBodies()
    {
        class FixedCounter : public Counter
        {
        public:
            int build() override { return 42; }
        };
        ProviderContainer c(
            {numberProvider.overrideWithValue(5),
             numberFamily.overrideWith([](Ref, QString key) -> QCoro::Task<int> { co_return int(key.size()); }),
             counterProvider.overrideWith([] { return std::make_unique<FixedCounter>(); }),
             serverProvider.overrideWithValue(QStringLiteral("https://hr.example"))});
        QCOMPARE(describe(c.read(numberProvider)), QStringLiteral("settled value=5"));
        QCOMPARE(c.read(numberFamily(QStringLiteral("abc"))).value(), 3);
        QCOMPARE(c.read(counterProvider), 42);
        QCOMPARE(c.read(needsServerProvider).value(), 18);
        // None of the replaced bodies ran, or a gated load would have been queued.
        QVERIFY(g_loads.isEmpty());

        ProviderContainer plain; // other containers are untouched
        QCOMPARE(plain.read(counterProvider), 0);
    }

    void stateErrorPassesThroughALoaderUnchanged()
    {
        ProviderContainer c;
        // The loader fails before any await, so the very first read is already settled with the
        // error.
        const auto v = c.read(needsServerProvider);
        QVERIFY(v.hasError());
        try {
            std::rethrow_exception(v.error());
            QFAIL("no error");
        } catch (const StateError &e) {
            QCOMPARE(e.message(), QStringLiteral("Not connected to a server"));
        }
        // A synchronous provider has no error value to return, so its exception comes straight out
        // of read().
        QVERIFY_THROWS_EXCEPTION(StateError, c.read(serverProvider));
    }

    void dependentsRebuildWhenWhatTheyWatchChanges()
    {
        ProviderContainer c;
        QObject owner;
        QList<int> seen;
        c.watch(&owner, doubledProvider, [&](int v) { seen << v; });
        c.notifier(counterProvider).set(3);
        c.notifier(counterProvider).set(4);
        // The counter's 0, 3 and 4 doubled, with exactly one build for each.
        QCOMPARE(seen, QList<int>({0, 6, 8}));
        QCOMPARE(g_doubledBuilds, 3);
    }

    void onDisposeRunsOnRebuildAndDisposal()
    {
        ProviderContainer c;
        auto owner = std::make_unique<QObject>();
        c.watch(owner.get(), disposeLoggingProvider, [](int) {});
        c.notifier(counterProvider).set(1);
        QCOMPARE(g_disposeLog, QStringList({"dispose 0"}));
        owner.reset();
        settle();
        // The first entry comes from the rebuild and the second from disposing the last build,
        // which had read 1.
        QCOMPARE(g_disposeLog, QStringList({"dispose 0", "dispose 1"}));
    }

    void destroyedWidgetGetsNoCallback()
    {
        ProviderContainer c;
        auto widget = std::make_unique<QObject>();
        int calls = 0;
        c.watch(widget.get(), numberProvider, [&](const AsyncValue<int> &) { ++calls; });
        QCOMPARE(calls, 1);
        widget.reset(); // gone while the load is in flight
        // The event loop has not turned, so the provider still exists and does settle; just the
        // subscription went with the widget.
        g_loads[0]->finish(9);
        QCOMPARE(calls, 1);
    }

    // The loader's provider goes away while it awaits; its late result must not touch freed state.
    void loaderDisposedMidAwaitIsDropped()
    {
        ProviderContainer c;
        auto widget = std::make_unique<QObject>();
        c.watch(widget.get(), numberProvider, [](const AsyncValue<int> &) {});
        widget.reset();
        settle();
        QVERIFY(!c.exists(numberProvider));
        g_loads[0]->finish(1);
        // Empties the list so that index 0 means the load of the second case, where the whole
        // container goes and the late result is an exception.
        g_loads.clear();

        auto container = std::make_unique<ProviderContainer>();
        container->read(numberFamily(QStringLiteral("k")));
        container.reset();
        g_loads[0]->fail(std::make_exception_ptr(StateError(QStringLiteral("late"))));
    }

    void invalidatedLoadersLateResultIsDropped()
    {
        ProviderContainer c;
        QObject owner;
        QStringList seen;
        c.watch(&owner, numberProvider, [&](const AsyncValue<int> &v) { seen << describe(v); });
        c.invalidate(numberProvider);
        QCOMPARE(g_loads.size(), 2);
        g_loads[0]->finish(1);
        // The first load belongs to a build that was replaced, so its 1 is dropped and the
        // provider keeps waiting for the second.
        QVERIFY(c.read(numberProvider).isLoading());
        g_loads[1]->finish(2);
        QCOMPARE(seen, QStringList({"loading", "settled value=2"}));
    }

    void futureAwaitsTheNextSettledValue()
    {
        ProviderContainer c;
        QObject owner;
        c.watch(&owner, numberProvider, [](const AsyncValue<int> &) {});
        // The timer cannot fire until test::await() runs the event loop, so the future is really
        // pending when awaited.
        QTimer::singleShot(0, [] { g_loads[0]->finish(11); });
        QCOMPARE(test::await(c.future(numberProvider)), 11);
        QCOMPARE(test::await(c.future(numberProvider)), 11); // already settled: no wait, no reload
        QCOMPARE(g_loads.size(), 1);

        // Refers to g_loads[1] before it exists; the invalidation on the next line starts that
        // load before the timer can fire.
        QTimer::singleShot(0, [] { g_loads[1]->fail(std::make_exception_ptr(FormatError(QStringLiteral("x")))); });
        c.invalidate(numberProvider);
        QVERIFY_THROWS_EXCEPTION(FormatError, test::await(c.future(numberProvider)));
    }

    void pendingFutureFailsWhenTheContainerGoes()
    {
        auto c = std::make_unique<ProviderContainer>();
        bool failed = false;
        // The flag is a parameter and not a capture, so the coroutine's frame holds the reference
        // itself and does not depend on the lambda object.
        auto wait = [](QCoro::Task<int> t, bool &failed) -> QCoro::Task<void> {
            try {
                co_await std::move(t);
            } catch (const StateError &) {
                failed = true;
            }
        };
        auto running = wait(c->future(numberProvider), failed);
        // Destroying the container fails the pending future with a StateError and resumes the
        // waiter at once, so the flag is set when reset() returns.
        c.reset();
        QVERIFY(failed);
    }

    // The container is destroyed while loaders wait on something one of its
    // providers owns; tearing that provider down resumes them inside the
    // container's destructor. They end (no frame is left behind) without
    // settling their providers, calling a subscriber or rebuilding a dependent.
    void containerDestroyedWhileLoadersRun()
    {
        QObject page; // outlives the container, as a window's pages can
        auto c = std::make_unique<ProviderContainer>();
        QStringList told;
        c->watch(&page, gateLoadBefore, [&](const AsyncValue<int> &v) { told << "before " + describe(v); });
        c->watch(&page, gateLoadAfter, [&](const AsyncValue<int> &v) { told << "after " + describe(v); });
        c->watch(&page, gateSumProvider, [&](int sum) { told << QStringLiteral("sum %1").arg(sum); });
        QCOMPARE(g_runningGateLoads, 2);
        QCOMPARE(told, QStringList({"before loading", "after loading", "sum 0"}));
        // A snapshot is compared because init() does not reset this counter.
        const int builds = g_gateSumBuilds;

        told.clear();
        c.reset();
        // Zero shows that both coroutines ran their local destructors before the container's
        // destruction finished.
        QCOMPARE(g_runningGateLoads, 0);
        QCOMPARE(told, QStringList());
        QCOMPARE(g_gateSumBuilds, builds);
    }

    void throwingSubscriberDoesNotStopOthers()
    {
        ProviderContainer c;
        QObject owner;
        int second = 0;
        // Subscribed first so that it throws before the counting subscriber has had its turn.
        c.listen(&owner, counterProvider, [](const int *, int) { throw StateError(QStringLiteral("boom")); });
        c.listen(&owner, counterProvider, [&](const int *, int) { ++second; });
        // Must precede the change: it expects the warning that reports the exception, and the test
        // fails if none arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("boom"));
        c.notifier(counterProvider).increment();
        QCOMPARE(second, 1);
    }

    void asyncNotifierLoadsAndItsOperationsReplaceState()
    {
        ProviderContainer c;
        QObject owner;
        QStringList greetings;
        c.watch(&owner, greetingProvider, [&](const QString &g) { greetings << g; });
        // Watching the greeting builds the session it depends on, which starts this one load.
        QCOMPARE(g_loads.size(), 1);
        g_loads[0]->finish(1);
        QCOMPARE(c.read(sessionProvider).value(), QStringLiteral("user1"));

        // The returned task is dropped, yet the operation goes on and completes when its load is
        // finished.
        c.notifier(sessionProvider).signIn(QStringLiteral("asha"));
        QCOMPARE(c.read(sessionProvider).value(), QStringLiteral("user1")); // unchanged until it ends
        // signIn() ignores the loaded number; finishing merely lets it go on to publish the name.
        g_loads[1]->finish(0);
        QCOMPARE(greetings, QStringList({"", "Hello user1", "Hello asha"}));
    }

    void stateSetByHandWinsOverARunningBuild()
    {
        ProviderContainer c;
        QObject owner;
        c.watch(&owner, sessionProvider, [](const AsyncValue<QString> &) {});
        c.notifier(sessionProvider).setData(QStringLiteral("asha"));
        // The build's result arrives after setData(), so "user1" is discarded.
        g_loads[0]->finish(1);
        QCOMPARE(describeText(c.read(sessionProvider)), QStringLiteral("settled value=asha"));

        c.invalidate(sessionProvider); // a later build counts again
        g_loads[1]->finish(2);
        QCOMPARE(describeText(c.read(sessionProvider)), QStringLiteral("settled value=user2"));
    }

    // The controller is destroyed while one of its operations awaits; the
    // operation's guard makes it return without touching it.
    void notifierDisposedMidOperation()
    {
        auto c = std::make_unique<ProviderContainer>();
        c->read(sessionProvider);
        g_loads[0]->finish(1);
        // The task is kept so the test can check that the operation ended after its controller was
        // gone.
        auto running = c->notifier(sessionProvider).signIn(QStringLiteral("late"));
        c.reset();
        g_loads[1]->finish(0);
        QVERIFY(running.isReady());
    }

    void notifierFamilyKeepsOneControllerPerKey()
    {
        ProviderContainer c;
        QObject owner;
        QStringList seen;
        c.watch(&owner, draftFamily(QStringLiteral("2025-03-14")), [&](const QString &s) { seen << s; });
        c.watch(&owner, draftFamily(QStringLiteral("2025-03-15")), [&](const QString &s) { seen << s; });
        Draft &first = c.notifier(draftFamily(QStringLiteral("2025-03-14")));
        QCOMPARE(&first, &c.notifier(draftFamily(QStringLiteral("2025-03-14"))));
        QVERIFY(&first != &c.notifier(draftFamily(QStringLiteral("2025-03-15"))));
        // Editing one draft adds a single entry, so the other key's subscriber is not told.
        first.edit(QStringLiteral("typed"));
        QCOMPARE(seen, QStringList({"draft for 2025-03-14", "draft for 2025-03-15", "typed"}));
    }

    void refListenLastsUntilTheBuildEnds()
    {
        ProviderContainer c;
        QObject owner;
        c.watch(&owner, listeningProvider, [](int) {});
        c.notifier(counterProvider).set(1);
        c.notifier(counterProvider).set(2);
        QCOMPARE(g_listenLog, QStringList({"0->1", "1->2"}));
        c.invalidate(listeningProvider); // the rebuild replaces the old listener
        c.notifier(counterProvider).set(3);
        // Had the old listener survived the rebuild, "2->3" would be logged twice.
        QCOMPARE(g_listenLog, QStringList({"0->1", "1->2", "2->3"}));
    }

    void refKeepAliveAndRefresh()
    {
        ProviderContainer c;
        c.read(selfKeepingProvider);
        settle();
        QVERIFY(c.exists(selfKeepingProvider));

        QObject owner;
        c.watch(&owner, counterProvider, [](int) {});
        c.notifier(counterProvider).set(9);
        // The old count was 9; 0 proves that a new build replaced the state.
        QCOMPARE(c.refresh(counterProvider), 0); // built anew
        QVERIFY(!c.read(keptNumberProvider).hasValue());
        QCOMPARE(g_loads.size(), 1);
        // refresh() starts the second load at once, although nothing subscribes to the provider.
        QVERIFY(c.refresh(keptNumberProvider).isLoading());
        QCOMPARE(g_loads.size(), 2);
    }

    // A provider that only other providers use is disposed with its last dependent.
    void dependenciesAreDisposedWithTheirLastDependent()
    {
        ProviderContainer c;
        auto owner = std::make_unique<QObject>();
        int seen = -1;
        c.watch(owner.get(), tokenProvider, [&](int v) { seen = v; });
        QVERIFY(c.exists(numberProvider));
        g_loads[0]->finish(5);
        QCOMPARE(seen, 1);
        QCOMPARE(g_tokenBuilds, 2);
        owner.reset();
        settle();
        QVERIFY(!c.exists(tokenProvider));
        QVERIFY(!c.exists(numberProvider));
    }

    void aFailedDependencyThatRecoversRebuildsItsDependents()
    {
        // Captured by reference so the test can repair the provider after its first build has
        // failed.
        int fail = 1;
        ProviderContainer c({serverProvider.overrideWith([&fail](Ref ref) -> QString {
            // Watched before the throw, so the failed build still depends on the counter and a
            // counter change can trigger the retry.
            ref.watch(counterProvider);
            if (fail)
                throw StateError(QStringLiteral("Not connected to a server"));
            return QStringLiteral("https://hr.example");
        })});
        QObject owner;
        AsyncValue<int> latest;
        c.watch(&owner, needsServerProvider, [&](const AsyncValue<int> &v) { latest = v; });
        QVERIFY(latest.hasError());
        fail = 0;
        // Rebuilds the server provider, whose recovery then rebuilds the loader watching it; the
        // address has 18 characters.
        c.notifier(counterProvider).set(1);
        QCOMPARE(describe(latest), QStringLiteral("settled value=18"));
    }

    void closedSubscriptionIsNoLongerCalled()
    {
        ProviderContainer c;
        QObject owner;
        int calls = 0;
        Subscription sub = c.watch(&owner, counterProvider, [&](int) { ++calls; });
        QVERIFY(sub.isActive());
        sub.close();
        // Closing twice is allowed, and the second call changes nothing.
        sub.close();
        QVERIFY(!sub.isActive());
        c.notifier(counterProvider).set(4);
        // The one call is the immediate one made by watch().
        QCOMPARE(calls, 1);
        QVERIFY(!Subscription().isActive());
    }

    void containerIsFoundFromAnyDescendant()
    {
        ProviderContainer c;
        QObject root;
        QObject *child = new QObject(&root);
        QObject *grandChild = new QObject(child);
        // Attached to the root alone; the lookup from the grandchild climbs two parents to find
        // it, and an object outside the tree gets null.
        c.attachTo(&root);
        QCOMPARE(ProviderContainer::of(grandChild), &c);
        QObject stranger;
        QCOMPARE(ProviderContainer::of(&stranger), nullptr);
    }
};

// Creates a core application without a GUI, which provides the event loop that disposal and timers
// need.
QTEST_GUILESS_MAIN(tst_Providers)
#include "tst_providers.moc"
