/*
 * Tests reminders that are kept as pairs of systemd user units, a timer and the service it starts.
 * The first cases check the unit texts alone: calendar lines, settings and the quoting of
 * arguments. The others run apply(), removeAll() and removeOwnedBy() against a FakeSystemctl,
 * which supplies a unit folder and a program and records the calls made to it, so that both the
 * files left and the order of the calls can be compared. What exists and whose it is gets read
 * back from the unit folder, so it also works for units written by another object.
 */
#include "platform/linux/SystemdUserTimers.h"

#include "AsyncTest.h"
#include "FakeSystemctl.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vuv;
using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened reads as an empty text, so a contains() check on it simply fails.
QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The lines of a unit that set something, "Key=value".
QStringList settings(const QString &unit)
{
    QStringList out;
    for (const QString &line : unit.split(u'\n')) {
        // Drops blank lines and section headers but keeps the order, so a comparison with a list
        // pins down every setting of a unit and its position.
        if (!line.isEmpty() && !line.startsWith(u'['))
            out << line;
    }
    return out;
}

using vuv::test::FakeSystemctl;

// Without an owner the reminder belongs to no account, and its service gets no --account option.
SystemdUserTimers::Reminder reminder(const QDateTime &at, const QString &body = u"It takes about two minutes."_s,
                                     const QString &owner = {})
{
    return {at, u"Time to file today's DPR"_s, body, owner};
}

} // namespace

class tst_SystemdUserTimers : public QObject
{
    Q_OBJECT

private slots:
    void calendarLines_data();
    void calendarLines();
    void units();
    void quoting_data();
    void quoting();
    void replacesAndRemovesUnits();
    void removesWhatAnyRunWrote();
    void removesOnlyTheAccountsOwn();
    void managerThatDoesNotAnswer_data();
    void managerThatDoesNotAnswer();
    void slowUnitFolderNeverHoldsTheWindow();
};

void tst_SystemdUserTimers::calendarLines_data()
{
    QTest::addColumn<QDateTime>("at");
    QTest::addColumn<QString>("line");

    const QTimeZone kolkata("Asia/Kolkata");
    // Dubai is at UTC+4 and Kolkata at UTC+5:30, so 18:30 in Kolkata is 13:00 UTC and 17:00 in
    // Dubai, the times that the last two rows expect.
    const QTimeZone dubai("Asia/Dubai");
    QTest::newRow("evening in Kolkata") << QDateTime(QDate(2026, 3, 10), QTime(18, 30), kolkata)
                                        << u"2026-03-10 18:30:00 Asia/Kolkata"_s;
    QTest::newRow("the last evening of a month")
        << QDateTime(QDate(2026, 1, 31), QTime(21, 0), kolkata) << u"2026-01-31 21:00:00 Asia/Kolkata"_s;
    // Adding a day to 31 January has to carry into the next month while the wall time stays at
    // 21:00.
    QTest::newRow("the next month's first day")
        << QDateTime(QDate(2026, 1, 31), QTime(21, 0), kolkata).addDays(1) << u"2026-02-01 21:00:00 Asia/Kolkata"_s;
    QTest::newRow("the year's last evening")
        << QDateTime(QDate(2026, 12, 31), QTime(18, 0), kolkata) << u"2026-12-31 18:00:00 Asia/Kolkata"_s;
    // The same instant planned after the machine moved to Dubai (no daylight
    // saving in either zone): the line names the wall time of its own zone.
    QTest::newRow("the same instant from Dubai")
        << QDateTime(QDate(2026, 3, 10), QTime(18, 30), kolkata).toTimeZone(dubai)
        << u"2026-03-10 17:00:00 Asia/Dubai"_s;
    // 5 * 3600 + 1800 seconds are 5 h 30 min. Such a time has an offset but no zone name that
    // could be written, so it is converted to UTC: 18:30 becomes 13:00.
    QTest::newRow("an offset without a zone: UTC")
        << QDateTime(QDate(2026, 3, 10), QTime(18, 30), Qt::OffsetFromUTC, 5 * 3600 + 1800)
        << u"2026-03-10 13:00:00 UTC"_s;
}

void tst_SystemdUserTimers::calendarLines()
{
    QFETCH(QDateTime, at);
    QFETCH(QString, line);
    QCOMPARE(SystemdUserTimers::calendarInstant(at), line);
    // The list is searched for the whole line, so anything extra before or after the instant in
    // the timer unit would fail the row.
    QVERIFY(settings(SystemdUserTimers::timerUnit(7003, at)).contains(u"OnCalendar="_s + line));
}

void tst_SystemdUserTimers::units()
{
    // The machine's own zone, as the scheduler's local instants are in.
    qputenv("TZ", "Asia/Kolkata");
    // Built without a zone, so it is local time and depends on the TZ set above.
    const QDateTime at(QDate(2026, 3, 10), QTime(18, 30));
    // Persistent=true makes systemd catch up on a reminder missed while the machine was off.
    // AccuracySec=1s is needed because by default systemd may fire a timer up to a minute late.
    QCOMPARE(settings(SystemdUserTimers::timerUnit(7002, at)),
             (QStringList{u"Description=Vozivida daily report reminder"_s,
                          u"OnCalendar=2026-03-10 18:30:00 Asia/Kolkata"_s, u"Persistent=true"_s, u"AccuracySec=1s"_s,
                          u"Unit=vozivida-reminder-7002.service"_s, u"WantedBy=timers.target"_s}));
    // The program a click starts outlives the reminder's own process.
    QCOMPARE(settings(SystemdUserTimers::serviceUnit(
                 7002, u"/usr/bin/vozivida"_s,
                 reminder(at, u"It takes about two minutes."_s, u"e1@http://192.168.1.20:8080"_s))),
             (QStringList{u"Description=Vozivida daily report reminder"_s, u"Type=exec"_s,
                          u"ExecStart=\"/usr/bin/vozivida\" --remind 7002 \"--due=2026-03-10T18:30:00+05:30\" "
                          u"\"--title=Time to file today's DPR\" \"--body=It takes about two minutes.\" "
                          u"\"--account=e1@http://192.168.1.20:8080\""_s,
                          u"KillMode=process"_s}));
    // Later cases build local times as well, so this zone must not stay in the environment.
    qunsetenv("TZ");
}

void tst_SystemdUserTimers::quoting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");

    QTest::newRow("plain") << u"Keep your 12-day streak going."_s << u"\"Keep your 12-day streak going.\""_s;
    // Both the quote and the backslash are escaped with a backslash, since either would otherwise
    // change where the quoted word ends.
    QTest::newRow("quotes and a backslash") << u"say \"hi\" \\o/"_s << u"\"say \\\"hi\\\" \\\\o/\""_s;
    // A line break would start a directive of its own.
    QTest::newRow("line breaks") << u"x\nExecStartPost=/bin/rm -rf ~\r\ty"_s
                                 << u"\"x\\nExecStartPost=/bin/rm -rf ~\\r\\ty\""_s;
    QTest::newRow("a unicode line separator") << u"a\u2028b"_s << u"\"a\\u2028b\""_s;
    // systemd expands % specifiers and $ variables even inside double quotes, so each of these
    // characters is doubled to stand for itself.
    QTest::newRow("specifiers and variables") << u"100% of $HOME %h ${X}"_s << u"\"100%% of $$HOME %%h $${X}\""_s;
    // The z also ends the hexadecimal escape in the C++ literal; a letter from a to f would have
    // been read as part of it.
    QTest::newRow("another control character") << u"a\x01z"_s << u"\"a\\u0001z\""_s;
    // The _s literal carries its length, so the zero character really is inside the string and
    // does not cut it short.
    QTest::newRow("a NUL is dropped") << QString(u"a\0b"_s) << u"\"ab\""_s;
    QTest::newRow("empty") << QString() << u"\"\""_s;
    // Letters outside ASCII stay as they are; escaping is for characters that have a meaning in
    // the unit file.
    QTest::newRow("not ASCII") << u"Priyā’s रिपोर्ट"_s << u"\"Priyā’s रिपोर्ट\""_s;
}

void tst_SystemdUserTimers::quoting()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    QCOMPARE(SystemdUserTimers::quoteArgument(text), word);
    // Whatever the texts, the service is the same four settings.
    const QString unit = SystemdUserTimers::serviceUnit(7000, u"/opt/100%/vozivida"_s,
                                                        reminder(QDateTime(QDate(2026, 3, 10), QTime(18, 30)), text));
    const QStringList lines = settings(unit);
    QCOMPARE(lines.size(), 4);
    // The program path goes through the same escaping, so its single % is written as two.
    QVERIFY(lines.at(2).startsWith(u"ExecStart=\"/opt/100%%/vozivida\" --remind 7000 "_s));
    // The opening quote stands before the option name, so it is cut from the expected word: "abc"
    // in quotes must appear as "--body=abc" in quotes. Without an owner the body is the last
    // argument, which is why the line ends with it.
    QVERIFY(lines.at(2).endsWith(u" \"--body="_s + word.mid(1)));
}

void tst_SystemdUserTimers::replacesAndRemovesUnits()
{
    FakeSystemctl systemctl;
    SystemdUserTimers timers(u"/usr/bin/vozivida"_s, systemctl.units(), systemctl.program());
    const QDateTime monday(QDate(2026, 3, 9), QTime(18, 30));
    // The ids that apply() may clear. It removes the units of these ids that exist, then writes
    // the ones in its second argument.
    const QList<int> all{7000, 7001, 7002, 7003, 7004, 7005, 7006};

    QVERIFY(vuv::test::await(timers.apply(all, {{7000, reminder(monday)}, {7001, reminder(monday.addDays(1))}})));
    QCOMPARE(systemctl.unitFiles(),
             (QStringList{u"vozivida-reminder-7000.service"_s, u"vozivida-reminder-7000.timer"_s,
                          u"vozivida-reminder-7001.service"_s, u"vozivida-reminder-7001.timer"_s}));
    // The manager has to reload before it can enable units that were written a moment ago. One
    // call then enables both timers.
    QCOMPARE(systemctl.calls(),
             (QStringList{u"--user daemon-reload"_s,
                          u"--user enable --now vozivida-reminder-7000.timer vozivida-reminder-7001.timer"_s}));
    QVERIFY(
        readFile(systemctl.units() + u"/vozivida-reminder-7001.timer"_s).contains(u"OnCalendar=2026-03-10 18:30"_s));

    // The next run: the old timers stop and go before the new ones come.
    QVERIFY(
        vuv::test::await(timers.apply(all, {{7000, reminder(monday.addDays(2), u"Keep your 3-day streak going."_s)}})));
    // mid(2) skips the two calls of the first run. The old timers are disabled while their files
    // still exist, and a single reload covers the removed files as well as the new ones.
    QCOMPARE(systemctl.calls().mid(2),
             (QStringList{u"--user disable --now vozivida-reminder-7000.timer vozivida-reminder-7001.timer"_s,
                          u"--user daemon-reload"_s, u"--user enable --now vozivida-reminder-7000.timer"_s}));
    // 7001 is not in the new plan, but it is among the ids to clear, so both of its files are
    // gone.
    QCOMPARE(systemctl.unitFiles(),
             (QStringList{u"vozivida-reminder-7000.service"_s, u"vozivida-reminder-7000.timer"_s}));
    QVERIFY(readFile(systemctl.units() + u"/vozivida-reminder-7000.service"_s).contains(u"3-day streak"_s));

    // Cancelled (signed out, reminders switched off): nothing is left.
    QVERIFY(vuv::test::await(timers.apply(all, {})));
    // Two calls of the first run and three of the second come before these. With nothing to write,
    // there is no enable at the end.
    QCOMPARE(systemctl.calls().mid(5),
             (QStringList{u"--user disable --now vozivida-reminder-7000.timer"_s, u"--user daemon-reload"_s}));
    QVERIFY(systemctl.unitFiles().isEmpty());
}

void tst_SystemdUserTimers::removesWhatAnyRunWrote()
{
    FakeSystemctl systemctl;
    const QDateTime monday(QDate(2026, 3, 9), QTime(18, 30));
    {
        // This object is gone before the removal starts, so the later one can learn about the
        // units from the folder alone.
        SystemdUserTimers earlier(u"/usr/bin/vozivida"_s, systemctl.units(), systemctl.program());
        QVERIFY(vuv::test::await(earlier.apply({7000, 7003}, {{7000, reminder(monday)}, {7003, reminder(monday)}})));
    }
    // A timer that is not a reminder, placed in the same folder, must survive removeAll().
    QFile other(systemctl.units() + u"/backup.timer"_s);
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();

    // A later run that scheduled nothing itself.
    SystemdUserTimers later(u"/usr/bin/vozivida"_s, systemctl.units(), systemctl.program());
    QVERIFY(vuv::test::await(later.removeAll()));
    QCOMPARE(systemctl.unitFiles(), QStringList{u"backup.timer"_s});
    const QStringList stopped = systemctl.calls().filter(u"disable --now"_s);
    // Both timers are stopped in one call. Their order in it is left open, so each name is looked
    // up separately.
    QCOMPARE(stopped.size(), 1);
    QVERIFY(stopped.first().contains(u"vozivida-reminder-7000.timer"_s));
    QVERIFY(stopped.first().contains(u"vozivida-reminder-7003.timer"_s));

    // Nothing left to remove and nothing to write: the manager is not asked.
    const qsizetype calls = systemctl.calls().size();
    QVERIFY(vuv::test::await(later.apply({7000, 7001, 7002, 7003, 7004, 7005, 7006}, {})));
    QVERIFY(vuv::test::await(later.removeAll()));
    QCOMPARE(systemctl.calls().size(), calls);
}

void tst_SystemdUserTimers::removesOnlyTheAccountsOwn()
{
    FakeSystemctl systemctl;
    SystemdUserTimers timers(u"/usr/bin/vozivida"_s, systemctl.units(), systemctl.program());
    const QDateTime monday(QDate(2026, 3, 9), QTime(18, 30));
    // A server address that the unit file must escape.
    const QString asha = u"e1@http://hr.local/100%25/\"x\""_s;
    const QString bheem = u"e2@http://hr.local/100%25/\"x\""_s;
    // The owners are chosen to tell a whole match from a partial one. 7001 differs in the account,
    // and 7002 is the same text without its last character, so comparing only a common beginning
    // would remove too much.
    QVERIFY(vuv::test::await(timers.apply({7000, 7001, 7002, 7003, 7004},
                                          {{7000, reminder(monday, u"b"_s, asha)},
                                           {7001, reminder(monday.addDays(1), u"b"_s, bheem)},
                                           {7002, reminder(monday.addDays(2), u"b"_s, asha.left(asha.size() - 1))},
                                           // A text that reads like the option names nobody.
                                           {7003, reminder(monday.addDays(3), u"x\" \"--account="_s + asha)},
                                           {7004, reminder(monday.addDays(4), u"b"_s, asha)}})));
    // ownerOf() has to undo the escaping of quotes and percent signs to return exactly the text
    // that was given.
    QCOMPARE(SystemdUserTimers::ownerOf(readFile(systemctl.units() + u"/vozivida-reminder-7000.service"_s)), asha);
    // The body contains what looks like a closing quote and an --account option. In the unit the
    // quote is escaped, so it all remains part of the body and no owner is found.
    QCOMPARE(SystemdUserTimers::ownerOf(readFile(systemctl.units() + u"/vozivida-reminder-7003.service"_s)), QString());

    QVERIFY(vuv::test::await(timers.removeOwnedBy(asha)));
    QCOMPARE(systemctl.unitFiles(),
             (QStringList{u"vozivida-reminder-7001.service"_s, u"vozivida-reminder-7001.timer"_s,
                          u"vozivida-reminder-7002.service"_s, u"vozivida-reminder-7002.timer"_s,
                          u"vozivida-reminder-7003.service"_s, u"vozivida-reminder-7003.timer"_s}));
    // The two units of this owner are stopped in a single call, although others lie between them.
    QCOMPARE(systemctl.calls().filter(u"disable --now"_s),
             QStringList{u"--user disable --now vozivida-reminder-7000.timer vozivida-reminder-7004.timer"_s});
    // Nobody's: nothing is anybody's to remove.
    QVERIFY(vuv::test::await(timers.removeOwnedBy(QString())));
    // Unit 7003 has no owner, yet an empty owner must not match it: three reminders with two files
    // each remain.
    QCOMPARE(systemctl.unitFiles().size(), 6);
}

void tst_SystemdUserTimers::managerThatDoesNotAnswer_data()
{
    QTest::addColumn<bool>("installed");
    QTest::newRow("systemctl fails") << true;
    QTest::newRow("no systemctl at all") << false;
}

void tst_SystemdUserTimers::managerThatDoesNotAnswer()
{
    QFETCH(bool, installed);
    FakeSystemctl systemctl;
    systemctl.fail(1);
    // In the second row the path names no existing program, so the call cannot even be started.
    // Both rows must end alike, with a false result and an empty folder.
    SystemdUserTimers timers(u"/usr/bin/vozivida"_s, systemctl.units(),
                             installed ? systemctl.program() : systemctl.dir.filePath(u"missing"_s));
    const QDateTime monday(QDate(2026, 3, 9), QTime(18, 30));
    QVERIFY(!vuv::test::await(timers.apply({7000, 7001}, {{7000, reminder(monday)}, {7001, reminder(monday)}})));
    // Nothing of the batch is left behind to fire later.
    QVERIFY(systemctl.unitFiles().isEmpty());
}

// A unit folder whose files keep the reader waiting (a home folder on a busy
// disk or a network share): the unit that says whose a reminder is is a pipe
// here, which answers a read only once something writes into it. Meanwhile
// the window's thread goes on; what was read decides what goes.
void tst_SystemdUserTimers::slowUnitFolderNeverHoldsTheWindow()
{
    FakeSystemctl systemctl;
    SystemdUserTimers timers(u"/usr/bin/vozivida"_s, systemctl.units(), systemctl.program());
    const QDateTime monday(QDate(2026, 3, 9), QTime(18, 30));
    const QString asha = u"e1@http://hr.local"_s;
    QVERIFY(vuv::test::await(
        timers.apply({7000, 7001}, {{7000, reminder(monday, u"b"_s, asha)}, {7001, reminder(monday, u"b"_s, asha)}})));
    const QString slow = systemctl.units() + u"/vozivida-reminder-7001.service"_s;
    // Read while the unit is still a plain file, because the same text is written into the pipe
    // later.
    const QString text = systemctl.unitText(u"vozivida-reminder-7001.service"_s);
    QVERIFY(QFile::remove(slow));
    QCOMPARE(mkfifo(QFile::encodeName(slow).constData(), 0600), 0);

    // Should the read wait on the window's thread after all, the pipe is let
    // go after a while so that the row fails rather than hangs.
    std::mutex mutex;
    std::condition_variable wake;
    bool answered = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        // The condition is tested under the lock, before waiting and after each wakeup, so an
        // answer that came before this thread began to wait is not missed.
        if (!wake.wait_for(lock, std::chrono::seconds(10), [&] { return answered; })) {
            // Without O_NONBLOCK this would itself hang when nobody reads the pipe; with it, the
            // open fails instead. If a reader is waiting, opening and closing gives it an empty
            // file and lets it go on.
            const int fd = ::open(QFile::encodeName(slow).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                ::close(fd);
        }
    });
    // A failed check returns from the function early, and destroying a thread that was not joined
    // ends the whole program. The guard therefore wakes and joins the watchdog on every way out.
    // The lock is released before the join, as the watchdog needs the mutex to finish.
    const auto joined = qScopeGuard([&] {
        {
            std::lock_guard lock(mutex);
            answered = true;
        }
        wake.notify_all();
        watchdog.join();
    });

    // Shared with the coroutine, which may still hold it after an early return from here. The
    // empty optional means "not finished", which is different from a finished removal that reports
    // false.
    auto done = std::make_shared<std::optional<bool>>();
    // Owner and result are passed by value and so live in the coroutine frame; captures would stay
    // behind in the closure object.
    auto run = [](SystemdUserTimers &t, QString owner, std::shared_ptr<std::optional<bool>> d) -> QCoro::Task<void> {
        auto removed = t.removeOwnedBy(owner);
        d->emplace(co_await std::move(removed));
    };
    QElapsedTimer waited;
    waited.start();
    auto task = run(timers, asha, done);
    qint64 firedAfter = -1;
    QObject context;
    // This timer needs the event loop of the window's thread. If the removal blocked that thread
    // while reading the pipe, it could not fire in time.
    QTimer::singleShot(50, &context, [&] { firedAfter = waited.elapsed(); });
    QTRY_VERIFY_WITH_TIMEOUT(firedAfter >= 0, 20000);
    // The limit is well below the watchdog's 10 seconds, so a timer that fires only after the
    // watchdog released the pipe still fails the row.
    QVERIFY2(firedAfter < 2000, qPrintable(QString::number(firedAfter)));
    // Nothing has been written into the pipe yet, so the removal must still be waiting for the
    // owner of 7001.
    QVERIFY(!done->has_value());

    // The disk answers: the pipe gives the unit's text.
    {
        // Set before the pipe is opened, so the watchdog stands down and cannot give the reader an
        // empty unit instead of the real text.
        std::lock_guard lock(mutex);
        answered = true;
    }
    wake.notify_all();
    // Opened without O_NONBLOCK, so this waits until the reader has the pipe open too.
    const int fd = ::open(QFile::encodeName(slow).constData(), O_WRONLY);
    QVERIFY(fd >= 0);
    const QByteArray bytes = text.toUtf8();
    // The whole text goes in with one write. Closing the pipe afterwards is what tells the reader
    // that the file has ended.
    QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    ::close(fd);
    QTRY_VERIFY_WITH_TIMEOUT(done->has_value(), 20000);
    // The first star goes through the shared pointer, the second takes the result out of the
    // optional.
    QVERIFY(**done);
    QVERIFY(systemctl.unitFiles().isEmpty());
    // 7001 appears here because its owner was read from the pipe, so the late answer did count.
    QCOMPARE(systemctl.calls().filter(u"disable --now"_s),
             QStringList{u"--user disable --now vozivida-reminder-7000.timer vozivida-reminder-7001.timer"_s});
}

QTEST_GUILESS_MAIN(tst_SystemdUserTimers)
#include "tst_systemd_user_timers.moc"
