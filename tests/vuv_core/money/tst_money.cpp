/*
 * Pins down how money is divided, printed, spelled out in words and read back from typed text. Qt
 * Test pairs a slot with the one of the same name plus `_data`: the latter declares typed columns
 * and adds rows, the former runs once per row and fetches its values by column name. Amounts are
 * whole paise in a qint64, so the rows reach both ends of that type. The overtime check also
 * parses its own text and multiplies it out with the rounding division tested at the top.
 */
#include "Errors.h"
#include "money/Money.h"

#include <QRegularExpression>
#include <QTest>

#include <limits>

using namespace vuv;
using namespace Qt::StringLiterals;

// Lets the type travel in a test column, which stores its values as QVariant. The macro has to
// stand outside any namespace, hence the full name.
Q_DECLARE_METATYPE(vuv::TypedAmountProblem)

namespace {
// The minimum has no positive counterpart: its magnitude is one more than maxI64. Code that
// negates first and works on the result afterwards breaks on the rows using it.
constexpr qint64 minI64 = std::numeric_limits<qint64>::min();
constexpr qint64 maxI64 = std::numeric_limits<qint64>::max();
} // namespace

class tst_Money : public QObject
{
    Q_OBJECT

private slots:
    void divRound_data()
    {
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<qint64>("result");
        // Exact halves go away from zero whichever operand is negative: 5 / 2 = 2.5 gives 3 and -5
        // / 2 gives -3. Plain C++ division would cut both to 2 and -2.
        QTest::newRow("half up") << qint64(5) << qint64(2) << qint64(3);
        QTest::newRow("negative dividend") << qint64(-5) << qint64(2) << qint64(-3);
        QTest::newRow("negative divisor") << qint64(5) << qint64(-2) << qint64(-3);
        QTest::newRow("both negative") << qint64(-5) << qint64(-2) << qint64(3);
        QTest::newRow("below half") << qint64(7) << qint64(3) << qint64(2);
        QTest::newRow("above half") << qint64(8) << qint64(3) << qint64(3);
        QTest::newRow("quarter") << qint64(1) << qint64(4) << qint64(0);
        QTest::newRow("negative quarter") << qint64(-1) << qint64(4) << qint64(0);
        QTest::newRow("exact half of one") << qint64(1) << qint64(2) << qint64(1);
        QTest::newRow("negative exact half") << qint64(-1) << qint64(2) << qint64(-1);
        QTest::newRow("zero dividend") << qint64(0) << qint64(-7) << qint64(0);
        // 31 × 96774 = 2999994 leaves a remainder of 6, well under half of 31, so the quotient
        // stays.
        QTest::newRow("daily rate") << qint64(3000000) << qint64(31) << qint64(96774);
        // Large operands: a naive 2a + b overflows here.
        QTest::newRow("max by one") << maxI64 << qint64(1) << maxI64;
        // The true quotient is 4611686018427387903.5, a half that must round up without any step
        // passing maxI64.
        QTest::newRow("max by two") << maxI64 << qint64(2) << qint64(4611686018427387904);
        QTest::newRow("min by one") << minI64 << qint64(1) << minI64;
        QTest::newRow("min by two") << minI64 << qint64(2) << qint64(-4611686018427387904);
        QTest::newRow("min by minus two") << minI64 << qint64(-2) << qint64(4611686018427387904);
        // Neither operand's magnitude fits in a qint64, yet the quotient is simply 1.
        QTest::newRow("min by itself") << minI64 << minI64 << qint64(1);
        QTest::newRow("max by min") << maxI64 << minI64 << qint64(-1);
        QTest::newRow("one by min") << qint64(1) << minI64 << qint64(0);
        // The closest neighbour of the overflowing minI64 / -1: minI64 + 1 is -maxI64, so its
        // negation just fits.
        QTest::newRow("min plus one by minus one") << minI64 + 1 << qint64(-1) << maxI64;
    }

    void divRound()
    {
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        QFETCH(qint64, result);
        // The `vuv::` is needed in spite of the using directive: inside the class the plain name
        // finds this slot, which takes no arguments.
        QCOMPARE(vuv::divRound(a, b), result);
    }

    void divRoundFailures_data()
    {
        QTest::addColumn<qint64>("a");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<QString>("message");
        QTest::newRow("by zero") << qint64(5) << qint64(0) << u"Integer division by zero"_s;
        // A zero divisor is refused whatever the dividend, so 0 / 0 is an error and not 0.
        QTest::newRow("zero by zero") << qint64(0) << qint64(0) << u"Integer division by zero"_s;
        QTest::newRow("min by zero") << minI64 << qint64(0) << u"Integer division by zero"_s;
        // The quotient would be 9223372036854775808, one above maxI64, so it has its own message.
        QTest::newRow("min by minus one") << minI64 << qint64(-1) << u"Integer overflow"_s;
    }

    void divRoundFailures()
    {
        QFETCH(qint64, a);
        QFETCH(qint64, b);
        QFETCH(QString, message);
        // A try block instead of QVERIFY_THROWS_EXCEPTION, because the message is compared as well
        // as the type. QFAIL is reached when the call returns normally.
        try {
            vuv::divRound(a, b);
            QFAIL("no error");
        } catch (const ArithmeticError &e) {
            QCOMPARE(e.message(), message);
        }
    }

    void formatInr_data()
    {
        QTest::addColumn<qint64>("paise");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        // Indian grouping: the last three rupee digits stand together and the ones before them go
        // in pairs, so 123456 becomes 1,23,456.
        QTest::newRow("grouped") << qint64(12345678) << 2 << u"₹1,23,456.78"_s;
        QTest::newRow("five paise") << qint64(5) << 2 << u"₹0.05"_s;
        // The sign is U+2212, not the ASCII hyphen, and stands before the rupee sign.
        QTest::newRow("minus five paise") << qint64(-5) << 2 << u"−₹0.05"_s;
        QTest::newRow("zero") << qint64(0) << 2 << u"₹0.00"_s;
        QTest::newRow("thousand") << qint64(100000) << 2 << u"₹1,000.00"_s;
        QTest::newRow("three digits") << qint64(99900) << 2 << u"₹999.00"_s;
        QTest::newRow("eight digits") << qint64(1234567800) << 2 << u"₹1,23,45,678.00"_s;
        QTest::newRow("hundred crore") << qint64(10000000000) << 2 << u"₹10,00,00,000.00"_s;
        // 999.50 rounds to 1000, which gains a digit, so rounding has to come before grouping.
        QTest::newRow("whole, rounds up") << qint64(99950) << 0 << u"₹1,000"_s;
        QTest::newRow("whole, below half") << qint64(12349) << 0 << u"₹123"_s;
        QTest::newRow("whole, half") << qint64(12350) << 0 << u"₹124"_s;
        QTest::newRow("whole, negative half") << qint64(-12350) << 0 << u"−₹124"_s;
        // -30 paise rounds to 0 rupees, but the sign follows the amount given and not the rounded
        // one.
        QTest::newRow("whole, negative to zero keeps sign") << qint64(-30) << 0 << u"−₹0"_s;
        // Rounding belongs to 0 decimals. With 1, 123.99 is cut to 123 and no decimal is printed.
        QTest::newRow("other decimals drop paise") << qint64(12399) << 1 << u"₹123"_s;
        QTest::newRow("max") << maxI64 << 2 << u"₹92,23,37,20,36,85,47,758.07"_s;
        QTest::newRow("min") << minI64 << 2 << u"−₹92,23,37,20,36,85,47,758.08"_s;
        QTest::newRow("min, whole") << minI64 << 0 << u"−₹92,23,37,20,36,85,47,758"_s;
        QTest::newRow("max, whole") << maxI64 << 0 << u"₹92,23,37,20,36,85,47,758"_s;
    }

    void formatInr()
    {
        QFETCH(qint64, paise);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(vuv::formatInr(paise, decimals), text);
    }

    // The time and rate a slip shows for overtime multiply to the pay the
    // server computed from the minutes: the row's pay is given and checked
    // against what the text says, read back as a person would.
    void overtimeWorked_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<qint64>("ratePaise");
        QTest::addColumn<qint64>("payPaise");
        QTest::addColumn<QString>("text");
        // 340 × 19200 / 60 = 108800 paise. Shown as 5.7 h, the same rate would multiply to 109440,
        // which is not what was paid.
        QTest::newRow("340 minutes, not 5.7 h")
            << qint64(340) << qint64(19200) << qint64(108800) << u"5h 40m × ₹192/h"_s;
        QTest::newRow("an hour and a half") << qint64(90) << qint64(15000) << qint64(22500) << u"1h 30m × ₹150/h"_s;
        QTest::newRow("none") << qint64(0) << qint64(15000) << qint64(0) << u"0h 00m × ₹150/h"_s;
        // Paise appear in the rate when there are some: 19250 prints as 192.50, while 15000 above
        // prints as 150.
        QTest::newRow("a rate with paise keeps them")
            << qint64(120) << qint64(19250) << qint64(38500) << u"2h 00m × ₹192.50/h"_s;
        // Hours run on past 24 and are not turned into days.
        QTest::newRow("a hundred hours") << qint64(6000) << qint64(10000) << qint64(1000000) << u"100h 00m × ₹100/h"_s;
    }
    void overtimeWorked()
    {
        QFETCH(qint64, minutes);
        QFETCH(qint64, ratePaise);
        QFETCH(qint64, payPaise);
        QFETCH(QString, text);
        const QString shown = vuv::overtimeWorked(minutes, ratePaise);
        QCOMPARE(shown, text);
        // Anchored at both ends, with exactly two digits for the minutes, so extra text or a
        // missing zero fails the match. The paise group is optional.
        const QRegularExpressionMatch m =
            QRegularExpression(u"^(\\d+)h (\\d\\d)m × ₹([\\d,]+(?:\\.\\d\\d)?)/h$"_s).match(shown);
        QVERIFY2(m.hasMatch(), qPrintable(shown));
        const qint64 shownMinutes = m.captured(1).toLongLong() * 60 + m.captured(2).toLongLong();
        const qint64 shownRate = qRound64(QString(m.captured(3)).remove(u',').toDouble() * 100);
        QCOMPARE(vuv::divRound(shownMinutes * shownRate, 60), payPaise);
    }

    void formatInrDefaultsToPaise() { QCOMPARE(vuv::formatInr(12345678), u"₹1,23,456.78"_s); }

    void numberInWords_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("words");
        QTest::newRow("zero") << qint64(0) << u"Zero"_s;
        QTest::newRow("twenty") << qint64(20) << u"Twenty"_s;
        QTest::newRow("nineteen") << qint64(19) << u"Nineteen"_s;
        QTest::newRow("hundred") << qint64(100) << u"One Hundred"_s;
        QTest::newRow("thousand five") << qint64(1005) << u"One Thousand Five"_s;
        QTest::newRow("one lakh") << qint64(100000) << u"One Lakh"_s;
        QTest::newRow("lakhs and thousands") << qint64(4250000) << u"Forty-Two Lakh Fifty Thousand"_s;
        QTest::newRow("one crore") << qint64(10000000) << u"One Crore"_s;
        // Splits as 123 crore, 45 lakh, 67 thousand and 890, so each unit word appears once.
        QTest::newRow("every part")
            << qint64(1234567890)
            << u"One Hundred Twenty-Three Crore Forty-Five Lakh Sixty-Seven Thousand Eight Hundred Ninety"_s;
        QTest::newRow("negative") << qint64(-42) << u"Minus Forty-Two"_s;
        // Crore is the largest unit, so a crore count that is itself over a crore is spelled by
        // the same scheme. Here it is 922337203685, read as 92233 crore 72 lakh 3 thousand 685,
        // and the word Crore comes twice.
        QTest::newRow("max")
            << maxI64
            << u"Ninety-Two Thousand Two Hundred Thirty-Three Crore Seventy-Two Lakh Three Thousand Six Hundred "
               u"Eighty-Five Crore Forty-Seven Lakh Seventy-Five Thousand Eight Hundred Seven"_s;
        QTest::newRow("min")
            << minI64
            << u"Minus Ninety-Two Thousand Two Hundred Thirty-Three Crore Seventy-Two Lakh Three Thousand Six "
               u"Hundred Eighty-Five Crore Forty-Seven Lakh Seventy-Five Thousand Eight Hundred Eight"_s;
    }

    void numberInWords()
    {
        QFETCH(qint64, n);
        QFETCH(QString, words);
        QCOMPARE(vuv::numberInWords(n), words);
    }

    void amountInWords_data()
    {
        QTest::addColumn<qint64>("paise");
        QTest::addColumn<QString>("words");
        // 4250050 paise split into 42500 rupees and 50 paise. The "and … Paise" part drops out
        // when the remainder is 0, as in the next row.
        QTest::newRow("rupees and paise")
            << qint64(4250050) << u"Rupees Forty-Two Thousand Five Hundred and Fifty Paise Only"_s;
        QTest::newRow("one rupee") << qint64(100) << u"Rupees One Only"_s;
        QTest::newRow("minus one rupee") << qint64(-100) << u"Minus Rupees One Only"_s;
        QTest::newRow("paise only") << qint64(7) << u"Rupees Zero and Seven Paise Only"_s;
        // The unit word stays "Paise" even for one.
        QTest::newRow("one paisa") << qint64(1) << u"Rupees Zero and One Paise Only"_s;
        QTest::newRow("hyphenated paise") << qint64(199) << u"Rupees One and Ninety-Nine Paise Only"_s;
        QTest::newRow("zero") << qint64(0) << u"Rupees Zero Only"_s;
        QTest::newRow("min")
            << minI64
            << u"Minus Rupees Nine Hundred Twenty-Two Crore Thirty-Three Lakh Seventy-Two Thousand Thirty-Six "
               u"Crore Eighty-Five Lakh Forty-Seven Thousand Seven Hundred Fifty-Eight and Eight Paise Only"_s;
    }

    void amountInWords()
    {
        QFETCH(qint64, paise);
        QFETCH(QString, words);
        QCOMPARE(vuv::amountInWords(paise), words);
    }

    // What a person types into an amount field: read exactly, and bounded by
    // one crore so a slip of the finger never reaches a register (a bonus of
    // 99999999999999 once went out as 9,999,999,999,999,900 paise).
    void readTypedAmount_data()
    {
        using P = TypedAmountProblem;
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("paise"); // -1: none
        QTest::addColumn<TypedAmountProblem>("problem");
        QTest::newRow("grouped with paise") << u"1,500.50"_s << qint64(150050) << P::none;
        QTest::newRow("rupee sign, Indian grouping") << u"₹ 1,23,456.78"_s << qint64(12345678) << P::none;
        QTest::newRow("zero") << u"0"_s << qint64(0) << P::none;
        // 0.125 rupees is 12.5 paise, and the half goes up to 13.
        QTest::newRow("half paisa away from zero") << u"0.125"_s << qint64(13) << P::none;
        // One crore rupees is 1000000000 paise. The limit is inclusive; the next row, one paisa
        // more, is refused.
        QTest::newRow("the limit itself") << u"1,00,00,000"_s << qint64(1000000000) << P::none;
        QTest::newRow("a paisa over the limit") << u"10000000.01"_s << qint64(-1) << P::tooLarge;
        QTest::newRow("fourteen nines") << u"99999999999999"_s << qint64(-1) << P::tooLarge;
        // More than a qint64 can hold, so the size must be judged without the number wrapping into
        // range.
        QTest::newRow("twenty nines") << u"99999999999999999999"_s << qint64(-1) << P::tooLarge;
        // 400 digits exceed the largest double, about 1.8e308. The answer is still tooLarge, not
        // unreadable, since the text is a proper number.
        QTest::newRow("beyond a double") << QString(400, u'9') << qint64(-1) << P::tooLarge;
        QTest::newRow("blank") << u"  "_s << qint64(-1) << P::empty;
        // Commas count for nothing, so a text of commas alone is the same as a blank one.
        QTest::newRow("only commas") << u",,"_s << qint64(-1) << P::empty;
        QTest::newRow("two points") << u"1.2.3"_s << qint64(-1) << P::unreadable;
        QTest::newRow("a point alone") << u"."_s << qint64(-1) << P::unreadable;
        QTest::newRow("negative") << u"-5"_s << qint64(-1) << P::unreadable;
        QTest::newRow("words") << u"five"_s << qint64(-1) << P::unreadable;
        // This row and the next two are spellings that general number parsers may accept; an
        // amount field takes none of them.
        QTest::newRow("hexadecimal") << u"0x10"_s << qint64(-1) << P::unreadable;
        QTest::newRow("infinity") << u"inf"_s << qint64(-1) << P::unreadable;
        QTest::newRow("not a number") << u"nan"_s << qint64(-1) << P::unreadable;
    }

    void readTypedAmount()
    {
        QFETCH(QString, text);
        QFETCH(qint64, paise);
        QFETCH(TypedAmountProblem, problem);
        const TypedAmount read = vuv::readTypedAmount(text);
        QCOMPARE(read.problem, problem);
        // -1 in the column stands for no amount, which works because no row expects a negative
        // one. A problem must leave the amount unset, not zero.
        QCOMPARE(read.paise, paise < 0 ? std::nullopt : std::optional<qint64>(paise));
    }

    void tooLargeAmountTextSaysTheLimit() { QCOMPARE(vuv::tooLargeAmountText(), u"Enter at most ₹1,00,00,000."_s); }
};

// Runs the slots without creating an application object. The .moc include has to follow the class,
// because Q_OBJECT sits in a .cpp and its generated code needs the full definition.
QTEST_APPLESS_MAIN(tst_Money)
#include "tst_money.moc"
