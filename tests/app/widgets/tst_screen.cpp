// The screen base every routed page uses: it finds its container once the
// router has placed it, and runs one awaiting user action at a time.

#include "AsyncTest.h"

#include "Errors.h"
#include "data/api/ApiError.h"
#include "platform/providers/Providers.h"
#include "ui/VuvButton.h"
#include "widgets/Screen.h"

#include <QCoroSignal>
#include <QTest>

using namespace vuv;
using namespace vuv::test;

namespace {

// Holds work in mid-flight: a test starts an action, checks the screen while it waits, then emits
// the signal to let it finish.
class Gate : public QObject
{
    Q_OBJECT
signals:
    void opened();
};

// Work that waits until the gate opens.
QCoro::Task<void> through(Gate *gate)
{
    // Only an emission that comes after this await has begun resumes the work, so each test calls
    // act() before it emits opened().
    co_await qCoro(gate, &Gate::opened);
}

// Opens the screen's entry points to the tests and records each hook call, so a test can check how
// often and in what order the hooks ran.
class TestScreen : public Screen
{
public:
    using Screen::act;
    using Screen::attachWhenReady;
    using Screen::container;
    using Screen::setErrorText;

    explicit TestScreen(ProviderContainer *container = nullptr) : Screen(container) {}

    int attachments = 0;
    QStringList shown;
    QList<bool> busySteps;

protected:
    void attached(ProviderContainer &) override { ++attachments; }
    void showError(const QString &text) override { shown << text; }
    void busyChanged(bool busy) override { busySteps << busy; }
};

} // namespace

class tst_Screen : public QObject
{
    Q_OBJECT

private slots:
    void attachesOnceWhenPlaced();
    void outcomes_data();
    void outcomes();
    void oneActionAtATime();
    void goneScreenHearsNothing();
};

void tst_Screen::attachesOnceWhenPlaced()
{
    ProviderContainer container;
    QWidget window;
    container.attachTo(&window);

    // As a `pages::` function builds it: no parent, so no container yet.
    auto *screen = new TestScreen;
    // With no container to be found yet this only leaves the screen waiting: the setParent() below
    // completes the attachment without a second call.
    screen->attachWhenReady();
    QVERIFY(!screen->container());
    QCOMPARE(screen->attachments, 0);

    screen->setParent(&window);
    QCOMPARE(screen->container(), &container);
    QCOMPARE(screen->attachments, 1);
    window.show();
    // Leaving the window and coming back must not attach again, so the count stays at 1. Ending
    // under the window also gives the screen an owner that deletes it.
    screen->setParent(nullptr);
    screen->setParent(&window);
    QCOMPARE(screen->attachments, 1);

    // A container handed in (tests) attaches at once.
    TestScreen given(&container);
    given.attachWhenReady();
    QCOMPARE(given.attachments, 1);
}

void tst_Screen::outcomes_data()
{
    QTest::addColumn<int>("failure"); // 0 none, 1 server, 2 network, 3 internal
    QTest::addColumn<bool>("areaText");
    QTest::addColumn<QString>("shown");

    QTest::newRow("succeeds") << 0 << false << QString();
    QTest::newRow("server refuses") << 1 << false << QStringLiteral("Not allowed");
    QTest::newRow("network fails") << 2 << false << QStringLiteral("No connection");
    // An internal message never reaches the user.
    QTest::newRow("internal failure") << 3 << false << QStringLiteral("Something went wrong. Please try again.");
    QTest::newRow("area's own text") << 1 << true << QStringLiteral("staff: Not allowed");
}

void tst_Screen::outcomes()
{
    QFETCH(int, failure);
    QFETCH(bool, areaText);
    QFETCH(QString, shown);

    TestScreen screen;
    // A child of a screen on the stack: declared after it, the button is destroyed first and
    // leaves its parent's child list before the screen goes.
    VuvButton button(QStringLiteral("Save"), VuvButtonVariant::primary, VuvButtonSize::large, &screen);
    if (areaText)
        screen.setErrorText([](std::exception_ptr e) { return QStringLiteral("staff: ") + errorText(e); });
    bool loadingWhileRunning = false;
    Gate gate;
    // The coroutine reaches its captures through this lambda object, so the lambda has to live
    // until the task has finished.
    auto work = [&]() -> QCoro::Task<void> {
        co_await through(&gate);
        // Read inside the work, after the gate, because the button is expected to stop loading by
        // the time the action has been awaited.
        loadingWhileRunning = button.isLoading();
        if (failure == 1)
            throw ApiError(403, QStringLiteral("Not allowed"));
        if (failure == 2)
            throw NetworkError(QStringLiteral("No connection"));
        if (failure == 3)
            throw StateError(QStringLiteral("element 7 disposed"));
    };
    // The task runs at once up to the gate, which is why the screen is already busy on the next
    // line, before anything is awaited.
    QCoro::Task<bool> running = screen.act(work, {.button = &button});
    QVERIFY(screen.isBusy());
    emit gate.opened();
    QCOMPARE(await(std::move(running)), failure == 0);

    QVERIFY(loadingWhileRunning);
    QVERIFY(!button.isLoading());
    QVERIFY(!screen.isBusy());
    // Exactly one change to busy and one back, on success and on every kind of failure.
    QCOMPARE(screen.busySteps, (QList<bool>{true, false}));
    // An empty expectation means showError() was not called at all, not that it was called with an
    // empty text.
    QCOMPARE(screen.shown, shown.isEmpty() ? QStringList() : QStringList{shown});
}

void tst_Screen::oneActionAtATime()
{
    TestScreen screen;
    Gate gate;
    int runs = 0;
    auto work = [&]() -> QCoro::Task<void> {
        ++runs;
        co_await through(&gate);
    };
    QCoro::Task<bool> first = screen.act(work);
    // The first action still waits at the gate, so this one is turned away with false and its work
    // is not started: runs stays 1.
    QCOMPARE(await(screen.act(work)), false);
    QCOMPARE(runs, 1);
    emit gate.opened();
    QCOMPARE(await(std::move(first)), true);

    // A handler of its own takes the failure instead of the screen's text.
    std::exception_ptr taken;
    auto failing = []() -> QCoro::Task<void> {
        throw NetworkError(QStringLiteral("offline"));
        // Never reached, but it makes the lambda a coroutine, so the throw travels through the
        // task instead of leaving the call itself.
        co_return;
    };
    QCOMPARE(await(screen.act(failing, {.failed = [&](std::exception_ptr e) { taken = e; }})), false);
    QCOMPARE(errorAs<NetworkError>(taken)->message(), QStringLiteral("offline"));
    QVERIFY(!errorAs<ApiError>(taken));
    QVERIFY(screen.shown.isEmpty());
}

void tst_Screen::goneScreenHearsNothing()
{
    auto *screen = new TestScreen;
    Gate gate;
    bool failedCalled = false;
    auto work = [&]() -> QCoro::Task<void> {
        co_await through(&gate);
        throw NetworkError(QStringLiteral("late"));
    };
    QCoro::Task<bool> running = screen->act(work, {.failed = [&](std::exception_ptr) { failedCalled = true; }});
    // The work is suspended at the gate here. It captures only the gate, so it can resume after
    // the delete, and its late failure must reach neither the handler nor the screen.
    delete screen;
    emit gate.opened();
    QCOMPARE(await(std::move(running)), false);
    QVERIFY(!failedCalled);
}

QTEST_MAIN(tst_Screen)
#include "tst_screen.moc"
