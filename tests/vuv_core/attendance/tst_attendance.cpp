/*
 * Checks how attendance days and summaries are read from and written to JSON, and the rules that
 * suggest in and out times and compute worked minutes. Most tests are table-driven: Qt Test runs a
 * slot's `_data` partner first, then the slot once for each row, fetching columns by name. Column
 * names and types must therefore agree between the two. The tests share no changing state, so each
 * can run alone.
 */
#include "Errors.h"
#include "attendance/AttendanceDay.h"
#include "attendance/AttendanceRules.h"

#include <QJsonObject>
#include <QTest>

using namespace vuv;
using namespace Qt::StringLiterals;

using MaybeText = std::optional<QString>;
using MaybeCode = std::optional<AttendanceCode>;
// The tables carry these optionals as columns, which Qt stores by meta-type. The macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(MaybeText)
Q_DECLARE_METATYPE(MaybeCode)
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// A typed empty value: a row's `<<` goes by the static type, so a bare std::nullopt would not
// match a MaybeText column.
const MaybeText none;

// Wraps the text so that it matches a MaybeText column. t(u"") is a present but empty text and
// differs from `none`.
MaybeText t(const char16_t *text)
{
    return QString::fromUtf16(text);
}

} // namespace

class tst_Attendance : public QObject
{
    Q_OBJECT

private slots:
    void missingOut_data();
    void missingOut();
    void dayDefaultsAndRoundTrip();
    void strictReading_data();
    void strictReading();
    void summary();
    void suggestedTimes_data();
    void suggestedTimes();
    void workedMinutes_data();
    void workedMinutes();
};

void tst_Attendance::missingOut_data()
{
    QTest::addColumn<QJsonObject>("map");
    QTest::addColumn<bool>("missingOut");

    // An undefined `out` leaves the key away altogether, while a null one is written as null; the
    // table holds both forms because they must read alike.
    auto day = [](QJsonValue code, QJsonValue in, QJsonValue out) {
        QJsonObject m{{u"date"_s, u"2025-08-04"_s}, {u"code"_s, code}, {u"inTime"_s, in}};
        if (!out.isUndefined())
            m.insert(u"outTime"_s, out);
        return m;
    };
    const QJsonValue absent(QJsonValue::Undefined);
    QTest::newRow("present, in only") << day(u"P"_s, u"09:40"_s, absent) << true;
    QTest::newRow("present, out null") << day(u"P"_s, u"09:40"_s, QJsonValue::Null) << true;
    QTest::newRow("present, both times") << day(u"P"_s, u"09:40"_s, u"18:30"_s) << false;
    // Without an in time there is nothing to complete, so the out time is not missing.
    QTest::newRow("present, no times") << day(u"P"_s, QJsonValue::Null, absent) << false;
    QTest::newRow("WFH, in only") << day(u"WFH"_s, u"09:40"_s, absent) << true;
    QTest::newRow("half day, in only") << day(u"HD"_s, u"09:40"_s, absent) << true;
    QTest::newRow("WFH half, in only") << day(u"WFHH"_s, u"09:40"_s, absent) << true;
    // From here on the codes are not working ones, or there is none: a lone in time is then not
    // reported.
    QTest::newRow("earned leave, in only") << day(u"EL"_s, u"09:40"_s, absent) << false;
    QTest::newRow("holiday, in only") << day(u"H"_s, u"09:40"_s, absent) << false;
    QTest::newRow("unmarked, in only") << day(QJsonValue::Null, u"09:40"_s, absent) << false;
}

void tst_Attendance::missingOut()
{
    QFETCH(QJsonObject, map);
    QFETCH(bool, missingOut);
    const AttendanceDay day = AttendanceDay::fromJson(map);
    QCOMPARE(day.missingOut(), missingOut);
    // The maps have no "missingOut" key, so a true value here can only have been derived from the
    // code and the times.
    QCOMPARE(day.toJson().value(u"missingOut"_s), QJsonValue(missingOut));
}

void tst_Attendance::dayDefaultsAndRoundTrip()
{
    // Only the date is given, which fixes the defaults of all the other fields.
    const AttendanceDay bare = AttendanceDay::fromJson({{u"date"_s, u"2025-08-04"_s}});
    QCOMPARE(bare.code, std::nullopt);
    QCOMPARE(bare.otMinutes, 0);
    QCOMPARE(bare.implied, false);
    QCOMPARE(bare.late, false);
    QCOMPARE(bare.workedMinutes, std::nullopt);
    QCOMPARE(bare.source, std::nullopt);
    const QJsonObject written = bare.toJson();
    // Compares the whole object: absent values must be written as null rather than left out, and
    // an extra key would fail as well.
    QCOMPARE(written, (QJsonObject{{u"date"_s, u"2025-08-04"_s},
                                   {u"code"_s, QJsonValue::Null},
                                   {u"inTime"_s, QJsonValue::Null},
                                   {u"outTime"_s, QJsonValue::Null},
                                   {u"otMinutes"_s, 0},
                                   {u"workedMinutes"_s, QJsonValue::Null},
                                   {u"implied"_s, false},
                                   {u"late"_s, false},
                                   {u"missingOut"_s, false},
                                   {u"source"_s, QJsonValue::Null}}));
    // What was written contains "missingOut", so reading has to accept that derived key.
    QCOMPARE(AttendanceDay::fromJson(written), bare);

    // The shift crosses midnight: 120 minutes from 22:00 to 24:00 and 120 more until 02:00 make
    // the 240 given.
    const QJsonObject full{{u"date"_s, u"2025-08-05"_s}, {u"code"_s, u"WFHH"_s}, {u"inTime"_s, u"22:00"_s},
                           {u"outTime"_s, u"02:00"_s},   {u"otMinutes"_s, 30},   {u"workedMinutes"_s, 240},
                           {u"implied"_s, true},         {u"late"_s, true},      {u"source"_s, u"device"_s}};
    const AttendanceDay day = AttendanceDay::fromJson(full);
    QCOMPARE(day.code, AttendanceCode::wfhHalf);
    QCOMPARE(day.workedMinutes, 240);
    QJsonObject expected = full;
    // The one key the input lacks; it is false because both times are present.
    expected.insert(u"missingOut"_s, false);
    QCOMPARE(day.toJson(), expected);
    QCOMPARE(AttendanceDay::fromJson(day.toJson()), day);
}

void tst_Attendance::strictReading_data()
{
    QTest::addColumn<QJsonObject>("map");
    QTest::addColumn<QString>("formatMessage"); // empty: a type error

    QTest::newRow("no date") << QJsonObject{{u"code"_s, u"P"_s}} << QString();
    QTest::newRow("date as number") << QJsonObject{{u"date"_s, 20250804}} << QString();
    QTest::newRow("code as number") << QJsonObject{{u"date"_s, u"2025-08-04"_s}, {u"code"_s, 1}} << QString();
    // A fraction is refused for an integer field, not rounded.
    QTest::newRow("ot as real") << QJsonObject{{u"date"_s, u"2025-08-04"_s}, {u"otMinutes"_s, 1.5}} << QString();
    QTest::newRow("late as text") << QJsonObject{{u"date"_s, u"2025-08-04"_s}, {u"late"_s, u"no"_s}} << QString();
    // The value has the right type but is no known code, which calls for the other kind of error.
    // Codes are case-sensitive: "P" is read, "p" is not.
    QTest::newRow("lower-case code") << QJsonObject{{u"date"_s, u"2025-08-04"_s}, {u"code"_s, u"p"_s}}
                                     << u"Unknown attendance code: p"_s;
    QTest::newRow("label as code") << QJsonObject{{u"date"_s, u"2025-08-04"_s}, {u"code"_s, u"Present"_s}}
                                   << u"Unknown attendance code: Present"_s;
}

void tst_Attendance::strictReading()
{
    QFETCH(QJsonObject, map);
    QFETCH(QString, formatMessage);
    if (formatMessage.isEmpty()) {
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, AttendanceDay::fromJson(map));
        return;
    }
    // Caught by hand because the message is compared too. QFAIL leaves the function when nothing
    // was thrown.
    try {
        AttendanceDay::fromJson(map);
        QFAIL("no error");
    } catch (const FormatError &e) {
        QCOMPARE(e.message(), formatMessage);
    }
}

void tst_Attendance::summary()
{
    const QJsonObject map{{u"present"_s, 18},    {u"wfh"_s, 2.5},       {u"halfDay"_s, 1}, {u"earnedLeave"_s, 1},
                          {u"unpaidLeave"_s, 0}, {u"absent"_s, 1},      {u"compOff"_s, 0}, {u"holidays"_s, 1},
                          {u"weeklyOffs"_s, 8},  {u"otMinutes"_s, 125}, {u"marked"_s, 31}};
    const AttendanceSummary s = AttendanceSummary::fromJson(map);
    QCOMPARE(s.wfh, 2.5);
    QCOMPARE(s.marked, 31);
    // An exact round trip: the summary writes the same keys it reads, with a zero kept as zero.
    QCOMPARE(s.toJson(), map);
    // An integer is a valid real; a real is no valid integer.
    QJsonObject whole = map;
    whole.insert(u"wfh"_s, 3);
    QCOMPARE(AttendanceSummary::fromJson(whole).wfh, 3.0);
    QJsonObject bad = map;
    bad.insert(u"present"_s, 18.5);
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, AttendanceSummary::fromJson(bad));
    // Starts again from the good map, so that the missing key is the only possible cause of the
    // error.
    bad = map;
    bad.remove(u"marked"_s);
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, AttendanceSummary::fromJson(bad));
}

void tst_Attendance::suggestedTimes_data()
{
    QTest::addColumn<MaybeCode>("code");
    QTest::addColumn<MaybeText>("enteredIn");
    QTest::addColumn<MaybeText>("enteredOut");
    QTest::addColumn<MaybeText>("in");
    QTest::addColumn<MaybeText>("out");

    // A full day is offered 09:30 to 18:30, a half day 09:30 to 13:30, and working from home
    // changes neither.
    QTest::newRow("present") << MaybeCode(AttendanceCode::present) << none << none << t(u"09:30") << t(u"18:30");
    QTest::newRow("WFH full") << MaybeCode(AttendanceCode::wfhFull) << none << none << t(u"09:30") << t(u"18:30");
    QTest::newRow("half day") << MaybeCode(AttendanceCode::halfDay) << none << none << t(u"09:30") << t(u"13:30");
    QTest::newRow("WFH half") << MaybeCode(AttendanceCode::wfhHalf) << none << none << t(u"09:30") << t(u"13:30");
    // Each end is handled by itself: the entered 10:05 stays and only the out time is filled in.
    QTest::newRow("entered in kept") << MaybeCode(AttendanceCode::present) << t(u"10:05") << none << t(u"10:05")
                                     << t(u"18:30");
    QTest::newRow("entered out kept") << MaybeCode(AttendanceCode::halfDay) << none << t(u"14:00") << t(u"09:30")
                                      << t(u"14:00");
    // Entered text is passed through as it stands. The empty out text counts as entered, so 18:30
    // does not replace it.
    QTest::newRow("entered text unchecked")
        << MaybeCode(AttendanceCode::present) << t(u"soon") << t(u"") << t(u"soon") << t(u"");
    // A code without working hours gives no times, even when both were entered.
    QTest::newRow("absent drops entries")
        << MaybeCode(AttendanceCode::absent) << t(u"10:00") << t(u"18:00") << none << none;
    QTest::newRow("earned leave") << MaybeCode(AttendanceCode::earnedLeave) << none << none << none << none;
    QTest::newRow("weekly off") << MaybeCode(AttendanceCode::weeklyOff) << none << none << none << none;
    // The same holds with no code at all: the entered 10:00 is dropped.
    QTest::newRow("no code") << MaybeCode() << t(u"10:00") << none << none << none;
}

void tst_Attendance::suggestedTimes()
{
    QFETCH(MaybeCode, code);
    QFETCH(MaybeText, enteredIn);
    QFETCH(MaybeText, enteredOut);
    QFETCH(MaybeText, in);
    QFETCH(MaybeText, out);

    // The settings are default-constructed, so the times expected in the table follow those
    // defaults and must change with them.
    const auto [gotIn, gotOut] = AttendanceRules::suggestedTimes(code, AttendanceSettings{}, enteredIn, enteredOut);
    QCOMPARE(gotIn, in);
    QCOMPARE(gotOut, out);
}

void tst_Attendance::workedMinutes_data()
{
    QTest::addColumn<MaybeText>("in");
    QTest::addColumn<MaybeText>("out");
    QTest::addColumn<std::optional<int>>("minutes");

    QTest::newRow("day shift") << t(u"09:30") << t(u"18:30") << std::optional(540);
    // An out time before the in time belongs to the next day: 360 - 1320 + 1440 = 480.
    QTest::newRow("past midnight") << t(u"22:00") << t(u"06:00") << std::optional(480);
    // The smallest step over midnight: 0 - 1439 + 1440 = 1.
    QTest::newRow("one minute past midnight") << t(u"23:59") << t(u"00:00") << std::optional(1);
    // Equal times mean no work, not a full day of 1440 minutes, which makes 1439 in the next row
    // the longest result.
    QTest::newRow("equal times") << t(u"09:30") << t(u"09:30") << std::optional(0);
    QTest::newRow("whole day minus one") << t(u"00:00") << t(u"23:59") << std::optional(1439);
    // From here on no result is expected: a time must be two-digit hours and minutes between 00:00
    // and 23:59, and both ends are needed.
    QTest::newRow("unpadded in") << t(u"9:30") << t(u"18:30") << std::optional<int>();
    QTest::newRow("seconds") << t(u"09:30") << t(u"18:30:00") << std::optional<int>();
    QTest::newRow("24:00") << t(u"09:30") << t(u"24:00") << std::optional<int>();
    QTest::newRow("no out") << t(u"09:30") << none << std::optional<int>();
    QTest::newRow("no in") << none << t(u"18:30") << std::optional<int>();
}

void tst_Attendance::workedMinutes()
{
    QFETCH(MaybeText, in);
    QFETCH(MaybeText, out);
    QFETCH(std::optional<int>, minutes);
    // Compares optionals, so "no result" and 0 minutes are told apart.
    QCOMPARE(AttendanceRules::workedMinutes(in, out), minutes);
}

QTEST_APPLESS_MAIN(tst_Attendance)
#include "tst_attendance.moc"
