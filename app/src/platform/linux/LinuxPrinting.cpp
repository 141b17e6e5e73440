#include "platform/linux/LinuxPrinting.h"

#include "Errors.h"
#include "files/SafeFileName.h"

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

    // The dialog may have chosen a paper with margins; the document lays out
    // its own page, edge to edge.
    printer->setFullPage(true);
    paint(*printer);
    if (printer->printerState() == QPrinter::Error)
        throw StateError(QStringLiteral("The printer did not take the document."));
    // "Print to File" is a printer of the dialog's like any queue; the file
    // name it was given is what tells them apart.
    if (!printer->outputFileName().isEmpty())
        co_return PrintedTo{PrintedTo::Kind::file, QFileInfo(printer->outputFileName()).absoluteFilePath()};
    co_return PrintedTo{PrintedTo::Kind::printer, printer->printerName()};
}

void LinuxPrinting::showFolder(QString filePath)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(filePath).absolutePath()));
}

} // namespace vuv
