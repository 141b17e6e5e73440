/*
 * Table-driven checks of the two report rules: DprRules::validate, which answers a list of problem
 * texts, and DprRules::editDeadline, which answers an optional local instant. A _data method fills
 * a table, and Qt Test then runs the method of the same name once per row, reading the cells back
 * by column name and type. The current instant is passed to validate as an argument, so the rows
 * can hold fixed dates. The local time zone is shared process state, and initTestCase settles it
 * before the first row is built.
 */
#include "rules/DprRules.h"

#include <QTest>
#include <QTimeZone>

#include <ctime>

using namespace vuv;
using namespace Qt::StringLiterals;

// Lets task lists travel through the table as a column type. The macro belongs outside every
// namespace and takes the qualified name.
Q_DECLARE_METATYPE(vuv::DprTask)

// Registered twice: under Asia/Kolkata (no daylight saving) and under
// America/Santiago (clocks jump at midnight). Rows whose answer depends on
// the zone carry one expectation per zone.
namespace {

// Picks between the two expectations. A false answer can be read as Kolkata because initTestCase
// lets no third zone through.
bool santiagoZone()
{
    return QTimeZone::systemTimeZoneId() == "America/Santiago";
}

// The status is fixed, as the tables vary the two texts only.
DprTask task(const QString &name, const QString &description)
{
    return {name, description, TaskStatus::completed};
}

// Equal tasks with both texts filled in, so their number is the one thing about them that can draw
// a problem. Repeats are no problem in themselves: thirty of these pass.
QList<DprTask> tasks(int count)
{
    QList<DprTask> out;
    for (int i = 0; i < count; ++i)
        out.append(task(u"Task"_s, u"Done"_s));
    return out;
}

// 10 March 2025, 09:00 local time.
QDateTime morning()
{
    return QDateTime(QDate(2025, 3, 10), QTime(9, 0));
}

// No deadline becomes an empty text, which is how the rows write it. Seconds are shown because the
// cut-off runs to second 59. There is no offset in the text, so both passes of a repeated hour
// read alike.
QString localText(const std::optional<QDateTime> &t)
{
    return t ? t->toString(u"yyyy-MM-ddTHH:mm:ss"_s) : QString();
}

} // namespace

class tst_DprRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void validate_data();
    void validate();
    void validateTakesTodayInLocalTime();
    void editDeadline_data();
    void editDeadline();
};

// Runs once, ahead of the tables. A failure here stops the remaining test functions, so no row is
// judged against the wrong zone's expectation.
void tst_DprRules::initTestCase()
{
    // A zone given from outside wins; the fallback serves a run started by hand.
    if (qEnvironmentVariableIsEmpty("TZ")) {
        qputenv("TZ", "Asia/Kolkata");
        // The C library keeps its own reading of TZ, so it must be told to read the variable
        // again.
        tzset();
    }
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    QVERIFY2(zone == "Asia/Kolkata" || zone == "America/Santiago", zone.constData());
}

// A row names the exact list of problems, in order. Limits are tested in pairs, the last value
// that passes and the first that fails.
void tst_DprRules::validate_data()
{
    QTest::addColumn<QString>("reportDate");
    QTest::addColumn<QList<DprTask>>("taskList");
    QTest::addColumn<QString>("plan");
    QTest::addColumn<QString>("roadblocks");
    QTest::addColumn<int>("backfillDays");
    QTest::addColumn<int>("maxTasks");
    QTest::addColumn<QStringList>("problems");

    const QString plan = u"Ship the register"_s;
    // Typed parameters let a row write {} for an empty text or list, which could not be streamed
    // into the table directly. The stream order must match the order of the columns above.
    auto row = [&](const char *name, const QString &date, const QList<DprTask> &list, const QString &p,
                   const QString &roadblocks, int backfill, int maxTasks, const QStringList &problems) {
        QTest::newRow(name) << date << list << p << roadblocks << backfill << maxTasks << problems;
    };
    // Texts are compared in full, so new wording in the rules has to be carried over here.
    const QString future = u"The report date cannot be in the future."_s;
    const QString noPlan = u"Add a plan for tomorrow."_s;
    const QString notesLong = u"Roadblocks and plan must each be under 3000 characters."_s;

    // Dates: today is 10 March.
    row("today", u"2025-03-10"_s, tasks(1), plan, {}, 3, 30, {});
    // Three days back from 10 March is 7 March and still allowed; 6 March is four days back.
    row("window edge", u"2025-03-07"_s, tasks(1), plan, {}, 3, 30, {});
    row("before window", u"2025-03-06"_s, tasks(1), plan, {}, 3, 30,
        {u"Reports can only be filed for the last 3 days."_s});
    row("window of one, yesterday", u"2025-03-09"_s, tasks(1), plan, {}, 1, 30, {});
    // The window's size changes the wording: "1 day" in the singular, "for today" when it is zero.
    row("window of one, too early", u"2025-03-08"_s, tasks(1), plan, {}, 1, 30,
        {u"Reports can only be filed for the last 1 day."_s});
    row("window of zero, yesterday", u"2025-03-09"_s, tasks(1), plan, {}, 0, 30,
        {u"Reports can only be filed for today."_s});
    row("window of zero, today", u"2025-03-10"_s, tasks(1), plan, {}, 0, 30, {});
    // 15 March 2016 is 3282 days back, inside 3650. The rule takes the window as given and does
    // not hold it to the 31 days that DprSettings::validate accepts.
    row("sent-back window", u"2016-03-15"_s, tasks(1), plan, {}, 3650, 30, {});
    // From 31 December to 10 March is 31 + 28 + 10 = 69 days, well outside 31.
    row("window across a year", u"2024-12-31"_s, tasks(1), plan, {}, 31, 30,
        {u"Reports can only be filed for the last 31 days."_s});
    row("tomorrow", u"2025-03-11"_s, tasks(1), plan, {}, 3, 30, {future});
    row("no such day", u"2025-02-30"_s, tasks(1), plan, {}, 3, 30, {u"Enter a valid report date."_s});
    // The date is not trimmed before it is read.
    row("leading space", u" 2025-03-10"_s, tasks(1), plan, {}, 3, 30, {u"Enter a valid report date."_s});
    row("empty date", QString(), tasks(1), plan, {}, 3, 30, {u"Enter a valid report date."_s});

    // Task count: the limit is held to 1..30.
    row("limit 0 counts as 1", u"2025-03-10"_s, tasks(2), plan, {}, 3, 0, {u"Add between 1 and 1 tasks."_s});
    // Had 45 been taken as it stands, 31 tasks would have passed.
    row("limit 45 counts as 30", u"2025-03-10"_s, tasks(31), plan, {}, 3, 45, {u"Add between 1 and 30 tasks."_s});
    row("thirty tasks", u"2025-03-10"_s, tasks(30), plan, {}, 3, 30, {});
    row("over a limit of 5", u"2025-03-10"_s, tasks(6), plan, {}, 3, 5, {u"Add between 1 and 5 tasks."_s});
    // An empty list draws the same range message as a list that is too long, and a plan of blanks
    // counts as no plan.
    row("no tasks and no plan", u"2025-03-10"_s, {}, u"  "_s, {}, 3, 30, {u"Add between 1 and 30 tasks."_s, noPlan});

    // Each task, numbered from 1.
    row("blank name, too long", u"2025-03-10"_s, {task(QString(241, u' '), u"Done"_s)}, plan, {}, 3, 30,
        {u"Task 1 needs a name."_s, u"Task 1 name is too long."_s});
    row("name of 240", u"2025-03-10"_s, {task(QString(240, u'n'), u"Done"_s)}, plan, {}, 3, 30, {});
    // An emoji counts two: 121 of them are 242.
    row("astral name", u"2025-03-10"_s, {task(u"\U0001F600"_s.repeated(121), u"Done"_s)}, plan, {}, 3, 30,
        {u"Task 1 name is too long."_s});
    row("description of 2000", u"2025-03-10"_s, {task(u"A"_s, QString(2000, u'd'))}, plan, {}, 3, 30, {});
    row("description of 2001", u"2025-03-10"_s, {task(u"A"_s, QString(2001, u'd'))}, plan, {}, 3, 30,
        {u"Task 1 description is too long."_s});
    // A line break and a tab are blank too. The first task is in order, so the number comes from
    // the position in the list and not from a count of problems.
    row("second task blank description", u"2025-03-10"_s, {task(u"A"_s, u"B"_s), task(u"C"_s, u"\n\t"_s)}, plan, {}, 3,
        30, {u"Task 2 needs a description."_s});
    // Blank checks come before length checks within a task. Length is taken untrimmed, so 241
    // spaces are both blank and too long.
    row("all four for one task", u"2025-03-10"_s, {task(QString(241, u' '), QString(2001, u' '))}, plan, {}, 3, 30,
        {u"Task 1 needs a name."_s, u"Task 1 needs a description."_s, u"Task 1 name is too long."_s,
         u"Task 1 description is too long."_s});

    // Plan and roadblocks.
    row("plan of 3000", u"2025-03-10"_s, tasks(1), QString(3000, u'p'), QString(3000, u'r'), 3, 30, {});
    // 3000 passes and 3001 fails, for the plan and the roadblocks alike; they share one message.
    row("plan of 3001", u"2025-03-10"_s, tasks(1), QString(3001, u'p'), {}, 3, 30, {notesLong});
    row("roadblocks of 3001", u"2025-03-10"_s, tasks(1), plan, QString(3001, u'r'), 3, 30, {notesLong});
    row("plan of 3001 spaces", u"2025-03-10"_s, tasks(1), QString(3001, u' '), {}, 3, 30, {noPlan, notesLong});

    // An unreadable date does not end the check. The order is date, tasks, plan, then lengths.
    row("everything wrong, in order", u"10/03/2025"_s, {task({}, {})}, {}, QString(3001, u'r'), 3, 30,
        {u"Enter a valid report date."_s, u"Task 1 needs a name."_s, u"Task 1 needs a description."_s, noPlan,
         notesLong});
    row("future and too many tasks", u"2025-04-01"_s, tasks(3), plan, {}, 3, 2,
        {future, u"Add between 1 and 2 tasks."_s});
}

// Compares whole lists, so a problem too many, one missing or a changed order fails the row.
void tst_DprRules::validate()
{
    QFETCH(QString, reportDate);
    QFETCH(QList<DprTask>, taskList);
    QFETCH(QString, plan);
    QFETCH(QString, roadblocks);
    QFETCH(int, backfillDays);
    QFETCH(int, maxTasks);
    QFETCH(QStringList, problems);

    // Roadblocks come before the plan here, the reverse of the table. Both are texts, so a swap
    // would still compile.
    const DprInput input{reportDate, taskList, roadblocks, plan};
    DprSettings settings;
    settings.backfillDays = backfillDays;
    settings.maxTasks = maxTasks;
    QCOMPARE(DprRules::validate(input, settings, morning()), problems);
    // The time of day plays no part: late evening is still the same day.
    QCOMPARE(DprRules::validate(input, settings, QDateTime(QDate(2025, 3, 10), QTime(23, 59, 59))), problems);
}

// The same instant falls on different days in the two zones: 20:00 UTC is 01:30 on 11 March in
// Kolkata and 17:00 on 10 March in Santiago.
void tst_DprRules::validateTakesTodayInLocalTime()
{
    // 20:00 UTC on 10 March is already 11 March in Kolkata, still 10 March in Santiago.
    const QDateTime now(QDate(2025, 3, 10), QTime(20, 0), Qt::UTC);
    // Dated 11 March: today in Kolkata, tomorrow in Santiago.
    const DprInput input{u"2025-03-11"_s, tasks(1), {}, u"Plan"_s};
    const QStringList expected =
        santiagoZone() ? QStringList{u"The report date cannot be in the future."_s} : QStringList{};
    QCOMPARE(DprRules::validate(input, DprSettings{}, now), expected);
}

// The rows pin down one sum: the later local day of creation and reopening, plus the grace days,
// at the cut-off time. The report date steps in when neither instant can be read.
void tst_DprRules::editDeadline_data()
{
    QTest::addColumn<DprStatus>("status");
    QTest::addColumn<QString>("createdAt");
    QTest::addColumn<QString>("reopenedAt"); // empty: never reopened
    QTest::addColumn<QString>("reportDate");
    QTest::addColumn<int>("graceDays");
    QTest::addColumn<QString>("cutoff");
    QTest::addColumn<QString>("inKolkata"); // local "yyyy-MM-ddTHH:mm:ss"; empty: no deadline
    QTest::addColumn<QString>("inSantiago");

    auto row = [](const char *name, DprStatus status, const QString &created, const QString &reopened,
                  const QString &date, int grace, const QString &cutoff, const QString &kolkata,
                  const QString &santiago) {
        QTest::newRow(name) << status << created << reopened << date << grace << cutoff << kolkata << santiago;
    };
    const auto submitted = DprStatus::submitted;
    const QString created = u"2025-03-10T10:15:00"_s; // local time: no offset

    // 10 March plus 2 days is 12 March. The cut-off minute counts in full, hence second 59.
    row("grace 2, cut-off 18:00", submitted, created, {}, u"2025-03-10"_s, 2, u"18:00"_s, u"2025-03-12T18:00:59"_s,
        u"2025-03-12T18:00:59"_s);
    row("defaults: end of the filing day", submitted, created, {}, u"2025-03-10"_s, 0, u"23:59"_s,
        u"2025-03-10T23:59:59"_s, u"2025-03-10T23:59:59"_s);
    // Grace counts from the reopening: 14 March plus 1 day is 15 March.
    row("reopened later wins", submitted, created, u"2025-03-14T09:00:00"_s, u"2025-03-10"_s, 1, u"18:00"_s,
        u"2025-03-15T18:00:59"_s, u"2025-03-15T18:00:59"_s);
    row("reopened earlier loses", submitted, created, u"2025-03-01T09:00:00"_s, u"2025-03-10"_s, 0, u"23:59"_s,
        u"2025-03-10T23:59:59"_s, u"2025-03-10T23:59:59"_s);
    // A report sent back can be edited like a submitted one. The next two rows show that reviewed
    // and approved have no deadline, even after a reopening.
    row("sent back", DprStatus::sentBack, created, u"2025-03-11T08:00:00"_s, u"2025-03-10"_s, 0, u"23:59"_s,
        u"2025-03-11T23:59:59"_s, u"2025-03-11T23:59:59"_s);
    row("reviewed", DprStatus::reviewed, created, {}, u"2025-03-10"_s, 2, u"18:00"_s, {}, {});
    row("approved", DprStatus::approved, created, u"2025-03-14T09:00:00"_s, u"2025-03-10"_s, 2, u"18:00"_s, {}, {});
    row("created unreadable: report date", submitted, u"yesterday"_s, {}, u"2025-03-08"_s, 0, u"23:59"_s,
        u"2025-03-08T23:59:59"_s, u"2025-03-08T23:59:59"_s);
    // One readable instant is enough: 12 March is used and the report date of 8 March is not.
    row("created unreadable, reopened read", submitted, u""_s, u"2025-03-12T07:00:00"_s, u"2025-03-08"_s, 0, u"23:59"_s,
        u"2025-03-12T23:59:59"_s, u"2025-03-12T23:59:59"_s);
    // With no day to count from, the answer is no deadline rather than a guess.
    row("nothing readable", submitted, u"soon"_s, u"later"_s, u"2025-02-30"_s, 0, u"23:59"_s, {}, {});
    row("bad cut-off is 23:59", submitted, created, {}, u"2025-03-10"_s, 0, u"25:00"_s, u"2025-03-10T23:59:59"_s,
        u"2025-03-10T23:59:59"_s);
    row("grace into next month", submitted, u"2025-03-30T12:00:00"_s, {}, u"2025-03-30"_s, 3, u"23:59"_s,
        u"2025-04-02T23:59:59"_s, u"2025-04-02T23:59:59"_s);
    // The instant's day is its local day.
    row("UTC instant", submitted, u"2025-03-10T20:00:00Z"_s, {}, u"2025-03-10"_s, 0, u"23:59"_s,
        u"2025-03-11T23:59:59"_s, u"2025-03-10T23:59:59"_s);
    // 01:00 UTC is 06:30 on 11 March in Kolkata but 22:00 on 10 March in Santiago.
    row("offset instant", submitted, u"2025-03-11T01:00:00+00:00"_s, {}, u"2025-03-11"_s, 0, u"23:59"_s,
        u"2025-03-11T23:59:59"_s, u"2025-03-10T23:59:59"_s);
    // Santiago skips 00:00-01:00 on 7 September 2025: the cut-off lands past the jump.
    row("cut-off in the skipped hour", submitted, u"2025-09-06T12:00:00"_s, {}, u"2025-09-06"_s, 1, u"00:30"_s,
        u"2025-09-07T00:30:59"_s, u"2025-09-07T01:30:59"_s);
    // Santiago repeats 23:00-24:00 on 5 April 2025; the deadline is still that evening.
    row("cut-off in the repeated hour", submitted, u"2025-04-05T09:00:00"_s, {}, u"2025-04-05"_s, 0, u"23:30"_s,
        u"2025-04-05T23:30:59"_s, u"2025-04-05T23:30:59"_s);
}

// Builds a report and settings from the row and compares the deadline as local text, which covers
// the case of no deadline as well.
void tst_DprRules::editDeadline()
{
    QFETCH(DprStatus, status);
    QFETCH(QString, createdAt);
    QFETCH(QString, reopenedAt);
    QFETCH(QString, reportDate);
    QFETCH(int, graceDays);
    QFETCH(QString, cutoff);
    QFETCH(QString, inKolkata);
    QFETCH(QString, inSantiago);

    DprReport report;
    report.status = status;
    report.createdAt = createdAt;
    report.updatedAt = createdAt;
    // An empty cell leaves the field untouched, so the row tests a report without a reopening and
    // not one with an empty text.
    if (!reopenedAt.isEmpty())
        report.reopenedAt = reopenedAt;
    report.reportDate = reportDate;
    DprSettings settings;
    settings.editGraceDays = graceDays;
    settings.editCutoffTime = cutoff;

    const std::optional<QDateTime> deadline = DprRules::editDeadline(report, settings);
    QCOMPARE(localText(deadline), santiagoZone() ? inSantiago : inKolkata);
    // The text would look the same for a UTC value with equal digits, so the time spec is checked
    // on its own.
    if (deadline) {
        QCOMPARE(deadline->timeSpec(), Qt::LocalTime);
        QVERIFY(deadline->isValid());
    }
}

// Runs without an application object. The moc file is included below because the Q_OBJECT class
// lives in a .cpp file.
QTEST_APPLESS_MAIN(tst_DprRules)
#include "tst_dprrules.moc"
