/*
 * Checks the calculations behind the garden page and the drawing of its petal burst. The model
 * tests turn lists of day keys into reports, queued days and inputs, run GardenModel::compute for
 * noon of a chosen day, and compare streak, shields, day marks, frame and album with a table.
 * Further tables fix which cap a seed packet offers on a date and the exact shape of some petals.
 * The burst is painted into a transparent image, whose painted pixels are counted at chosen
 * moments.
 */
#include "features/employee/garden/GardenModel.h"
#include "features/employee/garden/Petals.h"
#include "features/employee/garden/SeedPacket.h"

#include "dates/Dates.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

using namespace vuv;
using namespace vuv::employee;

namespace {

// Makes one report for each entry, in the given order and with ids from 1. Repeated days are kept,
// which the album test uses to check that a day is counted once.
QList<DprReport> reportsOn(const QStringList &days)
{
    QList<DprReport> reports;
    for (const QString &day : days) {
        DprReport r;
        r.id = reports.size() + 1;
        r.reportDate = day;
        reports.append(r);
    }
    return reports;
}

// Noon is far from both ends of the day, so the date stays the intended one. The day must be a
// valid key, because the parsed result is used without a check.
QDateTime noonOf(const QString &day)
{
    return QDateTime(*parseDay(day), QTime(12, 0));
}

// The names are looked up by the number of the enum value, so their order has to follow the
// declaration of DayMark. A value added or moved there needs the same change here.
QString markName(DayMark m)
{
    static const QStringList names{"filed",  "queued",   "off",  "leave", "todayOpen",
                                   "missed", "shielded", "none", "future"};
    return names.at(int(m));
}

// Depends on the order of AlbumState in the same way.
QString stateName(AlbumState s)
{
    static const QStringList names{"collected", "current", "empty", "locked"};
    return names.at(int(s));
}

// Qt counts weekdays from Monday = 1, so these are Saturday and Sunday.
const QList<int> kSatSun{6, 7};

// The number of pixels that differ from the background.
int paintedPixels(const QImage &image)
{
    // Looks at alpha alone, so it works for images that were cleared to transparent, as burstAt
    // does. A pixel with the faintest trace of paint counts as one.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qAlpha(image.pixel(x, y)) != 0;
    return n;
}

// Paints a single frame, `ms` into the burst. The origin is moved into the image because petals
// fly to both sides of it: their offsets can be negative, and anything left of or above the image
// would be clipped and not counted.
QImage burstAt(double ms)
{
    QImage image(420, 320, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(210, 200);
    PetalPainter(ms).paint(p);
    return image;
}

} // namespace

// Lets a test table carry GardenInputs as a column. The macro has to stand outside any namespace
// and before the first use of the type in a table.
Q_DECLARE_METATYPE(vuv::employee::GardenInputs)

class tst_GardenModel : public QObject
{
    Q_OBJECT

private slots:
    void compute_data();
    void compute();
    void todayFields();
    void frame_data();
    void frame();
    void album_data();
    void album();
    void seedPacket_data();
    void seedPacket();
    void unknownCosmetic();
    void petals_data();
    void petals();
    void burstTimeline();
};

// A missed working day uses up one of two shields, oldest day first. A shielded day keeps the
// streak alive without adding to it, and a miss without a shield ends it. Days off and leave
// neither add nor break.
void tst_GardenModel::compute_data()
{
    QTest::addColumn<QString>("today");
    QTest::addColumn<QStringList>("filed");
    QTest::addColumn<QStringList>("queued");
    QTest::addColumn<GardenInputs>("inputs");
    QTest::addColumn<int>("streak");
    QTest::addColumn<int>("context");
    QTest::addColumn<int>("shieldsLeft");
    QTest::addColumn<QString>("missed");    // "day shielded canFile", or "" for none
    QTest::addColumn<QStringList>("marks"); // "day=mark" to check
    QTest::addColumn<QStringList>("missedDays");
    QTest::addColumn<int>("blooms");

    // A fresh set of inputs with Saturday and Sunday off, for the rows that need nothing else.
    const auto satSun = [] { return GardenInputs{.calendar = WorkCalendar{{}, kSatSun}}; };

    // Week of Monday 2 June 2025.
    QTest::newRow("nothing known") << "2025-06-11" << QStringList{} << QStringList{} << GardenInputs{} << 0
                                   << int(TodayContext::normal) << 2 << ""
                                   << QStringList{"2025-06-10=none", "2025-05-05=none", "2025-06-11=todayOpen",
                                                  "2025-06-12=future"}
                                   << QStringList{} << 0;
    // Four reports and one gap on Thursday the 5th: the streak is 4, not 5, and one shield is
    // left. 30 May lies before the first report and counts as nothing, while Sunday 1 June is
    // still marked as off.
    QTest::newRow("shielded thursday, saturday off")
        << "2025-06-07" << QStringList{"2025-06-02", "2025-06-03", "2025-06-04", "2025-06-06"} << QStringList{}
        << satSun() << 4 << int(TodayContext::off) << 1 << ""
        << QStringList{"2025-06-05=shielded", "2025-06-06=filed", "2025-06-07=off", "2025-06-01=off", "2025-05-30=none"}
        << QStringList{"2025-06-05"} << 4;
    // Misses on the 3rd, 4th and 5th: the two shields go to the 3rd and 4th, so the 5th stays
    // missed. Walking back from Monday, Friday's report counts 1 and the walk stops at the 5th.
    QTest::newRow("third miss ends the walk")
        << "2025-06-09" << QStringList{"2025-06-02", "2025-06-06"} << QStringList{} << satSun() << 1
        << int(TodayContext::normal) << 0 << ""
        << QStringList{"2025-06-03=shielded", "2025-06-04=shielded", "2025-06-05=missed", "2025-06-09=todayOpen"}
        << QStringList{"2025-06-05", "2025-06-04", "2025-06-03"} << 2;
    // The shields are gone by the 5th, so yesterday's miss leaves a streak of 0. "0 1" means not
    // shielded but still open for a late report.
    QTest::newRow("yesterday missed") << "2025-06-06" << QStringList{"2025-06-02"} << QStringList{} << satSun() << 0
                                      << int(TodayContext::missed) << 0 << "2025-06-05 0 1"
                                      << QStringList{"2025-06-05=missed", "2025-06-03=shielded"}
                                      << QStringList{"2025-06-05", "2025-06-04", "2025-06-03"} << 1;
    // The window is counted in calendar days: Friday the 13th is three days before Monday the
    // 16th, more than the two allowed, so it can no longer be filed. It is shielded all the same,
    // and the eight reports around both gaps form one streak.
    QTest::newRow("missed friday seen on monday, outside the window")
        << "2025-06-16" << QStringList{"2025-06-02", "2025-06-03", "2025-06-04", "2025-06-05",
                                       "2025-06-09", "2025-06-10", "2025-06-11", "2025-06-12"}
        << QStringList{} << GardenInputs{.calendar = WorkCalendar{{}, kSatSun}, .backfillDays = 2} << 8
        << int(TodayContext::missed) << 0 << "2025-06-13 1 0"
        << QStringList{"2025-06-06=shielded", "2025-06-13=shielded"} << QStringList{"2025-06-13", "2025-06-06"} << 8;
    // Days before the joining date cannot be missed, so the 3rd and 5th have no mark. The report
    // of the 2nd still counts as a bloom, but the streak does not reach back to it.
    QTest::newRow("joining date after the first report")
        << "2025-06-10" << QStringList{"2025-06-02", "2025-06-09"} << QStringList{}
        << GardenInputs{.calendar = WorkCalendar{{}, kSatSun}, .joiningDate = QString("2025-06-06")} << 1
        << int(TodayContext::normal) << 1 << ""
        << QStringList{"2025-06-03=none", "2025-06-05=none", "2025-06-06=shielded", "2025-06-02=filed"}
        << QStringList{"2025-06-06"} << 2;
    // Leave on the 3rd joins the report of the 2nd to the queued one of the 4th, giving a streak
    // of 2 with both shields kept. An absence code for today is shown as leave as well.
    QTest::newRow("leave codes") << "2025-06-05" << QStringList{"2025-06-02"} << QStringList{"2025-06-04"}
                                 << GardenInputs{.codes = {{"2025-06-03", AttendanceCode::earnedLeave},
                                                           {"2025-06-05", AttendanceCode::absent}},
                                                 .calendar = WorkCalendar{{}, kSatSun}}
                                 << 2 << int(TodayContext::leave) << 2 << ""
                                 << QStringList{"2025-06-03=leave", "2025-06-04=queued", "2025-06-05=leave"}
                                 << QStringList{} << 2;
    // The server's streak of 6 does not include today's report, which is still waiting in the
    // queue, so one is added.
    QTest::newRow("queued today, server streak 6")
        << "2025-06-11" << QStringList{} << QStringList{"2025-06-11"}
        << GardenInputs{.serverStreak = 6, .serverFiledToday = false} << 7 << int(TodayContext::normal) << 2 << ""
        << QStringList{"2025-06-11=queued", "2025-06-10=none"} << QStringList{} << 1;
    // Here the server has today's report already, so adding the queued copy would count the day
    // twice and give 7.
    QTest::newRow("queued today, server already counts it")
        << "2025-06-11" << QStringList{} << QStringList{"2025-06-11"}
        << GardenInputs{.serverStreak = 6, .serverFiledToday = true} << 6 << int(TodayContext::normal) << 2 << ""
        << QStringList{"2025-06-11=queued"} << QStringList{} << 1;
    // Offline the Today screen computes without a calendar: Saturday is still a day off.
    QTest::newRow("default calendar keeps saturday off")
        << "2025-06-09" << QStringList{"2025-06-02", "2025-06-03", "2025-06-04", "2025-06-05", "2025-06-06"}
        << QStringList{} << GardenInputs{} << 5 << int(TodayContext::normal) << 2 << ""
        << QStringList{"2025-06-07=off", "2025-06-08=off", "2025-06-09=todayOpen"} << QStringList{} << 5;
    // The same reports as in the row above, but Saturday is now a working day: it costs a shield
    // and becomes the missed day. From Monday it is two days back, still within the default
    // window.
    QTest::newRow("sunday-only calendar spends a shield on saturday")
        << "2025-06-09" << QStringList{"2025-06-02", "2025-06-03", "2025-06-04", "2025-06-05", "2025-06-06"}
        << QStringList{} << GardenInputs{.calendar = WorkCalendar{{}, {7}}} << 5 << int(TodayContext::missed) << 1
        << "2025-06-07 1 1" << QStringList{"2025-06-07=shielded", "2025-06-08=off"} << QStringList{"2025-06-07"} << 5;
}

void tst_GardenModel::compute()
{
    QFETCH(QString, today);
    QFETCH(QStringList, filed);
    QFETCH(QStringList, queued);
    QFETCH(GardenInputs, inputs);

    const GardenModel m =
        GardenModel::compute(noonOf(today), QSet<QString>(queued.begin(), queued.end()), reportsOn(filed), inputs);

    QTEST(m.streak, "streak");
    QTEST(int(m.context), "context");
    QTEST(m.shieldsLeft, "shieldsLeft");
    QTEST(m.bloomsThisMonth, "blooms");
    QFETCH(QString, missed);
    // The optional miss is flattened into one text, so that "no miss" and every field of a miss
    // can be compared in one step.
    QCOMPARE(m.missed ? QStringLiteral("%1 %2 %3")
                            .arg(m.missed->date)
                            .arg(int(m.missed->shielded))
                            .arg(int(m.missed->canStillFile))
                      : QString(),
             missed);
    QFETCH(QStringList, marks);
    for (const QString &check : marks) {
        const QString day = check.section('=', 0, 0);
        // Checked first because value() returns a default mark for an absent day, which would read
        // as "filed" and hide the gap.
        QVERIFY2(m.marks.contains(day), qPrintable(day));
        QCOMPARE(day + '=' + markName(m.marks.value(day)), check);
    }
    QStringList missedDays;
    // The comparison is sensitive to order: the newest missed day has to come first.
    for (const MissedDay &d : m.missedDays)
        missedDays << d.date;
    QTEST(missedDays, "missedDays");

    // The marks run from the first of the previous month to the end of this one.
    const QDate day = *parseDay(today);
    // For 11 June 2025 this is 1 May, and the last day is 30 June. daysTo leaves out one end, so
    // 60 + 1 gives the 61 marks expected below.
    const QDate first = QDate(day.year(), day.month(), 1).addMonths(-1);
    // The first and last key are the earliest and latest day because yyyy-MM-dd texts sort in date
    // order.
    QCOMPARE(m.marks.firstKey(), formatDay(first));
    QCOMPARE(m.marks.lastKey(), formatDay(monthEnd(day)));
    QCOMPARE(m.marks.size(), first.daysTo(monthEnd(day)) + 1);
    // A word is earned for each distinct day that is filed or queued; the union keeps a day in
    // both lists from counting twice.
    QCOMPARE(m.words,
             int(QSet<QString>(filed.begin(), filed.end()).unite(QSet<QString>(queued.begin(), queued.end())).size()));
    // A queued report does not make today filed; that takes a report in the list.
    QCOMPARE(m.filedToday, filed.contains(today));
    QCOMPARE(m.todayReport.has_value(), filed.contains(today));
}

// Covers the fields that describe today itself, on a day that is at once a named holiday, coded as
// work from home, and already filed.
void tst_GardenModel::todayFields()
{
    // Deliberately out of order, with one date in the past and one date listed twice. The nearest
    // coming holiday has to be found whatever the order, and for equal dates the one listed first
    // wins.
    const QList<Holiday> holidays{{1, "2025-08-27", "Ganesh Chaturthi"},
                                  {2, "2025-08-15", "Independence Day"},
                                  {3, "2025-08-10", "Past"},
                                  {4, "2025-08-15", "Later listed"}};
    const GardenModel m =
        GardenModel::compute(noonOf("2025-08-11"), {}, reportsOn({"2025-08-08", "2025-08-11"}),
                             GardenInputs{.codes = {{"2025-08-11", AttendanceCode::wfhFull}},
                                          .calendar = WorkCalendar{{{"2025-08-11", "Raksha Bandhan"}}, kSatSun},
                                          .holidays = holidays,
                                          .backfillDays = 5});
    QCOMPARE(m.nextHoliday->name, QStringLiteral("Independence Day"));
    QCOMPARE(m.holidayName, std::optional<QString>("Raksha Bandhan"));
    QCOMPARE(m.todayCode, std::optional<AttendanceCode>(AttendanceCode::wfhFull));
    QCOMPARE(m.todayReport->reportDate, QStringLiteral("2025-08-11"));
    QVERIFY(m.filedToday && !m.queuedToday);
    QCOMPARE(m.backfillDays, 5);
    // After the last holiday of the list there is none to show, so the field is empty.
    QVERIFY(!GardenModel::compute(noonOf("2025-08-28"), {}, {}, GardenInputs{.holidays = holidays}).nextHoliday);
}

// The frame is the number of working days in the month, but at most 20. A month without working
// days also gets 20, so the frame does not become zero.
void tst_GardenModel::frame_data()
{
    QTest::addColumn<QString>("today");
    QTest::addColumn<QStringList>("holidays");
    QTest::addColumn<QList<int>>("weeklyOffs");
    QTest::addColumn<int>("frame");

    QTest::newRow("22 working days") << "2025-04-10" << QStringList{} << kSatSun << 20;
    QTest::newRow("21 working days") << "2025-06-09" << QStringList{} << kSatSun << 20;
    // 30 June 2025 is a Monday, so the holiday takes one of the 21 working days and the month
    // lands exactly on the limit.
    QTest::newRow("20 working days") << "2025-06-09" << QStringList{"2025-06-30"} << kSatSun << 20;
    // February 2025 has 20 weekdays; the holiday on Wednesday the 26th leaves 19, which is below
    // the limit and used as it is.
    QTest::newRow("19 working days") << "2025-02-10" << QStringList{"2025-02-26"} << kSatSun << 19;
    QTest::newRow("every day off") << "2025-02-10" << QStringList{} << QList<int>{1, 2, 3, 4, 5, 6, 7} << 20;
}

void tst_GardenModel::frame()
{
    QFETCH(QString, today);
    QFETCH(QStringList, holidays);
    QFETCH(QList<int>, weeklyOffs);
    WorkCalendar calendar{{}, weeklyOffs};
    for (const QString &h : holidays)
        calendar.holidays.insert(h, "Holiday");
    // Neither reports nor queued days are passed, so the result depends on the date and calendar
    // alone.
    const GardenModel m = GardenModel::compute(noonOf(today), {}, {}, GardenInputs{.calendar = calendar});
    QTEST(m.frame, "frame");
}

// Both rows get the same reports and differ in today's date. The album runs from April to March,
// so place 0 is April, 8 is December and 11 is March.
void tst_GardenModel::album_data()
{
    QTest::addColumn<QString>("today");
    QTest::addColumn<QStringList>("states");
    QTest::addColumn<QList<int>>("filed");

    // Past months are collected or empty depending on whether they have reports. The running month
    // is "current" even though it has one already.
    QTest::newRow("March") << "2026-03-10"
                           << QStringList{"collected", "empty", "empty",     "empty", "empty", "empty",
                                          "empty",     "empty", "collected", "empty", "empty", "current"}
                           << QList<int>{2, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 1};
    // Months still to come stay locked whatever they hold: December is counted with 2 days here
    // but is not collected.
    QTest::newRow("April") << "2025-04-10" << QStringList{"current", "locked", "locked", "locked", "locked", "locked",
                                                          "locked",  "locked", "locked", "locked", "locked", "locked"}
                           << QList<int>{2, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 1};
}

void tst_GardenModel::album()
{
    QFETCH(QString, today);
    QFETCH(QStringList, states);
    QFETCH(QList<int>, filed);
    // April gets 2: the 15th, which is reported twice but counts once, and the queued 8th. The one
    // day for March comes from the queue alone.
    const GardenModel m = GardenModel::compute(noonOf(today), {"2026-03-02", "2025-04-08"},
                                               reportsOn({"2025-04-15", "2025-12-01", "2025-12-02", "2025-04-15"}));
    QCOMPARE(m.album.size(), 12);
    QStringList seenStates;
    QList<int> seenFiled;
    for (const AlbumMonth &a : m.album) {
        seenStates << stateName(a.state);
        seenFiled << a.filed;
        // The flower belongs to the calendar month, not to the position in the album, where April
        // comes first.
        QCOMPARE(a.flower, Flower::ofMonth(a.month.month()));
    }
    QCOMPARE(seenStates, states);
    QCOMPARE(seenFiled, filed);
    QCOMPARE(m.albumCollected(), int(states.count(QStringLiteral("collected"))));
    // For 10 March 2026 the year began in April 2025, so the starting year is not simply the year
    // of today.
    QCOMPARE(m.album.first().month, QDate(fyStartYear(*parseDay(today)), 4, 1));
    QCOMPARE(m.album.first().flower.name, QStringLiteral("Mogra"));
    QCOMPARE(m.album.at(6).flower.name, QStringLiteral("Marigold"));
    QVERIFY(m.album.at(6).flower.rare);
    QCOMPARE(m.album.at(9).flower.name, QStringLiteral("Sarson"));
    QCOMPARE(m.album.at(11).flower.name, QStringLiteral("Palash"));
}

// A festival cap is offered from 45 days before the holiday and not after it. Failing that, July
// gives the monsoon cap, and other dates get one from the regular collection.
void tst_GardenModel::seedPacket_data()
{
    QTest::addColumn<QString>("day");
    QTest::addColumn<QList<Holiday>>("holidays");
    QTest::addColumn<QString>("cap");
    QTest::addColumn<QString>("label");

    const auto holiday = [](const char *date, const char *name) { return Holiday{0, date, name}; };
    QTest::newRow("Deepavali ahead") << "2025-10-20" << QList<Holiday>{holiday("2025-11-01", "Deepavali")} << "diwali"
                                     << "SEASONAL · UNTIL 1 NOV";
    // From 17 September to 1 November is 13 + 31 + 1 = 45 days, the last distance that still
    // counts.
    QTest::newRow("45 days is still in") << "2025-09-17" << QList<Holiday>{holiday("2025-11-01", "Diwali")} << "diwali"
                                         << "SEASONAL · UNTIL 1 NOV";
    // 30 + 20 = 50 days is too far ahead, so the festival is ignored and a regular cap is offered.
    QTest::newRow("50 days ahead") << "2025-10-01" << QList<Holiday>{holiday("2025-11-20", "Deepavali")} << "kite"
                                   << "NEW FOR YOUR COLLECTION";
    QTest::newRow("past festival") << "2025-11-02" << QList<Holiday>{holiday("2025-11-01", "Diwali")} << "peacock"
                                   << "NEW FOR YOUR COLLECTION";
    // The holiday's name has to match more closely than by its first letters, or the day before
    // Holi would bring out the Holi cap with the wrong date.
    QTest::newRow("Holika Dahan is not Holi")
        << "2026-02-20" << QList<Holiday>{holiday("2026-03-03", "Holika Dahan")} << "peacock"
        << "NEW FOR YOUR COLLECTION";
    QTest::newRow("Holi") << "2026-02-20"
                          << QList<Holiday>{holiday("2026-03-03", "Holika Dahan"), holiday("2026-03-04", "Holi")}
                          << "holi"
                          << "SEASONAL · UNTIL 4 MAR";
    // A date that does not parse must not stop the search: the second entry is still found and
    // supplies the label.
    QTest::newRow("unreadable holiday date skipped")
        << "2025-10-20" << QList<Holiday>{holiday("1 Nov", "Diwali"), holiday("2025-11-01", "Deepavali")} << "diwali"
        << "SEASONAL · UNTIL 1 NOV";
    QTest::newRow("monsoon") << "2025-07-10" << QList<Holiday>{} << "monsoon"
                             << "SEASONAL · MONSOON";
    // With no season in play the cap depends on the date, and the next row shows it changing from
    // one day to the next.
    QTest::newRow("5 January") << "2026-01-05" << QList<Holiday>{} << "cricket"
                               << "NEW FOR YOUR COLLECTION";
    QTest::newRow("6 January") << "2026-01-06" << QList<Holiday>{} << "peacock"
                               << "NEW FOR YOUR COLLECTION";
}

void tst_GardenModel::seedPacket()
{
    QFETCH(QString, day);
    QFETCH(QList<Holiday>, holidays);
    const SeedPacket packet = SeedPacket::forDate(day, holidays);
    QTEST(packet.cosmetic.id, "cap");
    QTEST(packet.label, "label");
    // Compares addresses, not contents: byId has to return a pointer into the list that all()
    // hands out by reference, not to a copy.
    QCOMPARE(Cosmetic::byId(packet.cosmetic.id),
             &*std::find(Cosmetic::all().begin(), Cosmetic::all().end(), packet.cosmetic));
}

// An unknown or empty id gives a null pointer, so callers have to check the result before using
// it.
void tst_GardenModel::unknownCosmetic()
{
    QVERIFY(!Cosmetic::byId("crown"));
    QVERIFY(!Cosmetic::byId(""));
    QCOMPARE(Cosmetic::byId("holi")->name, QStringLiteral("Holi cap"));
}

// Fixes some petals by value, so the burst must have the same shape in every run. A change in how
// the petals are generated, or in the order of its steps, shows up here.
void tst_GardenModel::petals_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("dx");
    QTest::addColumn<double>("dy");
    QTest::addColumn<double>("size");
    QTest::addColumn<double>("spinDegrees");
    QTest::addColumn<double>("delay");
    QTest::addColumn<QString>("color");

    QTest::newRow("first") << 0 << -53.04 << 69.97 << 9.65 << 35.2 << 700.7 << "#ffb13b";
    QTest::newRow("third") << 2 << 138.27 << -17.42 << 7.79 << 212.5 << 695.9 << "#22a060";
    QTest::newRow("last") << 21 << -93.52 << 23.06 << 12.32 << -149.5 << 743.0 << "#e9821a";
}

void tst_GardenModel::petals()
{
    QFETCH(int, index);
    // The namespace is needed because this test method hides the function of the same name. at()
    // throws for an index beyond the 22 petals.
    const Petal &p = employee::petals().at(std::size_t(index));
    // The table holds rounded numbers, so they are compared within a margin: 0.01 for the columns
    // with two decimals and 0.1 for those with one.
    const auto near = [](double actual, double expected, double tolerance) {
        return std::abs(actual - expected) <= tolerance;
    };
    QFETCH(double, dx);
    QFETCH(double, dy);
    QFETCH(double, size);
    QFETCH(double, spinDegrees);
    QFETCH(double, delay);
    QVERIFY2(near(p.dx, dx, 0.01), qPrintable(QString::number(p.dx)));
    QVERIFY2(near(p.dy, dy, 0.01), qPrintable(QString::number(p.dy)));
    QVERIFY2(near(p.size, size, 0.01), qPrintable(QString::number(p.size)));
    // A petal keeps its spin in radians, while the table is in degrees to be easier to read.
    QVERIFY2(near(qRadiansToDegrees(p.spin), spinDegrees, 0.1), qPrintable(QString::number(qRadiansToDegrees(p.spin))));
    QVERIFY2(near(p.delay, delay, 0.1), qPrintable(QString::number(p.delay)));
    QTEST(p.color.name(), "color");
    QCOMPARE(employee::petals().size(), std::size_t(22));
}

// Follows the burst from before the first petal to after the last, first by painting whole frames
// and then by the progress and opacity of one petal.
void tst_GardenModel::burstTimeline()
{
    // The petals listed above start around 700 ms and fly for 1500 ms, so nothing may be painted
    // at 600 ms, nor at 2400 ms when the last has faded.
    QCOMPARE(paintedPixels(burstAt(600)), 0);
    QCOMPARE(paintedPixels(burstAt(2400)), 0);

    // A petal launched at 700 ms: full at three quarters of its flight, gone at its end.
    Petal p;
    p.delay = 700;
    // (1825 - 700) / 1500 = 0.75. The flight ends at 700 + 1500 = 2200 ms.
    QCOMPARE(PetalPainter::progress(p, 1825), 0.75);
    QCOMPARE(PetalPainter::opacity(PetalPainter::progress(p, 1825)), 1.0);
    QCOMPARE(PetalPainter::progress(p, 2200), 1.0);
    // At 2050 ms the petal is at 1350 / 1500 = 0.9 of its flight, so the fade lies in the last
    // quarter and is more than half done by then.
    QVERIFY(PetalPainter::opacity(PetalPainter::progress(p, 2050)) < 0.5);

    // A new time calls for a new frame; an equal time must not cause a repaint.
    QVERIFY(PetalPainter(1100).shouldRepaint(PetalPainter(1099)));
    QVERIFY(!PetalPainter(1100).shouldRepaint(PetalPainter(1100)));

    const QImage mid = burstAt(1100);
    // Asks for more than 20 painted pixels per petal on average, 440 in all, so a burst with just
    // a few specks fails while small drawing differences do not matter.
    QVERIFY(paintedPixels(mid) > 22 * 20);
}

QTEST_MAIN(tst_GardenModel)
#include "tst_garden_model.moc"
