// The CSV reader against the memory-bandwidth limit: a generated punch log of
// a million CR LF rows is parsed from its bytes (UTF-8 decoding included) and,
// as the baseline, scanned for its line ends with memchr. Best of five each.

#include "punches/Csv.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <limits>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

constexpr int rowCount = 1'000'000;
constexpr int runs = 5;

// Three columns, about 33 bytes a row: "100123,2024-01-05 09:12:33,GATE\r\n".
QByteArray punchLog()
{
    QByteArray out;
    out.reserve(qsizetype(rowCount) * 34 + 64);
    out += "EnrollNo,DateTime,Device\r\n";
    quint32 seed = 12345;
    char line[64];
    for (int i = 1; i < rowCount; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const unsigned id = 100000 + (seed >> 8) % 900000;
        const unsigned day = 1 + (seed >> 4) % 28;
        const unsigned minute = (seed >> 12) % 1440;
        const int n = std::snprintf(line, sizeof line, "%06u,2024-01-%02u %02u:%02u:%02u,GATE\r\n", id, day,
                                    minute / 60, minute % 60, (seed >> 20) % 60);
        out.append(line, n);
    }
    return out;
}

// Best of five; the first run is kept as well, for the cold figure.
struct Times
{
    double first = 0;
    double best = std::numeric_limits<double>::max();

    void add(std::chrono::steady_clock::duration took)
    {
        const double ms = std::chrono::duration<double, std::milli>(took).count();
        if (best == std::numeric_limits<double>::max())
            first = ms;
        best = std::min(best, ms);
    }
};

} // namespace

int main()
{
#if defined(__GLIBC__)
    // glibc serves blocks this large with a fresh mmap each time and unmaps
    // them on free, so every run would pay the first-touch page faults of
    // about 120 MB (several hundred ms on a virtual machine) while the
    // baseline scans bytes that are already resident. Keeping freed memory
    // in the heap lets the best run measure the parser; the first run's time
    // is printed as well.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
#endif
    const QByteArray bytes = punchLog();
    std::printf("input: %lld bytes, %d rows\n", static_cast<long long>(bytes.size()), rowCount);
    using Clock = std::chrono::steady_clock;

    Times scan;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        qsizetype lines = 0;
        const char *p = bytes.constData();
        const char *end = p + bytes.size();
        while (const void *hit = std::memchr(p, '\n', size_t(end - p))) {
            ++lines;
            p = static_cast<const char *>(hit) + 1;
        }
        scan.add(Clock::now() - start);
        if (lines != rowCount) {
            std::printf("wrong scan: %lld lines\n", static_cast<long long>(lines));
            return 1;
        }
    }

    Times parse;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        const vuv::CsvTable table = vuv::parseCsv(QString::fromUtf8(bytes));
        parse.add(Clock::now() - start);
        // Checked (and freed) outside the timed part.
        if (table.rowCount() != rowCount || table.cellView(rowCount - 1, 2) != u"GATE" ||
            table.cellView(0, 1) != u"DateTime") {
            std::printf("wrong table: %lld rows\n", static_cast<long long>(table.rowCount()));
            return 1;
        }
    }

    std::printf("scan (memchr line ends): best %.2f ms, first %.2f ms\n", scan.best, scan.first);
    std::printf("parse (UTF-8 to table):  best %.2f ms, first %.2f ms\n", parse.best, parse.first);
    std::printf("ratio=%.2f\n", parse.best / scan.best);
    return 0;
}
