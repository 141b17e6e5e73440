#pragma once

// Following a page through a write whose answer never came (widgets/LateWrite.h).
//
//   FakeClock clock; ScopedClock use(clock);
//   // the page's ApiClient gives up after kShortClientLimit (ApiClient's last argument)
//   server.onWrite("POST", "/api/payroll/2026-12/finalise",
//                  lateWrite([&] { serve(locked); }, 5000, alreadyDone("December 2026 is already finalised.")));
//   ... press "Finalise month" ...
//   QVERIFY(waitForLoss(server, "POST", "/api/payroll/2026-12/finalise"));   // the client gave up
//   QVERIFY(shows(writeCheckingText()));
//   QVERIFY(checkUntil(clock, [&] { return page shows the month finalised; }));
//   QCOMPARE(server.applied("POST", "/api/payroll/2026-12/finalise"), 1);

#include "FakeClock.h"
#include "TestServer.h"
#include "widgets/LateWrite.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QTest>

#include <chrono>
#include <functional>
#include <optional>

namespace vuv::test {

// The client's limit for tests of late writes (ApiClient's responseStartLimit):
// short, so that no test waits the product's 20 s, and long enough for the
// local server's reads on a loaded machine.
inline constexpr std::chrono::milliseconds kShortClientLimit{600};

// How long (on the fake clock) after the client gave up a slow server
// finishes a late write: later than the first check, within the bound.
inline constexpr int kLateBy = 5000;

// The repeat of a write already done, refused as the server does.
inline Reply alreadyDone(const QString &error, const QString &code = QStringLiteral("conflict"))
{
    return Reply::json(409, QJsonObject{{QStringLiteral("error"), error}, {QStringLiteral("code"), code}});
}

// A write the server does `afterMs` (fake clock) after the client gave up on
// it; a repeat once done gets `repeat` (none: it is done again).
inline ServerWrite lateWrite(std::function<void()> apply, int afterMs = kLateBy,
                             std::optional<Reply> repeat = std::nullopt)
{
    ServerWrite w;
    w.apply = std::move(apply);
    w.lateMs = afterMs;
    w.repeat = std::move(repeat);
    return w;
}

// The same over a connection the server drops at once, unanswered.
inline ServerWrite droppedWrite(std::function<void()> apply, int afterMs = kLateBy,
                                std::optional<Reply> repeat = std::nullopt)
{
    ServerWrite w = lateWrite(std::move(apply), afterMs, std::move(repeat));
    w.drop = true;
    return w;
}

// The same behind a gateway that answers `status` at once (502 bad gateway,
// 504 timed out) while the server behind it goes on with the write.
inline ServerWrite gatewayWrite(std::function<void()> apply, int status = 504, int afterMs = kLateBy,
                                std::optional<Reply> repeat = std::nullopt)
{
    ServerWrite w = lateWrite(std::move(apply), afterMs, std::move(repeat));
    w.gateway = Reply::json(status, QJsonObject{{QStringLiteral("error"), QStringLiteral("Gateway")}});
    return w;
}

// A write the server does at once, answering `answer`; a repeat gets `repeat`.
inline ServerWrite writeOnce(std::function<void()> apply, Reply answer, std::optional<Reply> repeat = std::nullopt)
{
    ServerWrite w;
    w.apply = std::move(apply);
    w.answer = std::move(answer);
    w.repeat = std::move(repeat);
    return w;
}

inline void settleEvents()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Waits (wall time, generously bounded) until the client gave up on the late
// write of that route: the server holds it, not yet done.
inline bool waitForLoss(TestServer &server, const QByteArray &method, const QByteArray &rawPath, int timeoutMs = 20000)
{
    const bool lost = QTest::qWaitFor([&] { return server.writePending(method, rawPath); }, timeoutMs);
    settleEvents();
    return lost;
}

// Waits (wall time, generously bounded) for every read of a write's effect
// that has begun to end, then lets the page take what it read.
inline bool waitForChecks(int timeoutMs = 20000)
{
    const bool ended = QTest::qWaitFor(
        [] {
            const auto c = writeCheckCounts();
            return c.ended == c.begun;
        },
        timeoutMs);
    settleEvents();
    return ended;
}

// Moves `clock` through the checks a page makes after a lost answer, a second
// at a time up to `boundMs`, waiting for every read a step sets off, until
// `seen()` holds. Whether it did. What shows no sooner than the schedule
// reads it is seen only when the page waits for it.
inline bool checkUntil(FakeClock &clock, const std::function<bool()> &seen, qint64 boundMs = 100000)
{
    for (qint64 passed = 0;; passed += 1000) {
        if (!waitForChecks())
            return false;
        if (seen())
            return true;
        if (passed >= boundMs)
            return false;
        clock.advance(1000);
    }
}

} // namespace vuv::test
