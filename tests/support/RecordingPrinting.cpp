#include "RecordingPrinting.h"

#include "Errors.h"

#include <QBuffer>
#include <QCoroSignal>
#include <QPdfWriter>
#include <QPointer>

namespace vuv::test {

QCoro::Task<bool> RecordingPrinting::print(QString jobName, PaintDocument paint)
{
    QPointer<RecordingPrinting> self(this);
    jobs.append({jobName, {}});
    const qsizetype index = jobs.size() - 1;
    if (hold)
        co_await qCoro(this, &RecordingPrinting::released);
    if (!self)
        co_return false;
    switch (outcome) {
    case Outcome::cancel:
        co_return false;
    case Outcome::fail:
        throw StateError(failure);
    case Outcome::print:
        break;
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        paint(writer);
    }
    jobs[index].pdf = buffer.data();
    co_return true;
}

} // namespace vuv::test
