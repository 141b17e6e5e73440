// The punch import's dry run on a year-sized file, as staff run it: a file of
// 1,000,000 rows is chosen in the wizard, mapped as guessed and sent for the
// dry run to a local test server (in a process of its own, so that only the
// client's memory is measured), whose answer holds one row per record.
//
//   punch_dry_run [rows]
//
// It prints the longest time the interface thread went without turning its
// event loop (a 1 ms heartbeat), the peak memory of the process and the size
// of the file, and last "ratio=<x>": the memory the run added to the window's
// own (peak resident size minus the size before the file was chosen) over the
// file's size. Targets: the longest block at most 100 ms, the ratio at most 8.

#include "ScriptedFileDialogs.h"
#include "TestServer.h"

#include "data/api/ApiClient.h"
#include "data/api/HttpClient.h"
#include "features/staff/widgets/import/ImportWizard.h"
#include "platform/providers/Providers.h"
#include "platform/services/HostServiceProviders.h"
#include "state/ApiProviders.h"
#include "state/CoreProviders.h"
#include "ui/Pressable.h"
#include "ui/VuvButton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>

using namespace vuv;
using namespace vuv::staff;
using namespace vuv::test;

namespace {

constexpr int kPeople = 500;

QByteArray employeeCode(qint64 person)
{
    return QByteArray("E") + QByteArray::number(1000 + person);
}

// One row per employee and day: "E1001,05/01/2025,09:31,18:02".
QByteArray punchFile(qint64 rows)
{
    QByteArray out = "ID,Date,In,Out\n";
    out.reserve(rows * 30 + 64);
    const QDate first(2020, 1, 1);
    for (qint64 r = 0; r < rows; ++r) {
        const QDate day = first.addDays(r / kPeople);
        out += employeeCode(r % kPeople);
        out += ',';
        out += day.toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
        out += ",09:";
        out += QByteArray::number(10 + r % 50);
        out += ",18:";
        out += QByteArray::number(10 + (r * 7) % 50);
        out += '\n';
    }
    return out;
}

// The server's dry-run answer for `rows` records: one row each, every
// thousandth one an unknown ID.
QByteArray dryRunAnswer(qint64 rows)
{
    const qint64 unmatched = rows / 1000;
    QByteArray out = "{\"dryRun\":true,\"matched\":" + QByteArray::number(rows - unmatched) +
                     ",\"matchedEmployees\":" + QByteArray::number(kPeople) +
                     ",\"noOut\":0,\"read\":" + QByteArray::number(rows) + ",\"rows\":[";
    out.reserve(rows * 170 + 256);
    const QDate first(2020, 1, 1);
    for (qint64 r = 0; r < rows; ++r) {
        if (r > 0)
            out += ',';
        const QByteArray code = employeeCode(r % kPeople);
        const QByteArray day = first.addDays(r / kPeople).toString(Qt::ISODate).toLatin1();
        const bool known = r % 1000 != 999;
        out += "{\"date\":\"" + day + "\",\"employee\":";
        out += known ? "{\"code\":\"" + code + "\",\"id\":\"e" + code + "\",\"name\":\"Employee " + code + "\"}"
                     : QByteArray("null");
        out += ",\"id\":\"" + code + "\",\"inTime\":\"09:" + QByteArray::number(10 + r % 50) +
               "\",\"outTime\":\"18:" + QByteArray::number(10 + (r * 7) % 50) + "\",\"status\":\"" +
               (known ? "matched" : "unmatched") + "\"}";
    }
    out += "],\"skipped\":0,\"unmatched\":" + QByteArray::number(unmatched) + "}";
    return out;
}

int serve(int argc, char **argv, qint64 rows)
{
    QCoreApplication app(argc, argv);
    TestServer server;
    // Bodies of a million records are not kept past their answer.
    QObject::connect(&server, &TestServer::requestReceived, &server, [&server] { server.clear(); });
    server.on("POST", "/api/attendance/punches", Reply::raw(200, "application/json", dryRunAnswer(rows)));
    std::printf("%d\n", int(server.port()));
    std::fflush(stdout);
    return app.exec();
}

qint64 statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Turns the event loop until `done` or the time runs out.
bool waitFor(const std::function<bool()> &done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "--serve") == 0)
        return serve(argc, argv, QByteArray(argv[2]).toLongLong());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const qint64 rows = argc >= 2 ? QByteArray(argv[1]).toLongLong() : 1'000'000;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("punches.csv"));
    qint64 fileBytes = 0;
    {
        const QByteArray bytes = punchFile(rows);
        fileBytes = bytes.size();
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return 1;
    }

    QProcess server;
    server.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--serve"), QString::number(rows)});
    if (!server.waitForReadyRead(120000))
        return 1;
    const int port = server.readLine().trimmed().toInt();

    vuv::HttpClient http;
    ScriptedFileDialogs dialogs;
    auto api = std::make_shared<const ApiClient>(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)),
                                                 QStringLiteral("tok"), &http);
    ProviderContainer container({apiProvider.overrideWithValue(api), httpClientProvider.overrideWithValue(&http),
                                 fileDialogsProvider.overrideWithValue(&dialogs)});
    QWidget window;
    container.attachTo(&window);
    auto *layout = new QVBoxLayout(&window);
    auto *wizard = new ImportWizard;
    layout->addWidget(wizard);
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
    qint64 last = 0;
    qint64 longest = 0;
    QString longestAt;
    qint64 ticks = 0;
    qint64 sampledKb = 0;
    QString sampledAt;
    QTimer heartbeat;
    heartbeat.setInterval(1);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        if (now - last > longest) {
            longest = now - last;
            longestAt = QStringLiteral("step %1%2, ended at %3 ms")
                            .arg(wizard->step())
                            .arg(wizard->isBusy() ? QStringLiteral(", busy") : QString())
                            .arg(now);
        }
        last = now;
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
    wizard->nextButton()->click();
    if (!waitFor([wizard] { return wizard->step() == ImportWizard::preview || !wizard->errorText().isEmpty(); },
                 600000) ||
        wizard->step() != ImportWizard::preview) {
        std::fprintf(stderr, "the dry run failed: %s\n", qPrintable(wizard->errorText()));
        return 1;
    }
    heartbeat.stop();
    const qint64 peakKb = statusKb("VmHWM:");
    std::printf("rows: %lld, file: %.1f MB, read in %lld ms, dry run done in %lld ms, %lld rows in the answer\n",
                qlonglong(rows), fileBytes / 1e6, qlonglong(readMs), qlonglong(total.elapsed()),
                qlonglong(wizard->dryRunRowCount()));
    std::printf("longest block of the interface thread: %lld ms (%s)\n", qlonglong(longest), qPrintable(longestAt));
    std::printf("memory: %.1f MB before the file, peak %.1f MB while it was read, %.1f MB in all (%.2f times the "
                "file)\n",
                baseKb / 1024.0, readPeakKb / 1024.0, peakKb / 1024.0, peakKb * 1024.0 / double(fileBytes));
    std::printf("largest resident size sampled: %.1f MB (%s)\n", sampledKb / 1024.0, qPrintable(sampledAt));
    server.kill();
    server.waitForFinished();
    std::printf("ratio=%.2f\n", (peakKb - baseKb) * 1024.0 / double(fileBytes));
    return 0;
}
