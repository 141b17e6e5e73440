/*
 * Checks the employee's monthly attendance page on three levels: the plain functions for month
 * limits and texts, the body widget built straight from data, and the whole screen talking to a
 * scripted server. The helpers day() and month() build a fixture month, and monthAnswer() turns it
 * into the JSON that screen tests register before the harness starts, so the first load already
 * finds it. Where a result hangs on the time of day, at() supplies a fixed instant in place of the
 * system clock. The theme is shared by all tests, so cleanup() puts it back after each run.
 */
#include "../payslips/PayslipsFixture.h"

#include "ManualAnimationDriver.h"
#include "PageFacts.h"

#include "dates/Dates.h"
#include "features/employee/attendance/AttendanceBody.h"
#include "features/employee/attendance/AttendanceText.h"
#include "features/employee/attendance/MonthSwitcher.h"
#include "features/employee/attendance/MyAttendanceScreen.h"
#include "features/employee/documents/PayslipText.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/AttendanceDayCell.h"
#include "ui/ProgressRing.h"
#include "ui/StateCard.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"

#include "Png.h"

using namespace vuv;
using namespace vuv::employee;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// Times and minutes left out stay absent rather than zero, so a row names just what it is about. A
// code of nullopt is a day nobody has marked yet.
AttendanceDay day(const QString &key, std::optional<AttendanceCode> code, std::optional<QString> in = std::nullopt,
                  std::optional<QString> out = std::nullopt, std::optional<qint64> worked = std::nullopt,
                  bool late = false)
{
    AttendanceDay d;
    d.date = key;
    d.code = code;
    d.inTime = in;
    d.outTime = out;
    d.workedMinutes = worked;
    d.late = late;
    return d;
}

// Fixture month for a key such as `2026-01`. Days 1 to 7 each carry a different code, and today is
// the 8th, with an in time but no out time. The summary is set by hand and is not the sum of the
// days (12 present against one in the list), so a test can tell a figure read from the summary
// from one added up over the days.
MyAttendance month(const QString &key)
{
    MyAttendance m;
    m.month = key;
    m.constants.totalDays = 31;
    m.days = {day(key + u"-01"_s, AttendanceCode::present, u"09:30"_s, u"18:40"_s, 550),
              day(key + u"-02"_s, AttendanceCode::wfhHalf),
              day(key + u"-03"_s, AttendanceCode::absent),
              day(key + u"-04"_s, AttendanceCode::earnedLeave),
              day(key + u"-05"_s, AttendanceCode::weeklyOff),
              day(key + u"-06"_s, AttendanceCode::halfDay),
              day(key + u"-07"_s, AttendanceCode::holiday)};
    m.summary.present = 12;
    m.summary.wfh = 2.5;
    m.summary.halfDay = 1;
    m.summary.earnedLeave = 1;
    m.summary.absent = 1;
    m.summary.otMinutes = 90;
    m.today = day(key + u"-08"_s, AttendanceCode::present, u"09:30"_s);
    // The balance works out as 4 + 7.5 − 2 = 9.5 days left of 11.5, the share bodyParts() expects
    // on the ring.
    m.el.fy = 2025;
    m.el.opening = 4;
    m.el.earned = 7.5;
    m.el.used = 2;
    // The 26th stands before the 7th, one date belongs to another month and one is no date at all,
    // which gives bodyParts() something to sort and two entries to drop.
    m.holidays = {Holiday{0, key + u"-26"_s, u"Republic Day"_s}, Holiday{0, key + u"-07"_s, u"Founders' Day"_s},
                  Holiday{0, u"2020-01-01"_s, u"Other month"_s}, Holiday{0, key + u"-3x"_s, u"Unreadable"_s}};
    return m;
}

// Holidays are written out by hand with date and name alone, while the other parts use their own
// toJson(). The answer names the fixture's month whichever month the screen asks for, so a screen
// that has stepped back still receives these same days.
QJsonObject monthAnswer(const MyAttendance &m)
{
    QJsonArray days;
    for (const AttendanceDay &d : m.days)
        days.append(d.toJson());
    QJsonArray holidays;
    for (const Holiday &h : m.holidays)
        holidays.append(QJsonObject{{"date", h.date}, {"name", h.name}});
    return QJsonObject{{"month", m.month},
                       {"constants", m.constants.toJson()},
                       {"holidays", holidays},
                       {"weeklyOffs", QJsonArray{7}},
                       {"days", days},
                       {"summary", m.summary.toJson()},
                       {"today", m.today.toJson()},
                       {"el", m.el.toJson()}};
}

// A text without an offset is read as local time, so the times of day in these tests mean the same
// in whatever zone the machine runs. A malformed text gives an invalid QDateTime, not an error.
QDateTime at(const QString &iso)
{
    return QDateTime::fromString(iso, Qt::ISODate);
}

} // namespace

// Qt Test runs each private slot as a test, apart from the reserved initTestCase() and cleanup()
// and the slots ending in `_data`, which feed rows to the test of the same name. A renamed test
// therefore needs its data slot renamed with it.
class tst_MyAttendance : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerFonts(); }
    // Runs after every data row too, and also when a row fails, so a dark row cannot leave its
    // theme to the next test.
    void cleanup() { Theme::instance().setAppearance(Appearance::light); }
    void limits_data();
    void limits();
    void texts_data();
    void texts();
    void elRows_data();
    void elRows();
    void today_data();
    void today();
    void bodyParts();
    void stepperAndKeys();
    void sideMarginFollowsTheWindow();
    void slideOrJump();
    void errorTitles_data();
    void errorTitles();
    void renders_data();
    void renders();
    void yearsStayWhole_data();
    void yearsStayWhole();
};

// The oldest month on offer is April of the financial year before the current one, years running
// from April to March. On 15 January 2026 the current year began in April 2025, so the limit is
// April 2024. On 1 April 2026 a new year begins and the limit moves to April 2025. The newest is
// the current month itself.
void tst_MyAttendance::limits_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QDate>("month");
    QTest::addColumn<int>("step");
    QTest::addColumn<QDate>("result"); // invalid: refused
    QTest::newRow("oldest in January 2026") << QDate(2026, 1, 15) << QDate(2024, 4, 1) << -1 << QDate();
    QTest::newRow("one after the oldest") << QDate(2026, 1, 15) << QDate(2024, 5, 1) << -1 << QDate(2024, 4, 1);
    QTest::newRow("oldest in April 2026") << QDate(2026, 4, 1) << QDate(2025, 4, 1) << -1 << QDate();
    QTest::newRow("March 2025 in April 2026") << QDate(2026, 4, 1) << QDate(2025, 5, 1) << -1 << QDate(2025, 4, 1);
    QTest::newRow("January back to December") << QDate(2026, 1, 15) << QDate(2026, 1, 1) << -1 << QDate(2025, 12, 1);
    QTest::newRow("current month forward") << QDate(2026, 1, 15) << QDate(2026, 1, 1) << 1 << QDate();
    QTest::newRow("December forward") << QDate(2026, 1, 15) << QDate(2025, 12, 1) << 1 << QDate(2026, 1, 1);
}

void tst_MyAttendance::limits()
{
    QFETCH(QDate, today);
    QFETCH(QDate, month);
    QFETCH(int, step);
    QFETCH(QDate, result);
    // A refused step comes back as nullopt; turning it into an invalid date lets refusals and
    // results share one column.
    const std::optional<QDate> stepped = steppedMonth(month, step, today);
    QCOMPARE(stepped.value_or(QDate()), result);
}

// Overtime is split at 60 minutes: 65 is one hour and 5, padded to `05m`, while 120 loses its
// minutes part altogether. A day count shows a decimal only when it is not whole.
void tst_MyAttendance::texts_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("OT 0") << "ot" << 0.0 << "0h";
    QTest::newRow("OT 120") << "ot" << 120.0 << "2h";
    QTest::newRow("OT 90") << "ot" << 90.0 << "1h 30m";
    QTest::newRow("OT 65") << "ot" << 65.0 << "1h 05m";
    QTest::newRow("WFH 2.5") << "days" << 2.5 << "2.5";
    QTest::newRow("WFH 3") << "days" << 3.0 << "3";
}

void tst_MyAttendance::texts()
{
    QFETCH(QString, kind);
    QFETCH(double, value);
    QFETCH(QString, text);
    // Both functions share one double column; overtime counts whole minutes, hence the cast.
    QCOMPARE(kind == u"ot" ? overtimeText(qint64(value)) : dayCount(value), text);
}

void tst_MyAttendance::elRows_data()
{
    QTest::addColumn<double>("opening");
    QTest::addColumn<double>("earned");
    QTest::addColumn<double>("used");
    QTest::addColumn<double>("carried");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<double>("share");
    QTest::addColumn<QString>("centre");

    // The carried-over figure replaces the opening row on display but not in the sum: 3 + 5 − 2 =
    // 6 remain, where 1.5 would have given 4.5. The share is 6 of 8, or 0.75. Rows keep one
    // decimal, the ring's centre drops it when whole.
    QTest::newRow("carried over beats opening")
        << 3.0 << 5.0 << 2.0 << 1.5
        << QStringList{"Carried over from FY 2024–25|1.5", "Earned so far|5.0", "Used|2.0", "Remaining|6.0"} << 0.75
        << "6";
    // With nothing opened or carried over, that first row is left out. The share has to be 0 here,
    // although the plain division would be 0 by 0.
    QTest::newRow("all zero") << 0.0 << 0.0 << 0.0 << 0.0
                              << QStringList{"Earned so far|0.0", "Used|0.0", "Remaining|0.0"} << 0.0 << "0";
    // 2 + 1 − 3.5 leaves −0.5, written with the true minus sign U+2212 and not a hyphen. The share
    // stops at 0 instead of going below it.
    QTest::newRow("used beyond what there is")
        << 2.0 << 1.0 << 3.5 << 0.0
        << QStringList{"Opening balance|2.0", "Earned so far|1.0", "Used|3.5", "Remaining|\u22120.5"} << 0.0
        << "\u22120.5";
}

void tst_MyAttendance::elRows()
{
    QFETCH(double, opening);
    QFETCH(double, earned);
    QFETCH(double, used);
    QFETCH(double, carried);
    QFETCH(QStringList, rows);
    QFETCH(double, share);
    QFETCH(QString, centre);
    ElBalance b;
    // The label for carried-over days names the year before this one, so 2025 gives 2024–25.
    b.fy = 2025;
    b.opening = opening;
    b.earned = earned;
    b.used = used;
    b.carriedOver = carried;
    QStringList shown;
    for (const ElLine &line : elLines(b))
        shown << line.label + u'|' + line.value;
    QCOMPARE(shown, rows);
    // The remaining balance closes the list and is the line marked as primary.
    QCOMPARE(elLines(b).last().primary, true);
    QCOMPARE(elShareLeft(b), share);
    QCOMPARE(elCentre(b), centre);
}

// All rows are read at 13:05 on the same day, the instant today() passes in. A code without times
// takes its title from the code's name.
void tst_MyAttendance::today_data()
{
    QTest::addColumn<AttendanceDay>("given");
    QTest::addColumn<QString>("badge");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("detail");
    const QString key = u"2026-01-15"_s;
    QTest::newRow("not marked") << day(key, std::nullopt) << "–"
                                << "Today · not marked yet"
                                << "HR marks attendance through the day";
    QTest::newRow("earned leave") << day(key, AttendanceCode::earnedLeave) << "EL"
                                  << "Today · Earned Leave"
                                  << "Earned · paid";
    QTest::newRow("absent") << day(key, AttendanceCode::absent) << "A"
                            << "Today · Absent"
                            << "Absent · unpaid";
    // While the out time is pending, the clock decides: 09:30 to 13:05 is 3h 35m, and the 20
    // worked minutes in the entry are ignored.
    QTest::newRow("pending and late") << day(key, AttendanceCode::present, u"09:30"_s, std::nullopt, 20, true) << "P"
                                      << "Today · 3h 35m"
                                      << "In 09:30 · out pending · 3h 35m so far · late";
    // An in time later than the clock would give −55 minutes; the span stops at zero.
    QTest::newRow("in after the clock") << day(key, AttendanceCode::wfhFull, u"14:00"_s) << "WFH"
                                        << "Today · 0h 00m"
                                        << "In 14:00 · out pending · 0h 00m so far";
    // With both times known the title shows the finished span, 250 minutes or 4h 10m, and the
    // detail drops the running `so far` part.
    QTest::newRow("out given") << day(key, AttendanceCode::halfDay, u"09:30"_s, u"13:40"_s, 250) << "HD"
                               << "Today · 4h 10m"
                               << "In 09:30 · out 13:40";
    // Present without times or minutes leaves nothing to tell, so the detail is empty and the
    // title falls back to the code's name.
    QTest::newRow("no times, no minutes") << day(key, AttendanceCode::present) << "P"
                                          << "Today · Present"
                                          << "";
}

void tst_MyAttendance::today()
{
    QFETCH(AttendanceDay, given);
    QFETCH(QString, badge);
    QFETCH(QString, title);
    QFETCH(QString, detail);
    const TodayText text = todayText(given, at(u"2026-01-15T13:05:00"_s));
    QCOMPARE(text.badge, badge);
    QCOMPARE(text.title, title);
    QCOMPARE(text.detail, detail);
}

void tst_MyAttendance::bodyParts()
{
    // Declared ahead of the bodies, so the setting is still there when they are destroyed at the
    // end of the test.
    SettableAccessibility a11y;
    ScopedAccessibility use(a11y);
    a11y.setReducedMotionSetting(true);
    MyAttendance m = month(u"2026-01"_s);
    // A repeated day: the later entry wins.
    m.days.append(day(u"2026-01-03"_s, AttendanceCode::compOff));
    // The clock stands at 11:00 and the fixture's in time is 09:30, which makes the 1h 30m in the
    // card's title.
    AttendanceBody current(m, QDate(2026, 1, 1), true, at(u"2026-01-08T11:00:00"_s));
    QVERIFY(current.hasTodayCard());
    QCOMPARE(current.todayTitle(), u"Today · 1h 30m"_s);
    QCOMPARE(current.cell(QDate(2026, 1, 3))->code(), std::optional(AttendanceCode::compOff));
    QCOMPARE(current.cell(QDate(2026, 1, 2))->code(), std::optional(AttendanceCode::wfhHalf));
    QCOMPARE(current.cell(QDate(2026, 1, 20))->code(), std::nullopt);
    // Today itself does not count as future; that starts with the 9th.
    QVERIFY(current.cell(QDate(2026, 1, 8))->isToday());
    QVERIFY(!current.cell(QDate(2026, 1, 8))->isFuture());
    QVERIFY(current.cell(QDate(2026, 1, 9))->isFuture());
    QVERIFY(!current.cell(QDate(2026, 1, 7))->isFuture());
    // The legend does not depend on the month's days: Unpaid is listed although no day here has
    // that code.
    QCOMPARE(current.legend(), (QStringList{"Present", "Absent", "Half day", "WFH", "WFH half", "Earned", "Unpaid",
                                            "Comp off", "Holiday", "Weekly off"}));
    // These figures come from the summary. `1 EL used` is its earned leave count, not the 2 days
    // used in the leave balance.
    QCOMPARE(current.stats(),
             (QStringList{"12 Present", "2.5 WFH", "1 Half day", "1 EL used", "1 Absent", "1h 30m OT hours"}));
    // Only this month's readable holidays, earliest first.
    QCOMPARE(current.holidays(), (QStringList{"Founders' Day|Wed, 7 Jan", "Republic Day|Mon, 26 Jan"}));
    QCOMPARE(current.ring()->value(), (11.5 - 2) / 11.5);

    // A past month: no today card; the body draws the month it was asked for.
    AttendanceBody past(m, QDate(2025, 12, 1), false, at(u"2026-01-08T11:00:00"_s));
    // The data still belongs to January 2026. Cells and holidays follow the month passed in, so
    // December has its 31st, no cell for 3 January, and none of the fixture's holidays.
    QVERIFY(!past.hasTodayCard());
    QVERIFY(past.cell(QDate(2025, 12, 31)));
    QVERIFY(!past.cell(QDate(2026, 1, 3)));
    QVERIFY(past.holidays().isEmpty());

    // The past body had no holidays because none fell in its month; here the month fits and the
    // list itself is empty.
    MyAttendance quiet = m;
    quiet.holidays.clear();
    AttendanceBody noHolidays(quiet, QDate(2026, 1, 1), false, at(u"2026-01-08T11:00:00"_s));
    QVERIFY(noHolidays.holidays().isEmpty());
}

// Steps by button and by arrow key through the same limits. The month and its label change at
// once, without waiting for the server, which is why the checks follow each step directly.
void tst_MyAttendance::stepperAndKeys()
{
    PayslipsHarness t;
    t.h.clock.setNow(at(u"2026-01-15T10:00:00"_s));
    t.h.server.on("GET", "/api/me/attendance", Reply::json(200, monthAnswer(month(u"2026-01"_s))));
    auto &c = t.start();
    auto *screen = t.show(new MyAttendanceScreen(&c));
    // Loading is asynchronous, so the test waits for the month to appear before it looks at
    // anything else.
    QTRY_COMPARE(screen->shows(), MyAttendanceScreen::Shows::month);
    QCOMPARE(screen->monthLabel(), u"Jan 2026"_s);
    QVERIFY(!screen->nextButton()->isEnabled());
    QVERIFY(screen->previousButton()->isEnabled());
    QCOMPARE(t.h.server.requests().last().path, u"/api/me/attendance"_s);

    // Right at the current month is refused; Left steps back.
    screen->setFocus();
    QTest::keyClick(screen, Qt::Key_Right);
    QCOMPARE(screen->month(), QDate(2026, 1, 1));
    QTest::keyClick(screen, Qt::Key_Left);
    QCOMPARE(screen->month(), QDate(2025, 12, 1));
    QCOMPARE(screen->direction(), -1);
    QCOMPARE(screen->monthLabel(), u"Dec 2025"_s);
    QVERIFY(screen->nextButton()->isEnabled());

    // Back to April 2024, then no further by button or key.
    while (screen->previousButton()->isEnabled())
        screen->previousButton()->click();
    // From December 2025 this takes 20 clicks. The loop ends because the button is disabled at the
    // limit, not because a click is refused.
    QCOMPARE(screen->month(), QDate(2024, 4, 1));
    QTest::keyClick(screen, Qt::Key_Left);
    QCOMPARE(screen->month(), QDate(2024, 4, 1));
    // step() reports a refusal by returning false and leaves the month as it was.
    QVERIFY(!screen->step(-1));
    screen->nextButton()->click();
    QCOMPARE(screen->month(), QDate(2024, 5, 1));
    QCOMPARE(screen->direction(), 1);
}

void tst_MyAttendance::sideMarginFollowsTheWindow()
{
    PayslipsHarness t;
    auto &c = t.start();
    auto *screen = t.show(new MyAttendanceScreen(&c));
    // The widths sit on both sides of each threshold: margins grow at 600 and again at 1280. The
    // closing 599 shows that they shrink back as well.
    const QStringList seen = sideMargins(t, screen, {599, 600, 1279, 1280, 599});
    const QStringList wanted{u"599:16/16"_s, u"600:24/24"_s, u"1279:24/24"_s, u"1280:32/32"_s, u"599:16/16"_s};
    QCOMPARE(seen, wanted);
}

void tst_MyAttendance::slideOrJump()
{
    PayslipsHarness t;
    t.h.clock.setNow(at(u"2026-01-15T10:00:00"_s));
    t.h.server.on("GET", "/api/me/attendance", Reply::json(200, monthAnswer(month(u"2026-01"_s))));
    auto &c = t.start();
    auto *screen = t.show(new MyAttendanceScreen(&c));
    QTRY_COMPARE(screen->shows(), MyAttendanceScreen::Shows::month);

    // Reduced motion: the new month is in place at once.
    screen->step(-1);
    QVERIFY(!screen->switcher()->isSwitching());

    // With motion, the old month slides out while the new one comes in.
    t.a11y.setReducedMotionSetting(false);
    // In place before the step, so the slide moves only as the test advances it and cannot end
    // before isSwitching() is checked.
    ManualAnimationDriver driver;
    screen->step(-1);
    QVERIFY(screen->switcher()->isSwitching());
    driver.advance(0);
    // Slightly more than the whole duration, so the slide has certainly run out.
    driver.advance(MonthSwitcher::switchMs + 16);
    QVERIFY(!screen->switcher()->isSwitching());
}

void tst_MyAttendance::errorTitles_data()
{
    QTest::addColumn<bool>("network");
    QTest::addColumn<QString>("title");
    QTest::newRow("offline") << true << "You're offline";
    QTest::newRow("refused") << false << "Couldn't load attendance";
}

// Both failures end in the same error state; only the title tells a dropped connection from a
// server that answered with status 500.
void tst_MyAttendance::errorTitles()
{
    QFETCH(bool, network);
    QFETCH(QString, title);
    PayslipsHarness t;
    t.h.server.on("GET", "/api/me/attendance",
                  network ? Reply::dropConnection() : Reply::json(500, QJsonObject{{"error", "Boom"}}));
    auto &c = t.start();
    auto *screen = t.show(new MyAttendanceScreen(&c));
    QTRY_COMPARE(screen->shows(), MyAttendanceScreen::Shows::error);
    bool titled = false;
    // Searches the current body alone, so a matching label elsewhere on the screen does not count.
    for (auto *label : screen->currentBody()->findChildren<VuvLabel *>())
        titled = titled || label->text() == title;
    QVERIFY2(titled, qPrintable(title));
}

void tst_MyAttendance::renders_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void tst_MyAttendance::renders()
{
    QFETCH(bool, dark);
    // Set before the screen is built, so it is created in the theme under test.
    Theme::instance().setAppearance(dark ? Appearance::dark : Appearance::light);
    PayslipsHarness t;
    // The 8th is the fixture's today, so the card and the calendar agree on the day.
    t.h.clock.setNow(at(u"2026-01-08T13:05:00"_s));
    t.h.server.on("GET", "/api/me/attendance", Reply::json(200, monthAnswer(month(u"2026-01"_s))));
    auto &c = t.start();
    auto *screen = t.show(new MyAttendanceScreen(&c), {460, 1320});
    QTRY_COMPARE(screen->shows(), MyAttendanceScreen::Shows::month);
    QVERIFY(QTest::qWaitForWindowExposed(&t.window));
    QCoreApplication::processEvents();
    VUV_EXPECT_PAGE_FACTS(t.window);
    screen->step(-1);
    QTRY_COMPARE(screen->shows(), MyAttendanceScreen::Shows::month);
    // The step starts a change of month; its motion has to end before the second set of facts is
    // taken, or they would describe a page halfway through.
    finishMotion();
    VUV_EXPECT_PAGE_FACTS(t.window);
}

// Four widths in two themes make eight rows, named like `360-dark`.
void tst_MyAttendance::yearsStayWhole_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");
    for (const int width : {360, 400, 600, 1280})
        for (const bool dark : {false, true})
            QTest::addRow("%d-%s", width, dark ? "dark" : "light") << width << dark;
}

// A financial year reads as one word: where the leave card's title wraps, it
// goes to the next line whole, never "FY 2026–" over "27".
void tst_MyAttendance::yearsStayWhole()
{
    QFETCH(int, width);
    QFETCH(bool, dark);
    Theme::instance().setAppearance(dark ? Appearance::dark : Appearance::light);
    PayslipsHarness t;
    t.h.clock.setNow(at(u"2026-12-16T10:00:00"_s));
    MyAttendance december = month(u"2026-12"_s);
    december.el.fy = 2026;
    december.holidays.clear();
    t.h.server.on("GET", "/api/me/attendance", Reply::json(200, monthAnswer(december)));
    auto &c = t.start();
    auto *screen = t.show(new MyAttendanceScreen(&c), {width, 1500});
    QTRY_COMPARE(screen->shows(), MyAttendanceScreen::Shows::month);
    QCoreApplication::processEvents();
    finishMotion();
    savePng(t.window, u"attendance-%1-%2"_s.arg(width).arg(dark ? u"dark"_s : u"light"_s));
    // Without this flag the test would pass when no label names the year at all, since the loop
    // would have nothing to check.
    bool found = false;
    for (VuvLabel *label : screen->findChildren<VuvLabel *>()) {
        if (!label->text().contains(u"2026\u2013"_s))
            continue;
        found = true;
        // text() is what the label was given, shownText() has the line breaks it was laid out
        // with. A break after the dash or after `FY` means the year was torn apart.
        const QString shown = label->shownText();
        QVERIFY2(!shown.contains(u"\u2013\n"_s) && !shown.contains(u"FY\n"_s), qPrintable(shown));
    }
    QVERIFY(found);
    VUV_EXPECT_PAGE_FACTS(t.window);
}

// The class with Q_OBJECT lives in a .cpp file, so its generated moc code has to be included here,
// after the class; otherwise the program does not link.
QTEST_MAIN(tst_MyAttendance)
#include "tst_my_attendance.moc"
