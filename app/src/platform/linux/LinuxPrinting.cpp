#include "platform/linux/LinuxPrinting.h"

#include "Errors.h"
#include "files/SafeFileName.h"
#include "platform/async/OffThread.h"
#include "platform/linux/PrintServer.h"

#include <QApplication>
#include <QCoroSignal>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QUrl>

#include <memory>

namespace vuv {

LinuxPrinting::LinuxPrinting(QObject *parent) : Printing(parent) {}

QCoro::Task<std::optional<PrintedTo>> LinuxPrinting::print(QString jobName, PaintDocument paint)
{
    // The toolkit's printer and dialog ask the print server for its
    // destinations as they are built, on this thread, and the print library
    // waits a minute and more, again and again, on a server that took the
    // connection and does not answer. So that question is asked first from a
    // thread of its own, within the program's limit, while the window goes
    // on; nothing of the toolkit's printing is built before it was answered
    // (or nothing listens, when the dialog offers only a file).
    const std::optional<PrintServerAddress> server = printServerAddress();
    if (server) {
        auto asking = offThreadWithin(kPrintServerLimitMs, [address = *server] { return askDestinations(address); });
        const std::optional<PrintServerAnswer> answer = co_await std::move(asking);
        if (!answer || *answer == PrintServerAnswer::silent)
            throw PrintServerSilent();
    }

    // The dialog keeps a pointer to its printer until it is gone, which is a
    // turn of the event loop after this task has ended: it owns a share.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(safeFileName(jobName));
    printer->setPageSize(QPageSize(QPageSize::A4));
    auto *dialog = new QPrintDialog(printer.get(), m_window ? m_window.data() : QApplication::activeWindow());
    // "Print to File" would propose the home folder; the program's documents
    // go where its save dialogs open.
    if (auto *fileName = dialog->findChild<QLineEdit *>(QStringLiteral("filename"))) {
        QString name = printer->docName();
        if (!name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
            name += QStringLiteral(".pdf");
        fileName->setText(QDir(saveFolder()).filePath(name));
    }
    connect(dialog, &QObject::destroyed, dialog, [printer] {});
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    QPointer<QPrintDialog> guard(dialog);
    dialog->open();
    const int result = co_await qCoro(dialog, &QDialog::finished);
    if (guard)
        dialog->deleteLater();
    if (result != QDialog::Accepted)
        co_return std::nullopt;

    // "Print to File" is a printer of the dialog's like any queue; the file
    // name it was given is what tells them apart.
    const bool toFile = !printer->outputFileName().isEmpty();
    const QString queue = printer->printerName();
    // A queue that refuses jobs answers the document with an error and keeps
    // nothing: said before the document is laid out for it. The server is
    // asked on a thread of its own, the window goes on meanwhile.
    if (!toFile && server) {
        auto asking =
            offThreadWithin(kPrintServerLimitMs, [address = *server, queue] { return askQueueState(address, queue); });
        const std::optional<std::optional<QueueState>> before = co_await std::move(asking);
        if (!before)
            throw PrintServerSilent();
        if (*before && !(*before)->accepting)
            throw StateError(notAcceptingText(queue));
    }

    // The dialog may have chosen a paper with margins; the document lays out
    // its own page, edge to edge.
    printer->setFullPage(true);
    paint(*printer);
    if (printer->printerState() == QPrinter::Error)
        throw StateError(QStringLiteral("The printer did not take the document."));
    if (toFile)
        co_return PrintedTo{PrintedTo::Kind::file, QFileInfo(printer->outputFileName()).absoluteFilePath()};
    // The document went to the server as the painting ended, on this thread;
    // what the server answered is kept there, and a refusal (the queue set to
    // refuse jobs meanwhile, the queue gone) is a failure, not "Sent".
    if (const std::optional<QString> refused = refusalOfLastPrint(queue))
        throw StateError(*refused);
    // A paused or stopped queue holds the job: taken, but nothing comes out
    // yet. The job is the server's by now, so a server silent at this point
    // leaves only that unsaid.
    std::optional<QueueState> after;
    if (server) {
        auto asking =
            offThreadWithin(kPrintServerLimitMs, [address = *server, queue] { return askQueueState(address, queue); });
        after = (co_await std::move(asking)).value_or(std::nullopt);
    }
    // Stopped for a reason the server gives is told as stopped, with it.
    const bool stopped = after && after->paused && !after->message.isEmpty();
    co_return PrintedTo{PrintedTo::Kind::printer, queue, after && after->paused && !stopped, stopped,
                        stopped ? after->message : QString()};
}

QString LinuxPrinting::saveFolder() const
{
    if (m_fileDialogs)
        return m_fileDialogs->saveFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void LinuxPrinting::showFolder(QString filePath)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(filePath).absolutePath()));
}

} // namespace vuv
