#pragma once

#include "ParkedCoroutines.h"

// What the biometric tests share: a scripted reader, a session whose restore
// the test finishes, and a container over the in-memory keychain.

#include "FakeClock.h"
#include "MemorySecureStorage.h"

#include "Errors.h"
#include "features/device/biometric/BiometricService.h"
#include "platform/services/BiometricAuth.h"
#include "state/CoreProviders.h"
#include "state/SessionController.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QStringList>

#include <memory>
#include <optional>

namespace vuv::test {

// A reader that answers what the test scripted. Without a queued outcome a
// verification waits until the test calls answer().
class ScriptedBiometric final : public BiometricAuth
{
    Q_OBJECT
public:
    bool available = true;
    bool failAvailability = false;    // isAvailable() throws a StateError
    QList<BiometricOutcome> outcomes; // answered in order
    QStringList reasons;              // every verify() call
    int cancels = 0;

    // A verification still waiting ends, as a real reader's would when it goes away.
    ~ScriptedBiometric() override
    {
        m_answer = BiometricOutcome::Cancelled;
        m_parked.resumeAll();
    }

    QCoro::Task<bool> isAvailable() override
    {
        if (failAvailability)
            throw StateError(QStringLiteral("reader went away"));
        co_return available;
    }

    QCoro::Task<BiometricOutcome> verify(QString reason) override
    {
        reasons << reason;
        if (outcomes.isEmpty()) {
            m_waiting = true;
            co_await m_parked.park();
            m_waiting = false;
            co_return m_answer;
        }
        co_return outcomes.takeFirst();
    }

    void cancel() override
    {
        ++cancels;
        if (m_waiting)
            answer(BiometricOutcome::Cancelled);
    }

    bool isWaiting() const { return m_waiting; }
    void answer(BiometricOutcome outcome)
    {
        m_answer = outcome;
        emit answered();
        QMetaObject::invokeMethod(
            this, [this] { m_parked.resumeAll(); }, Qt::QueuedConnection);
    }

signals:
    void answered();

private:
    bool m_waiting = false;
    BiometricOutcome m_answer = BiometricOutcome::Failure;
    ParkedCoroutines m_parked;
};

// The session the start-up restore produces, handed over when the test says.
class RestoreGate : public QObject
{
    Q_OBJECT
public:
    std::optional<SessionState> restored;
    void finish(SessionState session)
    {
        restored = std::move(session);
        emit finished();
    }
signals:
    void finished();
};

class GatedSession final : public SessionController
{
public:
    explicit GatedSession(RestoreGate *gate) : m_gate(gate) {}
    QCoro::Task<SessionState> build() override
    {
        QPointer<RestoreGate> gate(m_gate);
        if (!gate->restored)
            co_await qCoro(gate.data(), &RestoreGate::finished);
        co_return *gate->restored;
    }

private:
    RestoreGate *m_gate;
};

inline Account asha()
{
    return Account{QStringLiteral("e1"), QStringLiteral("EMP001"), QStringLiteral("Asha Rao"), Role::employee,
                   QStringLiteral("Site")};
}

inline SessionState signedIn(const QUrl &server = QUrl(QStringLiteral("http://127.0.0.1:9")))
{
    return SessionState{server, QStringLiteral("tok-1"), asha(), false};
}

inline SessionState signedOut(const QUrl &server = QUrl(QStringLiteral("http://127.0.0.1:9")))
{
    return SessionState{server, std::nullopt, std::nullopt, false};
}

struct BiometricHarness
{
    FakeClock clock;
    ScopedClock useClock{clock};
    MemorySecureStorage storage;
    ScriptedBiometric reader;
    RestoreGate gate;
    std::unique_ptr<ProviderContainer> container;

    // A restore still held when the test ends is let go as signed out while
    // the container stands, so the start waiting on it ends instead of staying
    // parked for good (its answer comes on the next turn of the loop).
    ~BiometricHarness()
    {
        if (container && !gate.restored) {
            gate.finish(signedOut());
            QCoreApplication::processEvents();
        }
    }

    ProviderContainer &start(QList<Override> extra = {})
    {
        RestoreGate *g = &gate;
        QList<Override> overrides{
            secureStorageProvider.overrideWithValue(&storage),
            biometricAuthProvider.overrideWithValue(&reader),
            sessionProvider.overrideWith(
                [g]() -> std::unique_ptr<SessionController> { return std::make_unique<GatedSession>(g); }),
        };
        overrides += extra;
        container = std::make_unique<ProviderContainer>(overrides);
        return *container;
    }

    // Starts with the session restored and the preference stored as given.
    ProviderContainer &startWith(std::optional<QString> preference, SessionState session)
    {
        if (preference)
            storage.values.insert(SessionStore::kBiometric, *preference);
        gate.restored = std::move(session);
        return start();
    }
};

} // namespace vuv::test
