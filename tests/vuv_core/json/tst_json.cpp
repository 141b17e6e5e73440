/*
 * Checks that 64-bit amounts and awkward strings survive JSON without loss. The integer readers
 * are run over one table of accepted and refused values, payroll records are sent through JSON
 * text and back, and the settings reader is shown to clamp where the strict readers throw. The
 * last table feeds parseDocument text containing U+FEFF inside and outside strings. The small
 * helpers build the inputs that the cases share.
 */
#include "Errors.h"
#include "Json.h"
#include "JsonText.h"
#include "payroll/Payslip.h"
#include "settings/AppSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cmath>
#include <limits>
#include <optional>

using namespace vuv;
using namespace Qt::StringLiterals;

namespace {

// Above 2^53 a double can no longer hold every integer. 2^53 + 1 is the first one it loses, so
// that value exposes any step that goes through a double.
constexpr qint64 twoTo53 = qint64(1) << 53;
constexpr qint64 int64Max = std::numeric_limits<qint64>::max();
constexpr qint64 int64Min = std::numeric_limits<qint64>::min();

// The value of "v" in a JSON text, as Qt's reader leaves it.
QJsonValue parsed(const char *number)
{
    // The number is wrapped in an object because a QJsonDocument holds an object or an array, not
    // a bare value.
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(R"({"v": )") + number + '}');
    Q_ASSERT(doc.isObject());
    return doc.object().value(u"v"_s);
}

// The object through JSON text and back, as it travels to and from the server.
QJsonObject throughText(const QJsonObject &o)
{
    return QJsonDocument::fromJson(QJsonDocument(o).toJson(QJsonDocument::Compact)).object();
}

// A payroll line whose amounts break if they pass through a double. The earned amount already sits
// at the 64-bit maximum, so adding anything positive to it would overflow. The two deductions,
// 2^53 + 1 and 2^53 + 3, are odd and therefore not exact as doubles.
PayrollLine bigLine()
{
    PayrollLine l;
    l.employeeId = u"e1"_s;
    l.employeeCode = u"VZ-001"_s;
    l.employeeName = u"Asha Rao"_s;
    l.monthlySalaryPaise = twoTo53 + 1;
    l.totalDays = 31;
    l.employedDays = 31;
    l.paidDays = 30.5;
    l.earnedPaise = int64Max;
    l.otRatePaise = twoTo53 + 1;
    l.pfPaise = twoTo53 + 1;
    l.otherDeductionPaise = twoTo53 + 3;
    l.statutory = true;
    return l;
}

} // namespace

class TestJson : public QObject
{
    Q_OBJECT

private slots:
    void integerReader_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<std::optional<qint64>>("expected");
        const std::optional<qint64> refused;

        QTest::newRow("0") << parsed("0") << std::optional<qint64>(0);
        QTest::newRow("-1") << parsed("-1") << std::optional<qint64>(-1);
        QTest::newRow("2^53-1") << parsed("9007199254740991") << std::optional(twoTo53 - 1);
        QTest::newRow("2^53+1") << parsed("9007199254740993") << std::optional(twoTo53 + 1);
        // Equals 2^63 - 512: the maximum is 2^63 - 1, less 511. A double would round it up to
        // 2^63, since doubles just below 2^63 are 1024 apart.
        QTest::newRow("2^63-512") << parsed("9223372036854775296") << std::optional(int64Max - 511);
        QTest::newRow("INT64_MAX") << parsed("9223372036854775807") << std::optional(int64Max);
        QTest::newRow("INT64_MIN") << parsed("-9223372036854775808") << std::optional(int64Min);
        // Whole reals inside the range still read as integers.
        QTest::newRow("5.0") << parsed("5.0") << std::optional<qint64>(5);
        QTest::newRow("1e18") << parsed("1e18") << std::optional<qint64>(1'000'000'000'000'000'000);
        QTest::newRow("-0.0") << QJsonValue(-0.0) << std::optional<qint64>(0);
        // The largest double below 2^63, and so the largest real that can still be read as an
        // integer.
        QTest::newRow("real 2^63-1024") << QJsonValue(9223372036854774784.0) << std::optional<qint64>(int64Max - 1023);

        QTest::newRow("1.5") << parsed("1.5") << refused;
        QTest::newRow("0.5") << parsed("0.5") << refused;
        QTest::newRow("1e300") << parsed("1e300") << refused;
        // One past the maximum. Comparing a double with INT64_MAX converts the limit to 2^63 as
        // well, so a plain "not greater than" check would let this value in.
        QTest::newRow("2^63") << parsed("9223372036854775808") << refused;
        // Doubles just below -2^63 are 2048 apart. An excess of 1025 is more than half of that and
        // rounds away to -2^63 - 2048; an excess of 1024 would round back to -2^63 and look valid.
        QTest::newRow("-2^63-1025") << parsed("-9223372036854776833") << refused;
        QTest::newRow("NaN") << QJsonValue(std::nan("")) << refused;
        QTest::newRow("infinity") << QJsonValue(std::numeric_limits<double>::infinity()) << refused;
        QTest::newRow("text") << parsed(R"("5")") << refused;
        QTest::newRow("true") << parsed("true") << refused;
        QTest::newRow("null") << parsed("null") << refused;
    }

    void integerReader()
    {
        QFETCH(QJsonValue, value);
        QFETCH(std::optional<qint64>, expected);
        const QJsonObject o{{u"v"_s, value}};

        // exactInteger reports a refusal as an empty optional, while toInt and requireInt throw.
        // Both styles must agree on each row of the table.
        QCOMPARE(json::exactInteger(value), expected);
        if (expected) {
            QCOMPARE(json::toInt(value, u"v"_s), *expected);
            QCOMPARE(json::requireInt(o, u"v"_s), *expected);
            QCOMPARE(json::maybeInt(o, u"v"_s), expected);
            return;
        }
        // The message names the key, which is how a caller learns which field of a record was
        // wrong.
        const QString message = u"Expected an integer for \"v\""_s;
        try {
            json::requireInt(o, u"v"_s);
            QFAIL("requireInt accepted the value");
        } catch (const JsonTypeError &e) {
            QCOMPARE(e.message(), message);
        }
        if (!value.isNull()) {
            // A null is "absent" to the optional reader; everything else refused stays refused.
            QVERIFY_THROWS_EXCEPTION(JsonTypeError, json::optInt(o, u"v"_s));
            QVERIFY_THROWS_EXCEPTION(JsonTypeError, json::toInt(value, u"v"_s));
        }
    }

    // Amounts past 2^53 survive record -> JSON text -> record, and the text
    // carries every digit.
    void payrollLineRoundTrip()
    {
        const PayrollLine line = bigLine();
        const QByteArray text = QJsonDocument(line.toJson()).toJson(QJsonDocument::Compact);
        // The raw text is searched before it is parsed, so a digit lost in writing cannot be
        // hidden by the reader.
        QVERIFY2(text.contains(R"("earnedPaise":9223372036854775807)"), text);
        QVERIFY2(text.contains(R"("monthlySalaryPaise":9007199254740993)"), text);
        QVERIFY2(text.contains(R"("grossPaise":9223372036854775807)"), text);
        // The net is the earned amount less both deductions: 9223372036854775807 -
        // 9007199254740993 - 9007199254740995 = 9205357638345293819.
        QCOMPARE(line.netPaise(), int64Max - (twoTo53 + 1) - (twoTo53 + 3));

        const QJsonObject back = QJsonDocument::fromJson(text).object();
        QCOMPARE(PayrollLine::fromJson(back), line);
        QCOMPARE(json::requireInt(back, u"netPaise"_s), line.netPaise());
        // The sum of the two deductions: (2^53 + 1) + (2^53 + 3) = 2 * 2^53 + 4.
        QCOMPARE(json::requireInt(back, u"deductionsPaise"_s), 2 * twoTo53 + 4);
    }

    void payslipRoundTrip()
    {
        Payslip slip;
        slip.yearMonth = u"2026-11"_s;
        slip.status = PayrollStatus::finalised;
        slip.companyName = u"Vozivida Works"_s;
        slip.employee.code = u"VZ-001"_s;
        slip.employee.name = u"Asha Rao"_s;
        slip.constants = {.totalDays = 30, .holidays = 1, .weeklyOffs = 8, .workingDays = 21};
        slip.line = bigLine();
        slip.finalisedAt = u"2026-12-01T10:00:00Z"_s;

        const QJsonObject back = throughText(slip.toJson());
        QCOMPARE(Payslip::fromJson(back), slip);
        const QJsonObject line = json::requireObject(back, u"line"_s);
        QCOMPARE(json::requireInt(line, u"earnedPaise"_s), int64Max);
        QCOMPARE(json::requireInt(line, u"pfPaise"_s), twoTo53 + 1);

        // The empty finalisedAt has to survive the trip too, next to amounts at and beyond the
        // exact range of a double.
        PayslipSummary summary{.yearMonth = u"2026-11"_s,
                               .netPaise = int64Max,
                               .paidDays = 30.5,
                               .totalDays = 30,
                               .otMinutes = twoTo53 + 1,
                               .finalisedAt = {}};
        QCOMPARE(PayslipSummary::fromJson(throughText(summary.toJson())), summary);
    }

    // The lenient settings reader keeps amounts exact too, and still clamps
    // what lies beyond 64 bits rather than falling back to a default.
    void settingsAmountsExact()
    {
        const QJsonObject payroll =
            QJsonDocument::fromJson(R"({"pfWageCeilingPaise": 9007199254740993, "esiWageLimitPaise": 1e300})").object();
        const PayrollSettings s = PayrollSettings::fromJson(payroll);
        QCOMPARE(s.pfWageCeilingPaise, twoTo53 + 1);
        // 1e300 is far outside 64 bits. This reader pins it to the maximum, where requireInt would
        // throw.
        QCOMPARE(s.esiWageLimitPaise, int64Max);
        QCOMPARE(PayrollSettings::fromJson(throughText(s.toJson())), s);
    }
    void parseDocumentKeepsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QJsonDocument>>("expected");
        // U+FEFF is also the byte-order mark, which UTF-8 decoding such as QString::fromUtf8 drops
        // at the start of a string. A value or key that begins with it could therefore lose its
        // first character.
        const QString x = u"\uFEFFx"_s;
        const std::optional<QJsonDocument> refused;
        const auto doc = [](const auto &value) { return std::optional(QJsonDocument(value)); };

        QTest::newRow("value begins with it") << u"{\"a\": \"\uFEFFx\"}"_s << doc(QJsonObject{{u"a"_s, x}});
        QTest::newRow("key begins with it, later keys found")
            << u"{\"\uFEFFz\": 1, \"b\": 2}"_s << doc(QJsonObject{{u"\uFEFFz"_s, 1}, {u"b"_s, 2}});
        QTest::newRow("in a list") << u"[\"\uFEFFx\", \"y\uFEFF\"]"_s << doc(QJsonArray{x, u"y\uFEFF"_s});
        QTest::newRow("already escaped") << u"{\"a\": \"\\ufeffx\"}"_s << doc(QJsonObject{{u"a"_s, x}});
        // The escaped quote does not end its string. Code that took it for the end would from
        // there on confuse the inside of strings with the outside and misjudge the mark before b.
        QTest::newRow("after an escaped quote") << u"{\"a\": \"\\\"\", \"\uFEFFb\": 1, \"c\": 2}"_s
                                                << doc(QJsonObject{{u"a"_s, u"\""_s}, {u"\uFEFFb"_s, 1}, {u"c"_s, 2}});
        QTest::newRow("leading byte-order mark skipped") << u"\uFEFF{\"a\": 1}"_s << doc(QJsonObject{{u"a"_s, 1}});
        QTest::newRow("after a backslash refused") << u"{\"a\": \"\\\uFEFF\"}"_s << refused;
        QTest::newRow("between values refused") << u"{\"a\": \uFEFF1}"_s << refused;
        QTest::newRow("after the document refused") << u"{\"a\": 1}\uFEFF"_s << refused;
        QTest::newRow("not JSON") << u"{\"a\": }"_s << refused;
    }

    void parseDocumentKeepsText()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<QJsonDocument>, expected);
        const std::optional<QJsonDocument> doc = json::parseDocument(text);
        QCOMPARE(doc, expected);
        // Object lookup relies on the order of the keys, so each listed key must also be found by
        // name. Writing the document out and parsing it again must give the same document.
        if (doc && doc->isObject()) {
            const QJsonObject o = doc->object();
            for (const QString &key : o.keys())
                QVERIFY2(o.contains(key), qPrintable(key));
            QCOMPARE(json::parseDocument(QString::fromUtf8(doc->toJson())), doc);
        }
    }
};

QTEST_APPLESS_MAIN(TestJson)
#include "tst_json.moc"
