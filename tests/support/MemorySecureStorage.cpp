/*
 * Reads, writes and removals on an in-memory hash pass through enter(). It logs the call, parks it
 * while the store hangs, then throws or lets it reach the hash. Failure settings are read after
 * the wait, so they also govern parked calls.
 */
#include "MemorySecureStorage.h"

#include "Errors.h"

#include <QCoroSignal>

namespace vuv::test {

std::optional<QString> MemorySecureStorage::value(const QString &key) const
{
    const auto it = values.constFind(key);
    return it == values.cend() ? std::nullopt : std::optional<QString>(*it);
}

void MemorySecureStorage::failWith(QString message, QString key)
{
    m_failure = std::move(message);
    m_failKey = std::move(key);
    m_refused = false;
}

void MemorySecureStorage::refuse(QString key)
{
    failWith(QStringLiteral("Access to the system keyring was denied."), std::move(key));
    // Set last, as failWith() clears it.
    m_refused = true;
}

void MemorySecureStorage::stopFailing()
{
    m_failure.reset();
    m_failKey.clear();
    m_refused = false;
}

MemorySecureStorage::~MemorySecureStorage()
{
    if (m_parked.isEmpty())
        return;
    // Without a key this covers every parked call, replacing a failure limited to one key.
    failWith(QStringLiteral("The secure store went away."));
    m_hanging = false;
    m_parked.resumeAll();
}

void MemorySecureStorage::release()
{
    m_hanging = false;
    emit released();
    // On a later turn, as a keyring's answer would come.
    QMetaObject::invokeMethod(
        this, [this] { m_parked.resumeAll(); }, Qt::QueuedConnection);
}

// The reference to the key outlives the wait because each calling coroutine holds its own copy.
QCoro::Task<void> MemorySecureStorage::enter(QString operation, const QString &key)
{
    operations.append(operation + u' ' + key);
    if (m_hanging) {
        ++m_waiting;
        co_await m_parked.park();
        --m_waiting;
    }
    // With a failure set for "a" only, a call on "b" returns normally.
    if (!m_failure || (!m_failKey.isEmpty() && m_failKey != key))
        co_return;
    if (m_refused)
        throw KeyringRefused(*m_failure);
    throw KeyringError(*m_failure);
}

QCoro::Task<std::optional<QString>> MemorySecureStorage::read(QString key)
{
    co_await enter(QStringLiteral("read"), key);
    co_return value(key);
}

QCoro::Task<void> MemorySecureStorage::write(QString key, QString value)
{
    co_await enter(QStringLiteral("write"), key);
    values.insert(key, value);
}

QCoro::Task<void> MemorySecureStorage::remove(QString key)
{
    co_await enter(QStringLiteral("remove"), key);
    // Not reached when enter() throws, so the entry stays.
    values.remove(key);
}

} // namespace vuv::test
