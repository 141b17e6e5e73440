#include "platform/linux/LinuxPrinting.h"

#include "Errors.h"
#include "files/SafeFileName.h"
#include "platform/async/OffThread.h"
#include "platform/linux/PrintServer.h"

#include <QApplication>
#include <QBuffer>
#include <QCoroSignal>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

#include <atomic>
#include <memory>

namespace vuv {

namespace {

// The document as the printer's page would hold it, edge to edge (the dialog
// may have chosen a paper with margins; the document lays out its own page).
QByteArray layOutPdf(const QPrinter &printer, const PaintDocument &paint)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(printer.docName());
        writer.setCreator(printer.creator());
        writer.setResolution(printer.resolution());
        const QPageLayout page = printer.pageLayout();
        writer.setPageLayout(QPageLayout(page.pageSize(), page.orientation(), QMarginsF(0, 0, 0, 0)));
        paint(writer);
    }
    return buffer.data();
}

bool writeWholeFile(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(bytes);
    return file.commit();
}

// What the dialog chose for the job beyond the document itself, as the
// toolkit's own printing hands it to the print server.
QList<QPair<QByteArray, QByteArray>> printJobOptions(QPrinter &printer)
{
    QList<QPair<QByteArray, QByteArray>> options;
    const auto add = [&options](QByteArray name, QByteArray value) { options.append({name, value}); };
    add("media", printer.pageLayout().pageSize().key().toUtf8());
    const int copies = printer.copyCount();
    if (copies > 1) {
        add("copies", QByteArray::number(copies));
        add("multiple-document-handling",
            printer.collateCopies() ? "separate-documents-collated-copies" : "separate-documents-uncollated-copies");
    }
    switch (printer.duplex()) {
    case QPrinter::DuplexNone:
        add("sides", "one-sided");
        break;
    case QPrinter::DuplexAuto:
    case QPrinter::DuplexLongSide:
        add("sides", "two-sided-long-edge");
        break;
    case QPrinter::DuplexShortSide:
        add("sides", "two-sided-short-edge");
        break;
    }
    // The rest the dialog set (the pages to print, pages per sheet, the
    // queue's own settings) it keeps with the printer as name, value, name,
    // value…, under the toolkit's key for them.
    constexpr auto kCupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);
    const QStringList more = printer.printEngine()->property(kCupsOptions).toStringList();
    bool ranged = false;
    for (qsizetype i = 0; i + 1 < more.size(); i += 2) {
        ranged = ranged || more.at(i) == QLatin1String("page-ranges");
        add(more.at(i).toUtf8(), more.at(i + 1).toUtf8());
    }
    // The document is laid out whole: the server picks the pages.
    if (!ranged && printer.printRange() == QPrinter::PageRange && !printer.pageRanges().isEmpty())
        add("page-ranges", printer.pageRanges().toString().toUtf8());
    return options;
}

} // namespace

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

    // The document is laid out here, into memory (fast, and nothing of it
    // waits on anything outside); the file or the print server gets it from a
    // thread of its own, so that neither a busy disk nor a server that takes
    // the job slowly, or never, holds the window.
    const QByteArray pdf = layOutPdf(*printer, paint);
    if (toFile) {
        const QString path = QFileInfo(printer->outputFileName()).absoluteFilePath();
        auto writing = offThread([path, pdf] { return writeWholeFile(path, pdf); });
        if (!co_await std::move(writing))
            throw StateError(QStringLiteral("The printer did not take the document."));
        co_return PrintedTo{PrintedTo::Kind::file, path, false, false, QString()};
    }
    if (!server) {
        // Without the print library of its own the program cannot send the
        // job from elsewhere: the toolkit sends it as the painting ends.
        printer->setFullPage(true);
        paint(*printer);
        if (printer->printerState() == QPrinter::Error)
            throw StateError(QStringLiteral("The printer did not take the document."));
        co_return PrintedTo{PrintedTo::Kind::printer, queue, false, false, QString()};
    }
    // Set once the person was told the server does not answer: a job it takes
    // after all is then cancelled there, not printed unasked.
    auto abandoned = std::make_shared<std::atomic<bool>>(false);
    auto sending =
        offThreadWithin(kPrintServerLimitMs,
                        [address = *server, job = PrintJob{queue, printer->docName(), pdf, printJobOptions(*printer)},
                         abandoned] { return sendJob(address, job, *abandoned); });
    const std::optional<std::optional<QString>> sent = co_await std::move(sending);
    if (!sent) {
        abandoned->store(true);
        throw PrintServerSilent();
    }
    // A refusal (the queue set to refuse jobs meanwhile, the queue gone) is a
    // failure, not "Sent".
    if (*sent)
        throw StateError(**sent);
    // A paused or stopped queue holds the job: taken, but nothing comes out
    // yet. The job is the server's by now, so a server silent at this point
    // leaves only that unsaid.
    auto asking =
        offThreadWithin(kPrintServerLimitMs, [address = *server, queue] { return askQueueState(address, queue); });
    const std::optional<QueueState> after = (co_await std::move(asking)).value_or(std::nullopt);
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
