/*
 * Turns the outcome of a print job into a message on the page that started it. A job sent to a
 * queue becomes a toast, with a note added when the queue holds the job; one written to a file
 * becomes a snack that can open the folder. When the print server is silent, the failure snack can
 * start savePdfInstead(), whose result comes back through showPrinted() like a printed file.
 * Widgets and services are held in QPointers, because the clicks and dialogs may outlast them.
 */
#include "features/staff/widgets/documents/PrintedNotice.h"

#include "documents/Files.h"
#include "features/staff/widgets/Toast.h"
#include "platform/async/RunDetached.h"
#include "ui/Snack.h"
#include "widgets/ErrorText.h"

#include <QDir>
#include <QFileInfo>

namespace vuv::staff {

namespace {

// Writes the document as a PDF where the save dialog says, then tells it as a
// file printed to is told.
QCoro::Task<void> savePdfInstead(QPointer<QWidget> context, QString name, std::function<QByteArray()> pdf,
                                 QPointer<FileDialogs> dialogs, QPointer<Printing> printing)
{
    if (!dialogs)
        co_return;
    // pdf() runs while the arguments are evaluated, so a builder that throws does so before
    // saveFileAs() is entered, and the error goes to the handler given to runDetached().
    auto saving = saveFileAs(*dialogs, pdf(), {QStringLiteral("pdf")}, QStringLiteral("PDF"),
                             QStringLiteral("application/pdf"), name);
    const std::optional<QString> path = co_await std::move(saving);
    // The page may have been destroyed during the wait, and without a path there is no file to
    // report.
    if (!context || !path)
        co_return;
    PrintedTo to;
    to.kind = PrintedTo::Kind::file;
    to.name = QFileInfo(*path).absoluteFilePath();
    showPrinted(context, to, {}, printing);
}

} // namespace

QString queueName(const PrintedTo &to)
{
    return to.name.isEmpty() ? QStringLiteral("the printer") : to.name;
}

QString savedToText(const PrintedTo &to)
{
    // The folder by its name, as the file manager's sidebar shows it; the
    // top of the file system has none.
    const QFileInfo file(to.name);
    // "/home/a/Slips/x.pdf" gives "Saved to x.pdf in Slips"; "/x.pdf" gives "Saved to x.pdf in /".
    const QString folder = file.dir().isRoot() ? file.absolutePath() : file.dir().dirName();
    return QStringLiteral("Saved to ") + file.fileName() + QStringLiteral(" in ") + folder;
}

QString heldText(const PrintedTo &to)
{
    // Tested before `waits`, so a queue that is both stopped and paused is reported as stopped.
    // The reason "Out of paper" gives "has stopped: Out of paper. The job waits…", and an empty
    // one "has stopped; the job waits…".
    if (to.stopped) {
        QString reason = to.reason;
        if (!reason.isEmpty() && !reason.endsWith(u'.'))
            reason += u'.';
        return QStringLiteral("The printer ") + queueName(to) + QStringLiteral(" has stopped") +
               (reason.isEmpty() ? QStringLiteral("; the") : QStringLiteral(": ") + reason + QStringLiteral(" The")) +
               QStringLiteral(" job waits until the printer is started again");
    }
    if (to.waits)
        return QStringLiteral("The printer ") + queueName(to) +
               QStringLiteral(" is paused; the job waits until it is resumed");
    return {};
}

void showPrinted(QWidget *context, const PrintedTo &to, const QString &sentText, QPointer<Printing> printing)
{
    if (!to.isFile()) {
        const QString held = heldText(to);
        toast(context, held.isEmpty() ? sentText : sentText + QStringLiteral(". ") + held);
        return;
    }
    const QString path = to.name;
    showSnack(context, savedToText(to),
              {.kind = SnackKind::success, .action = QStringLiteral("Open folder"), .onAction = [printing, path] {
                   if (printing)
                       printing->showFolder(path);
               }});
}

void showPrintFailed(QWidget *context, const std::exception_ptr &error, const QString &pdfName,
                     std::function<QByteArray()> pdf, QPointer<FileDialogs> dialogs, QPointer<Printing> printing)
{
    // Without a file dialog service there is nothing to offer, so a silent server then falls
    // through to the plain toast below.
    if (const std::optional<PrintServerSilent> silent = errorAs<PrintServerSilent>(error); silent && dialogs) {
        const QPointer<QWidget> place(context);
        showSnack(context, silent->message(),
                  {.kind = SnackKind::error,
                   .action = QStringLiteral("Save as PDF"),
                   .onAction = [place, pdfName, pdf, dialogs, printing] {
                       if (!place)
                           return;
                       runDetached(place, savePdfInstead(place, pdfName, pdf, dialogs, printing),
                                   [place](std::exception_ptr failure) {
                                       if (!place)
                                           return;
                                       const std::optional<VuvError> known = errorAs<VuvError>(failure);
                                       toast(place,
                                             QStringLiteral("Couldn't save: ") +
                                                 (known ? known->message() : staffErrorText(failure)),
                                             true);
                                   });
                   }});
        return;
    }
    // Our own reasons (no printer service, unreadable fonts, a queue that
    // refuses) are worth reading; anything else gets the console's usual
    // sentence.
    const std::optional<VuvError> known = errorAs<VuvError>(error);
    toast(context, QStringLiteral("Couldn't print: ") + (known ? known->message() : staffErrorText(error)), true);
}

} // namespace vuv::staff
