/*
 * Pins down the texts that the staff formatting functions make from dates, times, names, numbers
 * and money, and the amounts read back from typed text. Most checks come in pairs: a slot ending
 * in _data fills a table of inputs and expected results, and Qt Test runs the slot of the same
 * name once per row, fetching the columns by name and type. Initialisation switches the default
 * locale first, so the later checks run under it. Money is held as whole paise, 100 to the rupee,
 * and the last checks tie formatting, parsing and the input field together.
 */
#include "Errors.h"
#include "features/staff/widgets/StaffFormat.h"
#include "money/Money.h"

#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QTimeZone>

using namespace vuv;
using namespace vuv::staff;
using namespace Qt::StringLiterals;

// Table columns are stored through Qt's meta-type system. The optional lets a row say "no value"
// separately from an empty text or a zero amount.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<qint64>)

class tst_StaffFormat : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void datePatterns();
    void time12_data();
    void time12();
    void timeOf_data();
    void timeOf();
    void labels_data();
    void labels();
    void monthFileTag();
    void words_data();
    void words();
    void trimNum_data();
    void trimNum();
    void money_data();
    void money();
    void parseRupees_data();
    void parseRupees();
    void plainAmountsReadBackExactly_data();
    void plainAmountsReadBackExactly();
    void amountFieldFiltersInput();
};

// Qt Test calls this once before the other slots, so their expectations hold under German rules,
// where 1234.5 is written 1.234,5 and March is März.
void tst_StaffFormat::initTestCase()
{
    // A machine locale with a decimal comma and other names must change nothing.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

// A one-digit day shows that no pattern pads it to 05, and 5 March 2025 really is a Wednesday.
void tst_StaffFormat::datePatterns()
{
    const QDate d(2025, 3, 5);
    QCOMPARE(dateShort(d), u"5 Mar 2025"_s);
    QCOMPARE(dateMed(d), u"Wed, 5 Mar 2025"_s);
    QCOMPARE(dateLong(d), u"Wednesday, 5 Mar 2025"_s);
    QCOMPARE(monthYear(d), u"March 2025"_s);
    QCOMPARE(dayMonth(d), u"5 Mar"_s);
    QCOMPARE(monShort(d), u"Mar"_s);
    // The namespace prefix is needed: inside the class, the test slot time12() hides the function
    // of the same name.
    QCOMPARE(staff::time12(u"14:05"_s), u"2:05 PM"_s);
    QCOMPARE(monthName(d), u"March"_s);
    QCOMPARE(weekdayName(d), u"Wednesday"_s);
}

// Hours wrap at both ends of the 12-hour clock: 00:30 becomes 12:30 AM, not 0:30, and 12:00 is PM.
void tst_StaffFormat::time12_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("morning") << u"09:05"_s << u"9:05 AM"_s;
    QTest::newRow("after midnight") << u"00:30"_s << u"12:30 AM"_s;
    QTest::newRow("noon") << u"12:00"_s << u"12:00 PM"_s;
    QTest::newRow("afternoon") << u"13:00"_s << u"1:00 PM"_s;
    QTest::newRow("last minute") << u"23:59"_s << u"11:59 PM"_s;
    // From here on the text is no two-digit hour and minute within a day, and it must come back
    // unchanged, not blanked or repaired.
    QTest::newRow("hour 24") << u"24:00"_s << u"24:00"_s;
    QTest::newRow("one digit hour") << u"9:05"_s << u"9:05"_s;
    QTest::newRow("seconds") << u"09:05:00"_s << u"09:05:00"_s;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("text") << u"late"_s << u"late"_s;
}

void tst_StaffFormat::time12()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(staff::time12(text), shown);
}

// Each row carries the clock time for two zones. 08:35 UTC is 14:05 in Kolkata (+5:30) and 03:35
// in New York, which on 5 March is still on winter time (-5).
void tst_StaffFormat::timeOf_data()
{
    QTest::addColumn<std::optional<QString>>("instant");
    QTest::addColumn<QString>("kolkata");
    QTest::addColumn<QString>("newYork");

    QTest::newRow("UTC") << std::optional<QString>(u"2025-03-05T08:35:00Z"_s) << u"2:05 PM"_s << u"3:35 AM"_s;
    QTest::newRow("offset") << std::optional<QString>(u"2025-03-05T14:05:00+05:30"_s) << u"2:05 PM"_s << u"3:35 AM"_s;
    QTest::newRow("milliseconds") << std::optional<QString>(u"2025-03-05T08:35:00.123Z"_s) << u"2:05 PM"_s
                                  << u"3:35 AM"_s;
    // The fraction must be cut, not rounded: 59.999999 seconds rounded up would show 2:06 PM.
    QTest::newRow("microseconds") << std::optional<QString>(u"2025-03-05T08:35:59.999999Z"_s) << u"2:05 PM"_s
                                  << u"3:35 AM"_s;
    // Without an offset the text already is local time.
    QTest::newRow("no offset") << std::optional<QString>(u"2025-03-05T14:05:00"_s) << u"2:05 PM"_s << u"2:05 PM"_s;
    QTest::newRow("nothing") << std::optional<QString>() << QString() << QString();
    QTest::newRow("unreadable") << std::optional<QString>(u"yesterday"_s) << QString() << QString();
    // A bare date reads as local midnight, so both zones show the same time.
    QTest::newRow("day only") << std::optional<QString>(u"2025-03-05"_s) << u"12:00 AM"_s << u"12:00 AM"_s;
}

void tst_StaffFormat::timeOf()
{
    QFETCH(std::optional<QString>, instant);
    QFETCH(QString, kolkata);
    QFETCH(QString, newYork);
    // Expected texts exist for two zones, so under another system zone the row is skipped, not
    // failed. The id is compared literally, and an alias of either zone also skips.
    const QByteArray zone = QTimeZone::systemTimeZoneId();
    if (zone != "Asia/Kolkata" && zone != "America/New_York")
        QSKIP("runs under TZ=Asia/Kolkata and TZ=America/New_York");
    QCOMPARE(staff::timeOf(instant), zone == "Asia/Kolkata" ? kolkata : newYork);
}

// The two labels treat unusable keys differently: the day label falls back to an em dash, while
// the month label hands the key back as it came.
void tst_StaffFormat::labels_data()
{
    QTest::addColumn<std::optional<QString>>("dayKey");
    QTest::addColumn<QString>("dayText");
    QTest::addColumn<QString>("monthKey");
    QTest::addColumn<QString>("monthText");

    QTest::newRow("valid") << std::optional<QString>(u"2025-03-05"_s) << u"5 Mar 2025"_s << u"2025-03"_s
                           << u"March 2025"_s;
    QTest::newRow("impossible day, month 13")
        << std::optional<QString>(u"2025-02-30"_s) << u"\u2014"_s << u"2025-13"_s << u"2025-13"_s;
    // December 1999 is a real month but is still echoed, so month keys before 2000 count as
    // unusable.
    QTest::newRow("nothing, before 2000") << std::optional<QString>() << u"\u2014"_s << u"1999-12"_s << u"1999-12"_s;
    QTest::newRow("loose forms") << std::optional<QString>(u"2025-3-5"_s) << u"\u2014"_s << u"2025-3"_s << u"2025-3"_s;
}

void tst_StaffFormat::labels()
{
    QFETCH(std::optional<QString>, dayKey);
    QFETCH(QString, dayText);
    QFETCH(QString, monthKey);
    QFETCH(QString, monthText);
    QCOMPARE(dayLabel(dayKey), dayText);
    QCOMPARE(monthLabel(monthKey), monthText);
}

// Unlike the month label, a bad key throws here, so text such as "../2025" cannot come out as a
// tag. 2000-12 lies in the earliest accepted year.
void tst_StaffFormat::monthFileTag()
{
    QCOMPARE(staff::monthFileTag(u"2025-03"_s), u"Mar2025"_s);
    QCOMPARE(staff::monthFileTag(u"2000-12"_s), u"Dec2000"_s);
    for (const QString &bad : {u"2025-13"_s, u"../2025"_s, u""_s, u"2025-03-01"_s})
        QVERIFY_THROWS_EXCEPTION(FormatError, staff::monthFileTag(bad));
}

// Tabs and line breaks separate words just as spaces do, and leading ones are skipped. A name
// without a word gives an empty text.
void tst_StaffFormat::words_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("first");
    QTest::newRow("two words") << u"Asha Rao"_s << u"Asha"_s;
    QTest::newRow("spaces around and between") << u"   Asha \t  Rao  "_s << u"Asha"_s;
    QTest::newRow("one word") << u"Meera"_s << u"Meera"_s;
    QTest::newRow("blank") << u" \n "_s << QString();
    QTest::newRow("empty") << QString() << QString();
}

void tst_StaffFormat::words()
{
    QFETCH(QString, name);
    QFETCH(QString, first);
    QCOMPARE(firstName(name), first);
}

// With one decimal a trailing zero is dropped (7.04 rounds to 7.0 and shows as 7), while two
// decimals are kept in full (1.00). Ties go away from zero.
void tst_StaffFormat::trimNum_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("dp");
    QTest::addColumn<QString>("text");

    QTest::newRow("whole") << 7.0 << 1 << u"7"_s;
    QTest::newRow("half") << 7.5 << 1 << u"7.5"_s;
    QTest::newRow("rounds to whole") << 7.04 << 1 << u"7"_s;
    // 0.25 is exact in binary and so a true tie; rounding half to even would give 0.2 instead.
    QTest::newRow("exact tie away from zero") << 0.25 << 1 << u"0.3"_s;
    QTest::newRow("exact tie negative") << -0.25 << 1 << u"-0.3"_s;
    QTest::newRow("exact tie to whole") << 2.5 << 0 << u"3"_s;
    // The double nearest to 0.15 lies slightly below it, so rounding the stored value gives 0.1.
    QTest::newRow("not a tie in binary") << 0.15 << 1 << u"0.1"_s;
    QTest::newRow("dp 0") << 7.4 << 0 << u"7"_s;
    QTest::newRow("dp 2 never trims") << 1.0 << 2 << u"1.00"_s;
    QTest::newRow("dp 2 tie") << 1.125 << 2 << u"1.13"_s;
    // Rounding reaches zero, and the minus sign must go with it, so no "-0" shows.
    QTest::newRow("small negative") << -0.04 << 1 << u"0"_s;
    // 1e20 exceeds the 64-bit integer range of about 9.2e18, so a detour through an integer would
    // break this row.
    QTest::newRow("large") << 1e20 << 1 << u"100000000000000000000"_s;
}

void tst_StaffFormat::trimNum()
{
    QFETCH(double, value);
    QFETCH(int, dp);
    QFETCH(QString, text);
    QCOMPARE(staff::trimNum(value, dp), text);
}

// Digits are grouped the Indian way, the last three and then pairs: 1,23,45,678. The plain form
// rounds to whole rupees, 1,234.56 to 1,235 and -1.50 to -2. Asked for paise, it still leaves them
// out when they are zero, as in 15,000.
void tst_StaffFormat::money_data()
{
    QTest::addColumn<qint64>("paise");
    QTest::addColumn<QString>("inr2");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("plainWithPaise");

    QTest::newRow("paise") << qint64(123456) << u"₹1,234.56"_s << u"1,235"_s << u"1,234.56"_s;
    QTest::newRow("half rupee rounds up") << qint64(2500050) << u"₹25,000.50"_s << u"25,001"_s << u"25,000.50"_s;
    QTest::newRow("whole") << qint64(1500000) << u"₹15,000.00"_s << u"15,000"_s << u"15,000"_s;
    QTest::newRow("zero") << qint64(0) << u"₹0.00"_s << u"0"_s << u"0"_s;
    QTest::newRow("lakhs") << qint64(1234567801) << u"₹1,23,45,678.01"_s << u"1,23,45,678"_s << u"1,23,45,678.01"_s;
    // Callers pass no negative amounts; should one come, its sign is not lost.
    QTest::newRow("negative") << qint64(-150) << u"\u2212₹1.50"_s << u"\u22122"_s << u"\u22121.50"_s;
}

void tst_StaffFormat::money()
{
    QFETCH(qint64, paise);
    QFETCH(QString, inr2);
    QFETCH(QString, plain);
    QFETCH(QString, plainWithPaise);
    QCOMPARE(inr(paise), inr2);
    // Without decimals the result is held against the money module's own formatter, so the two
    // must agree.
    QCOMPARE(inr(paise, 0), formatInr(paise, 0));
    QCOMPARE(rupeesPlain(paise), plain);
    QCOMPARE(rupeesPlain(paise, true), plainWithPaise);
}

// Commas and a rupee sign are ignored, and the rest has to be a plain non-negative decimal number.
// What cannot be read gives no value, which callers can tell apart from a real zero.
void tst_StaffFormat::parseRupees_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<qint64>>("paise");
    const std::optional<qint64> none;

    QTest::newRow("grouped with decimals") << u"1,234.5"_s << std::optional<qint64>(123450);
    QTest::newRow("rupee sign and space") << u"₹ 99"_s << std::optional<qint64>(9900);
    QTest::newRow("zero") << u"0"_s << std::optional<qint64>(0);
    QTest::newRow("indian grouping") << u"₹1,23,456.78"_s << std::optional<qint64>(12345678);
    // As a double, 0.285 lies just under 28.5 paise and gives 28. The next row, 0.125, is exact,
    // so its 12.5 paise round up to 13.
    QTest::newRow("below a tie in binary") << u"0.285"_s << std::optional<qint64>(28);
    QTest::newRow("half paisa") << u"0.125"_s << std::optional<qint64>(13);
    QTest::newRow("only commas") << u",,"_s << none;
    QTest::newRow("only the sign") << u"₹"_s << none;
    QTest::newRow("empty") << QString() << none;
    QTest::newRow("negative") << u"-5"_s << none;
    QTest::newRow("words") << u"five"_s << none;
    QTest::newRow("two points") << u"1.2.3"_s << none;
    // Hexadecimal, infinity and nan are forms that C-style number parsers accept, so they have to
    // be refused separately.
    QTest::newRow("hexadecimal") << u"0x10"_s << none;
    QTest::newRow("hexadecimal float") << u"0x1p4"_s << none;
    QTest::newRow("infinity") << u"inf"_s << none;
    QTest::newRow("infinity word") << u"Infinity"_s << none;
    QTest::newRow("not a number") << u"nan"_s << none;
    QTest::newRow("overflows a double") << u"1e400"_s << none;
    QTest::newRow("25 digits") << u"1234567890123456789012345"_s << none;
    // This is 9223372036854775808 paise, one more than a qint64 can hold.
    QTest::newRow("just beyond the paise range") << u"92233720368547758.08"_s << none;
    QTest::newRow("large but in range") << u"90000000000000000"_s << std::optional<qint64>(9000000000000000000);
    // A decimal comma, as the machine's locale would read it, is a group separator here.
    QTest::newRow("decimal comma") << u"12,50"_s << std::optional<qint64>(125000);
}

void tst_StaffFormat::parseRupees()
{
    QFETCH(QString, text);
    QFETCH(std::optional<qint64>, paise);
    QCOMPARE(staff::parseRupees(text), paise);
}

// Amounts are written with paise and parsed again: 2500050 becomes 25,000.50 and must return as
// 2500050. Values such as 0.28 have no exact binary form, so the parser has to round to the
// nearest paisa.
void tst_StaffFormat::plainAmountsReadBackExactly_data()
{
    QTest::addColumn<qint64>("paise");
    for (const qint64 p : {qint64(0), qint64(1), qint64(5), qint64(50), qint64(99), qint64(100), qint64(2500050),
                           qint64(12345678), qint64(99999999999), qint64(28), qint64(123456789012345)})
        QTest::addRow("%lld", static_cast<long long>(p)) << p;
}

void tst_StaffFormat::plainAmountsReadBackExactly()
{
    QFETCH(qint64, paise);
    QCOMPARE(staff::parseRupees(rupeesPlain(paise, true)), std::optional<qint64>(paise));
}

// Checks the validator on both ways into a field: a block of text at once, and single keys.
void tst_StaffFormat::amountFieldFiltersInput()
{
    QLineEdit field;
    MoneyInputValidator validator;
    field.setValidator(&validator);
    // The string arrives as one edit, as a paste would. Refusing it outright would leave the field
    // empty, so the unfit characters have to be taken out and the rest kept.
    field.insert(u"₹1,50a0.5x"_s);
    QCOMPARE(field.text(), u"1,500.5"_s);
    // Typed one by one, the minus is dropped without stopping the 7 after it.
    QTest::keyClicks(&field, u"-7"_s);
    QCOMPARE(field.text(), u"1,500.57"_s);
}

QTEST_MAIN(tst_StaffFormat)
#include "tst_staff_format.moc"
