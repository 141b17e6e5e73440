// The punch import's dry run on a year-sized file, as staff run it: a file of
// 1,000,000 rows is chosen in the wizard, mapped as guessed and sent for the
// dry run to a local test server (in a process of its own, so that only the
// client's memory is measured), whose answer holds one row per record.
//
//   punch_dry_run [rows]
//   punch_dry_run --wide[=<cell>]   the 49 MB file of 256 columns, the 252
//                                   not mapped empty or holding <cell>
//   punch_dry_run --all-skipped     1,000,000 rows of a finalised month: the
//                                   server skips every one ("locked"), and each
//                                   goes into the file of skipped rows
//
// It prints the longest time the interface thread went without turning its
// event loop (a 1 ms heartbeat), apart the longest as the preview appears
// (the answer taken in, the preview built, laid out and painted), the peak memory of the process and the size
// of the file, and last "ratio=<x>": the memory the run added to the window's
// own (peak resident size minus the size before the file was chosen) over the
// file's size. Targets: the longest block at most 100 ms, the ratio at most 8.
// A loaded virtual machine at times stops every thread it runs: the part of
// a block in which a thread that only sleeps was held too is the machine's,
// and the window's own part is printed apart.
// On a loaded machine a block's wall time includes the time the thread waited
// for a CPU: the CPU time it spent is printed beside it, and the longest
// dispatches of events with what received them. PUNCH_WATCHDOG=1 also samples
// the interface thread's stacks (kernel and its own) through a block past
// 40 ms (PUNCH_WATCHDOG=<ms>: past that).

#include "Measure.h"
#include "ScriptedFileDialogs.h"
#include "TestServer.h"
#include "Watchdog.h"

#include "data/api/ApiClient.h"
#include "data/api/HttpClient.h"
#include "data/api/HttpExchange.h"
#include "features/staff/widgets/import/ImportWizard.h"
#include "platform/providers/Providers.h"
#include "platform/services/HostServiceProviders.h"
#include "state/ApiProviders.h"
#include "state/CoreProviders.h"
#include "ui/Pressable.h"
#include "ui/VuvButton.h"
#include "widgets/ScrollingPage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

using namespace vuv;
using namespace vuv::staff;
using namespace vuv::test;
using namespace vuv::bench;

namespace {

constexpr int kPeople = 500;

QByteArray employeeCode(qint64 person)
{
    return QByteArray("E") + QByteArray::number(1000 + person);
}

// The columns of the wide file: the four a punch needs and as many more as a
// file may have, left empty (the cells that cost a table the most for their
// size), or holding `filler`.
constexpr int kWideColumns = 256;

// One row per employee and day: "E1001,05/01/2025,09:31,18:02", followed in
// a wide file by the rest of its 256 columns.
QByteArray punchRow(qint64 r, bool wide, const QByteArray &filler)
{
    const QDate day = QDate(2020, 1, 1).addDays(r / kPeople);
    QByteArray out = employeeCode(r % kPeople);
    out += ',';
    out += day.toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
    out += ",09:";
    out += QByteArray::number(10 + r % 50);
    out += ",18:";
    out += QByteArray::number(10 + (r * 7) % 50);
    if (wide)
        for (int c = 4; c < kWideColumns; ++c)
            out += ',' + filler;
    out += '\n';
    return out;
}

QByteArray punchHeader(bool wide)
{
    QByteArray out = "ID,Date,In,Out";
    if (wide)
        for (int c = 4; c < kWideColumns; ++c)
            out += ",Field " + QByteArray::number(c + 1);
    return out + '\n';
}

// The server's dry-run answer for `rows` records: one row each, every
// thousandth one an unknown ID; or, for a finalised month, every one locked.
QByteArray dryRunAnswer(qint64 rows, bool allLocked)
{
    const qint64 unmatched = allLocked ? 0 : rows / 1000;
    const qint64 matched = allLocked ? 0 : rows - unmatched;
    QByteArray out = "{\"dryRun\":true,\"matched\":" + QByteArray::number(matched) +
                     ",\"matchedEmployees\":" + QByteArray::number(allLocked ? 0 : kPeople) +
                     ",\"noOut\":0,\"read\":" + QByteArray::number(rows) + ",\"rows\":[";
    out.reserve(rows * 170 + 256);
    const QDate first(2020, 1, 1);
    for (qint64 r = 0; r < rows; ++r) {
        if (r > 0)
            out += ',';
        const QByteArray code = employeeCode(r % kPeople);
        const QByteArray day = first.addDays(r / kPeople).toString(Qt::ISODate).toLatin1();
        const bool known = allLocked || r % 1000 != 999;
        out += "{\"date\":\"" + day + "\",\"employee\":";
        out += known ? "{\"code\":\"" + code + "\",\"id\":\"e" + code + "\",\"name\":\"Employee " + code + "\"}"
                     : QByteArray("null");
        out += ",\"id\":\"" + code + "\",\"inTime\":\"09:" + QByteArray::number(10 + r % 50) +
               "\",\"outTime\":\"18:" + QByteArray::number(10 + (r * 7) % 50) + "\",\"status\":\"" +
               (allLocked ? "locked"
                : known   ? "matched"
                          : "unmatched") +
               "\"}";
    }
    out += "],\"skipped\":" + QByteArray::number(allLocked ? rows : 0) +
           ",\"unmatched\":" + QByteArray::number(unmatched) + "}";
    return out;
}

// Times every event the interface thread dispatches from its loop (the
// outermost only), in wall time and in the thread's own CPU time, and keeps
// the longest with what received them: where a block comes from, and whether
// the thread worked or waited through it.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    struct Dispatch
    {
        qint64 wallUs = 0;
        qint64 cpuUs = 0;
        QByteArray receiver;
        int type = 0;
        qint64 endedMs = 0;
        long waits = 0; // voluntary context switches: the thread slept
        long preempted = 0;
        long faults = 0;
    };
    std::vector<Dispatch> longest;
    // The dispatches that took the most CPU time: the work a slower or
    // loaded machine stretches (at a 5x slowdown 20 ms of it is 100).
    std::vector<Dispatch> busiest;
    QElapsedTimer *clock = nullptr;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (m_depth > 0 || QThread::currentThread() != thread() || !clock)
            return QApplication::notify(receiver, event);
        ++m_depth;
        const QByteArray what =
            QByteArray(receiver->metaObject()->className()) +
            (receiver->objectName().isEmpty() ? QByteArray() : " \"" + receiver->objectName().toUtf8() + '"');
        const int type = int(event->type());
        Watchdog::dispatchBegins();
        const qint64 cpu = threadCpuUs();
        rusage before{};
        getrusage(RUSAGE_THREAD, &before);
        QElapsedTimer wall;
        wall.start();
        const bool done = QApplication::notify(receiver, event);
        Watchdog::dispatchEnds();
        rusage after{};
        getrusage(RUSAGE_THREAD, &after);
        Dispatch d{wall.nsecsElapsed() / 1000,
                   threadCpuUs() - cpu,
                   what,
                   type,
                   clock->elapsed(),
                   after.ru_nvcsw - before.ru_nvcsw,
                   after.ru_nivcsw - before.ru_nivcsw,
                   after.ru_minflt - before.ru_minflt + after.ru_majflt - before.ru_majflt};
        --m_depth;
        if (d.cpuUs >= 8000) {
            busiest.push_back(d);
            std::sort(busiest.begin(), busiest.end(),
                      [](const Dispatch &a, const Dispatch &b) { return a.cpuUs > b.cpuUs; });
            if (busiest.size() > 6)
                busiest.pop_back();
        }
        if (d.wallUs >= 30000) {
            longest.push_back(std::move(d));
            std::sort(longest.begin(), longest.end(),
                      [](const Dispatch &a, const Dispatch &b) { return a.wallUs > b.wallUs; });
            if (longest.size() > 8)
                longest.pop_back();
        }
        return done;
    }

private:
    int m_depth = 0;
};

int serve(int argc, char **argv, qint64 rows, bool allLocked)
{
    QCoreApplication app(argc, argv);
    TestServer server;
    // Bodies of a million records are not kept past their answer.
    QObject::connect(&server, &TestServer::requestReceived, &server, [&server] { server.clear(); });
    server.on("POST", "/api/attendance/punches", Reply::raw(200, "application/json", dryRunAnswer(rows, allLocked)));
    std::printf("%d\n", int(server.port()));
    std::fflush(stdout);
    return app.exec();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 4 && qstrcmp(argv[1], "--serve") == 0)
        return serve(argc, argv, QByteArray(argv[2]).toLongLong(), qstrcmp(argv[3], "locked") == 0);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    // "--wide": the 49 MB file of 256 columns, as many rows as fit;
    // "--wide=<cell>" fills its other columns with <cell>.
    const QByteArray mode = argc >= 2 ? QByteArray(argv[1]) : QByteArray();
    const bool wide = mode.startsWith("--wide");
    const QByteArray filler = mode.startsWith("--wide=") ? mode.mid(7) : QByteArray();
    const bool allSkipped = mode == "--all-skipped";
    constexpr qint64 kWideBytes = 49LL * 1000 * 1000;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("punches.csv"));
    qint64 fileBytes = 0;
    qint64 rows = 0;
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        const qint64 wanted = wide                       ? std::numeric_limits<qint64>::max()
                              : argc >= 2 && !allSkipped ? QByteArray(argv[1]).toLongLong()
                                                         : 1'000'000;
        QByteArray bytes = punchHeader(wide);
        for (;;) {
            if (rows == wanted)
                break;
            const QByteArray row = punchRow(rows, wide, filler);
            if (wide && fileBytes + bytes.size() + row.size() > kWideBytes)
                break;
            bytes += row;
            ++rows;
            if (bytes.size() >= (1 << 20)) {
                fileBytes += f.write(bytes);
                bytes.clear();
            }
        }
        fileBytes += f.write(bytes);
        if (fileBytes != f.size())
            return 1;
    }

    QProcess server;
    runApart(server);
    server.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--serve"), QString::number(rows),
                  allSkipped ? QStringLiteral("locked") : QStringLiteral("mixed")});
    if (!server.waitForReadyRead(120000))
        return 1;
    const int port = server.readLine().trimmed().toInt();

    vuv::HttpClient http;
    ScriptedFileDialogs dialogs;
    auto api = std::make_shared<const ApiClient>(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)),
                                                 QStringLiteral("tok"), &http);
    ProviderContainer container({apiProvider.overrideWithValue(api), httpClientProvider.overrideWithValue(&http),
                                 fileDialogsProvider.overrideWithValue(&dialogs)});
    // Staff reach the import signed in, after the console has talked to the
    // server: the transport (libcurl and the libraries it loads on its first
    // call) is up already. One call stands for that.
    {
        bool answered = false;
        auto ask = [&http, port, &answered]() -> QCoro::Task<void> {
            try {
                auto call =
                    exchangeJson(&http, HttpCall{"GET", QUrl(QStringLiteral("http://127.0.0.1:%1/api/me").arg(port))});
                co_await std::move(call);
            } catch (...) {
            }
            answered = true;
        };
        auto asking = ask();
        if (!waitFor([&answered] { return answered; }, 60000))
            return 1;
    }
    QWidget window;
    container.attachTo(&window);
    // As the tools page holds it: in a column that scrolls, so that a long
    // step (the mapping of 256 columns) scrolls rather than growing the
    // window past the screen.
    auto *column = new QWidget;
    auto *stack = new QVBoxLayout(column);
    stack->setContentsMargins(28, 16, 28, 28);
    auto *wizard = new ImportWizard;
    stack->addWidget(wizard);
    stack->addStretch(1);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scrollingPage(&window, column));
    window.resize(1280, 900);
    window.show();
    waitFor([] { return false; }, 300);

    // The window's own memory, then the peak counted afresh from here.
    const qint64 baseKb = statusKb("VmRSS:");
    {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
    }

    QElapsedTimer clock;
    clock.start();
    app.clock = &clock;
    // PUNCH_WATCHDOG=<ms>: stacks of the interface thread through a block past that.
    Watchdog watchdog("PUNCH_WATCHDOG");
    qint64 last = 0;
    qint64 longest = 0;
    QString longestAt;
    // The same gaps in the interface thread's own CPU time: what it worked
    // through, apart from the time a loaded machine kept it waiting.
    qint64 lastCpuUs = threadCpuUs();
    qint64 longestCpuUs = 0;
    qint64 longestCpuInLongestUs = 0;
    qint64 ticks = 0;
    // The moment the preview appears: the gap the switch to it falls in, and
    // every gap of the 700 ms after (its first layout and paint).
    qint64 previewSeenAt = -1;
    qint64 previewLongest = 0;
    qint64 sampledKb = 0;
    QString sampledAt;
    // The same gaps kept with when they were, to be read against the
    // machine's own stalls.
    const MachineStalls machine;
    Blocks blocks;
    qint64 previewSeenNs = -1;
    QTimer heartbeat;
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        blocks.beat();
        const qint64 now = clock.elapsed();
        Watchdog::beat();
        const qint64 cpuUs = threadCpuUs();
        longestCpuUs = std::max(longestCpuUs, cpuUs - lastCpuUs);
        if (wizard->step() == ImportWizard::preview && (previewSeenAt < 0 || now - previewSeenAt <= 700)) {
            if (previewSeenAt < 0) {
                previewSeenAt = now;
                previewSeenNs = monoNs();
            }
            previewLongest = std::max(previewLongest, now - last);
        }
        if (now - last > longest) {
            longest = now - last;
            longestCpuInLongestUs = cpuUs - lastCpuUs;
            longestAt = QStringLiteral("step %1%2, ended at %3 ms")
                            .arg(wizard->step())
                            .arg(wizard->isBusy() ? QStringLiteral(", busy") : QString())
                            .arg(now);
        }
        last = now;
        lastCpuUs = cpuUs;
        // Where the memory goes, now and then: the step and whether a call is under way.
        if (++ticks % 20 == 0) {
            const qint64 kb = statusKb("VmRSS:");
            if (kb > sampledKb) {
                sampledKb = kb;
                sampledAt = QStringLiteral("step %1%2 at %3 ms")
                                .arg(wizard->step())
                                .arg(wizard->isBusy() ? QStringLiteral(", busy") : QString())
                                .arg(now);
            }
        }
    });
    blocks.start();
    heartbeat.start();

    QElapsedTimer total;
    total.start();
    dialogs.choose(path);
    wizard->uploadZone()->click();
    if (!waitFor([wizard] { return wizard->step() == ImportWizard::mapColumns || !wizard->errorText().isEmpty(); },
                 600000)) {
        std::fprintf(stderr, "the file was not read\n");
        return 1;
    }
    const qint64 readMs = total.elapsed();
    const qint64 readPeakKb = statusKb("VmHWM:");
    // A short file's days all read both ways: it is asked, and answered as written.
    if (!wizard->dateQuestionText().isEmpty())
        wizard->chooseDateOrder(ColumnRole::dateDmy);
    wizard->nextButton()->click();
    if (!waitFor([wizard] { return wizard->step() == ImportWizard::preview || !wizard->errorText().isEmpty(); },
                 600000) ||
        wizard->step() != ImportWizard::preview) {
        std::fprintf(stderr, "the dry run failed: %s\n", qPrintable(wizard->errorText()));
        return 1;
    }
    const qint64 dryRunMs = total.elapsed();
    // The preview's first layout and paint are part of what the person waits
    // through: the loop turns on a while, still timed.
    waitFor([] { return false; }, 700);
    // Every row skipped: the file of skipped rows is saved, whole.
    const QString skippedPath = dir.filePath(QStringLiteral("skipped_rows.csv"));
    if (allSkipped) {
        dialogs.choose(skippedPath);
        wizard->downloadSkipped();
        if (!waitFor(
                [&dialogs] {
                    return !dialogs.calls.isEmpty() &&
                           dialogs.calls.last().kind == ScriptedFileDialogs::Call::Kind::Save;
                },
                60000) ||
            !waitFor([&skippedPath] { return QFile::exists(skippedPath); }, 600000)) {
            std::fprintf(stderr, "the skipped rows were not saved\n");
            return 1;
        }
        waitFor([] { return false; }, 300);
    }
    heartbeat.stop();
    blocks.stop();
    Watchdog::heartbeatStopped();
    watchdog.stop();
    const qint64 peakKb = statusKb("VmHWM:");
    // Counted once the peak is taken, a piece at a time.
    qint64 skippedLines = -1;
    if (QFile saved(skippedPath); allSkipped && saved.open(QIODevice::ReadOnly)) {
        skippedLines = 1;
        while (!saved.atEnd())
            skippedLines += saved.read(1 << 20).count('\n');
    }
    std::printf("rows: %lld, file: %.1f MB, read in %lld ms, dry run done in %lld ms, %lld rows in the answer\n",
                qlonglong(rows), fileBytes / 1e6, qlonglong(readMs), qlonglong(dryRunMs),
                qlonglong(wizard->dryRunRowCount()));
    if (skippedLines >= 0)
        std::printf("the file of skipped rows: %lld lines (header included)\n", qlonglong(skippedLines));
    std::printf("longest block of the interface thread: %lld ms, %.1f ms of it on the CPU (%s)\n", qlonglong(longest),
                longestCpuInLongestUs / 1000.0, qPrintable(longestAt));
    std::printf("longest block as the preview appears (to 700 ms after): %lld ms\n", qlonglong(previewLongest));
    std::printf(
        "the window's own part of a block: at most %lld ms, as the preview appears %lld ms (target 100); "
        "the machine stalled a sleeping thread up to %lld ms\n",
        qlonglong(blocks.ownMs(machine)),
        qlonglong(previewSeenNs < 0 ? -1 : blocks.ownMs(machine, previewSeenNs - 1, previewSeenNs + 700'000'000)),
        qlonglong(machine.longestNs(blocks.startedNs(), monoNs()) / 1'000'000));
    std::printf("most CPU time between two turns of the interface thread's loop: %.1f ms\n", longestCpuUs / 1000.0);
    for (const TimedApplication::Dispatch &d : app.longest)
        std::printf(
            "  dispatch of %.1f ms (%.1f ms on the CPU, %ld sleeps, %ld preemptions, %ld page faults): event %d "
            "to %s, ended at %lld ms\n",
            d.wallUs / 1000.0, d.cpuUs / 1000.0, d.waits, d.preempted, d.faults, d.type, d.receiver.constData(),
            qlonglong(d.endedMs));
    for (const TimedApplication::Dispatch &d : app.busiest)
        std::printf("  busiest: %.1f ms on the CPU (%.1f ms wall): event %d to %s, ended at %lld ms\n",
                    d.cpuUs / 1000.0, d.wallUs / 1000.0, d.type, d.receiver.constData(), qlonglong(d.endedMs));
    std::printf("memory: %.1f MB before the file, peak %.1f MB while it was read, %.1f MB in all (%.2f times the "
                "file)\n",
                baseKb / 1024.0, readPeakKb / 1024.0, peakKb / 1024.0, peakKb * 1024.0 / double(fileBytes));
    std::printf("largest resident size sampled: %.1f MB (%s)\n", sampledKb / 1024.0, qPrintable(sampledAt));
    server.kill();
    server.waitForFinished();
    std::printf("ratio=%.2f\n", (peakKb - baseKb) * 1024.0 / double(fileBytes));
    return 0;
}
