#pragma once

// Reading and writing a document's bytes through the system's open and
// save dialogs.

#include "platform/services/FileDialogs.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

namespace vuv {

// A file the user picked: its name (without folder), its MIME type by
// extension ("" when the extension is not one the app opens) and its bytes.
struct PickedFile
{
    QString name;
    QString mimeType;
    QByteArray bytes;
};

// The MIME type the app gives an extension (lower-cased): csv, txt, json,
// png, jpg, jpeg and svg; "" for any other.
QString mimeTypeForExtension(const QString &extension);

// Opens the open dialog for one file of one type group (`label` with
// `extensions`, given without dots) and reads what was chosen. None when the
// user cancels. A failure of the dialog, or a file that cannot be read, is
// thrown (StateError for the read).
QCoro::Task<std::optional<PickedFile>> pickFile(FileDialogs &dialogs, QStringList extensions, QString label);

// Opens the save dialog with one type group and the suggested name, then
// writes `bytes` to the chosen path in one piece (a failed write leaves no
// partial file). False, with nothing written, when the user cancels. The
// suggested name goes through safeFileName first, so a name built from
// server text can never point the dialog at another folder. `mimeType` says
// what the bytes are; the Linux dialog works by extension alone. A failure of
// the dialog or of the write is thrown. `access` OwnerOnly writes a private
// file (a backup) readable by its owner alone, also over an existing file.
QCoro::Task<bool> saveBytes(FileDialogs &dialogs, QByteArray bytes, QStringList extensions, QString label,
                            QString mimeType, QString suggestedName, FileAccess access = FileAccess::Document);
// Only the save dialog of saveBytes, for bytes that are written as they come:
// the chosen path, or none when the user cancels.
QCoro::Task<std::optional<QString>> chooseSavePath(FileDialogs &dialogs, QStringList extensions, QString label,
                                                   QString suggestedName);
// The same, answering the path written to.
QCoro::Task<std::optional<QString>> saveFileAs(FileDialogs &dialogs, QByteArray bytes, QStringList extensions,
                                               QString label, QString mimeType, QString suggestedName,
                                               FileAccess access = FileAccess::Document);

} // namespace vuv
