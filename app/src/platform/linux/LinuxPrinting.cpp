#include "platform/linux/LinuxPrinting.h"

#include "Errors.h"
#include "files/SafeFileName.h"
#include "platform/async/OffThread.h"
#include "platform/linux/PrintServer.h"

#include <QApplication>
#include <QCoroSignal>
#include <QDesktopServices>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

#include <memory>

namespace vuv {

LinuxPrinting::LinuxPrinting(QObject *parent) : Printing(parent) {}

QCoro::Task<std::optional<PrintedTo>> LinuxPrinting::print(QString jobName, PaintDocument paint)
{
    // The dialog keeps a pointer to its printer until it is gone, which is a
    // turn of the event loop after this task has ended: it owns a share.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(safeFileName(jobName));
    printer->setPageSize(QPageSize(QPageSize::A4));
    auto *dialog = new QPrintDialog(printer.get(), m_window ? m_window.data() : QApplication::activeWindow());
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
    if (!toFile) {
        auto asking = offThread([queue] { return askQueueState(queue); });
        const std::optional<QueueState> before = co_await std::move(asking);
        if (before && !before->accepting)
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
    // A paused queue holds the job: taken, but nothing comes out yet.
    auto asking = offThread([queue] { return askQueueState(queue); });
    const std::optional<QueueState> after = co_await std::move(asking);
    co_return PrintedTo{PrintedTo::Kind::printer, queue, after && after->paused};
}

void LinuxPrinting::showFolder(QString filePath)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(filePath).absolutePath()));
}

} // namespace vuv
