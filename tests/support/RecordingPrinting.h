#pragma once

#include "platform/services/Printing.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace vuv::test {

// Stands in for the print dialog. Each call is recorded; the scripted outcome
// decides what the "user" does: print (the document is painted onto a PDF
// writer, whose bytes are kept), cancel, or fail with `failure`. With `hold`
// set, the dialog stays open until release() is called.
class RecordingPrinting final : public Printing
{
    Q_OBJECT
public:
    enum class Outcome { print, cancel, fail };

    struct Job
    {
        QString name;
        QByteArray pdf; // empty unless printed
    };

    using Printing::Printing;

    Outcome outcome = Outcome::print;
    QString failure = QStringLiteral("The printer is offline.");
    bool hold = false;
    QList<Job> jobs;

    // Lets every held dialog finish with the scripted outcome.
    void release() { emit released(); }

    QCoro::Task<bool> print(QString jobName, PaintDocument paint) override;

signals:
    void released();
};

} // namespace vuv::test
