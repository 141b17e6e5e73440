/*
 * Checks the wording functions of the employee today screen by comparing their results with exact
 * expected strings. Small helpers build a garden model, a notification or an outbox item in
 * memory, and the rows then change just the fields that matter. Qt Test calls a slot ending in
 * _data first to fill a table, then runs the slot of the same name once per row, where QFETCH
 * reads the columns back by name. Dates and times are written into the rows rather than read from
 * the clock, so weekday names, countdowns and deadlines come out the same on any day.
 */
#include "features/employee/today/StatTiles.h"
#include "features/employee/today/TodayScreen.h"
#include "features/employee/today/TodayTexts.h"

#include <QTest>

using namespace vuv;
using namespace vuv::employee;
using namespace Qt::StringLiterals;

namespace {

using OptText = std::optional<QString>;

// The body is fixed because the watering rows expect "Nice work" back as the message. A note is
// unread and has no link unless the caller says otherwise.
AppNotification note(const QString &kind, const QString &title, const QString &link = {}, bool read = false)
{
    AppNotification n;
    n.id = 1;
    n.kind = kind;
    n.title = title;
    n.body = u"Nice work"_s;
    n.link = link;
    n.read = read;
    return n;
}

// A Monday in June 2025, a working day with nothing filed.
GardenModel day(TodayContext context = TodayContext::normal)
{
    // Fields not set here keep the defaults of GardenModel, and several rows lean on them: no
    // words known, nothing filed or queued, two shields left. Changing a default there changes
    // expected texts here.
    GardenModel m;
    m.today = QDate(2025, 6, 9);
    m.context = context;
    return m;
}

// Counts from the model's own today, so 1 gives 2025-06-10 and 60 gives 2025-08-08. The date goes
// in as ISO text because Holiday holds it as a string, which the code under test must parse again.
GardenModel withHolidayIn(int days)
{
    GardenModel m = day();
    m.nextHoliday = Holiday{0, m.today.addDays(days).toString(Qt::ISODate), u"Bakrid"_s};
    return m;
}

// An item without an error stands for a report still waiting to be sent, one with an error for a
// report that failed. The banner rows depend on that difference.
OutboxItem queued(const QString &day, const OptText &error = std::nullopt)
{
    OutboxItem item;
    item.input.reportDate = day;
    item.lastError = error;
    return item;
}

} // namespace

// Test columns are stored through Qt's meta-type system, which has to know these types. The macro
// specialises a template at global scope, so it must stay outside the anonymous namespace.
Q_DECLARE_METATYPE(GardenModel)
Q_DECLARE_METATYPE(std::optional<Watering>)
Q_DECLARE_METATYPE(std::optional<AttendanceDay>)

class tst_TodayTexts : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test finds these slots through moc and pairs them by name, so renaming a test means
    // renaming its _data slot too. Several slots share their name with the function they test.
    // Inside the class the bare name finds the slot, which is why those calls are written with
    // vuv::employee:: in front.
    void watering_data();
    void watering();
    void editableTill_data();
    void editableTill();
    void bubble_data();
    void bubble();
    void tapLines_data();
    void tapLines();
    void moodAndAway_data();
    void moodAndAway();
    void shieldLine_data();
    void shieldLine();
    void bouquet_data();
    void bouquet();
    void attendanceTile_data();
    void attendanceTile();
    void leaveTile();
    void banners_data();
    void banners();
};

void tst_TodayTexts::watering_data()
{
    QTest::addColumn<NotificationFeed>("feed");
    QTest::addColumn<std::optional<Watering>>("expected");
    QTest::addColumn<bool>("fresh");

    NotificationFeed named;
    // The payslip note comes first but is no feedback on a report, so it is passed over. The
    // reviewed note wins over the later comment: "Meera" is the first word of its title and
    // 2025-06-03 is what follows "report:" in its link.
    named.notifications = {note(u"payslip"_s, u"Payslip ready"_s, u"payslip:2025-05"_s),
                           note(u"reviewed"_s, u"Meera Iyer reviewed your 3 Jun report"_s, u"report:2025-06-03"_s),
                           note(u"comment"_s, u"Ravi commented on your 2 Jun report"_s)};
    QTest::newRow("first matching, first word")
        << named << std::optional(Watering{u"Meera"_s, u"2025-06-03"_s, u"Nice work"_s}) << true;
    NotificationFeed approved;
    // "Report approved" names nobody, so the expected name falls back to "Your manager". The link
    // has a date-like tail but not the report prefix, so no day is taken from it. The note is
    // already read, hence not fresh.
    approved.notifications = {note(u"approved"_s, u"Report approved"_s, u"payslip:2025-03"_s, true)};
    QTest::newRow("title without a name, link of a payslip")
        << approved << std::optional(Watering{u"Your manager"_s, std::nullopt, u"Nice work"_s}) << false;
    // The rest of the link becomes a route: only a real day key may.
    for (const QString &link :
         {u"report:../settings"_s, u"report:2025-06-03/../../staff"_s, u"report:2025-02-30"_s, u"report:"_s}) {
        // The four links hold a path, a real day with a path behind it, a day that February does
        // not have, and nothing after the prefix. The watering itself survives with its name and
        // message; only the day is dropped.
        NotificationFeed forged;
        forged.notifications = {note(u"comment"_s, u"Ravi commented on your 2 Jun report"_s, link, true)};
        QTest::addRow("link %s leads nowhere", qPrintable(link))
            << forged << std::optional(Watering{u"Ravi"_s, std::nullopt, u"Nice work"_s}) << false;
    }
    NotificationFeed none;
    // With no matching note there is no watering, and an unread payslip does not count as fresh.
    none.notifications = {note(u"payslip"_s, u"Payslip ready"_s)};
    QTest::newRow("nothing watered") << none << std::optional<Watering>() << false;
}

void tst_TodayTexts::watering()
{
    QFETCH(NotificationFeed, feed);
    QFETCH(std::optional<Watering>, expected);
    QFETCH(bool, fresh);
    QCOMPARE(latestWatering(feed), expected);
    QCOMPARE(freshWatering(feed), fresh);
    // Having no feed at all must give the same answer as a feed without a match. This does not
    // depend on the row.
    QCOMPARE(latestWatering(std::nullopt), std::nullopt);
}

void tst_TodayTexts::editableTill_data()
{
    QTest::addColumn<DprStatus>("status");
    QTest::addColumn<int>("graceDays");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<OptText>("till");

    // The report is for 3 June and the deadline is the end of that day plus the grace days. With 0
    // days it falls on the same date as now, so the time alone is shown; with 1 day it moves to 4
    // June and the date is added. Half past midnight on 4 June is past a deadline without grace. A
    // reviewed report has no deadline even while time remains.
    const QDateTime evening(QDate(2025, 6, 3), QTime(18, 0));
    QTest::newRow("later today") << DprStatus::submitted << 0 << evening << OptText(u"11:59 PM"_s);
    QTest::newRow("another day") << DprStatus::submitted << 1 << evening << OptText(u"11:59 PM, 4 Jun"_s);
    QTest::newRow("passed") << DprStatus::submitted << 0 << QDateTime(QDate(2025, 6, 4), QTime(0, 30)) << OptText();
    QTest::newRow("reviewed") << DprStatus::reviewed << 0 << evening << OptText();
}

void tst_TodayTexts::editableTill()
{
    QFETCH(DprStatus, status);
    QFETCH(int, graceDays);
    QFETCH(QDateTime, now);
    QFETCH(OptText, till);
    DprReport report;
    report.reportDate = u"2025-06-03"_s;
    report.createdAt = u"2025-06-03T10:05:00"_s;
    report.status = status;
    DprSettings dpr;
    dpr.editGraceDays = graceDays;
    QCOMPARE(vuv::employee::editableTill(report, dpr, now), till);
    QCOMPARE(vuv::employee::editableTill(std::nullopt, dpr, now), std::nullopt);

    // The model's today stays 9 June while the report is for 3 June, so the expected deadline can
    // only come from the report and the now passed in.
    GardenModel m = day();
    m.todayReport = report;
    m.filedToday = true;
    AppSettings settings;
    settings.dpr = dpr;
    const FiledInfo info = filedInfoFor(m, settings, now);
    QCOMPARE(info.filedAt, u"10:05 AM"_s);
    // The same till is used again, so the card text must agree with editableTill. With one grace
    // day it reads "Filed at 10:05 AM · editable till 11:59 PM, 4 Jun"; without a deadline it
    // stops after the time. The optional is dereferenced only when it has a value.
    QCOMPARE(info.text(), till ? u"Filed at 10:05 AM · editable till "_s + *till : u"Filed at 10:05 AM"_s);
}

void tst_TodayTexts::bubble_data()
{
    QTest::addColumn<GardenModel>("model");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("line");

    GardenModel queuedToday = day();
    queuedToday.queuedToday = true;
    QTest::newRow("queued") << queuedToday << u"Asha"_s
                            << u"Saved on your computer! I'll send it when we're back online."_s;
    GardenModel filed = day();
    filed.filedToday = true;
    filed.streak = 12;
    QTest::newRow("filed, 12") << filed << u"Asha"_s << u"Shabaash, Asha! 12 days together."_s;
    // The row above already holds its own copy of the model, so changing the streak here leaves it
    // at 12. A streak of 1 must give "day", not "days", and an empty name must drop the comma
    // along with the name.
    filed.streak = 1;
    QTest::newRow("filed, 1, no name") << filed << QString() << u"Shabaash! 1 day together."_s;
    QTest::newRow("leave") << day(TodayContext::leave) << u"Asha"_s << u"On leave? Enjoy! I'll mind the garden."_s;
    GardenModel holiday = day(TodayContext::off);
    // A holiday and a weekly off share the same context. The holiday name alone decides whether
    // the line opens with it or with "Day off!".
    holiday.holidayName = u"Bakrid"_s;
    QTest::newRow("holiday") << holiday << u"Asha"_s << u"Bakrid! I'll mind the garden."_s;
    QTest::newRow("weekly off") << day(TodayContext::off) << u"Asha"_s << u"Day off! I'll mind the garden."_s;
    QTest::newRow("normal") << day() << u"Asha"_s << u"Chirp! How did today go, Asha? A bud is waiting."_s;
    GardenModel shielded = day(TodayContext::missed);
    shielded.missed = MissedDay{u"2025-06-06"_s, true, true};
    QTest::newRow("missed, shielded") << shielded << u"Asha"_s
                                      << u"Missed you yesterday! I used a shield, your streak is safe."_s;
    // Only the shield flag changes between the two rows, which switches the line from a safe
    // streak to the advice to file from Reports.
    shielded.missed->shielded = false;
    QTest::newRow("missed") << shielded << u"Asha"_s << u"Missed you yesterday! You can still file it from Reports."_s;
}

void tst_TodayTexts::bubble()
{
    QFETCH(GardenModel, model);
    QFETCH(QString, name);
    QFETCH(QString, line);
    QCOMPARE(vuv::employee::bubble(model, name), line);
}

void tst_TodayTexts::tapLines_data()
{
    QTest::addColumn<GardenModel>("model");
    QTest::addColumn<OptText>("watering");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<std::optional<int>>("days");

    const QString water = u"Did you drink water today?"_s;
    GardenModel plain = day();
    QTest::newRow("plain") << plain << OptText()
                           << QStringList{u"Chirp chirp!"_s, water, u"Tell me about your day?"_s, u"A bud! A bud!"_s,
                                          u"I know 0 words now!"_s}
                           << std::optional<int>();
    // This row shows the full order of the lines, with the watering and holiday lines in their
    // places. Having filed swaps the bud line for "Rest well tonight.", and both the day count and
    // the word count must be singular at 1.
    GardenModel filed = withHolidayIn(1);
    filed.filedToday = true;
    filed.words = 1;
    QTest::newRow("watered, holiday tomorrow, filed")
        << filed << OptText(u"Meera"_s) << QStringList{u"Chirp chirp!"_s,           water,
                                                       u"Meera liked your work!"_s, u"Tell me about your day?"_s,
                                                       u"Bakrid in 1 day!"_s,       u"Shabaash! Rest well tonight."_s,
                                                       u"I know 1 word now!"_s}
        << std::optional(1);
    QTest::newRow("holiday in 60 days") << withHolidayIn(60) << OptText() << QStringList{u"Chirp chirp!"_s,
                                                                                         water,
                                                                                         u"Tell me about your day?"_s,
                                                                                         u"Bakrid in 60 days!"_s,
                                                                                         u"A bud! A bud!"_s,
                                                                                         u"I know 0 words now!"_s}
                                        << std::optional(60);
    // Sixty days is the last distance that gets a holiday line. At 61 the line is gone but
    // daysToHoliday still returns 61, so the limit belongs to tapLines and not to the day count.
    QTest::newRow("holiday in 61 days: no line") << withHolidayIn(61) << OptText()
                                                 << QStringList{u"Chirp chirp!"_s, water, u"Tell me about your day?"_s,
                                                                u"A bud! A bud!"_s, u"I know 0 words now!"_s}
                                                 << std::optional(61);
    GardenModel unreadable = day();
    // Text that is no date must give no day count and no line, rather than a wrong number.
    unreadable.nextHoliday = Holiday{0, u"someday"_s, u"Bakrid"_s};
    QTest::newRow("holiday date that does not read")
        << unreadable << OptText()
        << QStringList{u"Chirp chirp!"_s, water, u"Tell me about your day?"_s, u"A bud! A bud!"_s,
                       u"I know 0 words now!"_s}
        << std::optional<int>();
}

void tst_TodayTexts::tapLines()
{
    QFETCH(GardenModel, model);
    QFETCH(OptText, watering);
    QFETCH(QStringList, lines);
    QFETCH(std::optional<int>, days);
    QCOMPARE(vuv::employee::tapLines(model, watering), lines);
    QCOMPARE(daysToHoliday(model), days);
}

void tst_TodayTexts::moodAndAway_data()
{
    QTest::addColumn<GardenModel>("model");
    QTest::addColumn<RevovMood>("mood");
    QTest::addColumn<QString>("away");

    // The away text is checked for each model, also where the context is not leave or off. Rows
    // without a special code or day off therefore expect the plain "On leave today" as the
    // fallback.
    const QString safe = u" · nothing to file, streak safe"_s;
    GardenModel el = day(TodayContext::leave);
    el.todayCode = AttendanceCode::earnedLeave;
    QTest::newRow("earned leave") << el << RevovMood::shades << u"On EL today"_s + safe;
    el.todayCode = AttendanceCode::unpaidLeave;
    QTest::newRow("unpaid leave") << el << RevovMood::shades << u"On leave today"_s + safe;
    el.todayCode = AttendanceCode::absent;
    QTest::newRow("absent") << el << RevovMood::shades << u"Away today"_s + safe;
    el.todayCode = AttendanceCode::compOff;
    QTest::newRow("comp off") << el << RevovMood::shades << u"Comp off today"_s + safe;
    GardenModel holiday = day(TodayContext::off);
    holiday.holidayName = u"Bakrid"_s;
    QTest::newRow("holiday") << holiday << RevovMood::shades << u"Bakrid"_s + safe;
    QTest::newRow("weekly off") << day(TodayContext::off) << RevovMood::shades << u"Weekly off"_s + safe;
    QTest::newRow("missed") << day(TodayContext::missed) << RevovMood::sleepy << u"On leave today"_s + safe;
    GardenModel queued = day(TodayContext::missed);
    // The context is still missed, yet a report queued today lifts the mood from sleepy to happy,
    // so the queue is weighed before the missed day.
    queued.queuedToday = true;
    QTest::newRow("queued") << queued << RevovMood::happy << u"On leave today"_s + safe;
    QTest::newRow("normal") << day() << RevovMood::open << u"On leave today"_s + safe;
}

void tst_TodayTexts::moodAndAway()
{
    QFETCH(GardenModel, model);
    QFETCH(RevovMood, mood);
    QFETCH(QString, away);
    QCOMPARE(moodFor(model), mood);
    QCOMPARE(awayText(model), away);
}

void tst_TodayTexts::shieldLine_data()
{
    QTest::addColumn<GardenModel>("model");
    QTest::addColumn<QString>("line");

    // Monday 9 June; Friday 6 June missed.
    GardenModel friday = day(TodayContext::missed);
    friday.missed = MissedDay{u"2025-06-06"_s, true, true};
    friday.shieldsLeft = 1;
    QTest::newRow("shield used Friday") << friday << u"Shield used Fri · 1 left"_s;
    GardenModel yesterday = friday;
    // 8 June is the day before the model's today, so the line says "yesterday" where 6 June gives
    // the short weekday "Fri".
    yesterday.missed->date = u"2025-06-08"_s;
    yesterday.shieldsLeft = 0;
    QTest::newRow("shield used yesterday") << yesterday << u"Shield used yesterday · 0 left"_s;
    GardenModel unshielded = friday;
    // The count copied from the Friday model is still 1, so this line follows from the missed day
    // having no shield and not from shieldsLeft.
    unshielded.missed->shielded = false;
    QTest::newRow("no shield for it") << unshielded << u"No shields left this month"_s;
    GardenModel filedSince = friday;
    // Once today is filed the missed day no longer shapes the line, although it is still set in
    // the model. The plain count returns, in the singular for 1.
    filedSince.filedToday = true;
    QTest::newRow("filed today since") << filedSince << u"1 monsoon shield left"_s;
    QTest::newRow("two left") << day() << u"2 monsoon shields left"_s;
    GardenModel none = day();
    none.shieldsLeft = 0;
    QTest::newRow("none left") << none << u"No shields left this month"_s;
}

void tst_TodayTexts::shieldLine()
{
    QFETCH(GardenModel, model);
    QFETCH(QString, line);
    QCOMPARE(vuv::employee::shieldLine(model), line);
}

void tst_TodayTexts::bouquet_data()
{
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("blooms");
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("toFrame");

    // The remainder is frame minus blooms and never drops below zero. With 19 and 5 it is 14; with
    // 18 and 19 it would be -1, but 0 and "ready to frame" are expected, while the count still
    // shows the true 19.
    QTest::newRow("nothing yet") << 20 << 0 << u"0 / 20 · 20 to frame it"_s << 20;
    QTest::newRow("some") << 19 << 5 << u"5 / 19 · 14 to frame it"_s << 14;
    QTest::newRow("framed") << 20 << 20 << u"20 / 20 · ready to frame"_s << 0;
    QTest::newRow("beyond") << 18 << 19 << u"19 / 18 · ready to frame"_s << 0;
}

void tst_TodayTexts::bouquet()
{
    QFETCH(int, frame);
    QFETCH(int, blooms);
    QFETCH(QString, count);
    QFETCH(int, toFrame);
    GardenModel m = day();
    m.frame = frame;
    m.bloomsThisMonth = blooms;
    // The month name comes from the model's today, so it is June in each row.
    QCOMPARE(bouquetTitle(m), u"June bouquet"_s);
    QCOMPARE(bouquetCount(m), count);
    QCOMPARE(vuv::employee::toFrame(m), toFrame);
}

void tst_TodayTexts::attendanceTile_data()
{
    QTest::addColumn<std::optional<AttendanceDay>>("today");
    QTest::addColumn<QTime>("now");
    QTest::addColumn<TileText>("text");

    // The code is optional as well, though the rows here pass one. The date is the same 9 June
    // that the test joins to the row's time.
    const auto marked = [](std::optional<AttendanceCode> code, OptText in = std::nullopt,
                           std::optional<qint64> worked = std::nullopt) {
        AttendanceDay d;
        d.date = u"2025-06-09"_s;
        d.code = code;
        d.inTime = in;
        d.workedMinutes = worked;
        return std::optional(d);
    };
    // Builds the accessible text from title and subtitle, so each row checks it without spelling
    // it out. The chip is not part of it.
    const auto tile = [](const QString &chip, const QString &title, const QString &subtitle) {
        return TileText{chip, title, subtitle, u"Attendance today: "_s + title + u", "_s + subtitle};
    };
    QTest::newRow("no month") << std::optional<AttendanceDay>() << QTime(11, 45)
                              << tile(u"\u2013"_s, u"Not marked yet"_s, u"HR marks attendance daily"_s);
    // Without worked minutes the title is the time since coming in: 09:30 to 11:45 is 2h 15m.
    QTest::newRow("in at 09:30, at 11:45")
        << marked(AttendanceCode::present, u"09:30"_s) << QTime(11, 45) << tile(u"P"_s, u"2h 15m"_s, u"In at 09:30"_s);
    // At 09:00 the difference would be minus 30 minutes, so it must be held at zero.
    QTest::newRow("before the in-time") << marked(AttendanceCode::present, u"09:30"_s) << QTime(9, 0)
                                        << tile(u"P"_s, u"0h 00m"_s, u"In at 09:30"_s);
    // Recorded minutes take the place of the running clock, so the 20:00 has no effect: 545 is 9
    // times 60 plus 5, with the minutes padded to two digits. With no in-time to show, the
    // subtitle tells how the day is paid.
    QTest::newRow("worked minutes") << marked(AttendanceCode::wfhHalf, std::nullopt, 545) << QTime(20, 0)
                                    << tile(u"WFH½"_s, u"9h 05m"_s, u"Half paid"_s);
    // With neither an in-time nor worked minutes, the title falls back to the name of the code.
    QTest::newRow("earned leave") << marked(AttendanceCode::earnedLeave) << QTime(10, 0)
                                  << tile(u"EL"_s, u"Earned leave"_s, u"Paid · 1 day"_s);
    QTest::newRow("absent") << marked(AttendanceCode::absent) << QTime(10, 0) << tile(u"A"_s, u"Absent"_s, u"Unpaid"_s);
}

void tst_TodayTexts::attendanceTile()
{
    QFETCH(std::optional<AttendanceDay>, today);
    QFETCH(QTime, now);
    QFETCH(TileText, text);
    QCOMPARE(vuv::employee::attendanceTile(today, QDateTime(QDate(2025, 6, 9), now)), text);
}

void tst_TodayTexts::leaveTile()
{
    // The total is opening plus earned, 1.5 + 6 = 7.5, and what is left is that minus used, 5.5.
    // The tile shows both and the fraction is their quotient.
    ElBalance balance;
    balance.opening = 1.5;
    balance.earned = 6;
    balance.used = 2;
    const TileText t = vuv::employee::leaveTile(balance);
    QCOMPARE(t.title, u"5.5 EL left"_s);
    QCOMPARE(t.subtitle, u"of 7.5 this FY"_s);
    QCOMPARE(t.accessible, u"5.5 earned leave days left of 7.5 this financial year"_s);
    QCOMPARE(leaveFraction(balance), 5.5 / 7.5);
    QCOMPARE(vuv::employee::leaveTile(std::nullopt).title, u"0 EL left"_s);
    // A missing balance must give exactly 0. Dividing zero by zero would give NaN and fail here.
    QCOMPARE(leaveFraction(std::nullopt), 0.0);
}

void tst_TodayTexts::banners_data()
{
    QTest::addColumn<QList<OutboxItem>>("outbox");
    QTest::addColumn<bool>("offline");
    // Tells whether the card on the screen already shows today's report as queued, in which case a
    // banner could repeat it.
    QTest::addColumn<bool>("cardQueued");
    QTest::addColumn<QStringList>("shown"); // "<title> | <message> | <action>"

    const QString today = u"2025-06-09"_s;
    const QString offlineNone = u"You're offline | You can still file. Reports send when you reconnect. | Retry"_s;
    const QString waiting1 = u"Waiting to send | 1 report saved on this computer, sends automatically | Retry"_s;
    const QString offline1 = u"You're offline | 1 report saved on this computer, sends automatically | Retry"_s;
    const QString waiting2 = u"Waiting to send | 2 reports saved on this computer, sends automatically | Retry"_s;
    const QString offline2 = u"You're offline | 2 reports saved on this computer, sends automatically | Retry"_s;
    const QString fix5 = u"Couldn't send 5 Jun report | Too many tasks | Fix"_s;
    const QString fix6 = u"Couldn't send 6 Jun report | Plan is empty | Fix"_s;
    const QList<OutboxItem> two{queued(u"2025-06-05"_s, u"Too many tasks"_s),
                                queued(u"2025-06-06"_s, u"Plan is empty"_s)};

    QTest::newRow("online, nothing") << QList<OutboxItem>{} << false << false << QStringList{};
    QTest::newRow("offline, nothing") << QList<OutboxItem>{} << true << false << QStringList{offlineNone};
    // The only case where a waiting report gets no banner: online, with today's report alone in
    // the queue and the card showing it. If the card does not show it, or the connection is down,
    // the banner appears.
    QTest::newRow("online, today's, card shows it") << QList{queued(today)} << false << true << QStringList{};
    QTest::newRow("online, today's change of a filed report")
        << QList{queued(today)} << false << false << QStringList{waiting1};
    QTest::newRow("offline, today's") << QList{queued(today)} << true << true << QStringList{offline1};
    QTest::newRow("online, earlier day") << QList{queued(u"2025-06-06"_s)} << false << false << QStringList{waiting1};
    QTest::newRow("offline, earlier day") << QList{queued(u"2025-06-06"_s)} << true << false << QStringList{offline1};
    // Once an earlier day waits too, the banner is shown even though the card covers today, and
    // today's report is counted in the 2.
    const QList<OutboxItem> pendingTwo{queued(u"2025-06-06"_s), queued(today)};
    QTest::newRow("online, two") << pendingTwo << false << true << QStringList{waiting2};
    QTest::newRow("offline, two") << pendingTwo << true << true << QStringList{offline2};
    QTest::newRow("online, two failed, none pending") << two << false << false << QStringList{fix5, fix6};
    // Failed reports get a banner each, in outbox order and ahead of the connection banner. They
    // are not counted as waiting, so the offline text here is the one for an empty queue.
    QTest::newRow("offline, two failed, none pending") << two << true << false << QStringList{fix5, fix6, offlineNone};
    // Four items are in the outbox, but the last banner says 2 because the failed ones are left
    // out of the count.
    QTest::newRow("online, two failed, two pending")
        << two + pendingTwo << false << true << QStringList{fix5, fix6, waiting2};
    QTest::newRow("offline, two failed, two pending")
        << two + pendingTwo << true << true << QStringList{fix5, fix6, offline2};
}

void tst_TodayTexts::banners()
{
    QFETCH(QList<OutboxItem>, outbox);
    QFETCH(bool, offline);
    QFETCH(bool, cardQueued);
    QFETCH(QStringList, shown);
    QStringList got;
    // Joins the three visible parts in the format of the shown column, so one list comparison
    // checks the texts, the number of banners and their order.
    for (const TodayBanner &b : todayBanners(outbox, offline, u"2025-06-09"_s, cardQueued))
        got << b.title + u" | "_s + b.message + u" | "_s + b.actionLabel;
    QCOMPARE(got, shown);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(tst_TodayTexts)
#include "tst_today_texts.moc"
