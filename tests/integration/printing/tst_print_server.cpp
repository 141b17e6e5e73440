#include "platform/linux/LinuxPrinting.h"

#include "features/staff/widgets/Toast.h"
#include "features/staff/widgets/documents/PrintedNotice.h"
#include "ui/OverlayHost.h"
#include "ui/Snack.h"

#include "PdfProbe.h"
#include "PrintDialogAnswer.h"

#include "FakeClock.h"
#include "platform/linux/PrintServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QLocalSocket>
#include <QPainter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cups/cups.h>

#include <atomic>
#include <csignal>

using namespace vuv;
using vuv::test::FakeClock;
using vuv::test::PrintAnswer;
using vuv::test::printAnswering;
using vuv::test::ScopedClock;

namespace {

const QString kQueue = QStringLiteral("PDF");

// A print server of the test's own: its configuration, spool, logs and socket
// in a folder of the test's, one queue ("PDF") whose backend keeps each job's
// document in that folder as job-<id>. The machine's own print server, if
// any, is never used or changed.
class TestPrintServer
{
public:
    TestPrintServer()
    {
        const QStringList places{QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/sbin")};
        QStringList missing;
        for (const QString &tool : {u"cupsd"_qs, u"lpadmin"_qs, u"lpstat"_qs, u"cupsenable"_qs, u"cupsdisable"_qs,
                                    u"cupsaccept"_qs, u"cupsreject"_qs, u"cancel"_qs, u"lp"_qs}) {
            QString path = QStandardPaths::findExecutable(tool, places);
            if (path.isEmpty())
                path = QStandardPaths::findExecutable(tool);
            if (path.isEmpty())
                missing << tool;
            m_tools.insert(tool, path);
        }
        if (!missing.isEmpty())
            m_unavailable = u"no print server installed (missing: "_qs + missing.join(u", "_qs) + u")"_qs;
    }
    ~TestPrintServer() { stop(); }

    QString unavailable() const { return m_unavailable; }
    QString socket() const { return m_dir.filePath(u"cups.sock"_qs); }
    QString jobsFolder() const { return m_dir.filePath(u"jobs"_qs); }
    bool running() const { return m_daemon.state() == QProcess::Running; }

    // Starts the server and adds the queue (enabled, accepting, the default);
    // the reason when it does not come up.
    QString start()
    {
        if (running())
            return {};
        const QString root = m_dir.path();
        for (const char *folder : {"conf", "spool", "cache", "state", "log", "jobs", "bin/backend"})
            QDir(root).mkpath(QString::fromLatin1(folder));
        // The backend may write there whatever user the server runs it as.
        QFile::setPermissions(jobsFolder(), QFile::Permissions(0x7777));
        for (const char *part : {"filter", "daemon", "notifier", "cgi-bin", "monitor"})
            QFile::link(u"/usr/lib/cups/"_qs + QString::fromLatin1(part),
                        root + u"/bin/"_qs + QString::fromLatin1(part));
        const QString backend = root + u"/bin/backend/keep"_qs;
        if (!QFile::exists(backend)) {
            write(
                backend,
                "#!/bin/sh\n"
                "# keep:<folder> keeps each job's document there as job-<id>, its copies\n"
                "# and options as args-<id>; with\n"
                "# <folder>/gone there, it fails once as for a device that is gone.\n"
                "[ $# -eq 0 ] && { echo 'direct keep \"Unknown\" \"Keep\"'; exit 0; }\n"
                "dir=${DEVICE_URI#keep:}\n"
                "[ -e \"$dir/gone\" ] && { rm -f \"$dir/gone\"; echo 'ERROR: The printer configuration is incorrect or "
                "the printer no longer exists.' >&2; exit 4; }\n"
                "printf '%s\\n%s\\n' \"$4\" \"$5\" > \"$dir/args-$1\"\n"
                "if [ -n \"$6\" ]; then cat \"$6\"; else cat; fi > \"$dir/job-$1.part\" || exit 1\n"
                "mv \"$dir/job-$1.part\" \"$dir/job-$1\"\n");
            // Run as the server's own user only when no one else may change it.
            QFile::setPermissions(backend, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        write(root + u"/conf/cupsd.conf"_qs, "Listen " + QFile::encodeName(socket()) +
                                                 "\nLogLevel info\nWebInterface No\nBrowsing No\n"
                                                 "DefaultAuthType None\n<Policy default>\n  <Limit All>\n"
                                                 "    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n");
        const QByteArray r = QFile::encodeName(root);
        write(root + u"/conf/cups-files.conf"_qs,
              "ServerRoot " + r + "/conf\nServerBin " + r + "/bin\nRequestRoot " + r + "/spool\nCacheDir " + r +
                  "/cache\nStateDir " + r + "/state\nTempDir " + r + "/spool\nErrorLog " + r +
                  "/log/error_log\nAccessLog " + r + "/log/access_log\nPageLog " + r + "/log/page_log\nPrintcap " + r +
                  "/state/printcap\nSandboxing relaxed\n");
        m_daemon.setProcessChannelMode(QProcess::MergedChannels);
        m_daemon.start(m_tools.value(u"cupsd"_qs), {u"-f"_qs, u"-c"_qs, root + u"/conf/cupsd.conf"_qs, u"-s"_qs,
                                                    root + u"/conf/cups-files.conf"_qs});
        if (!m_daemon.waitForStarted())
            return u"cupsd did not start: "_qs + m_daemon.errorString();
        const bool up = QTest::qWaitFor(
            [this] { return !running() || tool(u"lpstat"_qs, {u"-r"_qs}).contains(u"is running"_qs); }, 30000);
        if (!up || !running())
            return u"cupsd did not come up: "_qs + QString::fromLocal8Bit(m_daemon.readAll()) + errorLog();
        if (QProcess::execute(m_tools.value(u"lpadmin"_qs), {u"-h"_qs, socket(), u"-p"_qs, kQueue, u"-E"_qs, u"-v"_qs,
                                                             u"keep:"_qs + jobsFolder()}) != 0 ||
            QProcess::execute(m_tools.value(u"lpadmin"_qs), {u"-h"_qs, socket(), u"-d"_qs, kQueue}) != 0)
            return u"the queue could not be added: "_qs + errorLog();
        return {};
    }

    void stop()
    {
        if (!running())
            return;
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(20000))
            m_daemon.kill();
        m_daemon.waitForFinished();
    }

    // Runs one of the server's client tools against it; what it printed.
    QString tool(const QString &name, const QStringList &args) const
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(m_tools.value(name), QStringList{u"-h"_qs, socket()} + args);
        process.waitForFinished(20000);
        return QString::fromLocal8Bit(process.readAll());
    }
    // The same, for tools whose answer is only their exit status.
    bool act(const QString &name, const QStringList &args) const
    {
        return QProcess::execute(m_tools.value(name), QStringList{u"-h"_qs, socket()} + args) == 0;
    }

    // The ids of the queue's jobs the server holds, done or not.
    QStringList jobs(bool includeDone) const
    {
        QStringList ids;
        const QString out =
            tool(u"lpstat"_qs, {u"-W"_qs, includeDone ? u"all"_qs : u"not-completed"_qs, u"-o"_qs, kQueue});
        for (const QString &line : out.split(u'\n', Qt::SkipEmptyParts))
            if (line.startsWith(kQueue + u'-'))
                ids << line.section(u' ', 0, 0).mid(kQueue.size() + 1);
        return ids;
    }
    // The copies and the options the queue's backend was given for a job.
    QStringList jobArgs(const QString &job) const
    {
        QFile file(QDir(jobsFolder()).filePath(u"args-"_qs + job));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).split(u'\n') : QStringList();
    }
    // The documents the queue's backend has kept.
    QStringList keptFiles() const { return QDir(jobsFolder()).entryList({u"job-*"_qs}, QDir::Files, QDir::Name); }

    QString errorLog() const
    {
        QFile log(m_dir.filePath(u"log/error_log"_qs));
        return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll().right(4000)) : QString();
    }

private:
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    }

    QTemporaryDir m_dir{QDir::tempPath() + u"/vuv-print.XXXXXX"_qs};
    QHash<QString, QString> m_tools;
    QString m_unavailable;
    QProcess m_daemon;
};

// Stands between the print library and the test's print server on a port of
// its own: it passes every exchange on until a request of the kind it holds
// comes (any at all, or a job's), and from then on answers nothing on that
// connection, as a server that hangs. It runs on a thread of its own: the
// toolkit asks the server from the window's thread, and must be answered
// while that thread waits. A connection held for ten seconds is let go, so
// that a window held by it fails its row rather than hanging the test.
class HangingServer
{
public:
    enum class Hold { everything, jobs };

    HangingServer(const QString &socket, Hold hold) : m_socket(socket), m_hold(hold)
    {
        m_thread.start();
        m_listener = new QTcpServer;
        m_listener->moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            m_listener,
            [this] {
                QObject::connect(m_listener, &QTcpServer::newConnection, m_listener, [this] { accept(); });
                if (m_listener->listen(QHostAddress::LocalHost))
                    m_port = m_listener->serverPort();
            },
            Qt::BlockingQueuedConnection);
    }
    ~HangingServer()
    {
        close();
        m_thread.quit();
        m_thread.wait();
    }

    int port() const { return m_port; }
    // Requests held so far.
    int held() const { return m_held; }
    // Ends every connection, the held ones too.
    void close()
    {
        if (!m_listener)
            return;
        QMetaObject::invokeMethod(
            m_listener, [this] { delete m_listener; }, Qt::BlockingQueuedConnection);
        m_listener = nullptr;
    }

private:
    // Whether what the client sent so far holds a request to hold, from
    // `from` on; `from` moves past the requests seen whole.
    bool holds(const QByteArray &sent, qsizetype &from) const
    {
        if (m_hold == Hold::everything)
            return !sent.isEmpty();
        for (qsizetype end; (end = sent.indexOf("\r\n\r\n", from)) >= 0;) {
            qsizetype body = end + 4;
            // A body sent in chunks starts with its first chunk's size.
            static const QRegularExpression chunk(QStringLiteral("^[0-9A-Fa-f]+\r\n"));
            const QRegularExpressionMatch size = chunk.match(QString::fromLatin1(sent.mid(body, 12)));
            if (size.hasMatch())
                body += size.capturedLength();
            if (sent.size() < body + 4)
                return false; // the operation is still to come
            from = body;
            // An IPP request's operation follows its version: Print-Job,
            // Create-Job, Send-Document.
            const int operation = (uchar(sent.at(body + 2)) << 8) | uchar(sent.at(body + 3));
            if (operation == 0x0002 || operation == 0x0005 || operation == 0x0006)
                return true;
        }
        return false;
    }

    void accept()
    {
        while (QTcpSocket *client = m_listener->nextPendingConnection()) {
            client->setParent(m_listener);
            QLocalSocket *server = nullptr;
            if (m_hold != Hold::everything) {
                server = new QLocalSocket(client);
                server->connectToServer(m_socket);
            }
            auto sent = std::make_shared<QByteArray>();
            auto scanned = std::make_shared<qsizetype>(0);
            auto holding = std::make_shared<bool>(false);
            QObject::connect(client, &QTcpSocket::readyRead, client, [=, this] {
                const QByteArray bytes = client->readAll();
                if (*holding)
                    return;
                sent->append(bytes);
                if (holds(*sent, *scanned)) {
                    *holding = true;
                    ++m_held;
                    QTimer::singleShot(10000, client, [client] { client->abort(); });
                    return;
                }
                if (server)
                    server->write(bytes);
            });
            if (!server)
                continue;
            QObject::connect(server, &QLocalSocket::readyRead, client, [=] {
                const QByteArray bytes = server->readAll();
                if (!*holding)
                    client->write(bytes);
            });
            QObject::connect(server, &QLocalSocket::disconnected, client, [=] {
                if (!*holding)
                    client->disconnectFromHost();
            });
            QObject::connect(client, &QTcpSocket::disconnected, client, [client] { client->deleteLater(); });
        }
    }

    QString m_socket;
    Hold m_hold;
    QThread m_thread;
    QTcpServer *m_listener = nullptr;
    std::atomic<int> m_port = 0;
    std::atomic<int> m_held = 0;
};

// One page with a line of text that the document read back must hold.
const QString kLine = QStringLiteral("Identity card of Asha Verma");

void paintPage(QPagedPaintDevice &device)
{
    QPainter painter(&device);
    QFont font = painter.font();
    font.setPointSize(14);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, device.width(), device.height() / 4), Qt::AlignCenter, kLine);
}

} // namespace

class tst_PrintServer : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestPrintServer> m_server;
    QTemporaryDir m_home;

private slots:
    void initTestCase()
    {
        m_server = std::make_unique<TestPrintServer>();
        if (!m_server->unavailable().isEmpty())
            QSKIP(qPrintable(m_server->unavailable()));
        // Before the print library is first used: it keeps where its server
        // is, and the user's own settings of it are never read.
        qputenv("CUPS_SERVER", QFile::encodeName(m_server->socket()));
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(u".config"_qs)));
        QVERIFY(QDir(m_home.path()).mkpath(u"Documents"_qs));
    }

    // Each row starts with the server up, its queue enabled, accepting and empty.
    void init()
    {
        const QString failed = m_server->start();
        QVERIFY2(failed.isEmpty(), qPrintable(failed));
        QVERIFY(m_server->act(u"cupsenable"_qs, {kQueue}));
        QVERIFY(m_server->act(u"cupsaccept"_qs, {kQueue}));
        QVERIFY(m_server->act(u"cancel"_qs, {u"-a"_qs, kQueue}));
        QTRY_VERIFY(m_server->jobs(false).isEmpty());
    }

    void cleanupTestCase() { m_server.reset(); }

    // What the person is told after the dialog was answered with the queue (or,
    // with the server stopped, the only printer it offers: a file), and what
    // the print server holds.
    void printerTellsWhatTheServerDid_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<bool>("painted");
        QTest::newRow("accepting: the job is there and printed")
            << u"accepting"_qs << u"Sent to PDF"_qs << QString() << true;
        QTest::newRow("paused: the job waits in the queue")
            << u"paused"_qs << u"Sent to PDF. The printer PDF is paused; the job waits until it is resumed"_qs
            << QString() << true;
        QTest::newRow("refusing jobs: nothing is sent")
            << u"refusing"_qs << QString() << u"The printer PDF is not accepting jobs"_qs << false;
        // Set to refuse jobs after the dialog closed: the server's answer to
        // the document itself is what tells.
        QTest::newRow("refusing once the dialog closed: nothing is sent")
            << u"refusing while painting"_qs << QString() << u"The printer PDF is not accepting jobs"_qs << true;
        // Stopped by the server itself after its device failed: told as
        // stopped, in the server's words, and the job is held.
        QTest::newRow("stopped after an error: said with the server's reason")
            << u"stopped after an error"_qs
            << u"Sent to PDF. The printer PDF has stopped: The printer configuration is incorrect or the printer no "
               "longer exists. The job waits until the printer is started again"_qs
            << QString() << true;
        QTest::newRow("server stopped: saved to a file")
            << u"stopped"_qs << u"Saved to Card.pdf"_qs << QString() << true;
    }

    void printerTellsWhatTheServerDid()
    {
        QFETCH(QString, queue);
        QFETCH(QString, said);
        QFETCH(QString, failure);
        QFETCH(bool, painted);
        TestPrintServer &server = *m_server;
        if (queue == u"paused"_qs)
            QVERIFY(server.act(u"cupsdisable"_qs, {kQueue}));
        else if (queue == u"refusing"_qs)
            QVERIFY(server.act(u"cupsreject"_qs, {kQueue}));
        else if (queue == u"stopped"_qs)
            server.stop();
        else if (queue == u"stopped after an error"_qs) {
            // A job of someone else's meets the failing device first.
            QFile gone(QDir(server.jobsFolder()).filePath(u"gone"_qs));
            QVERIFY(gone.open(QIODevice::WriteOnly));
            gone.close();
            QFile first(m_home.filePath(u"first.txt"_qs));
            QVERIFY(first.open(QIODevice::WriteOnly));
            first.write("first\n");
            first.close();
            QVERIFY(server.act(u"lp"_qs, {u"-d"_qs, kQueue, u"-o"_qs, u"raw"_qs, first.fileName()}));
            QTRY_VERIFY_WITH_TIMEOUT(server.tool(u"lpstat"_qs, {u"-p"_qs, kQueue}).contains(u"disabled"_qs), 30000);
        }
        const QStringList jobsBefore = server.jobs(true);
        const QStringList keptBefore = server.keptFiles();

        QWidget window;
        window.resize(900, 700);
        window.show();
        LinuxPrinting printing;
        printing.setParentWindow(&window);
        QTemporaryDir files;
        const QString file = files.filePath(u"Card.pdf"_qs);
        bool didPaint = false;
        PrintAnswer outcome;
        printAnswering(
            printing, u"Card"_qs,
            [&](QPagedPaintDevice &device) {
                didPaint = true;
                if (queue == u"refusing while painting"_qs)
                    QVERIFY(server.act(u"cupsreject"_qs, {kQueue}));
                paintPage(device);
            },
            [&](QPrintDialog *dialog) {
                // "Print to File" proposes the folder documents are saved in.
                auto *fileName = dialog->findChild<QLineEdit *>(u"filename"_qs);
                QVERIFY(fileName);
                QCOMPARE(fileName->text(), m_home.filePath(u"Documents/Card.pdf"_qs));
                if (queue == u"stopped"_qs) {
                    // Without a server the dialog has no queue to offer.
                    QCOMPARE(QPrinterInfo::availablePrinterNames(), QStringList());
                    dialog->printer()->setOutputFileName(file);
                } else {
                    QCOMPARE(QPrinterInfo::availablePrinterNames(), QStringList{kQueue});
                    dialog->printer()->setPrinterName(kQueue);
                    dialog->printer()->setOutputFileName(QString());
                }
                dialog->done(QDialog::Accepted);
            },
            outcome);
        QVERIFY(!QTest::currentTestFailed());
        QCOMPARE(didPaint, painted);

        if (!failure.isEmpty()) {
            QCOMPARE(outcome.error, failure);
            QVERIFY(!outcome.sent);
            // The server holds no job, and nothing came out.
            QCOMPARE(server.jobs(true), jobsBefore);
            QCOMPARE(server.keptFiles(), keptBefore);
            return;
        }
        QVERIFY2(outcome.error.isEmpty(), qPrintable(outcome.error));
        QVERIFY(outcome.sent);
        // What the person sees, as the pages show it.
        staff::showPrinted(&window, *outcome.sent, u"Sent to "_qs + staff::queueName(*outcome.sent), &printing);
        QWidget *bar = OverlayHost::of(&window)->bar();
        if (queue == u"stopped"_qs) {
            auto *snack = qobject_cast<SnackBar *>(bar);
            QVERIFY(snack);
            QCOMPARE(snack->message(), said + u" in "_qs + QFileInfo(files.path()).fileName());
            QFile saved(file);
            QVERIFY(saved.open(QIODevice::ReadOnly));
            QVERIFY(test::PdfProbe(saved.readAll()).text().contains(kLine));
            return;
        }
        auto *toast = qobject_cast<staff::Toast *>(bar);
        QVERIFY(toast);
        QCOMPARE(toast->text(), said);
        QVERIFY(!toast->isError());

        // The server took one job of the queue.
        QStringList added = server.jobs(true);
        for (const QString &id : jobsBefore)
            added.removeAll(id);
        QCOMPARE(added.size(), 1);
        const QString job = added.constFirst();
        if (queue == u"paused"_qs || queue == u"stopped after an error"_qs) {
            // Held, not printed, until the queue is resumed.
            QVERIFY(server.jobs(false).contains(job));
            QCOMPARE(server.keptFiles(), keptBefore);
            QVERIFY(server.act(u"cupsenable"_qs, {kQueue}));
        }
        QTRY_VERIFY_WITH_TIMEOUT(server.keptFiles().contains(u"job-"_qs + job), 30000);
        QFile kept(QDir(server.jobsFolder()).filePath(u"job-"_qs + job));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        const test::PdfProbe pdf(kept.readAll());
        QCOMPARE(pdf.pages(), 1);
        QVERIFY(pdf.text().contains(kLine));
    }

    // What the person chose in the dialog beyond the queue reaches the server
    // with the job: the copies, and the pages to print.
    void dialogChoicesReachTheServer()
    {
        TestPrintServer &server = *m_server;
        const QStringList jobsBefore = server.jobs(true);
        QWidget window;
        window.resize(900, 700);
        window.show();
        LinuxPrinting printing;
        printing.setParentWindow(&window);
        PrintAnswer outcome;
        printAnswering(
            printing, u"Card"_qs, paintPage,
            [&](QPrintDialog *dialog) {
                dialog->printer()->setPrinterName(kQueue);
                dialog->printer()->setOutputFileName(QString());
                // As the dialog's controls leave them on the printer.
                dialog->printer()->setCopyCount(2);
                dialog->printer()->setPrintRange(QPrinter::PageRange);
                dialog->printer()->setPageRanges(QPageRanges::fromString(u"1"_qs));
                dialog->done(QDialog::Accepted);
            },
            outcome);
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY2(outcome.error.isEmpty(), qPrintable(outcome.error));
        QVERIFY(outcome.sent);
        QStringList added = server.jobs(true);
        for (const QString &id : jobsBefore)
            added.removeAll(id);
        QCOMPARE(added.size(), 1);
        const QString job = added.constFirst();
        QTRY_VERIFY_WITH_TIMEOUT(server.keptFiles().contains(u"job-"_qs + job), 30000);
        const QStringList args = server.jobArgs(job);
        QCOMPARE(args.value(0), u"2"_qs);
        QVERIFY2(args.value(1).split(u' ').contains(u"page-ranges=1"_qs), qPrintable(args.value(1)));
    }

    // A print server that takes the connection and never answers (an office
    // server that hangs, a local one stuck), from the first question or only
    // once the job comes after it answered the dialog's questions: the window
    // goes on turning while it is asked, and the person is told once the
    // program's limit has passed; nothing is printed.
    void silentPrintServerNeverHoldsTheWindow_data()
    {
        QTest::addColumn<bool>("answersTheDialog");
        QTest::newRow("silent from the first question") << false;
        QTest::newRow("answers the dialog, never the job") << true;
    }

    void silentPrintServerNeverHoldsTheWindow()
    {
        QFETCH(bool, answersTheDialog);
        HangingServer silent(m_server->socket(),
                             answersTheDialog ? HangingServer::Hold::jobs : HangingServer::Hold::everything);
        QVERIFY(silent.port() > 0);
        // The window's thread asks that server from now on, as the toolkit's
        // printing on it would.
        const QByteArray address = "127.0.0.1:" + QByteArray::number(silent.port());
        cupsSetServer(address.constData());
        const auto restore = qScopeGuard([] { cupsSetServer(nullptr); });
        FakeClock clock;
        ScopedClock useClock(clock);
        const QStringList jobsBefore = m_server->jobs(true);

        QWidget window;
        window.resize(900, 700);
        window.show();
        LinuxPrinting printing;
        printing.setParentWindow(&window);
        auto outcome = std::make_shared<PrintAnswer>();
        auto run = [](Printing &p, std::shared_ptr<PrintAnswer> o) -> QCoro::Task<void> {
            try {
                o->sent = co_await p.print(u"Card"_qs, paintPage);
            } catch (const StateError &e) {
                o->error = e.message();
            }
            o->done = true;
        };
        QElapsedTimer held;
        held.start();
        auto task = run(printing, outcome);
        // Asking returns to the window at once, far within the print
        // library's own wait of a minute.
        QVERIFY2(held.elapsed() < 2000, qPrintable(QString::number(held.elapsed())));
        if (answersTheDialog) {
            QTRY_VERIFY_WITH_TIMEOUT(test::openPrintDialog(), 20000);
            QPrintDialog *dialog = test::openPrintDialog();
            dialog->printer()->setPrinterName(kQueue);
            dialog->printer()->setOutputFileName(QString());
            held.restart();
            dialog->done(QDialog::Accepted);
            QVERIFY2(held.elapsed() < 2000, qPrintable(QString::number(held.elapsed())));
        }
        // The server has the question (or the job) and holds it.
        QTRY_VERIFY_WITH_TIMEOUT(silent.held() > 0, 20000);

        // While the server holds it, a timer of the window's fires on time.
        QElapsedTimer waited;
        waited.start();
        qint64 firedAfter = -1;
        QTimer::singleShot(50, &window, [&] { firedAfter = waited.elapsed(); });
        QTRY_VERIFY_WITH_TIMEOUT(firedAfter >= 0, 20000);
        QVERIFY2(firedAfter < 2000, qPrintable(QString::number(firedAfter)));
        QVERIFY(!outcome->done);
        QVERIFY(!test::openPrintDialog());

        // Told as the program's limit passes, not after the print library's
        // own wait (five seconds and more, again on each retry).
        clock.advance(kPrintServerLimitMs);
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 3000);
        QCOMPARE(outcome->error, u"The print server isn't answering"_qs);
        QVERIFY(!outcome->sent);
        QVERIFY(!test::openPrintDialog());
        // Nothing of it reached the queue, and nothing will come out later.
        silent.close();
        QCOMPARE(m_server->jobs(true), jobsBefore);
    }
};

QTEST_MAIN(tst_PrintServer)
#include "tst_print_server.moc"
