#pragma once

#include "platform/services/PlatformService.h"

#include <QCoroTask>
#include <QStringList>

#include <memory>
#include <optional>

class QSaveFile;

namespace vuv {

// A named group of file types, e.g. {"Spreadsheet", {"xlsx"}}.
struct FileTypeGroup
{
    QString label;
    QStringList extensions; // without dots
};

// Open and save panels. Both answer std::nullopt when the user cancels.
class FileDialogs : public PlatformService
{
    Q_OBJECT
public:
    using PlatformService::PlatformService;
    ServiceKind kind() const override { return ServiceKind::FileDialogs; }

    virtual QCoro::Task<std::optional<QString>> openFile(QString title, QList<FileTypeGroup> groups) = 0;
    virtual QCoro::Task<std::optional<QString>> saveFile(QString title, QString suggestedName,
                                                         QList<FileTypeGroup> groups) = 0;

    // The folder a save dialog opens in, the same for every document of both
    // areas: the folder of the last file saved in this run, else the user's
    // documents folder (home when there is none). Never the working directory.
    QString saveFolder() const;

protected:
    // A save dialog answered `path`: the next one opens in its folder.
    void rememberSaved(const std::optional<QString> &path);

private:
    QString m_lastSaveFolder;
};

// Who may read a saved file: a document is made as any new file of the user's
// is (0666 less the umask: 0644 under the usual 022, 0600 under 077); a
// private file such as a backup is the owner's alone (0600) whatever the
// umask.
enum class FileAccess { Document, OwnerOnly };

// Writes the bytes through QSaveFile so a failed write never leaves a truncated
// document behind. Throws StateError with the system's reason on failure.
void writeFileAtomically(const QString &path, const QByteArray &bytes, FileAccess access = FileAccess::Document);

// The same on a thread of its own. Saving waits until the disk holds the
// file, and a disk busy with other programs' writes makes that wait last as
// long as it takes to write them too: a window that waited would stand still.
QCoro::Task<void> writeFileAtomicallyOffThread(QString path, QByteArray bytes,
                                               FileAccess access = FileAccess::Document);

// The same for a file written piece by piece (a download): open with its mode
// set, written as the bytes come, and under its name only once committed.
// Dropped uncommitted, it leaves nothing behind, and an older file of that
// name stays as it was. Throws StateError when it cannot be opened.
std::unique_ptr<QSaveFile> openSaveFile(const QString &path, FileAccess access = FileAccess::Document);

} // namespace vuv
