#pragma once

#include "platform/services/Printing.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace vuv::test {

// Stands in for the print dialog. Each call is recorded; the scripted outcome
// decides what the "user" does: print to the queue `queue` or to the file
// `file` (the document is painted onto a PDF writer, whose bytes are kept, and
// where it went is recorded), cancel, or fail with `failure`. With `hold` set,
// the dialog stays open until release() is called. Folders asked to be shown
// are recorded in `foldersShown`.
class RecordingPrinting final : public Printing
{
    Q_OBJECT
public:
    // printHeld: the queue took the job but is paused; printStopped: the
    // queue took it but the server had stopped it after an error, for
    // `stopReason`; serverSilent: the print server did not answer.
    enum class Outcome { print, printHeld, printStopped, printToFile, cancel, fail, serverSilent };

    struct Job
    {
        QString name;
        QByteArray pdf; // empty unless printed
        std::optional<PrintedTo> to;
    };

    using Printing::Printing;

    Outcome outcome = Outcome::print;
    QString failure = QStringLiteral("The printer is offline.");
    QString stopReason = QStringLiteral("The printer configuration is incorrect or the printer no longer exists.");
    QString queue = QStringLiteral("Office_Laser");
    QString file = QStringLiteral("/home/meera/Documents/ID_EMP001.pdf");
    bool hold = false;
    QList<Job> jobs;
    QStringList foldersShown;

    // Lets every held dialog finish with the scripted outcome.
    void release() { emit released(); }

    QCoro::Task<std::optional<PrintedTo>> print(QString jobName, PaintDocument paint) override;
    void showFolder(QString filePath) override { foldersShown << filePath; }

signals:
    void released();
};

} // namespace vuv::test
