/*
 * Saves or shares the bytes of one document and reports the outcome on the page that asked.
 * shareOrSave() picks the service from the container and passes the file to shareBytes() or
 * saveBytes(). Both run their work through attempt(), so a failure comes back as a value that
 * tell() can show.
 */
#include "features/employee/documents/EmployeeFiles.h"

#include "Errors.h"
#include "documents/Files.h"
#include "features/employee/widgets/EmployeeText.h"
#include "platform/services/HostServiceProviders.h"
#include "platform/services/Share.h"
#include "ui/Snack.h"
#include "widgets/Attempt.h"

#include <QPointer>
#include <QWidget>

namespace vuv::employee {

namespace {

// "report.tar.gz" gives "gz"; a name without a dot is returned whole.
QString extensionOf(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot < 0 ? fileName : fileName.mid(dot + 1);
}

// The page can be deleted or hidden while a task waits; the message is then dropped.
void tell(const QPointer<QWidget> &page, const QString &message, SnackKind kind)
{
    if (page && page->isVisible())
        showSnack(page, message, {.kind = kind});
}

} // namespace

QCoro::Task<void> saveBytes(QWidget *page, FileDialogs *dialogs, QByteArray bytes, QString fileName, QString typeLabel,
                            QString mimeType)
{
    const QPointer<QWidget> guard(page);
    // Captures by reference, which holds because the parameters live in this coroutine's frame
    // until the co_await below is over.
    auto save = [&]() -> QCoro::Task<std::optional<QString>> {
        if (!dialogs)
            throw StateError(QStringLiteral("No save dialog is available on this system."));
        // Taken before fileName is moved away in the call.
        QStringList extensions{extensionOf(fileName)};
        return vuv::saveFileAs(*dialogs, std::move(bytes), std::move(extensions), std::move(typeLabel),
                               std::move(mimeType), std::move(fileName));
    };
    // Three outcomes: an error, an empty optional after cancelling, which says nothing, or a path,
    // of which the part after the last slash is named.
    const Attempt<std::optional<QString>> saved = co_await attempt(save);
    if (saved.error)
        tell(guard, QStringLiteral("Couldn't save the file: ") + errorMessage(saved.error), SnackKind::error);
    else if (*saved.value)
        tell(guard, QStringLiteral("Saved ") + saved.value->value().section(u'/', -1), SnackKind::success);
}

QCoro::Task<void> shareBytes(QWidget *from, Share *share, QByteArray bytes, QString fileName, QString mimeType,
                             std::optional<QString> text)
{
    // The desktop opens the file in its own application: there is no sheet to
    // point at the button, nor a place for a message beside the file.
    Q_UNUSED(text);
    const QPointer<QWidget> guard(from);
    auto hand = [&]() -> QCoro::Task<bool> {
        if (!share)
            throw StateError(QStringLiteral("Sharing is not available on this system."));
        co_await share->share(std::move(fileName), std::move(bytes), std::move(mimeType));
        // The value is not read; only the error decides what is said.
        co_return true;
    };
    const Attempt<bool> shared = co_await attempt(hand);
    if (shared.error)
        tell(guard, QStringLiteral("Couldn't open sharing: ") + errorMessage(shared.error), SnackKind::error);
}

QCoro::Task<void> shareOrSave(QWidget *page, ProviderContainer *container, bool share, ExportedFile file)
{
    if (share) {
        // A null service is passed on, so that shareBytes() reports it like any other failure.
        Share *service = container ? container->read(shareProvider) : nullptr;
        auto handing =
            shareBytes(page, service, std::move(file.bytes), file.fileName, file.mimeType, std::move(file.shareText));
        co_await std::move(handing);
    } else {
        FileDialogs *dialogs = container ? container->read(fileDialogsProvider) : nullptr;
        auto saving = saveBytes(page, dialogs, std::move(file.bytes), file.fileName, file.typeLabel, file.mimeType);
        co_await std::move(saving);
    }
}

} // namespace vuv::employee
