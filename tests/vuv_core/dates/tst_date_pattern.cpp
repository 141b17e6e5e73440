/*
 * Feeds date patterns to DatePattern and compares the text with fixed English results, whatever
 * the default locale is. The patterns use letters such as EEE, LLLL and a, with single quotes
 * around literal text. Rows from formats_data go through up to three overloads of format, for a
 * date with time, a date and a time, and unsupported patterns must throw FormatError on
 * construction.
 */
#include "Errors.h"
#include "dates/DatePattern.h"

#include <QLocale>
#include <QTest>

using namespace vuv;
using namespace Qt::StringLiterals;

class tst_DatePattern : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void formats_data();
    void formats();
    void unsupportedPatternsAreRefused_data();
    void unsupportedPatternsAreRefused();
};

// A leak would show up in the names, since German writes März for March and Mittwoch for
// Wednesday.
void tst_DatePattern::initTestCase()
{
    // The machine's locale must never leak into the text.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void tst_DatePattern::formats_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("text");

    const QDateTime afternoon(QDate(2025, 3, 5), QTime(14, 5), Qt::UTC);
    QTest::newRow("short date") << u"d MMM y"_s << afternoon << u"5 Mar 2025"_s;
    QTest::newRow("medium date") << u"EEE, d MMM y"_s << afternoon << u"Wed, 5 Mar 2025"_s;
    QTest::newRow("long date") << u"EEEE, d MMM y"_s << afternoon << u"Wednesday, 5 Mar 2025"_s;
    QTest::newRow("month and year") << u"MMMM y"_s << afternoon << u"March 2025"_s;
    QTest::newRow("day and month") << u"d MMM"_s << afternoon << u"5 Mar"_s;
    QTest::newRow("short month") << u"MMM"_s << afternoon << u"Mar"_s;
    QTest::newRow("12-hour time") << u"h:mm a"_s << afternoon << u"2:05 PM"_s;
    // Hour 0 is written as 12 on the 12-hour clock, not as 0.
    QTest::newRow("after midnight") << u"h:mm a"_s << QDateTime(QDate(2025, 3, 5), QTime(0, 30), Qt::UTC)
                                    << u"12:30 AM"_s;
    QTest::newRow("padded fields") << u"dd/MM/yy HH:mm:ss"_s << QDateTime(QDate(2025, 1, 9), QTime(7, 3, 4), Qt::UTC)
                                   << u"09/01/25 07:03:04"_s;
    QTest::newRow("standalone month") << u"LLLL"_s << afternoon << u"March"_s;
    // Qt would read "t" as the time zone and "z" as milliseconds; quoted
    // text and bare punctuation stay as written.
    QTest::newRow("quoted letters") << u"'at' h:mm a 'tz'"_s << afternoon << u"at 2:05 PM tz"_s;
    // A doubled quote gives one apostrophe, outside quoted text as here and inside it as in the
    // next row.
    QTest::newRow("escaped quote") << u"d MMM ''yy"_s << afternoon << u"5 Mar '25"_s;
    QTest::newRow("quote inside quotes") << u"'o''clock' H"_s << afternoon << u"o'clock 14"_s;
}

void tst_DatePattern::formats()
{
    QFETCH(QString, pattern);
    QFETCH(QDateTime, when);
    QFETCH(QString, text);
    const DatePattern p(pattern);
    QCOMPARE(p.format(when), text);
    // A bare date has no hour to print, so the date overload is tried only on patterns without h
    // or H. The raw text is searched, quoted parts included.
    if (!pattern.contains(u'h') && !pattern.contains(u'H'))
        QCOMPARE(p.format(when.date()), text);
    // This pattern has no date fields, so the time alone must give the same text.
    if (pattern == u"h:mm a")
        QCOMPARE(p.format(when.time()), text);
}

void tst_DatePattern::unsupportedPatternsAreRefused_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::newRow("era") << u"G y"_s;
    QTest::newRow("narrow weekday") << u"EEEEE"_s;
    // Without a, 2:05 at night and 2:05 in the afternoon would give the same text.
    QTest::newRow("12-hour without marker") << u"h:mm"_s;
    QTest::newRow("fractional seconds") << u"ss.SSS"_s;
    QTest::newRow("unclosed quote") << u"d 'MMM"_s;
}

void tst_DatePattern::unsupportedPatternsAreRefused()
{
    QFETCH(QString, pattern);
    QVERIFY_THROWS_EXCEPTION(FormatError, DatePattern{pattern});
}

QTEST_GUILESS_MAIN(tst_DatePattern)
#include "tst_date_pattern.moc"
