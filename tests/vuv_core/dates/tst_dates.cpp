/*
 * Checks the conversions between day, month, time-of-day and instant texts and their values, along
 * with day arithmetic, month lengths and financial years. The process time zone is fixed first and
 * kept in m_zone, which later slots read to choose the expected result. Day and month keys are
 * plain calendar values and must give the same answer in both zones, while instants are turned
 * into the local day and may differ. Parsers report bad input with an empty optional, and accepted
 * texts are formatted again to prove that nothing was lost.
 */
#include "dates/Dates.h"

#include <QTest>
#include <QTimeZone>

#include <ctime>
#include <optional>

using namespace vuv;
using namespace Qt::StringLiterals;

// Registered twice: TZ=Asia/Kolkata (no daylight saving) and
// TZ=America/Santiago, where 7 September 2025 begins at 01:00 because the
// clocks skip midnight, and 5 April 2025 ends with 23:00-24:00 twice.
class tst_Dates : public QObject
{
    Q_OBJECT

    QByteArray m_zone;

    static QDate d(int y, int m, int day) { return QDate(y, m, day); }

private slots:
    // Qt Test runs this slot before the others and skips them if it fails, so the zone-dependent
    // checks can rely on m_zone.
    void initTestCase()
    {
        // A run without TZ falls back to Santiago, the zone with the skipped and the repeated
        // hour. The C library has to reread the variable through tzset before local times are
        // computed.
        if (qEnvironmentVariableIsEmpty("TZ")) {
            qputenv("TZ", "America/Santiago");
            tzset();
        }
        m_zone = qgetenv("TZ");
        // If Qt doesn't resolve TZ to the same zone, the run stops here instead of failing later
        // with puzzling dates.
        QCOMPARE(QTimeZone::systemTimeZoneId(), m_zone);
        qInfo("time zone: %s", m_zone.constData());
    }

    void parseDay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date"); // invalid: rejected
        QTest::newRow("plain") << u"2025-01-31"_s << d(2025, 1, 31);
        QTest::newRow("first of 2000") << u"2000-01-01"_s << d(2000, 1, 1);
        QTest::newRow("leap day") << u"2024-02-29"_s << d(2024, 2, 29);
        // The year takes four digits, so 999 needs its leading zero both when read and when
        // written.
        QTest::newRow("year 999") << u"0999-12-31"_s << d(999, 12, 31);
        // This day has no 00:00 in Santiago, but a day key names a date and not a moment, so it
        // must still be accepted.
        QTest::newRow("midnight skipped in Santiago") << u"2025-09-07"_s << d(2025, 9, 7);
        QTest::newRow("no leap day") << u"2023-02-29"_s << QDate();
        QTest::newRow("30 February") << u"2025-02-30"_s << QDate();
        QTest::newRow("month 13") << u"2025-13-01"_s << QDate();
        QTest::newRow("month 0") << u"2025-00-10"_s << QDate();
        QTest::newRow("day 0") << u"2025-01-00"_s << QDate();
        QTest::newRow("day 32") << u"2025-01-32"_s << QDate();
        QTest::newRow("leading space") << u" 2025-01-01"_s << QDate();
        // A regular expression whose $ also matches before a final newline would let this text
        // through.
        QTest::newRow("trailing newline") << u"2025-01-01\n"_s << QDate();
        QTest::newRow("one-digit month") << u"2025-1-01"_s << QDate();
        QTest::newRow("time part") << u"2025-01-01T00:00"_s << QDate();
        QTest::newRow("slashes") << u"2025/01/01"_s << QDate();
        // These Devanagari characters are digits by Unicode category, but only 0 to 9 may be
        // accepted.
        QTest::newRow("non-ASCII digits") << u"२०२५-०१-०१"_s << QDate();
        // The sign takes the place of a digit, so the text still has ten characters and a length
        // check alone would not refuse it.
        QTest::newRow("signed") << u"+025-01-01"_s << QDate();
        QTest::newRow("empty") << u""_s << QDate();
        QTest::newRow("null") << QString() << QDate();
    }

    void parseDay()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        // The vuv:: prefix is needed because this slot has the same name and hides the free
        // function inside the class.
        const std::optional<QDate> parsed = vuv::parseDay(text);
        QCOMPARE(parsed.has_value(), date.isValid());
        if (parsed) {
            QCOMPARE(*parsed, date);
            // Accepted text must be the one canonical spelling, so formatting the result gives
            // back exactly the same characters.
            QCOMPARE(vuv::formatDay(*parsed), text);
        }
    }

    // The parsers also take an optional text, and an absent one gives an empty result instead of
    // an error. A present one is parsed as usual.
    void parseNothing()
    {
        QVERIFY(!vuv::parseDay(std::optional<QString>()));
        QVERIFY(!vuv::parseMonth(std::optional<QString>()));
        QVERIFY(!vuv::parseTimeOfDay(std::optional<QString>()));
        QCOMPARE(vuv::parseDay(std::optional(u"2025-03-04"_s)), std::optional(d(2025, 3, 4)));
    }

    void formatDay_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("text");
        QTest::newRow("padded") << d(2025, 3, 4) << u"2025-03-04"_s;
        QTest::newRow("year 999") << d(999, 1, 1) << u"0999-01-01"_s;
        QTest::newRow("year 5") << d(5, 11, 30) << u"0005-11-30"_s;
        // An invalid date gives empty text rather than a made-up day. Null and empty strings
        // compare equal in Qt, so this row doesn't tell them apart.
        QTest::newRow("invalid") << QDate() << QString();
    }

    void formatDay()
    {
        QFETCH(QDate, date);
        QFETCH(QString, text);
        QCOMPARE(vuv::formatDay(date), text);
    }

    // A month is returned as its first day. Both ends of the range, 2000-01 and 2200-12, are
    // accepted, and the months directly outside them are refused.
    void parseMonth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("first"); // invalid: rejected
        QTest::newRow("lowest") << u"2000-01"_s << d(2000, 1, 1);
        QTest::newRow("highest") << u"2200-12"_s << d(2200, 12, 1);
        QTest::newRow("september") << u"2025-09"_s << d(2025, 9, 1);
        QTest::newRow("before 2000") << u"1999-12"_s << QDate();
        QTest::newRow("after 2200") << u"2201-01"_s << QDate();
        QTest::newRow("month 0") << u"2025-00"_s << QDate();
        QTest::newRow("month 13") << u"2025-13"_s << QDate();
        QTest::newRow("day key") << u"2025-01-01"_s << QDate();
        QTest::newRow("one-digit month") << u"2025-1"_s << QDate();
        QTest::newRow("trailing newline") << u"2025-01\n"_s << QDate();
        QTest::newRow("empty") << u""_s << QDate();
    }

    void parseMonth()
    {
        QFETCH(QString, text);
        QFETCH(QDate, first);
        const std::optional<QDate> parsed = vuv::parseMonth(text);
        QCOMPARE(parsed.has_value(), first.isValid());
        if (parsed) {
            QCOMPARE(*parsed, first);
            QCOMPARE(vuv::formatMonth(*parsed), text);
        }
    }

    void formatMonth()
    {
        // The day is dropped, so the 31st gives the same key as the 1st would. Formatting has no
        // lower limit at 2000, as the next check shows.
        QCOMPARE(vuv::formatMonth(d(2025, 3, 31)), u"2025-03"_s);
        QCOMPARE(vuv::formatMonth(d(999, 12, 1)), u"0999-12"_s);
        QCOMPARE(vuv::formatMonth(2026, 1), u"2026-01"_s);
    }

    // The result counts minutes from midnight: 09:30 gives 9 * 60 + 30 = 570, and 23:59 gives
    // 1439, the highest value. Hours need two digits, and 24:00 is not accepted as the end of a
    // day.
    void parseTimeOfDay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minutes"); // -1: rejected
        QTest::newRow("midnight") << u"00:00"_s << 0;
        QTest::newRow("last minute") << u"23:59"_s << 1439;
        QTest::newRow("half past nine") << u"09:30"_s << 570;
        QTest::newRow("one-digit hour") << u"9:30"_s << -1;
        QTest::newRow("seconds") << u"09:30:00"_s << -1;
        QTest::newRow("hour 24") << u"24:00"_s << -1;
        QTest::newRow("minute 60") << u"12:60"_s << -1;
        QTest::newRow("dot") << u"09.30"_s << -1;
        QTest::newRow("am/pm") << u"9:30 AM"_s << -1;
        QTest::newRow("trailing newline") << u"09:30\n"_s << -1;
        QTest::newRow("empty") << u""_s << -1;
    }

    void parseTimeOfDay()
    {
        QFETCH(QString, text);
        QFETCH(int, minutes);
        const std::optional<int> parsed = vuv::parseTimeOfDay(text);
        // Valid results run from 0 to 1439, so -1 can't be mistaken for a time and midnight stays
        // distinct from a refusal.
        QCOMPARE(parsed.value_or(-1), minutes);
    }

    // Minutes outside one day wrap to a time within it. 1445 leaves 5, thus 00:05, while -10
    // becomes 1430, thus 23:50; a plain % would leave it negative.
    void formatTimeOfDay_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("midnight") << qint64(0) << u"00:00"_s;
        QTest::newRow("half past nine") << qint64(570) << u"09:30"_s;
        QTest::newRow("last minute") << qint64(1439) << u"23:59"_s;
        QTest::newRow("wraps at a day") << qint64(1440) << u"00:00"_s;
        QTest::newRow("past a day") << qint64(1445) << u"00:05"_s;
        QTest::newRow("negative wraps back") << qint64(-10) << u"23:50"_s;
        QTest::newRow("many days back") << qint64(-1440 * 3 - 1) << u"23:59"_s;
        // The lowest qint64 leaves a remainder of -1088 when divided by 1440, and adding 1440
        // gives 352, which is 05:52. Negating the input first would overflow.
        QTest::newRow("most negative") << std::numeric_limits<qint64>::min() << u"05:52"_s;
    }

    void formatTimeOfDay()
    {
        QFETCH(qint64, minutes);
        QFETCH(QString, text);
        QCOMPARE(vuv::formatTimeOfDay(minutes), text);
    }

    void calendarArithmetic_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<qint64>("days");
        QTest::addColumn<QDate>("to");
        QTest::newRow("into February") << d(2025, 1, 31) << qint64(1) << d(2025, 2, 1);
        QTest::newRow("back to leap day") << d(2024, 3, 1) << qint64(-1) << d(2024, 2, 29);
        QTest::newRow("back, no leap day") << d(2025, 3, 1) << qint64(-1) << d(2025, 2, 28);
        QTest::newRow("into new year") << d(2025, 12, 31) << qint64(1) << d(2026, 1, 1);
        QTest::newRow("back to old year") << d(2026, 1, 1) << qint64(-1) << d(2025, 12, 31);
        QTest::newRow("across the skipped midnight") << d(2025, 9, 6) << qint64(1) << d(2025, 9, 7);
        // 5 April has 25 hours in Santiago, so its start plus 24 hours is still on 5 April. Days
        // must therefore be counted on the calendar, not in hours.
        QTest::newRow("across the repeated hour") << d(2025, 4, 5) << qint64(1) << d(2025, 4, 6);
        QTest::newRow("a year across both changes") << d(2025, 1, 1) << qint64(365) << d(2026, 1, 1);
        QTest::newRow("zero") << d(2025, 6, 15) << qint64(0) << d(2025, 6, 15);
    }

    void calendarArithmetic()
    {
        QFETCH(QDate, from);
        QFETCH(qint64, days);
        QFETCH(QDate, to);
        QCOMPARE(addDays(from, days), to);
        // Going back by the same count must return to the start, which tests each row in both
        // directions.
        QCOMPARE(addDays(to, -days), from);
    }

    void monthEnds_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("days");
        QTest::newRow("January") << 2025 << 1 << 31;
        QTest::newRow("February") << 2025 << 2 << 28;
        QTest::newRow("leap February") << 2024 << 2 << 29;
        QTest::newRow("century February") << 2100 << 2 << 28;
        QTest::newRow("400-year February") << 2000 << 2 << 29;
        QTest::newRow("April") << 2025 << 4 << 30;
        QTest::newRow("December") << 2025 << 12 << 31;
        // Months outside 1 to 12 carry into the neighbouring year: month 13 of 2025 is January
        // 2026, month 14 of 2023 is February 2024 with its leap day, and month 0 of 2025 is
        // December 2024.
        QTest::newRow("month 13 is next January") << 2025 << 13 << 31;
        QTest::newRow("month 14 is next February") << 2023 << 14 << 29;
        QTest::newRow("month 0 is last December") << 2025 << 0 << 31;
    }

    void monthEnds()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, days);
        QCOMPARE(daysInMonth(year, month), days);
        // QDate doesn't carry months over, so the rows with month 0, 13 or 14 would only build
        // invalid dates here. Both the first and the last day of a month must lead to the same
        // end.
        if (month >= 1 && month <= 12) {
            QCOMPARE(monthEnd(d(year, month, 1)), d(year, month, days));
            QCOMPARE(monthEnd(d(year, month, days)), d(year, month, days));
        }
    }

    // The year runs from 1 April to 31 March and is named by its starting year, so 31 March 2026
    // still belongs to 2025. The label shows the end year by its last two digits, which is why
    // 2099 ends in 00.
    void financialYear_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("startYear");
        QTest::addColumn<QString>("label");
        QTest::newRow("March belongs to the year before") << d(2026, 3, 31) << 2025 << u"FY 2025–26"_s;
        QTest::newRow("April starts the year") << d(2026, 4, 1) << 2026 << u"FY 2026–27"_s;
        QTest::newRow("January") << d(2026, 1, 1) << 2025 << u"FY 2025–26"_s;
        QTest::newRow("December") << d(2025, 12, 31) << 2025 << u"FY 2025–26"_s;
        QTest::newRow("end year padded") << d(2009, 7, 1) << 2009 << u"FY 2009–10"_s;
        QTest::newRow("end year wraps") << d(2099, 4, 1) << 2099 << u"FY 2099–00"_s;
    }

    void financialYear()
    {
        QFETCH(QDate, date);
        QFETCH(int, startYear);
        QFETCH(QString, label);
        QCOMPARE(fyStartYear(date), startYear);
        QCOMPARE(fyLabel(startYear), label);
        QCOMPARE(fyStart(startYear), d(startYear, 4, 1));
        QCOMPARE(fyEnd(startYear), d(startYear + 1, 3, 31));
        // Ties the functions together: the date must lie within the year that fyStartYear chose
        // for it, with both ends included.
        QVERIFY(fyStart(startYear) <= date && date <= fyEnd(startYear));
    }

    // Every day of three years has a start in local time that falls on that
    // same day, also where the zone has no midnight.
    void everyDayStartsOnItself()
    {
        // The loop steps with addDays, so a step that repeated or skipped a date at a clock change
        // would disturb this walk too.
        for (QDate day = d(2024, 1, 1); day <= d(2026, 12, 31); day = addDays(day, 1)) {
            const QDateTime start = startOfDay(day);
            QVERIFY2(start.isValid(), qPrintable(vuv::formatDay(day)));
            QCOMPARE(start.date(), day);
            QCOMPARE(dayOnly(start), day);
            QCOMPARE(vuv::parseDay(vuv::formatDay(day)), std::optional(day));
        }
        // Santiago's 7 September starts at 01:00, the first time that exists on it. Zones other
        // than Santiago take the second branch and must start at 00:00.
        if (m_zone == "America/Santiago")
            QCOMPARE(startOfDay(d(2025, 9, 7)).time(), QTime(1, 0));
        else
            QCOMPARE(startOfDay(d(2025, 9, 7)).time(), QTime(0, 0));
    }

    void instantsTakeTheLocalDay_data()
    {
        QTest::addColumn<QString>("instant");
        QTest::addColumn<QDate>("kolkata");
        QTest::addColumn<QDate>("santiago");
        // 23:30 UTC is 05:00 on the 7th in Kolkata, at +05:30, but 19:30 on the 6th in Santiago,
        // at -04:00.
        QTest::newRow("UTC evening") << u"2025-09-06T23:30:00Z"_s << d(2025, 9, 7) << d(2025, 9, 6);
        QTest::newRow("first local minute after the gap")
            << u"2025-09-07T04:00:00.000Z"_s << d(2025, 9, 7) << d(2025, 9, 7);
        QTest::newRow("last minute before the gap") << u"2025-09-07T03:59:00Z"_s << d(2025, 9, 7) << d(2025, 9, 6);
        // Santiago has already gone back to -04:00, so this is 23:30 on 5 April for the second
        // time; the first was an hour earlier, at 02:30 UTC.
        QTest::newRow("repeated hour, second pass") << u"2025-04-06T03:30:00Z"_s << d(2025, 4, 6) << d(2025, 4, 5);
        // The offset in the text fixes the moment, 19:00 UTC on 31 December, and only then is the
        // local day taken.
        QTest::newRow("with offset") << u"2025-01-01T00:30:00+05:30"_s << d(2025, 1, 1) << d(2024, 12, 31);
        QTest::newRow("without offset is local") << u"2025-01-01T00:30:00"_s << d(2025, 1, 1) << d(2025, 1, 1);
        // In Kolkata this is 23:59:59.999999 on the 6th. Rounding to whole milliseconds would
        // reach midnight and give the 7th, so the extra digits have to be cut.
        QTest::newRow("microseconds never round into the next day")
            << u"2025-09-06T18:29:59.999999Z"_s << d(2025, 9, 6) << d(2025, 9, 6);
    }

    void instantsTakeTheLocalDay()
    {
        QFETCH(QString, instant);
        QFETCH(QDate, kolkata);
        QFETCH(QDate, santiago);
        const std::optional<QDateTime> parsed = parseInstant(instant);
        // A failed check leaves the slot here, so the optional is not read while empty.
        QVERIFY(parsed);
        QCOMPARE(dayOnly(*parsed), m_zone == "America/Santiago" ? santiago : kolkata);
        // The same instant read back from its UTC text.
        QCOMPARE(parseInstant(formatInstantUtc(*parsed)), parsed);
    }

    void instantFormats()
    {
        QCOMPARE(formatInstantUtc(QDateTime(d(2025, 1, 31), QTime(4, 30), Qt::UTC)), u"2025-01-31T04:30:00.000Z"_s);
        QVERIFY(!parseInstant(u"yesterday"_s));
        QVERIFY(!parseInstant(u""_s));
        // An invalid instant gives an invalid date, not today or some other default.
        QCOMPARE(dayOnly(QDateTime()), QDate());
    }
};

QTEST_APPLESS_MAIN(tst_Dates)
#include "tst_dates.moc"
