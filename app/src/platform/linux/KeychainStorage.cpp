#include "platform/linux/KeychainStorage.h"

#include "Errors.h"
#include "platform/async/OffThread.h"
#include "platform/linux/NoKeyring.h"

#include <QCoroDBusPendingCall>
#include <QCoroSignal>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <qt6keychain/keychain.h>

namespace vuv {

namespace {

const QString kRefused = QStringLiteral("Access to the system keyring was denied.");
const QString kLocked = QStringLiteral("The system keyring is locked.");

// Frees a finished job; a job that timed out is left to free itself, because
// the backend may still call into it when its D-Bus call finally returns.
struct JobOwner
{
    QPointer<QKeychain::Job> job;
    bool finished = false;
    ~JobOwner()
    {
        if (!job)
            return;
        if (finished)
            job->deleteLater();
        else
            job->setAutoDelete(true);
    }
};

// qtkeychain's attributes for an entry: the service as "server", the key as "user".
using Attributes = QMap<QString, QString>;

} // namespace

KeychainStorage::KeychainStorage(QString service, std::chrono::milliseconds limit, QString notePath, QObject *parent)
    : SecureStorage(parent), m_service(std::move(service)), m_notePath(std::move(notePath)), m_limit(limit)
{}

bool KeychainStorage::nothingWritten(const QString &notePath)
{
    return !notePath.isEmpty() && !QFileInfo::exists(notePath);
}

void KeychainStorage::noteWriting(const QString &notePath)
{
    if (!nothingWritten(notePath))
        return;
    // The note goes down before the entry: a write whose note was lost could
    // never be read back.
    const QString dir = QFileInfo(notePath).absolutePath();
    QFile note(notePath);
    if (!QDir().mkpath(dir) || !QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ||
        !note.open(QIODevice::WriteOnly)) {
        // The entry is still written; it is only read again once the note can be kept.
        qWarning().noquote() << QStringLiteral("VUV: cannot keep the keyring note ") + notePath;
    }
}

QCoro::Task<std::optional<QString>> KeychainStorage::run(QKeychain::Job *job)
{
    JobOwner owner{job};
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->start();
    const auto done = co_await qCoro(job, &QKeychain::Job::finished, m_limit);
    if (!done)
        throw KeyringError(noKeyringMessage());
    owner.finished = true;

    switch (job->error()) {
    case QKeychain::NoError:
        if (auto *reader = qobject_cast<QKeychain::ReadPasswordJob *>(job))
            co_return reader->textData();
        co_return QString();
    case QKeychain::EntryNotFound:
        co_return std::nullopt;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        throw KeyringRefused(kRefused);
    default:
        // No bus, no Secret Service, no usable collection: to the user these are all one thing.
        throw KeyringError(noKeyringMessage());
    }
}

QCoro::Task<KeychainStorage::Held> KeychainStorage::held(QString key)
{
    static const QMetaType registered = qDBusRegisterMetaType<Attributes>();
    Q_UNUSED(registered);
    QDBusMessage search = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"));
    search << QVariant::fromValue(Attributes{{QStringLiteral("server"), m_service}, {QStringLiteral("user"), key}});
    QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(search, int(m_limit.count()));
    const QDBusMessage reply = co_await qCoro(pending).waitForFinished();
    // Unlocked matches first, locked ones second.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2)
        co_return Held{};
    co_return Held{true, int(qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(0)).size()),
                   int(qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1)).size())};
}

QCoro::Task<bool> KeychainStorage::heldLocked(QString key)
{
    auto found = held(std::move(key));
    co_return (co_await std::move(found)).locked > 0;
}

QCoro::Task<std::optional<QString>> KeychainStorage::read(QString key)
{
    // A data folder on a busy disk or a network share holds whoever asks it.
    auto looking = offThread([path = m_notePath] { return nothingWritten(path); });
    if (co_await std::move(looking))
        co_return std::nullopt;
    if (m_neverAsk) {
        // Asked for its secret, the keyring would first try to unlock every
        // match it holds locked, with its own prompt.
        auto found = held(key);
        const Held entries = co_await std::move(found);
        if (!entries.answered)
            throw KeyringError(noKeyringMessage());
        if (entries.locked > 0)
            throw KeyringLocked(kLocked);
        if (entries.unlocked == 0)
            co_return std::nullopt;
    }
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    std::optional<QString> value = co_await run(job);
    // Over libsecret, an entry in a locked collection whose unlock prompt was
    // dismissed (or could not be shown) reads as "not found": the keyring
    // then still holds it, only locked, and saying "nothing saved" would
    // hide the person's own refusal from them.
    if (value)
        co_return value;
    auto locked = heldLocked(key);
    if (co_await std::move(locked))
        throw KeyringRefused(kRefused);
    co_return std::nullopt;
}

QCoro::Task<void> KeychainStorage::write(QString key, QString value)
{
    auto noting = offThread([path = m_notePath] { noteWriting(path); });
    co_await std::move(noting);
    auto *job = new QKeychain::WritePasswordJob(m_service);
    job->setKey(key);
    job->setTextData(value);
    co_await run(job);
}

QCoro::Task<void> KeychainStorage::remove(QString key)
{
    // Always asked, note or not: with the data folder deleted, an entry an
    // earlier run wrote (a live token) would otherwise outlive every sign-out.
    auto *job = new QKeychain::DeletePasswordJob(m_service);
    job->setKey(key);
    // A key that is already gone is what the caller wanted.
    co_await run(job);
    // Over libsecret, a delete never unlocks: in a locked collection it
    // reports success and the entry stays. A read asks the person to unlock;
    // once they have, the delete can reach it.
    auto locked = heldLocked(key);
    if (!co_await std::move(locked))
        co_return;
    auto *unlock = new QKeychain::ReadPasswordJob(m_service);
    unlock->setKey(key);
    auto unlocking = run(unlock);
    if (!co_await std::move(unlocking))
        throw KeyringRefused(kRefused);
    auto *again = new QKeychain::DeletePasswordJob(m_service);
    again->setKey(key);
    co_await run(again);
}

} // namespace vuv
