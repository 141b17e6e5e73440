#include "platform/linux/KeychainStorage.h"

#include "Errors.h"
#include "platform/linux/NoKeyring.h"

#include <QCoroSignal>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <qt6keychain/keychain.h>

namespace vuv {

namespace {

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

} // namespace

KeychainStorage::KeychainStorage(QString service, std::chrono::milliseconds limit, QString notePath, QObject *parent)
    : SecureStorage(parent), m_service(std::move(service)), m_notePath(std::move(notePath)), m_limit(limit)
{}

bool KeychainStorage::nothingWritten() const
{
    return !m_notePath.isEmpty() && !QFileInfo::exists(m_notePath);
}

void KeychainStorage::noteWriting()
{
    if (!nothingWritten())
        return;
    // The note goes down before the entry: a write whose note was lost could
    // never be read back.
    const QString dir = QFileInfo(m_notePath).absolutePath();
    QFile note(m_notePath);
    if (!QDir().mkpath(dir) || !QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) ||
        !note.open(QIODevice::WriteOnly)) {
        // The entry is still written; it is only read again once the note can be kept.
        qWarning().noquote() << QStringLiteral("VUV: cannot keep the keyring note ") + m_notePath;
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
        throw KeyringRefused(QStringLiteral("Access to the system keyring was denied."));
    default:
        // No bus, no Secret Service, no usable collection: to the user these are all one thing.
        throw KeyringError(noKeyringMessage());
    }
}

QCoro::Task<std::optional<QString>> KeychainStorage::read(QString key)
{
    if (nothingWritten())
        co_return std::nullopt;
    auto *job = new QKeychain::ReadPasswordJob(m_service);
    job->setKey(key);
    co_return co_await run(job);
}

QCoro::Task<void> KeychainStorage::write(QString key, QString value)
{
    noteWriting();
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
}

} // namespace vuv
