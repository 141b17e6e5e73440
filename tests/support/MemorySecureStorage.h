#pragma once

#include "ParkedCoroutines.h"
#include "platform/services/SecureStorage.h"

#include <QHash>
#include <QStringList>

namespace vuv::test {

// An in-memory secure store. It records every call ("read k", "write k",
// "remove k") and can be told to fail or to hang, for the callers' error paths.
class MemorySecureStorage final : public SecureStorage
{
    Q_OBJECT
public:
    using SecureStorage::SecureStorage;
    // Calls still hanging end with a StateError: a waiting caller is never left
    // suspended for good.
    ~MemorySecureStorage() override;

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    // Direct access, without recording.
    QHash<QString, QString> values;
    std::optional<QString> value(const QString &key) const;

    QStringList operations;

    // Every call (or only calls on `key`, when given) throws KeyringError(message).
    void failWith(QString message, QString key = {});
    // Every call (or only calls on `key`) throws KeyringRefused: the person
    // declined to unlock the keyring.
    void refuse(QString key = {});
    void stopFailing();

    // Calls wait until release() (or forever); the call is recorded when it starts.
    void setHanging(bool hanging) { m_hanging = hanging; }
    void release();
    int waiting() const { return m_waiting; }

signals:
    void released();

private:
    QCoro::Task<void> enter(QString operation, const QString &key);

    std::optional<QString> m_failure;
    bool m_refused = false;
    QString m_failKey;
    bool m_hanging = false;
    int m_waiting = 0;
    ParkedCoroutines m_parked;
};

} // namespace vuv::test
