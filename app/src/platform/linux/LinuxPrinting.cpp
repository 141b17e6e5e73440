#include "platform/linux/LinuxPrinting.h"

#include "Errors.h"
#include "files/SafeFileName.h"

#include <QApplication>
#include <QCoroSignal>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

namespace vuv {

LinuxPrinting::LinuxPrinting(QObject *parent) : Printing(parent) {}

QCoro::Task<bool> LinuxPrinting::print(QString jobName, PaintDocument paint)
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
        co_return false;

    // The dialog may have chosen a paper with margins; the document lays out
    // its own page, edge to edge.
    printer->setFullPage(true);
    paint(*printer);
    if (printer->printerState() == QPrinter::Error)
        throw StateError(QStringLiteral("The printer did not take the document."));
    co_return true;
}

} // namespace vuv
