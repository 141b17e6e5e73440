// The backup tab with a large backup, as an administrator uses it: a backup
// file of 210 MiB is chosen and sent for the restore's dry run, the
// confirmation comes up, the restore is confirmed and sent for real; then a
// backup of the same size is downloaded into a file. The server is a local
// test server in a process of its own, so that only the client's memory is
// measured.
//
//   backup_restore [MiB]      the backup's size (210 by default)
//
// A slow line, run by hand (a 210 MiB backup at 150 KiB/s takes about 24
// minutes): BACKUP_LINE_KIB=<KiB/s> has the server send the download at that
// steady rate, BACKUP_LINE_UP_KIB=<KiB/s> has it read uploads at that rate.
// Then the backup is downloaded first, its progress printed every minute,
// and the downloaded file is what is restored.
//
// The download runs twice: alone, and beside a busy disk (a thread of the
// bench writing gigabytes of a file of its own in the same folder as fast as
// the disk takes them, as another program copying a large file does). Its
// block is held to the same 100 ms. Beside the same busy disk the month's
// payroll register (500 lines) is exported to a spreadsheet from the Tools
// page's card: the workbook passes through a temporary file before it is saved.
//
// For each phase it prints the longest time the interface thread went
// without turning its event loop (a 1 ms heartbeat), from its start to 500 ms
// after its end and the memory the phase
// added to the window's own (peak resident size minus the size at its
// start), as a multiple of the file's size; last "ratio=<x>": that multiple
// for the restore (the file is held while the confirmation waits, so about
// 1 is the floor). Targets: no block over 100 ms of the window's own (a loaded
// virtual machine stops every thread at times: the part of a block in which
// a thread that only sleeps was held too is the machine's, and is printed
// apart); memory a small multiple of the file. BACKUP_WATCHDOG=1 samples the interface thread's stacks (kernel
// and its own) through a block past 40 ms (BACKUP_WATCHDOG=<ms>: past that).

#include "FixedSession.h"
#include "Measure.h"
#include "ScriptedFileDialogs.h"
#include "TestServer.h"
#include "Watchdog.h"

#include "data/api/ApiClient.h"
#include "data/api/HttpClient.h"
#include "features/staff/settings_screen/BackupTab.h"
#include "features/staff/tools_screen/ExportCards.h"
#include "features/staff/widgets/HrConfirm.h"
#include "features/staff/widgets/HrTextButton.h"
#include "features/staff/widgets/Toast.h"
#include "payroll/PayrollRegister.h"
#include "platform/providers/Providers.h"
#include "platform/services/HostServiceProviders.h"
#include "state/ApiProviders.h"
#include "state/CoreProviders.h"
#include "state/SessionController.h"
#include "ui/OverlayHost.h"
#include "ui/VuvButton.h"
#include "widgets/LateWrite.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <functional>
#include <thread>

using namespace vuv;
using namespace vuv::staff;
using namespace vuv::staff::settings;
using namespace vuv::staff::tools;
using namespace vuv::test;
using namespace vuv::bench;

namespace {

// A backup as the server writes one: the settings, the people, and years of
// attendance, one record per employee and day, until it reaches `bytes`.
qint64 writeBackup(const QString &path, qint64 bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return -1;
    QByteArray out =
        R"({"version":3,"createdAt":"2026-12-14T12:30:00Z","settings":{"company":{"name":"Brellcourt Interiors"}},"employees":[)";
    for (int e = 0; e < 500; ++e) {
        if (e > 0)
            out += ',';
        out += R"({"id":"e)" + QByteArray::number(1000 + e) + R"(","code":"BC)" + QByteArray::number(1000 + e) +
               R"(","name":"Employee )" + QByteArray::number(e) + R"(","active":true})";
    }
    out += R"(],"attendance":[)";
    qint64 written = 0;
    const QDate first(2015, 1, 1);
    const QByteArray end = "]}";
    for (qint64 r = 0;; ++r) {
        QByteArray row = r > 0 ? "," : "";
        row += R"({"employeeId":"e)" + QByteArray::number(1000 + r % 500) + R"(","date":")" +
               first.addDays(r / 500).toString(Qt::ISODate).toLatin1() + R"(","inTime":"09:)" +
               QByteArray::number(10 + r % 50) + R"(","outTime":"18:)" + QByteArray::number(10 + (r * 7) % 50) +
               R"(","status":"present","note":"Śrī site visit"})";
        if (written + out.size() + row.size() + end.size() > bytes)
            break;
        out += row;
        if (out.size() >= (1 << 20)) {
            written += f.write(out);
            out.clear();
        }
    }
    out += end;
    written += f.write(out);
    return written == f.size() ? written : -1;
}

// A month's register of 500 lines, as the server sends it.
QJsonObject payrollRegister(const QString &monthKey)
{
    PayrollRegister reg;
    reg.yearMonth = monthKey;
    reg.constants = MonthConstants{31, 1, 5, 25};
    for (int e = 0; e < 500; ++e) {
        PayrollLine l;
        l.employeeId = QStringLiteral("e%1").arg(1000 + e);
        l.employeeCode = QStringLiteral("BC%1").arg(1000 + e);
        l.employeeName = QStringLiteral("Employee %1").arg(e);
        l.department = QStringLiteral("Department %1").arg(e % 7);
        l.monthlySalaryPaise = 2500000 + e * 137;
        l.present = 22;
        l.paidDays = 29.5;
        l.earnedPaise = 2400000 + e * 131;
        l.otMinutes = 95 + e;
        l.otRatePaise = 15050;
        l.otPayPaise = 23750 + e;
        l.bonusPaise = 50000;
        l.otherDeductionPaise = 10000;
        reg.lines << l;
    }
    reg.totals.employees = 500;
    return QJsonObject{{QStringLiteral("register"), reg.toJson()}};
}

int serve(int argc, char **argv, const QString &backupPath, const QString &monthKey)
{
    QCoreApplication app(argc, argv);
    QFile file(backupPath);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    TestServer server;
    // Bodies of hundreds of megabytes are not kept past their answer.
    QObject::connect(&server, &TestServer::requestReceived, &server, [&server] { server.clear(); });
    const QJsonObject diff = QJsonDocument::fromJson(R"({"tables":{"employees":{"current":500,"backup":500}},
        "payroll":[],"attendanceAfterBackup":12,"reportsAfterBackup":3})")
                                 .object();
    server.on("POST", "/api/backup/restore", Reply::json(200, QJsonObject{{"diff", diff}}));
    Reply backup = Reply::raw(200, "application/json", file.readAll());
    // A steady slow line: a tenth of the second's bytes every 100 ms.
    if (const int kib = qEnvironmentVariableIntValue("BACKUP_LINE_KIB"); kib > 0) {
        backup.chunkBytes = kib * 1024 / 10;
        backup.chunkDelayMs = 100;
    }
    if (const int kib = qEnvironmentVariableIntValue("BACKUP_LINE_UP_KIB"); kib > 0)
        server.setReadThrottle(kib * 1024 / 10, 100);
    server.on("GET", "/api/backup", backup);
    server.on("GET", "/api/payroll/" + monthKey.toLatin1(), Reply::json(200, payrollRegister(monthKey)));
    std::printf("%d\n", int(server.port()));
    std::fflush(stdout);
    return app.exec();
}

// Another program writing a large file beside the download, as fast as
// the disk takes it: 4 MiB at a time, from the start again past 6 GiB. Its
// pages waiting for the disk pass the kernel's bound on them (a fifth of
// the memory), past which every program's write waits while the disk
// writes them out.
class BusyDisk
{
public:
    explicit BusyDisk(const QString &path)
        : m_thread([this, path] {
              QFile file(path);
              if (!file.open(QIODevice::WriteOnly))
                  return;
              const QByteArray block(4 * 1024 * 1024, 'b');
              qint64 written = 0;
              while (!m_stop.load()) {
                  if (file.write(block) != block.size())
                      break;
                  written += block.size();
                  if (written >= 6LL * 1024 * 1024 * 1024) {
                      file.seek(0);
                      written = 0;
                  }
              }
              file.close();
              file.remove();
          })
    {}
    ~BusyDisk()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The peak resident size counted afresh from now.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The gaps between two beats of a 1 ms timer: the longest the interface
// thread went without turning its event loop, read against the machine's
// own stalls.
struct Heartbeat
{
    QTimer timer;
    Blocks blocks;

    Heartbeat()
    {
        timer.setInterval(1);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            Watchdog::beat();
            blocks.beat();
        });
    }
    void start()
    {
        blocks.start();
        timer.start();
    }
    void stop()
    {
        timer.stop();
        Watchdog::heartbeatStopped();
        blocks.stop();
    }
};

// Times every event the interface thread dispatches from its loop (the
// outermost only) and keeps the longest of a phase with what received it:
// where a block comes from.
class TimedApplication : public QApplication
{
public:
    using QApplication::QApplication;
    qint64 longestUs = 0;
    QByteArray longestWhat;
    // The dispatch that took the most of the thread's CPU time: the work a
    // slower or loaded machine stretches (at a 5x slowdown 20 ms of it is 100).
    qint64 busiestUs = 0;
    QByteArray busiestWhat;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (m_depth > 0 || QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        ++m_depth;
        const QByteArray what =
            QByteArray(receiver->metaObject()->className()) + " (event " + QByteArray::number(int(event->type())) + ')';
        QElapsedTimer wall;
        wall.start();
        const qint64 cpu = threadCpuUs();
        Watchdog::dispatchBegins();
        const bool done = QApplication::notify(receiver, event);
        Watchdog::dispatchEnds();
        --m_depth;
        if (const qint64 us = wall.nsecsElapsed() / 1000; us > longestUs) {
            longestUs = us;
            longestWhat = what;
        }
        const qint64 cpuUs = threadCpuUs() - cpu;
        if (cpuUs > busiestUs) {
            busiestUs = cpuUs;
            busiestWhat = what;
        }
        // BACKUP_DISPATCH_LOG=<ms>: each dispatch that took that much CPU
        // time, with when it ended on the monotonic clock (as perf's
        // timestamps are), to find what it did.
        if (m_logUs > 0 && cpuUs >= m_logUs) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::fprintf(stderr, "dispatch %.1f ms CPU, %.1f ms wall, to %s, ended at %lld.%06ld\n", cpuUs / 1000.0,
                         wall.nsecsElapsed() / 1e6, what.constData(), (long long)now.tv_sec, now.tv_nsec / 1000);
        }
        return done;
    }

private:
    int m_depth = 0;
    const qint64 m_logUs = qEnvironmentVariableIntValue("BACKUP_DISPATCH_LOG") * 1000LL;
};

struct Phase
{
    qint64 blockMs = 0;
    // The window's own part of its longest block, and the machine's longest
    // stall of a sleeping thread in the phase.
    qint64 ownMs = 0;
    qint64 machineMs = 0;
    qint64 dispatchUs = 0;
    QByteArray dispatch;
    qint64 busiestUs = 0;
    QByteArray busiest;
    qint64 addedKb = 0;
    qint64 ms = 0;
};

QString lastToast(QWidget &window)
{
    const auto toasts = window.findChildren<Toast *>();
    return toasts.isEmpty() ? QString() : toasts.last()->text();
}

// Whether a toast came up since `before` (the newest toast then).
bool newToast(QWidget &window, const QPointer<Toast> &before)
{
    const auto toasts = window.findChildren<Toast *>();
    return !toasts.isEmpty() && toasts.last() != before.data();
}

QPointer<Toast> newestToast(QWidget &window)
{
    const auto toasts = window.findChildren<Toast *>();
    return toasts.isEmpty() ? nullptr : toasts.last();
}

HrConfirmDialog *confirmation(QWidget &window)
{
    OverlayRoute *top = OverlayHost::of(&window)->topRoute();
    if (!top)
        return nullptr;
    if (auto *panel = qobject_cast<HrConfirmDialog *>(top->panel()))
        return panel;
    return top->panel()->findChild<HrConfirmDialog *>();
}

QByteArray sha256(const QString &path)
{
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    return f.open(QIODevice::ReadOnly) && hash.addData(&f) ? hash.result().toHex() : QByteArray();
}

// The bytes of a download so far: its temporary file, unnamed until it is
// whole, is found among the open files as one in the chosen file's folder.
qint64 partBytes(const QString &chosen)
{
    const QString folder = QFileInfo(chosen).absolutePath() + QLatin1Char('/');
    qint64 bytes = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot))
        if (fd.symLinkTarget().startsWith(folder) && !fd.symLinkTarget().endsWith(QStringLiteral(".json")))
            bytes += QFileInfo(fd.absoluteFilePath()).size();
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 4 && qstrcmp(argv[1], "--serve") == 0)
        return serve(argc, argv, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TimedApplication app(argc, argv);
    const qint64 mib = argc >= 2 ? QByteArray(argv[1]).toLongLong() : 210;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vuv-backup-2026-12-14.json"));
    const qint64 fileBytes = writeBackup(path, mib * 1024 * 1024);
    if (fileBytes <= 0)
        return 1;

    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    runApart(server);
    // The month the export card offers first.
    const QString monthKey = ExportCards::monthChoices(QDate::currentDate()).first().first;
    server.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--serve"), path, monthKey});
    if (!server.waitForReadyRead(120000))
        return 1;
    const int port = server.readLine().trimmed().toInt();
    const QUrl url(QStringLiteral("http://127.0.0.1:%1").arg(port));

    vuv::HttpClient http;
    ScriptedFileDialogs dialogs;
    auto api = std::make_shared<const ApiClient>(url, QStringLiteral("tok"), &http);
    SessionState session;
    session.server = url;
    session.token = QStringLiteral("tok");
    session.account =
        Account{QStringLiteral("a1"), QStringLiteral("meera"), QStringLiteral("Meera Iyer"), Role::admin, {}};
    ProviderContainer container(
        {apiProvider.overrideWithValue(api), httpClientProvider.overrideWithValue(&http),
         fileDialogsProvider.overrideWithValue(&dialogs),
         sessionProvider.overrideWith([session] { return std::make_unique<FixedSessionController>(session); })});
    QWidget window;
    container.attachTo(&window);
    auto *tab = new BackupTab(&container);
    auto *cards = new ExportCards(&container);
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(tab);
    layout->addWidget(cards);
    window.resize(1280, 900);
    window.show();
    // The session is known and the transport up (a first call loads libcurl),
    // as when staff reach the tab.
    if (!waitFor([tab] { return !tab->showsAdminsOnly(); }, 10000))
        return 1;
    {
        bool answered = false;
        auto ask = [api, &answered]() -> QCoro::Task<void> {
            try {
                auto call = api->send("GET", QStringLiteral("/api/me"));
                co_await std::move(call);
            } catch (...) {
            }
            answered = true;
        };
        auto asking = ask();
        if (!waitFor([&answered] { return answered; }, 60000))
            return 1;
    }
    waitFor([] { return false; }, 300);

    Heartbeat beat;
    const MachineStalls machine;
    // BACKUP_WATCHDOG=<ms>: stacks of the interface thread through a block past that.
    Watchdog watchdog("BACKUP_WATCHDOG");
    QElapsedTimer clock;
    // Each phase is timed to its end and then 500 ms on: what comes right
    // after the server answers (the confirmation built and first painted,
    // the toast, what the call's end lets go of) blocks the window as much.
    const bool slowLine =
        qEnvironmentVariableIntValue("BACKUP_LINE_KIB") > 0 || qEnvironmentVariableIntValue("BACKUP_LINE_UP_KIB") > 0;
    const int phaseLimitMs = slowLine ? 3 * 3600 * 1000 : 600000;
    const auto run = [&](const std::function<void()> &start, const std::function<bool()> &done) {
        Phase p;
        const qint64 baseKb = statusKb("VmRSS:");
        resetPeak();
        app.longestUs = 0;
        app.busiestUs = 0;
        beat.start();
        clock.start();
        start();
        if (!waitFor(done, phaseLimitMs))
            p.ms = -1;
        else
            p.ms = clock.elapsed();
        waitFor([] { return false; }, 500);
        beat.stop();
        p.blockMs = beat.blocks.longestMs();
        p.ownMs = beat.blocks.ownMs(machine);
        p.machineMs = machine.longestNs(beat.blocks.startedNs(), monoNs()) / 1'000'000;
        p.dispatchUs = app.longestUs;
        p.dispatch = app.longestWhat;
        p.busiestUs = app.busiestUs;
        p.busiest = app.busiestWhat;
        p.addedKb = statusKb("VmHWM:") - baseKb;
        return p;
    };
    const auto print = [fileBytes](const char *name, const Phase &p) {
        std::printf("%-34s %8lld ms  longest block %4lld ms  added %7.1f MiB (%.2f x the file)\n", name,
                    (long long)p.ms, (long long)p.blockMs, p.addedKb / 1024.0, p.addedKb * 1024.0 / double(fileBytes));
        std::printf("%-34s the window's own part of a block %lld ms; the machine stalled a sleeping thread up "
                    "to %lld ms\n",
                    "", (long long)p.ownMs, (long long)p.machineMs);
        std::printf("%-34s longest dispatch %.1f ms, to %s\n", "", p.dispatchUs / 1000.0, p.dispatch.constData());
        std::printf("%-34s most CPU in a dispatch %.1f ms, to %s\n", "", p.busiestUs / 1000.0, p.busiest.constData());
    };
    std::printf("backup file: %.1f MiB\n", fileBytes / 1048576.0);

    const QString saved = dir.filePath(QStringLiteral("downloaded.json"));
    Phase dry, real, download, busyDownload, busyExport;
    const auto restoreFrom = [&](const QString &chosen) {
        QPointer<Toast> before = newestToast(window);
        dry = run(
            [&] {
                dialogs.choose(chosen);
                tab->restore();
            },
            [&] { return confirmation(window) != nullptr || newToast(window, before); });
        print("restore: read, check, dry run", dry);
        HrConfirmDialog *dialog = confirmation(window);
        if (!dialog) {
            std::printf("no confirmation: %s\n", qPrintable(lastToast(window)));
            return false;
        }
        before = newestToast(window);
        real = run(
            [&] {
                QTest::mouseClick(dialog->tickRow(), Qt::LeftButton);
                dialog->confirmButton()->click();
            },
            [&] { return newToast(window, before) && lastToast(window) != writeCheckingText(); });
        print("restore: the real run", real);
        std::printf("restore ended with: %s\n", qPrintable(lastToast(window)));
        return lastToast(window) == QStringLiteral("Backup restored");
    };
    const auto downloadInto = [&] {
        // On a slow line, what the person sees every minute: the spinner on
        // "Download" and the bytes arrived so far.
        QElapsedTimer since;
        since.start();
        QTimer progress;
        progress.setInterval(60000);
        QObject::connect(&progress, &QTimer::timeout, [&] {
            const qint64 bytes = partBytes(saved);
            std::printf("  %5.1f min: %7.1f MiB (%.1f KiB/s), spinner %s\n", since.elapsed() / 60000.0,
                        bytes / 1048576.0, bytes / 1024.0 / (since.elapsed() / 1000.0),
                        tab->downloadButton()->isLoading() ? "shown" : "gone");
            std::fflush(stdout);
        });
        if (slowLine)
            progress.start();
        const QPointer<Toast> before = newestToast(window);
        download = run(
            [&] {
                dialogs.choose(saved);
                tab->download();
            },
            [&] { return newToast(window, before); });
        print("download into a file", download);
        std::printf("download ended with: %s\n", qPrintable(lastToast(window)));
        const bool same = QFile(saved).size() == fileBytes && sha256(saved) == sha256(path);
        std::printf("downloaded file whole: %s\n", same ? "yes" : "no");
        return lastToast(window) == QStringLiteral("Saved downloaded.json") && same;
    };
    // Beside another program's writes: every piece of the download, and its
    // commit, waits behind them at the disk.
    const auto downloadBesideABusyDisk = [&] {
        const QString busySaved = dir.filePath(QStringLiteral("downloaded-busy.json"));
        const QPointer<Toast> before = newestToast(window);
        {
            BusyDisk disk(dir.filePath(QStringLiteral("other-program.bin")));
            // The other program's pages fill the disk's cache first.
            waitFor([] { return false; }, 5000);
            busyDownload = run(
                [&] {
                    dialogs.choose(busySaved);
                    tab->download();
                },
                [&] { return newToast(window, before); });
        }
        print("download beside a busy disk", busyDownload);
        std::printf("download beside a busy disk ended with: %s\n", qPrintable(lastToast(window)));
        const bool same = QFile(busySaved).size() == fileBytes && sha256(busySaved) == sha256(path);
        std::printf("downloaded file whole: %s\n", same ? "yes" : "no");
        QFile::remove(busySaved);
        return lastToast(window) == QStringLiteral("Saved downloaded-busy.json") && same;
    };
    const auto exportBesideABusyDisk = [&] {
        const QString chosen = dir.filePath(ExportCards::fileName(ExportCards::Kind::payroll, monthKey));
        const QPointer<Toast> before = newestToast(window);
        {
            BusyDisk disk(dir.filePath(QStringLiteral("other-program.bin")));
            waitFor([] { return false; }, 5000);
            busyExport = run(
                [&] {
                    dialogs.choose(chosen);
                    cards->setMonth(ExportCards::Kind::payroll, monthKey);
                    cards->run(ExportCards::Kind::payroll);
                },
                [&] { return newToast(window, before); });
        }
        print("payroll export beside a busy disk", busyExport);
        std::printf("payroll export beside a busy disk ended with: %s (%lld bytes)\n", qPrintable(lastToast(window)),
                    (long long)QFile(chosen).size());
        const bool saved = lastToast(window).startsWith(QStringLiteral("Exported ")) && QFile(chosen).size() > 0;
        QFile::remove(chosen);
        return saved;
    };
    // On a slow line the downloaded file is what is restored.
    const bool ok = slowLine
                        ? downloadInto() && restoreFrom(saved)
                        : restoreFrom(path) && downloadInto() && downloadBesideABusyDisk() && exportBesideABusyDisk();

    server.kill();
    server.waitForFinished();
    const qint64 worst =
        std::max({dry.blockMs, real.blockMs, download.blockMs, busyDownload.blockMs, busyExport.blockMs});
    const qint64 own = std::max({dry.ownMs, real.ownMs, download.ownMs, busyDownload.ownMs, busyExport.ownMs});
    std::printf("download beside a busy disk: longest block %lld ms, the window's own part %lld ms (target 100)\n",
                (long long)busyDownload.blockMs, (long long)busyDownload.ownMs);
    std::printf("payroll export beside a busy disk: longest block %lld ms, the window's own part %lld ms (target "
                "100)\n",
                (long long)busyExport.blockMs, (long long)busyExport.ownMs);
    std::printf("longest block %lld ms; the window's own part of a block at most %lld ms (target 100)\n",
                (long long)worst, (long long)own);
    std::printf("ratio=%.2f\n", std::max(dry.addedKb, real.addedKb) * 1024.0 / double(fileBytes));
    return ok ? 0 : 1;
}
