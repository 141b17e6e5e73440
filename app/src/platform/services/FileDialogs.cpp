#include "platform/services/FileDialogs.h"

#include "Errors.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace vuv {

QString FileDialogs::saveFolder() const
{
    if (!m_lastSaveFolder.isEmpty() && QFileInfo(m_lastSaveFolder).isDir())
        return m_lastSaveFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A dialog asked for a folder that does not exist falls back to the
    // working directory, which is no place for a user's file.
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

void FileDialogs::rememberSaved(const std::optional<QString> &path)
{
    if (path && !path->isEmpty())
        m_lastSaveFolder = QFileInfo(*path).absolutePath();
}

void writeFileAtomically(const QString &path, const QByteArray &bytes, FileAccess access)
{
    using P = QFileDevice;
    const QFileDevice::Permissions mode = access == FileAccess::OwnerOnly
                                              ? P::ReadOwner | P::WriteOwner
                                              : P::ReadOwner | P::WriteOwner | P::ReadGroup | P::ReadOther;
    QSaveFile file(path);
    // The mode is set on the temporary file, so the name never appears with
    // another one.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(mode) || file.write(bytes) != bytes.size() ||
        !file.commit())
        throw StateError(QStringLiteral("Could not save %1: %2").arg(path, file.errorString()));
}

} // namespace vuv
