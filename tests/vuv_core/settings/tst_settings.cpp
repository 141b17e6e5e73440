/*
 * Checks how the settings sections are read from JSON, written back and validated. Reading is
 * lenient: a value of the wrong kind gives way to its default, while a value of the right kind is
 * kept even when out of range, so that validate can report it. A row therefore gives just the keys
 * it is about and leaves the rest to the defaults, which pass validation. Rows name their section
 * by key, and onSection turns that key into the matching type. AppSettings holds the sections
 * together and is stricter: a section that is neither an object nor null throws.
 */
#include "Errors.h"
#include "settings/AppSettings.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <climits>

using namespace vuv;
using namespace Qt::StringLiterals;

// Needed for the column of optional texts in lateAfter_data.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Reads one section by its key and hands it to `use`.
template<typename Use>
auto onSection(const QString &section, const QJsonObject &map, Use use)
{
    // The sections are separate types, so `use` is compiled once for each. It must give the same
    // result type for all of them, as the function has a single deduced return type.
    if (section == u"company")
        return use(CompanySettings::fromJson(map));
    if (section == u"attendance")
        return use(AttendanceSettings::fromJson(map));
    if (section == u"dpr")
        return use(DprSettings::fromJson(map));
    if (section == u"payroll")
        return use(PayrollSettings::fromJson(map));
    if (section == u"leave")
        return use(LeaveSettings::fromJson(map));
    // Ends the process, so no value has to be returned. A new section needs its own branch above
    // before a row can name it.
    qFatal("unknown section");
}

// What the lenient reader kept of a map.
QJsonObject roundTrip(const QString &section, const QJsonObject &map)
{
    // Goes through fromJson and toJson, so a key that is missing from the input shows up with its
    // default.
    return onSection(section, map, [](const auto &s) { return s.toJson(); });
}

// The section is validated after the lenient reading. A value that was replaced by its default can
// no longer draw a problem.
QStringList validateSection(const QString &section, const QJsonObject &map)
{
    return onSection(section, map, [](const auto &s) { return s.validate(); });
}

// Length is in UTF-16 code units, the same measure the limits use.
QString chars(qsizetype n, QChar c = u'x')
{
    return QString(n, c);
}

} // namespace

// The private slots are the tests. A slot ending in _data is not run as a test; it feeds the slot
// whose name it extends.
class tst_Settings : public QObject
{
    Q_OBJECT

private slots:
    void emptyMapGivesDefaults();
    void sectionKeys_data();
    void sectionKeys();
    void lenientKeys_data();
    void lenientKeys();
    void mistypedSectionsThrow_data();
    void mistypedSectionsThrow();
    void reportingManager();
    void appSettingsRoundTrip();
    void validate_data();
    void validate();
    void lateAfter_data();
    void lateAfter();
};

// Other rows lean on these values: a test that gives one key expects the rest to be as listed
// here.
void tst_Settings::emptyMapGivesDefaults()
{
    // Two inputs, one answer: a key set to null reads like a key that is not there.
    for (const QJsonObject &map : {QJsonObject(), QJsonObject{{u"company"_s, QJsonValue::Null},
                                                              {u"attendance"_s, QJsonValue::Null},
                                                              {u"dpr"_s, QJsonValue::Null},
                                                              {u"payroll"_s, QJsonValue::Null},
                                                              {u"leave"_s, QJsonValue::Null},
                                                              {u"hasLogo"_s, QJsonValue::Null}}}) {
        const AppSettings s = AppSettings::fromJson(map);
        QCOMPARE(s.company.name, u"Brellcourt"_s);
        QCOMPARE(s.company.branch, u"Head office"_s);
        QCOMPARE(s.company.city, u"Pune"_s);
        QCOMPARE(s.company.address, QString());
        QCOMPARE(s.company.gstin, QString());
        QCOMPARE(s.company.reportingManagerEmployeeId, std::nullopt);

        QCOMPARE(s.attendance.defaultIn, u"09:30"_s);
        QCOMPARE(s.attendance.defaultOut, u"18:30"_s);
        QCOMPARE(s.attendance.halfDayOut, u"13:30"_s);
        QCOMPARE(s.attendance.lateGraceMinutes, 10);
        QCOMPARE(s.attendance.otAfterMinutes, 540);
        // Days run from Monday as 1 to Sunday as 7, so these are Saturday and Sunday.
        QCOMPARE(s.attendance.weeklyOffs, (QList<int>{6, 7}));

        QCOMPARE(s.dpr.reminderTime, u"18:30"_s);
        QCOMPARE(s.dpr.editCutoffTime, u"23:59"_s);
        QCOMPARE(s.dpr.editGraceDays, 0);
        QCOMPARE(s.dpr.backfillDays, 3);
        QCOMPARE(s.dpr.maxTasks, 30);

        // Payroll is the one optional section. Left out or null it stays unset, rather than
        // turning into a section full of defaults.
        QVERIFY(!s.payroll.has_value());

        QCOMPARE(s.leave.perMonth, 1.0);
        QCOMPARE(s.leave.minAttendancePct, 70);
        QCOMPARE(s.leave.carryOver, true);
        QCOMPARE(s.leave.carryOverCap, 15.0);

        QCOMPARE(s.hasLogo, false);

        // The defaults themselves pass every check.
        QCOMPARE(s.company.validate(), QStringList());
        QCOMPARE(s.attendance.validate(), QStringList());
        QCOMPARE(s.dpr.validate(), QStringList());
        QCOMPARE(s.leave.validate(), QStringList());
    }

    // A payroll section that is present but empty holds the statutory defaults.
    const AppSettings s = AppSettings::fromJson({{u"payroll"_s, QJsonObject()}});
    QVERIFY(s.payroll.has_value());
    QCOMPARE(s.payroll->statutoryDeductions, false);
    // Rates are in basis points, where 10000 is 100%: 1200 is 12%, 75 is 0.75% and 80 is 0.8%.
    QCOMPARE(s.payroll->pfRateBp, 1200);
    // Amounts are in paise, a hundred to the rupee, so this is 15,000 rupees.
    QCOMPARE(s.payroll->pfWageCeilingPaise, 1500000);
    QCOMPARE(s.payroll->esiRateBp, 75);
    QCOMPARE(s.payroll->esiWageLimitPaise, 2100000);
    QCOMPARE(s.payroll->otAutoRateBp, 80);
    QCOMPARE(s.payroll->validate(), QStringList());
}

// A key added to a section's toJson must be added to its list here too, or the comparison fails.
void tst_Settings::sectionKeys_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QStringList>("keys");

    // The map a section writes is the body staff save it with: every key, always.
    QTest::newRow("company") << u"company"_s
                             << QStringList{u"name"_s,  u"branch"_s, u"city"_s,  u"address"_s,
                                            u"gstin"_s, u"phone"_s,  u"email"_s, u"reportingManagerEmployeeId"_s};
    QTest::newRow("attendance") << u"attendance"_s
                                << QStringList{u"defaultIn"_s,        u"defaultOut"_s,     u"halfDayOut"_s,
                                               u"lateGraceMinutes"_s, u"otAfterMinutes"_s, u"weeklyOffs"_s};
    QTest::newRow("dpr") << u"dpr"_s
                         << QStringList{u"reminderTime"_s, u"editCutoffTime"_s, u"editGraceDays"_s, u"backfillDays"_s,
                                        u"maxTasks"_s};
    QTest::newRow("payroll") << u"payroll"_s
                             << QStringList{u"statutoryDeductions"_s, u"pfRateBp"_s,          u"pfWageCeilingPaise"_s,
                                            u"esiRateBp"_s,           u"esiWageLimitPaise"_s, u"otAutoRateBp"_s};
    QTest::newRow("leave") << u"leave"_s
                           << QStringList{u"perMonth"_s, u"minAttendancePct"_s, u"carryOver"_s, u"carryOverCap"_s};
}

// Starts from an empty map, so the keys found are those the section writes by itself, including
// the manager id that has no value.
void tst_Settings::sectionKeys()
{
    QFETCH(QString, section);
    QFETCH(QStringList, keys);
    QStringList written = roundTrip(section, {}).keys();
    // Both sides are sorted because the rows list their keys by meaning, not by alphabet.
    written.sort();
    keys.sort();
    QCOMPARE(written, keys);
}

// Each row puts one value under one key and names what is left of it after reading and writing.
// Where the kind is wrong, that is the key's default.
void tst_Settings::lenientKeys_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonValue>("given");
    QTest::addColumn<QJsonValue>("kept");

    // QJsonValue parameters bring numbers, texts, lists and null to the one type the columns hold.
    auto row = [](const char *name, const char *section, const char *key, QJsonValue given, QJsonValue kept) {
        QTest::newRow(name) << QString::fromLatin1(section) << QString::fromLatin1(key) << given << kept;
    };
    // Integers: an integral real is an integer; anything else falls back.
    row("int as real", "attendance", "lateGraceMinutes", 15.0, 15);
    // A fraction is neither rounded nor cut: 15.5 becomes the default 10, not 15 or 16.
    row("int with fraction", "attendance", "lateGraceMinutes", 15.5, 10);
    row("int as text", "attendance", "lateGraceMinutes", u"15"_s, 10);
    row("int as bool", "attendance", "lateGraceMinutes", true, 10);
    row("int null", "attendance", "lateGraceMinutes", QJsonValue::Null, 10);
    // The reader judges the kind, not the range. A grace of -5 survives here and is turned down by
    // validate.
    row("int negative kept", "attendance", "lateGraceMinutes", -5, -5);
    // Out of range stays out of range, so validation still rejects it.
    row("int huge clamps", "attendance", "otAfterMinutes", 1e12, INT_MAX);
    // A fallback would turn this into the default 30 and hide the bad value. INT_MIN is still
    // below 1, so validate reports it.
    row("int hugely negative clamps", "dpr", "maxTasks", -1e12, INT_MIN);
    row("bp as real", "payroll", "pfRateBp", 1200.0, 1200);
    // Five billion is more than an int can hold (2147483647), so amounts must be kept in a wider
    // type and not clamped like the other integers.
    row("paise beyond int", "payroll", "pfWageCeilingPaise", 5000000000.0, 5000000000.0);
    row("dpr int as list", "dpr", "backfillDays", QJsonArray{3}, 3);
    // Reals take any number.
    row("real from int", "leave", "perMonth", 2, 2.0);
    row("real kept", "leave", "carryOverCap", 7.5, 7.5);
    row("real as text", "leave", "perMonth", u"2"_s, 1.0);
    // Booleans and texts only take their own kind.
    row("bool as text", "leave", "carryOver", u"false"_s, true);
    // 1 is not taken for true; the default, false, stands.
    row("bool as number", "payroll", "statutoryDeductions", 1, false);
    row("bool kept", "payroll", "statutoryDeductions", true, true);
    row("text as number", "company", "name", 42, u"Brellcourt"_s);
    row("text as object", "company", "city", QJsonObject(), u"Pune"_s);
    // Spaces are kept in storage, and validate counts them towards the length.
    row("text kept untrimmed", "company", "branch", u"  Goa "_s, u"  Goa "_s);
    row("time as number", "attendance", "defaultIn", 930, u"09:30"_s);
    // Reading asks only for a text. Whether it is a time is left to validate.
    row("time kept unchecked", "dpr", "reminderTime", u"7pm"_s, u"7pm"_s);
    // Weekly offs keep only the integer entries of a list.
    row("weekly offs mixed", "attendance", "weeklyOffs", QJsonArray{7, u"6"_s, 6.5, true, QJsonValue::Null},
        QJsonArray{7});
    // Qt's JSON reads 6.0 as 6, so an integral real is a day like any other.
    row("weekly offs integral real", "attendance", "weeklyOffs", QJsonArray{7, 6.0}, QJsonArray{7, 6});
    // Repeats and the impossible day 9 stay in, in their order, so that validate has something to
    // reject.
    row("weekly offs keep order and repeats", "attendance", "weeklyOffs", QJsonArray{3, 1, 3, 9},
        QJsonArray{3, 1, 3, 9});
    // An empty list is a valid answer, no weekly off at all. The next two rows differ: a value
    // that is not a list brings back Saturday and Sunday.
    row("weekly offs empty", "attendance", "weeklyOffs", QJsonArray(), QJsonArray());
    row("weekly offs text", "attendance", "weeklyOffs", u"6,7"_s, QJsonArray{6, 7});
    row("weekly offs object", "attendance", "weeklyOffs", QJsonObject{{u"6"_s, true}}, QJsonArray{6, 7});
}

// Runs each value twice, through the section alone and through AppSettings, so the two ways in
// cannot drift apart.
void tst_Settings::lenientKeys()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QJsonValue, given);
    QFETCH(QJsonValue, kept);

    const QJsonObject written = roundTrip(section, {{key, given}});
    QCOMPARE(written.value(key), kept);

    // The same map inside AppSettings reads the same way.
    const QJsonObject whole = AppSettings::fromJson({{section, QJsonObject{{key, given}}}}).toJson();
    // For payroll this also shows that a section holding a single key counts as present. Otherwise
    // it would be written as null and the key would not be found.
    QCOMPARE(whole.value(section).toObject().value(key), kept);
}

// Here leniency ends. A whole section of the wrong kind is an error, not a reason to use defaults.
void tst_Settings::mistypedSectionsThrow_data()
{
    QTest::addColumn<QJsonObject>("map");
    QTest::newRow("company number") << QJsonObject{{u"company"_s, 5}};
    QTest::newRow("attendance list") << QJsonObject{{u"attendance"_s, QJsonArray()}};
    QTest::newRow("dpr text") << QJsonObject{{u"dpr"_s, u"{}"_s}};
    QTest::newRow("payroll bool") << QJsonObject{{u"payroll"_s, false}};
    // Zero, like false in the row above, is not mistaken for a section left out; null is the value
    // that reads that way.
    QTest::newRow("leave number") << QJsonObject{{u"leave"_s, 0}};
    QTest::newRow("hasLogo text") << QJsonObject{{u"hasLogo"_s, u"true"_s}};
    // The manager id is stricter than its neighbours: a number throws here, while a company name
    // of 42 falls back to the default.
    QTest::newRow("manager number") << QJsonObject{{u"company"_s, QJsonObject{{u"reportingManagerEmployeeId"_s, 7}}}};
}

// The type of the exception is part of the check; any other type fails the row.
void tst_Settings::mistypedSectionsThrow()
{
    QFETCH(QJsonObject, map);
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, AppSettings::fromJson(map));
}

// Follows the manager id both ways: a text is kept, null becomes no value, and no value is written
// as null again.
void tst_Settings::reportingManager()
{
    QCOMPARE(CompanySettings::fromJson({{u"reportingManagerEmployeeId"_s, u"e-17"_s}}).reportingManagerEmployeeId,
             u"e-17"_s);
    const CompanySettings none = CompanySettings::fromJson({{u"reportingManagerEmployeeId"_s, QJsonValue::Null}});
    QCOMPARE(none.reportingManagerEmployeeId, std::nullopt);
    // Nothing is written as null, so staff can clear the manager.
    QVERIFY(none.toJson().contains(u"reportingManagerEmployeeId"_s));
    // A missing key would read as undefined, for which isNull is false, so this holds only for a
    // null that was really written.
    QVERIFY(none.toJson().value(u"reportingManagerEmployeeId"_s).isNull());
}

// Writes settings out, reads them back and expects an equal object, first without payroll and then
// with it.
void tst_Settings::appSettingsRoundTrip()
{
    AppSettings s;
    // The values differ from the defaults on purpose. A key lost on the way would come back as its
    // default and break the equality.
    s.company.name = u"Kestrel Works"_s;
    s.company.reportingManagerEmployeeId = u"e1"_s;
    s.attendance.weeklyOffs = {7};
    s.dpr.backfillDays = 5;
    s.leave.perMonth = 1.5;
    s.hasLogo = true;

    QJsonObject map = s.toJson();
    QVERIFY(map.value(u"payroll"_s).isNull());
    // QJsonObject gives its keys in sorted order, so the list is alphabetical. Payroll is among
    // them although it is unset.
    QCOMPARE(map.keys(),
             (QStringList{u"attendance"_s, u"company"_s, u"dpr"_s, u"hasLogo"_s, u"leave"_s, u"payroll"_s}));
    QCOMPARE(AppSettings::fromJson(map), s);

    s.payroll = PayrollSettings{};
    s.payroll->statutoryDeductions = true;
    // Zero has to come back as zero and not be taken for a missing limit, which would give
    // 2100000.
    s.payroll->esiWageLimitPaise = 0;
    map = s.toJson();
    QCOMPARE(map.value(u"payroll"_s).toObject().value(u"statutoryDeductions"_s), QJsonValue(true));
    QCOMPARE(AppSettings::fromJson(map), s);
}

// One lambda per section fixes the section name, so a row shows its name, its map and the problems
// expected. Limits are tried at the last good value and one step beyond, and the closing rows of a
// section fix the order of its messages.
void tst_Settings::validate_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QJsonObject>("map");
    QTest::addColumn<QStringList>("problems");

    const QString nameRequired = u"Company name is required."_s;
    const QString nameLong = u"Company name is too long."_s;
    const QString branchLong = u"Branch or city is too long."_s;
    const QString addressLong = u"Address is too long."_s;
    const QString gstinBad = u"GSTIN must be 15 characters."_s;
    const QString contactLong = u"Phone or email is too long."_s;
    // Taking the map and the list by value lets a row pass {} for either.
    auto company = [](const char *name, QJsonObject map, QStringList problems) {
        QTest::newRow(name) << u"company"_s << map << problems;
    };
    company("company defaults", {}, {});
    // A name of blanks counts as missing, though the stored text is not empty.
    company("name blank", {{u"name"_s, u" \t "_s}}, {nameRequired});
    company("name empty", {{u"name"_s, u""_s}}, {nameRequired});
    company("name 120", {{u"name"_s, chars(120)}}, {});
    company("name 121", {{u"name"_s, chars(121)}}, {nameLong});
    // Length counts the text as stored, spaces included.
    company("name 119 plus spaces", {{u"name"_s, u" "_s + chars(119) + u" "_s}}, {nameLong});
    // An emoji is two UTF-16 code units: 61 of them are 122.
    company("name astral", {{u"name"_s, QString(u"\U0001F600"_s).repeated(61)}}, {nameLong});
    company("branch 121", {{u"branch"_s, chars(121)}}, {branchLong});
    // City stops at 80 and branch at 120. They share one message, which appears once even when
    // both are too long.
    company("city 80", {{u"city"_s, chars(80)}}, {});
    company("city 81", {{u"city"_s, chars(81)}}, {branchLong});
    company("branch and city long, one message", {{u"branch"_s, chars(121)}, {u"city"_s, chars(81)}}, {branchLong});
    company("address 400", {{u"address"_s, chars(400)}}, {});
    company("address 401", {{u"address"_s, chars(401)}}, {addressLong});
    // An empty GSTIN passes, as the defaults show; the pattern applies once something is entered.
    company("gstin valid", {{u"gstin"_s, u"27AAPFU0939F1ZV"_s}}, {});
    company("gstin 14", {{u"gstin"_s, u"27AAPFU0939F1Z"_s}}, {gstinBad});
    company("gstin 16", {{u"gstin"_s, u"27AAPFU0939F1ZVX"_s}}, {gstinBad});
    // The length is right here, so the message also stands for a wrong pattern: capitals where
    // letters belong, and digits first.
    company("gstin lower case", {{u"gstin"_s, u"27aAPFU0939F1ZV"_s}}, {gstinBad});
    company("gstin letter first", {{u"gstin"_s, u"A7AAPFU0939F1ZV"_s}}, {gstinBad});
    // Still 15 characters, but only ASCII digits count as digits.
    company("gstin non-ASCII digits", {{u"gstin"_s, u"٢٧AAPFU0939F1ZV"_s}}, {gstinBad});
    company("gstin with space", {{u"gstin"_s, u"27AAPFU0939F1Z "_s}}, {gstinBad});
    company("phone 40", {{u"phone"_s, chars(40)}}, {});
    company("phone 41", {{u"phone"_s, chars(41)}}, {contactLong});
    company("email 121", {{u"email"_s, chars(121)}}, {contactLong});
    // The name is 121 spaces, so it is both missing and too long. Branch and phone are left out,
    // since city and email already bring up the shared messages.
    company("every company problem in order",
            {{u"name"_s, u" "_s.repeated(121)},
             {u"city"_s, chars(81)},
             {u"address"_s, chars(401)},
             {u"gstin"_s, u"x"_s},
             {u"email"_s, chars(121)}},
            {nameRequired, nameLong, branchLong, addressLong, gstinBad, contactLong});

    const QString timesBad = u"Times must be in HH:mm format."_s;
    const QString outBeforeIn = u"Default out-time must be after the in-time."_s;
    const QString graceBad = u"Late grace must be between 0 and 240 minutes."_s;
    const QString otBad = u"OT start must be between 0 and 24 hours."_s;
    const QString offsBad = u"Weekly offs must be distinct days, Monday (1) to Sunday (7), at most 6."_s;
    auto attendance = [](const char *name, QJsonObject map, QStringList problems) {
        QTest::newRow(name) << u"attendance"_s << map << problems;
    };
    attendance("attendance defaults", {}, {});
    // In and out are equal, which would be a problem by itself. One time that cannot be read holds
    // back the comparison, even when it is not one of the two compared.
    attendance("bad half-day out skips the comparison",
               {{u"defaultIn"_s, u"09:30"_s}, {u"defaultOut"_s, u"09:30"_s}, {u"halfDayOut"_s, u"25:00"_s}},
               {timesBad});
    // Hours need two digits.
    attendance("in without padding", {{u"defaultIn"_s, u"9:30"_s}}, {timesBad});
    // The out-time must be strictly later, so equal times fail.
    attendance("out equal to in", {{u"defaultIn"_s, u"09:30"_s}, {u"defaultOut"_s, u"09:30"_s}}, {outBeforeIn});
    // Times are compared within one day. A night shift from 22:00 to 06:00 is therefore refused.
    attendance("out before in", {{u"defaultIn"_s, u"22:00"_s}, {u"defaultOut"_s, u"06:00"_s}}, {outBeforeIn});
    // 08:00 lies before the default in-time of 09:30 and still passes.
    attendance("half-day out not compared", {{u"halfDayOut"_s, u"08:00"_s}}, {});
    attendance("grace 0 and 240", {{u"lateGraceMinutes"_s, 0}}, {});
    attendance("grace 240", {{u"lateGraceMinutes"_s, 240}}, {});
    attendance("grace 241", {{u"lateGraceMinutes"_s, 241}}, {graceBad});
    attendance("grace -1", {{u"lateGraceMinutes"_s, -1}}, {graceBad});
    attendance("ot 0", {{u"otAfterMinutes"_s, 0}}, {});
    attendance("ot 1440", {{u"otAfterMinutes"_s, 1440}}, {});
    attendance("ot 1441", {{u"otAfterMinutes"_s, 1441}}, {otBad});
    attendance("ot -1", {{u"otAfterMinutes"_s, -1}}, {otBad});
    // The reader clamps this to INT_MAX, which is above 1440, so the problem is still reported.
    attendance("ot huge", {{u"otAfterMinutes"_s, 1e15}}, {otBad});
    attendance("no weekly off", {{u"weeklyOffs"_s, QJsonArray()}}, {});
    attendance("six weekly offs", {{u"weeklyOffs"_s, QJsonArray{1, 2, 3, 4, 5, 6}}}, {});
    // At least one working day must remain.
    attendance("seven weekly offs", {{u"weeklyOffs"_s, QJsonArray{1, 2, 3, 4, 5, 6, 7}}}, {offsBad});
    attendance("repeated weekly off", {{u"weeklyOffs"_s, QJsonArray{1, 1}}}, {offsBad});
    attendance("weekly off 0", {{u"weeklyOffs"_s, QJsonArray{0}}}, {offsBad});
    attendance("weekly off 8", {{u"weeklyOffs"_s, QJsonArray{8}}}, {offsBad});
    // The out-time is unreadable, so the comparison message is absent from the list.
    attendance("every attendance problem in order",
               {{u"defaultOut"_s, u"6pm"_s},
                {u"lateGraceMinutes"_s, 300},
                {u"otAfterMinutes"_s, 2000},
                {u"weeklyOffs"_s, QJsonArray{7, 7}}},
               {timesBad, graceBad, otBad, offsBad});
    // The in-time moves to 18:30, which equals the default out-time. The comparison fails and the
    // remaining checks still run.
    attendance("comparison then the rest", {{u"defaultIn"_s, u"18:30"_s}, {u"lateGraceMinutes"_s, -1}},
               {outBeforeIn, graceBad});

    const QString windowBad = u"Edit window must be between 0 and 7 days after filing."_s;
    const QString backfillBad = u"Backfill window must be between 0 and 31 days."_s;
    const QString tasksBad = u"Max tasks must be between 1 and 30."_s;
    auto dpr = [](const char *name, QJsonObject map, QStringList problems) {
        QTest::newRow(name) << u"dpr"_s << map << problems;
    };
    dpr("dpr defaults", {}, {});
    // Seconds are not accepted.
    dpr("reminder not a time", {{u"reminderTime"_s, u"18:30:00"_s}}, {timesBad});
    // The day ends at 23:59; 24:00 is not a time.
    dpr("cutoff not a time", {{u"editCutoffTime"_s, u"24:00"_s}}, {timesBad});
    dpr("both times bad, one message", {{u"reminderTime"_s, u""_s}, {u"editCutoffTime"_s, u"x"_s}}, {timesBad});
    dpr("grace 7", {{u"editGraceDays"_s, 7}}, {});
    dpr("grace 8", {{u"editGraceDays"_s, 8}}, {windowBad});
    dpr("grace -1", {{u"editGraceDays"_s, -1}}, {windowBad});
    // The upper bound; 31 days passes and the next row's 32 does not.
    dpr("backfill 0 and 31", {{u"backfillDays"_s, 31}}, {});
    dpr("backfill 32", {{u"backfillDays"_s, 32}}, {backfillBad});
    dpr("backfill -1", {{u"backfillDays"_s, -1}}, {backfillBad});
    dpr("max tasks 1", {{u"maxTasks"_s, 1}}, {});
    // Outside 1 to 30 is a problem here, whereas DprRules::validate pulls the same number back
    // into that range.
    dpr("max tasks 0", {{u"maxTasks"_s, 0}}, {tasksBad});
    dpr("max tasks 31", {{u"maxTasks"_s, 31}}, {tasksBad});
    dpr("every dpr problem in order",
        {{u"reminderTime"_s, u"9"_s}, {u"editGraceDays"_s, 9}, {u"backfillDays"_s, 40}, {u"maxTasks"_s, 0}},
        {timesBad, windowBad, backfillBad, tasksBad});

    const QString ratesBad = u"Rates must be between 0% and 100%."_s;
    const QString limitsBad = u"Wage limits cannot be negative."_s;
    auto payroll = [](const char *name, QJsonObject map, QStringList problems) {
        QTest::newRow(name) << u"payroll"_s << map << problems;
    };
    // 10000 basis points are 100%, and both ends of the range are allowed.
    payroll("rates at bounds", {{u"pfRateBp"_s, 0}, {u"esiRateBp"_s, 10000}, {u"otAutoRateBp"_s, 10000}}, {});
    payroll("pf rate 10001", {{u"pfRateBp"_s, 10001}}, {ratesBad});
    payroll("esi rate -1", {{u"esiRateBp"_s, -1}}, {ratesBad});
    payroll("ot rate 10001", {{u"otAutoRateBp"_s, 10001}}, {ratesBad});
    // The three rates share a message, given once however many are wrong.
    payroll("all rates bad, one message", {{u"pfRateBp"_s, -1}, {u"esiRateBp"_s, -1}, {u"otAutoRateBp"_s, -1}},
            {ratesBad});
    // Zero is allowed for both limits; the check turns down negative amounts only.
    payroll("limits zero", {{u"pfWageCeilingPaise"_s, 0}, {u"esiWageLimitPaise"_s, 0}}, {});
    payroll("pf ceiling -1", {{u"pfWageCeilingPaise"_s, -1}}, {limitsBad});
    payroll("esi limit -1", {{u"esiWageLimitPaise"_s, -1}}, {limitsBad});
    // Two faults of different kinds give two messages, rates ahead of limits.
    payroll("every payroll problem in order", {{u"otAutoRateBp"_s, 20000}, {u"esiWageLimitPaise"_s, -100}},
            {ratesBad, limitsBad});

    const QString perMonthBad = u"EL per month must be between 0 and 5."_s;
    const QString pctBad = u"Minimum attendance must be between 0 and 100%."_s;
    const QString capBad = u"Carry-over cap must be between 0 and 365 days."_s;
    auto leave = [](const char *name, QJsonObject map, QStringList problems) {
        QTest::newRow(name) << u"leave"_s << map << problems;
    };
    // perMonth and carryOverCap are reals, and the whole numbers given here are read as such. The
    // bounds are inclusive.
    leave("leave at bounds",
          {{u"perMonth"_s, 5}, {u"minAttendancePct"_s, 100}, {u"carryOverCap"_s, 365}, {u"carryOver"_s, false}}, {});
    leave("leave at lower bounds", {{u"perMonth"_s, 0}, {u"minAttendancePct"_s, 0}, {u"carryOverCap"_s, 0}}, {});
    // No rounding takes place before the check, so a hundredth over the limit is enough to fail.
    leave("per month 5.01", {{u"perMonth"_s, 5.01}}, {perMonthBad});
    leave("per month -0.5", {{u"perMonth"_s, -0.5}}, {perMonthBad});
    leave("pct 101", {{u"minAttendancePct"_s, 101}}, {pctBad});
    leave("pct -1", {{u"minAttendancePct"_s, -1}}, {pctBad});
    leave("cap 365.5", {{u"carryOverCap"_s, 365.5}}, {capBad});
    leave("cap -1", {{u"carryOverCap"_s, -1}}, {capBad});
    // Messages follow the order of the checks: monthly days, attendance, cap.
    leave("every leave problem in order", {{u"perMonth"_s, 6}, {u"minAttendancePct"_s, 150}, {u"carryOverCap"_s, 400}},
          {perMonthBad, pctBad, capBad});
}

// Takes the path of stored settings, lenient reading and then validation, and compares the full
// list of messages.
void tst_Settings::validate()
{
    QFETCH(QString, section);
    QFETCH(QJsonObject, map);
    QFETCH(QStringList, problems);
    QCOMPARE(validateSection(section, map), problems);
}

// The result is the in-time plus the grace minutes, as a time of day that wraps at midnight.
void tst_Settings::lateAfter_data()
{
    QTest::addColumn<QString>("defaultIn");
    QTest::addColumn<int>("grace");
    QTest::addColumn<std::optional<QString>>("late");

    QTest::newRow("default") << u"09:30"_s << 10 << std::optional(u"09:40"_s);
    QTest::newRow("no grace") << u"09:30"_s << 0 << std::optional(u"09:30"_s);
    // 23:55 plus 10 minutes is 24:05, which wraps to 00:05.
    QTest::newRow("past midnight") << u"23:55"_s << 10 << std::optional(u"00:05"_s);
    // 1440 minutes are one whole day, so the clock shows the in-time again.
    QTest::newRow("full day") << u"08:00"_s << 1440 << std::optional(u"08:00"_s);
    // INT_MAX leaves 127 after whole days of 1440 minutes are taken off. 23:59 is minute 1439, and
    // 1439 + 127 = 1566 wraps to 126, which is 02:06. Adding first in plain int would overflow.
    QTest::newRow("huge grace does not overflow") << u"23:59"_s << INT_MAX << std::optional(u"02:06"_s);
    // An in-time that cannot be read gives no result; the default of 09:30 is not put in its
    // place.
    QTest::newRow("in-time not valid") << u"9:30"_s << 10 << std::optional<QString>();
    QTest::newRow("in-time empty") << QString() << 10 << std::optional<QString>();
}

// Sets the fields directly, without fromJson or validate, so a grace far above the 240 minutes
// validate accepts can reach the sum.
void tst_Settings::lateAfter()
{
    QFETCH(QString, defaultIn);
    QFETCH(int, grace);
    QFETCH(std::optional<QString>, late);

    AttendanceSettings s;
    s.defaultIn = defaultIn;
    s.lateGraceMinutes = grace;
    // Compared as optionals, so no result and an empty text are not the same.
    QCOMPARE(s.lateAfter(), late);
}

QTEST_APPLESS_MAIN(tst_Settings)
#include "tst_settings.moc"
