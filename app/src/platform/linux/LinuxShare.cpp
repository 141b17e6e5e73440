/*
 * Writes the given bytes to a file in a temporary folder, then hands its local URL to an opener.
 * The folder is made by the first share and reused by later ones, so equal safe names lead to the
 * same path. A folder that cannot be made, or an opener that returns false, ends in StateError.
 */
#include "platform/linux/LinuxShare.h"

#include "Errors.h"
#include "files/SafeFileName.h"
#include "platform/services/FileDialogs.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace vuv {

LinuxShare::LinuxShare(QString root, Opener opener, QObject *parent)
    : Share(parent), m_root(std::move(root)), m_opener(std::move(opener))
{
    if (!m_opener)
        m_opener = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
}

// Defined here, where QTemporaryDir is complete: the header only forward-declares it, and the
// unique_ptr must delete it.
LinuxShare::~LinuxShare() = default;

QString LinuxShare::folder() const
{
    return m_dir ? m_dir->path() : QString();
}

QString LinuxShare::ensureFolder()
{
    if (m_dir)
        return m_dir->path();
    QString root = m_root;
    if (root.isEmpty())
        root = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (root.isEmpty())
        root = QDir::tempPath();
    if (!QDir().mkpath(root))
        throw StateError(QStringLiteral("Could not create the folder %1.").arg(root));
    auto dir = std::make_unique<QTemporaryDir>(QDir(root).filePath(QStringLiteral("share-XXXXXX")));
    if (!dir->isValid())
        throw StateError(QStringLiteral("Could not create a private folder: %1").arg(dir->errorString()));
    // QTemporaryDir makes it 0700 already; say so whatever the platform's default.
    QFile::setPermissions(dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Kept only once valid, so after a failure the next call tries again.
    m_dir = std::move(dir);
    return m_dir->path();
}

QCoro::Task<void> LinuxShare::share(QString fileName, QByteArray bytes, QString mimeType)
{
    // The desktop picks the application by the file's extension and content.
    Q_UNUSED(mimeType);
    const QString name = safeFileName(fileName);
    const QString path = QDir(ensureFolder()).filePath(name);
    auto writing = writeFileAtomicallyOffThread(path, std::move(bytes), FileAccess::OwnerOnly);
    // The file must be complete before the opener gets its URL.
    co_await std::move(writing);
    if (!m_opener(QUrl::fromLocalFile(path)))
        throw StateError(QStringLiteral("No application opened %1.").arg(name));
}

} // namespace vuv
