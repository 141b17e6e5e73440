// Reading one chosen punch file as the import wizard does, for measuring a
// hostile file by hand under /usr/bin/time -v:
//
//   punch_file <file>            the bounded reader (size, columns, cell length, text check)
//   punch_file <file> --unbounded  the whole file read, decoded as UTF-8 and split into rows without bounds
//
// It prints the time taken and the outcome, then "ratio=<x>": the bounded
// reader's time over the unbounded one's when both ran (--both), else 1.

#include "features/staff/widgets/import/PunchFile.h"
#include "features/staff/widgets/import/PunchImportText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

using namespace vuv;
using namespace vuv::staff;

namespace {

qint64 bounded(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    const PunchFileRead read = readPunchFile(path);
    const qint64 ms = timer.elapsed();
    if (read.sheet)
        std::printf("bounded: %lld ms, %lld rows x %lld columns\n", ms, qlonglong(read.sheet->rowCount()),
                    qlonglong(read.sheet->header.size()));
    else
        std::printf("bounded: %lld ms, refused: %s\n", ms, qPrintable(read.error));
    return ms;
}

qint64 unbounded(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const std::optional<PunchSheet> sheet = punchSheet(QString::fromUtf8(file.readAll()));
    const qint64 ms = timer.elapsed();
    std::printf("unbounded: %lld ms, %lld rows x %lld columns\n", ms, qlonglong(sheet ? sheet->rowCount() : 0),
                qlonglong(sheet ? sheet->header.size() : 0));
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: punch_file <file> [--unbounded | --both]\n");
        return 2;
    }
    const QString path = args.at(1);
    const QString mode = args.value(2);
    double ratio = 1;
    if (mode == u"--unbounded") {
        unbounded(path);
    } else if (mode == u"--both") {
        const qint64 old = unbounded(path);
        const qint64 now = bounded(path);
        ratio = old > 0 ? double(now) / double(old) : 1;
    } else {
        bounded(path);
    }
    std::printf("ratio=%.3f\n", ratio);
    return 0;
}
