#pragma once

#include "platform/services/BiometricAuth.h"

#include <QDBusConnection>
#include <QPointer>

#include <optional>

namespace vuv {

namespace detail {
class FprintVerify;
}

// Fingerprint readers through fprintd (net.reactivated.Fprint on the system
// bus). Available when one of its devices has a finger enrolled for this
// user; anything else (no daemon, no reader, no enrolled finger, an error on
// the bus) reads as unavailable, so the biometric features stay dormant.
//
// A verification claims the device, starts "any" finger, waits for the
// daemon's final VerifyStatus and always stops and releases the device again,
// so a cancelled or timed-out request never leaves the reader claimed.
class FprintdBiometric final : public BiometricAuth
{
    Q_OBJECT
public:
    // The bus is a parameter so that tests can point it at a private bus.
    // Without one the system bus is connected on first use: connecting waits
    // behind the session bus, which the start must not do.
    explicit FprintdBiometric(std::optional<QDBusConnection> bus = std::nullopt, QString userName = {},
                              QObject *parent = nullptr);
    ~FprintdBiometric() override;

    QCoro::Task<bool> isAvailable() override;
    QCoro::Task<BiometricOutcome> verify(QString reason) override;
    void cancel() override;

    // Each method call on the bus; fprintd answers at once or not at all.
    static constexpr int callTimeoutMs = 10000;
    // A desktop has no system prompt to cancel from, so a finger that never
    // comes ends the request as cancelled instead of holding the reader.
    static constexpr int verifyTimeoutMs = 60000;

    static QString currentUserName();

private:
    QDBusConnection bus();

    std::optional<QDBusConnection> m_bus;
    QString m_user;
    QPointer<detail::FprintVerify> m_running;
};

namespace detail {

// Collects the VerifyStatus signals of one verification.
class FprintVerify : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    bool isDone() const { return m_done; }
    BiometricOutcome outcome() const { return m_outcome; }
    void finish(BiometricOutcome outcome);

public slots:
    void onStatus(const QString &result, bool done);

signals:
    void finished();

private:
    bool m_done = false;
    BiometricOutcome m_outcome = BiometricOutcome::Failure;
};

} // namespace detail
} // namespace vuv
