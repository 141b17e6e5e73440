#include "RecordingPrinting.h"

#include "Errors.h"

#include <QBuffer>
#include <QCoroSignal>
#include <QPdfWriter>
#include <QPointer>

namespace vuv::test {

QCoro::Task<std::optional<PrintedTo>> RecordingPrinting::print(QString jobName, PaintDocument paint)
{
    QPointer<RecordingPrinting> self(this);
    jobs.append({jobName, {}, std::nullopt});
    const qsizetype index = jobs.size() - 1;
    if (hold)
        co_await qCoro(this, &RecordingPrinting::released);
    if (!self)
        co_return std::nullopt;
    switch (outcome) {
    case Outcome::cancel:
        co_return std::nullopt;
    case Outcome::fail:
        throw StateError(failure);
    case Outcome::serverSilent:
        throw PrintServerSilent();
    case Outcome::print:
    case Outcome::printHeld:
    case Outcome::printStopped:
    case Outcome::printToFile:
        break;
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        paint(writer);
    }
    jobs[index].pdf = buffer.data();
    jobs[index].to =
        outcome == Outcome::printToFile
            ? PrintedTo{PrintedTo::Kind::file, file}
            : PrintedTo{PrintedTo::Kind::printer, queue, outcome == Outcome::printHeld,
                        outcome == Outcome::printStopped, outcome == Outcome::printStopped ? stopReason : QString()};
    co_return jobs[index].to;
}

} // namespace vuv::test
