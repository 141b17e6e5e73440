/*
 * Moves whole files between memory and the paths a user picks in the dialogs. Opening runs the
 * dialog, reads the bytes and looks up a MIME type by extension; saving cleans the suggested name,
 * runs the dialog and writes off the thread. A cancelled dialog comes back as an empty optional,
 * or false from saveBytes, while failures are thrown, so callers can tell the two apart. The
 * dialogs are held by reference across the awaits, so they must outlive the returned task.
 */
#include "documents/Files.h"

#include "Errors.h"
#include "files/SafeFileName.h"

#include <QFile>
#include <QFileInfo>

namespace vuv {

QString mimeTypeForExtension(const QString &extension)
{
    static const QList<std::pair<QString, QString>> known{
        {QStringLiteral("csv"), QStringLiteral("text/csv")},
        {QStringLiteral("txt"), QStringLiteral("text/plain")},
        {QStringLiteral("json"), QStringLiteral("application/json")},
        {QStringLiteral("png"), QStringLiteral("image/png")},
        {QStringLiteral("jpg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("jpeg"), QStringLiteral("image/jpeg")},
        {QStringLiteral("svg"), QStringLiteral("image/svg+xml")},
    };
    // The keys are lower-case and have no dot, so "JPG" finds image/jpeg but ".jpg" finds nothing.
    const QString lower = extension.toLower();
    for (const auto &[ext, mime] : known)
        if (ext == lower)
            return mime;
    return {};
}

QCoro::Task<std::optional<PickedFile>> pickFile(FileDialogs &dialogs, QStringList extensions, QString label)
{
    QList<FileTypeGroup> groups;
    groups.append(FileTypeGroup{std::move(label), std::move(extensions)});
    const std::optional<QString> path = co_await dialogs.openFile(u"Open"_qs, std::move(groups));
    if (!path)
        co_return std::nullopt;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        throw StateError(u"Could not open %1: %2"_qs.arg(*path, file.errorString()));
    PickedFile picked;
    picked.bytes = file.readAll();
    // readAll returns whatever it got before a failure, so only this check keeps a partly read
    // file from passing as complete.
    if (file.error() != QFileDevice::NoError)
        throw StateError(u"Could not read %1: %2"_qs.arg(*path, file.errorString()));
    const QFileInfo info(*path);
    picked.name = info.fileName();
    // suffix is the part after the last dot: "report.v2.csv" looks up "csv".
    picked.mimeType = mimeTypeForExtension(info.suffix());
    co_return picked;
}

QCoro::Task<std::optional<QString>> chooseSavePath(FileDialogs &dialogs, QStringList extensions, QString label,
                                                   QString suggestedName)
{
    QList<FileTypeGroup> groups;
    groups.append(FileTypeGroup{std::move(label), std::move(extensions)});
    co_return co_await dialogs.saveFile(u"Save"_qs, safeFileName(suggestedName), std::move(groups));
}

QCoro::Task<std::optional<QString>> saveFileAs(FileDialogs &dialogs, QByteArray bytes, QStringList extensions,
                                               QString label, QString mimeType, QString suggestedName,
                                               FileAccess access)
{
    Q_UNUSED(mimeType);
    QList<FileTypeGroup> groups;
    groups.append(FileTypeGroup{std::move(label), std::move(extensions)});
    const QString safeName = safeFileName(suggestedName);
    std::optional<QString> path = co_await dialogs.saveFile(u"Save"_qs, safeName, std::move(groups));
    // The write is awaited before the path is returned, so a caller holding a path knows the bytes
    // have been written to it.
    if (path) {
        auto writing = writeFileAtomicallyOffThread(*path, std::move(bytes), access);
        co_await std::move(writing);
    }
    co_return path;
}

QCoro::Task<bool> saveBytes(FileDialogs &dialogs, QByteArray bytes, QStringList extensions, QString label,
                            QString mimeType, QString suggestedName, FileAccess access)
{
    auto saving = saveFileAs(dialogs, std::move(bytes), std::move(extensions), std::move(label), std::move(mimeType),
                             std::move(suggestedName), access);
    const std::optional<QString> path = co_await std::move(saving);
    // Failures have already been thrown by the await above, so false means only that the user
    // cancelled.
    co_return path.has_value();
}

} // namespace vuv
