#include "platform/services/FileDialogs.h"

#include "Errors.h"
#include "platform/async/OffThread.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <sys/stat.h>

namespace vuv {

namespace {

// The process's umask, read without changing it (the kernel reports it since
// Linux 4.7); else by the set-and-restore dance.
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask & 0777);
            }
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

} // namespace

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
    const std::unique_ptr<QSaveFile> file = openSaveFile(path, access);
    if (file->write(bytes) != bytes.size() || !file->commit())
        throw StateError(QStringLiteral("Could not save %1: %2").arg(path, file->errorString()));
}

QCoro::Task<void> writeFileAtomicallyOffThread(QString path, QByteArray bytes, FileAccess access)
{
    // Held in a variable first: GCC 12 destroys a lambda's captures twice
    // when the lambda is made inside the co_await expression.
    auto writing = offThread(
        [path = std::move(path), bytes = std::move(bytes), access] { writeFileAtomically(path, bytes, access); });
    co_await std::move(writing);
}

std::unique_ptr<QSaveFile> openSaveFile(const QString &path, FileAccess access)
{
    // A document gets what any new file of the user's gets (0666 less the
    // umask); a private one is the owner's alone whatever the umask.
    const mode_t mode = access == FileAccess::OwnerOnly ? mode_t(0600) : mode_t(0666 & ~currentUmask());
    auto file = std::make_unique<QSaveFile>(path);
    // The mode is set on the temporary file, so the name never appears with
    // another one.
    if (!file->open(QIODevice::WriteOnly) || ::fchmod(file->handle(), mode) != 0)
        throw StateError(QStringLiteral("Could not save %1: %2").arg(path, file->errorString()));
    return file;
}

} // namespace vuv
