/*
 * Drives the attendance sheet model with hand-built days and checks what it shows, what it counts
 * as unsaved and what it would send. A typical path adopts a sheet, edits rows by employee id,
 * takes a save plan together with the model's generation, and then hands both back or adopts a
 * fresh read. The three-row day built below is the shared starting point, so many expected values
 * follow from its saved and suggested times. Two lists are kept apart throughout: dirty rows
 * differ from what is saved or were never saved, while touched rows were changed by hand.
 */
#include "features/staff/attendance_screen/DailySheetModel.h"
#include "features/staff/attendance_screen/DayRow.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace vuv;
using namespace vuv::staff;
using namespace Qt::StringLiterals;

using Edit = DailySheetModel::Edit;

namespace {

// Suggested times are filled in just for working codes. With the default present code and no
// entry, the row starts as present 09:30 to 18:30, which is what later tests expect for row a
// before anyone types.
AttendanceSheetRow row(const QString &id, std::optional<AttendanceDay> entry = std::nullopt,
                       AttendanceCode suggested = AttendanceCode::present)
{
    AttendanceSheetRow r;
    r.employee = EmployeeRef{id, u"E-"_s + id, u"Name "_s + id, u"Sales"_s, {}};
    r.entry = std::move(entry);
    r.suggestedCode = suggested;
    if (isWorking(suggested)) {
        r.suggestedIn = u"09:30"_s;
        r.suggestedOut = u"18:30"_s;
    }
    return r;
}

// The entry's date is fixed, so a test that moves the sheet to 13 March changes the date of the
// sheet alone. Times left out stay null, as for the absent row.
AttendanceDay saved(AttendanceCode code, std::optional<QString> in = std::nullopt,
                    std::optional<QString> out = std::nullopt)
{
    AttendanceDay d;
    d.date = u"2025-03-12"_s;
    d.code = code;
    d.inTime = std::move(in);
    d.outTime = std::move(out);
    return d;
}

AttendanceSheet sheet(QList<AttendanceSheetRow> rows, const QString &date = u"2025-03-12"_s)
{
    AttendanceSheet s;
    s.date = date;
    s.dayKind = u"working"_s;
    s.rows = std::move(rows);
    return s;
}

// a: never saved; b: saved present 09:00-18:00; c: saved absent.
AttendanceSheet threeRows()
{
    // Row b's saved 09:00 to 18:00 differs on purpose from the suggested 09:30 to 18:30. A wrong
    // mix of entry and suggestion therefore shows up in the compared values.
    return sheet({row(u"a"_s), row(u"b"_s, saved(AttendanceCode::present, u"09:00"_s, u"18:00"_s)),
                  row(u"c"_s, saved(AttendanceCode::absent))});
}

// Goes through toJson so that the comparison covers the field names and nulls that are sent, and
// also the order of the rows.
QJsonArray body(const QList<AttendanceInput> &entries)
{
    QJsonArray out;
    for (const AttendanceInput &e : entries)
        out.append(e.toJson());
    return out;
}

} // namespace

class tst_AttendanceSheetModel : public QObject
{
    Q_OBJECT

private slots:
    void normalise_data();
    void normalise();
    void adoption_data();
    void adoption();
    void mergeAlignsRows();
    void dirtyAndTouched_data();
    void dirtyAndTouched();
    void saveBody();
    void refusedTimeStopsThePlan();
    void lateSaveOfAnotherDayChangesNothing();
    void editDuringSaveStaysPending();
    void unsureSaveTakesWhatTheServerHolds_data();
    void unsureSaveTakesWhatTheServerHolds();
    void hoursAndOvertime_data();
    void hoursAndOvertime();
    void texts();
};

void tst_AttendanceSheetModel::normalise_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("normal"); // "!" for refused
    // The last two digits are the minutes and what stands before them is the hour, padded to two
    // digits: 930 gives 09:30 and 2359 gives 23:59.
    QTest::newRow("digits") << u"930"_s << u"09:30"_s;
    QTest::newRow("short hour") << u"9:30"_s << u"09:30"_s;
    QTest::newRow("strict") << u"09:30"_s << u"09:30"_s;
    QTest::newRow("blanks around") << u" 9:30 "_s << u"09:30"_s;
    QTest::newRow("hour 24 digits") << u"2460"_s << u"!"_s;
    QTest::newRow("hour 24") << u"24:00"_s << u"!"_s;
    // A single minute digit is refused instead of being guessed as 07:05 or 07:50.
    QTest::newRow("one minute digit") << u"7:5"_s << u"!"_s;
    // Empty input is valid and stands for no time. The result must be a filled optional holding an
    // empty string, since a missing optional means refused.
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("minute 60") << u"10:60"_s << u"!"_s;
    QTest::newRow("four digits") << u"2359"_s << u"23:59"_s;
}

void tst_AttendanceSheetModel::normalise()
{
    QFETCH(QString, typed);
    QFETCH(QString, normal);
    const std::optional<QString> got = DailySheetModel::normalise(typed);
    // normalise and invalid must agree on every row: no value returned goes with invalid being
    // true, and any returned value, the empty one included, goes with false.
    if (normal == u"!"_s) {
        QVERIFY(!got);
        QVERIFY(DailySheetModel::invalid(typed));
    } else {
        QCOMPARE(got, std::optional<QString>(normal));
        QVERIFY(!DailySheetModel::invalid(typed));
    }
}

void tst_AttendanceSheetModel::adoption_data()
{
    QTest::addColumn<bool>("touch");
    QTest::addColumn<QString>("nextDate");
    QTest::addColumn<bool>("sameSheet");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("editKept");
    QTest::addColumn<bool>("generationKept");
    using A = DailySheetModel::Adoption;
    // An identical sheet changes nothing, even while b carries an edit, because the sheet is
    // compared with the one adopted before and not with what was typed.
    QTest::newRow("same sheet") << true << u"2025-03-12"_s << true << int(A::same) << true << true;
    QTest::newRow("same day, touched") << true << u"2025-03-12"_s << false << int(A::merged) << true << true;
    // The edit counts as kept because b was not touched and the reload holds the same entry for
    // it. The generation still moves on, since the rows were rebuilt.
    QTest::newRow("same day, untouched") << false << u"2025-03-12"_s << false << int(A::rebuilt) << true << false;
    // A new date drops the edit: b goes from earned leave back to the saved present 09:00 to
    // 18:00.
    QTest::newRow("new day, touched") << true << u"2025-03-13"_s << false << int(A::rebuilt) << false << false;
}

void tst_AttendanceSheetModel::adoption()
{
    QFETCH(bool, touch);
    QFETCH(QString, nextDate);
    QFETCH(bool, sameSheet);
    QFETCH(int, outcome);
    QFETCH(bool, editKept);
    QFETCH(bool, generationKept);

    DailySheetModel m;
    QCOMPARE(m.adopt(threeRows()), DailySheetModel::Adoption::rebuilt);
    if (touch)
        m.setCode(u"b"_s, AttendanceCode::earnedLeave);
    // The edit and the generation are read after the optional change and before the second adopt,
    // so both comparisons below measure the second adopt alone.
    const Edit before = m.edit(u"b"_s);
    const quint64 generation = m.generation();

    AttendanceSheet next = threeRows();
    next.date = nextDate;
    if (!sameSheet)
        next.rows[1].elBalance = 7.5; // a reload that differs
    QCOMPARE(int(m.adopt(next)), outcome);
    QCOMPARE(m.edit(u"b"_s) == before, editKept);
    QCOMPARE(m.generation() == generation, generationKept);
    QCOMPARE(m.sheet()->date, nextDate);
}

void tst_AttendanceSheetModel::mergeAlignsRows()
{
    DailySheetModel m;
    m.adopt(threeRows());
    // The time is typed without a colon, and the merge must leave it exactly so. Tidying it to
    // 09:15 under the user's hands would fail the check on b below.
    m.setInTime(u"b"_s, u"0915"_s);
    // Reloaded while b is touched: c left, d is new and was saved meanwhile.
    AttendanceSheet next = sheet({row(u"a"_s), row(u"b"_s, saved(AttendanceCode::present, u"09:00"_s, u"18:00"_s)),
                                  row(u"d"_s, saved(AttendanceCode::wfhFull, u"10:00"_s, u"19:00"_s))});
    QCOMPARE(m.adopt(next), DailySheetModel::Adoption::merged);
    QCOMPARE(m.ids(), (QStringList{u"a"_s, u"b"_s, u"d"_s}));
    QCOMPARE(m.edit(u"b"_s).inTime, u"0915"_s);
    // A row that arrives with a merge takes its server state, its edit and its baseline from its
    // saved entry, so all three are equal and nothing is pending.
    const Edit d{AttendanceCode::wfhFull, u"10:00"_s, u"19:00"_s};
    QCOMPARE(m.server(u"d"_s), std::optional<Edit>(d));
    QCOMPARE(m.edit(u"d"_s), d);
    QCOMPARE(m.baseline(u"d"_s), d);
    QVERIFY(!m.isPending(u"d"_s));
    QCOMPARE(m.row(u"c"_s), nullptr);
    QStringList sent;
    for (const AttendanceInput &e : m.savePlan().entries)
        sent << e.employeeId;
    // Row a is sent because it was never saved, b because it was typed into. Row d is already
    // saved, and c left with the reload.
    QCOMPARE(sent, (QStringList{u"a"_s, u"b"_s}));
}

void tst_AttendanceSheetModel::dirtyAndTouched_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("dirty");
    QTest::addColumn<QStringList>("touched");
    const QStringList a{u"a"_s};
    // Row a is dirty from the start because it has no saved entry, yet not touched, as its values
    // are suggestions. That is why a appears as dirty in all cases but the save.
    QTest::newRow("adopted") << u"none"_s << a << QStringList();
    QTest::newRow("code") << u"code"_s << QStringList{u"a"_s, u"c"_s} << QStringList{u"c"_s};
    QTest::newRow("code back to saved") << u"code back"_s << a << QStringList();
    QTest::newRow("typed time") << u"type"_s << QStringList{u"a"_s, u"b"_s} << QStringList{u"b"_s};
    QTest::newRow("discard") << u"discard"_s << a << QStringList();
    // Marking all present changes c alone. Row a already suggests present, and b is saved as
    // present and keeps its own 09:00 to 18:00.
    QTest::newRow("mark all present") << u"mark all"_s << QStringList{u"a"_s, u"c"_s} << QStringList{u"c"_s};
    QTest::newRow("saved") << u"save"_s << QStringList() << QStringList();
}

void tst_AttendanceSheetModel::dirtyAndTouched()
{
    QFETCH(QString, action);
    QFETCH(QStringList, dirty);
    QFETCH(QStringList, touched);
    DailySheetModel m;
    m.adopt(threeRows());
    if (action == u"code")
        m.setCode(u"c"_s, AttendanceCode::present);
    // Going back to the saved code must make c equal to its baseline again, whatever the step
    // through present did to its times.
    if (action == u"code back") {
        m.setCode(u"c"_s, AttendanceCode::present);
        m.setCode(u"c"_s, AttendanceCode::absent);
    }
    if (action == u"type")
        m.setOutTime(u"b"_s, u"1900"_s);
    if (action == u"discard") {
        m.setOutTime(u"b"_s, u"1900"_s);
        m.setCode(u"a"_s, AttendanceCode::absent);
        m.discard();
        // Discarding returns the never saved row to its suggestion, not to blank fields.
        QCOMPARE(m.edit(u"a"_s), (Edit{AttendanceCode::present, u"09:30"_s, u"18:30"_s}));
    }
    if (action == u"mark all") {
        m.markAllPresent();
        QCOMPARE(m.edit(u"c"_s), (Edit{AttendanceCode::present, u"09:30"_s, u"18:30"_s}));
        QCOMPARE(m.edit(u"b"_s), (Edit{AttendanceCode::present, u"09:00"_s, u"18:00"_s}));
    }
    // The plan is made before the save is applied, and applying it turns the typed 1900 into
    // 19:00. Afterwards row a has a saved entry too, so both lists are empty.
    if (action == u"save") {
        m.setOutTime(u"b"_s, u"1900"_s);
        const auto plan = m.savePlan();
        QVERIFY(m.applySaved(plan, m.generation()));
        QCOMPARE(m.edit(u"b"_s).outTime, u"19:00"_s);
    }
    QCOMPARE(m.dirtyIds(), dirty);
    QCOMPARE(m.touchedIds(), touched);
}

void tst_AttendanceSheetModel::saveBody()
{
    DailySheetModel m;
    m.adopt(threeRows());
    m.setInTime(u"a"_s, u"930"_s);              // unsaved, typed loosely
    m.setCode(u"b"_s, AttendanceCode::halfDay); // changed, keeps its times
    // A cleared time on a working row is no error: it is sent as null and the in time 09:00 stays.
    // Row a likewise sends 18:30 from its suggestion though just its in time was typed.
    m.setOutTime(u"b"_s, u""_s);
    m.setCode(u"c"_s, AttendanceCode::present);
    m.setCode(u"c"_s, AttendanceCode::earnedLeave); // non-working: no times
    const DailySheetModel::SavePlan plan = m.savePlan();
    QVERIFY(!plan.refusedName);
    const QJsonArray expected = QJsonDocument::fromJson(R"([
        {"employeeId": "a", "code": "P", "inTime": "09:30", "outTime": "18:30", "otMinutes": null},
        {"employeeId": "b", "code": "HD", "inTime": "09:00", "outTime": null, "otMinutes": null},
        {"employeeId": "c", "code": "EL", "inTime": null, "outTime": null, "otMinutes": null}
    ])")
                                    .array();
    QCOMPARE(body(plan.entries), expected);
}

void tst_AttendanceSheetModel::refusedTimeStopsThePlan()
{
    DailySheetModel m;
    m.adopt(threeRows());
    m.setOutTime(u"b"_s, u"24:00"_s);
    const DailySheetModel::SavePlan plan = m.savePlan();
    // One refused time empties the whole plan, so row a is not sent either although it is pending.
    // The name comes from the row and lets the user be told where to look.
    QCOMPARE(plan.refusedName, std::optional<QString>(u"Name b"_s));
    QVERIFY(plan.entries.isEmpty());
    // A refused time of a row switched to a non-working code is never sent, so never refused.
    m.setCode(u"b"_s, AttendanceCode::absent);
    QVERIFY(!m.savePlan().refusedName);
}

void tst_AttendanceSheetModel::lateSaveOfAnotherDayChangesNothing()
{
    DailySheetModel m;
    m.adopt(threeRows());
    const DailySheetModel::SavePlan plan = m.savePlan();
    // The generation is noted before the day changes. The new day has the same ids a, b and c, so
    // without such a mark the late answer could be written into the wrong day.
    const quint64 generation = m.generation();
    // Staff moved to the next day before the answer came.
    m.clear();
    AttendanceSheet next = threeRows();
    next.date = u"2025-03-13"_s;
    m.adopt(next);
    QVERIFY(!m.applySaved(plan, generation));
    // Row a of the new day must still count as unsaved, which shows that nothing of the old plan
    // leaked in.
    QCOMPARE(m.dirtyIds(), QStringList{u"a"_s});
    QVERIFY(!m.hasSavedEntry(u"a"_s));
}

void tst_AttendanceSheetModel::editDuringSaveStaysPending()
{
    DailySheetModel m;
    m.adopt(threeRows());
    m.setInTime(u"a"_s, u"930"_s);
    m.setOutTime(u"b"_s, u"1900"_s);
    const DailySheetModel::SavePlan plan = m.savePlan();
    const quint64 generation = m.generation();
    // The plan holds 19:00 while the field now reads 1930. Applying the save must move the server
    // state to 19:00 and leave the newer typing alone, so b stays dirty and touched.
    m.setOutTime(u"b"_s, u"1930"_s); // typed while the save ran
    QVERIFY(m.applySaved(plan, generation));
    QCOMPARE(m.edit(u"a"_s), (Edit{AttendanceCode::present, u"09:30"_s, u"18:30"_s}));
    QCOMPARE(m.server(u"b"_s), std::optional<Edit>(Edit{AttendanceCode::present, u"09:00"_s, u"19:00"_s}));
    QCOMPARE(m.edit(u"b"_s).outTime, u"1930"_s);
    QCOMPARE(m.dirtyIds(), QStringList{u"b"_s});
    QCOMPARE(m.touchedIds(), QStringList{u"b"_s});
}

// After a save whose outcome is unknown the day is read again: each row shows
// what the server holds unless staff typed something the server did not take.
void tst_AttendanceSheetModel::unsureSaveTakesWhatTheServerHolds_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("typedIn"); // empty: the row is left as adopted
    QTest::addColumn<QString>("reread");  // the row's entry read again: "" none, else "CODE [in out]"
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("shownIn");
    QTest::addColumn<int>("shownCode");
    QTest::addColumn<bool>("pending");
    const int p = int(AttendanceCode::present);
    // The typed 930 is compared in its normal form, so 09:30 read back means it was taken and the
    // field takes the server's spelling.
    QTest::newRow("typed, taken") << u"b"_s << u"930"_s << u"P 09:30 18:00"_s << false << u"09:30"_s << p << false;
    QTest::newRow("typed, not taken") << u"b"_s << u"930"_s << u"P 09:00 18:00"_s << false << u"930"_s << p << true;
    // Someone else's 10:00 does not replace typed work: the row keeps 930 and stays pending.
    QTest::newRow("typed, another value saved")
        << u"b"_s << u"930"_s << u"P 10:00 18:00"_s << false << u"930"_s << p << true;
    QTest::newRow("suggestion, taken") << u"a"_s << QString() << u"P 09:30 18:30"_s << false << u"09:30"_s << p
                                       << false;
    // With no entry on the server the suggestion is shown again and still has to be saved, but it
    // does not count as touched.
    QTest::newRow("suggestion, not taken") << u"a"_s << QString() << QString() << false << u"09:30"_s << p << true;
    QTest::newRow("untouched, changed elsewhere")
        << u"c"_s << QString() << u"EL"_s << false << QString() << int(AttendanceCode::earnedLeave) << false;
    // In a locked month a typed time can no longer be saved, so the row falls back to the server's
    // 09:00 and nothing is pending.
    QTest::newRow("typed, month locked meanwhile")
        << u"b"_s << u"930"_s << u"P 09:00 18:00"_s << true << u"09:00"_s << p << false;
}

void tst_AttendanceSheetModel::unsureSaveTakesWhatTheServerHolds()
{
    QFETCH(QString, id);
    QFETCH(QString, typedIn);
    QFETCH(QString, reread);
    QFETCH(bool, locked);
    QFETCH(QString, shownIn);
    QFETCH(int, shownCode);
    QFETCH(bool, pending);

    DailySheetModel m;
    m.adopt(threeRows());
    if (!typedIn.isEmpty())
        m.setInTime(id, typedIn);
    m.resyncOnNextRead(u"2025-03-12"_s);
    // The reload still under way hands back the sheet held: nothing to take yet.
    QCOMPARE(m.adopt(threeRows()), DailySheetModel::Adoption::same);
    // Being handed the same sheet must not use up the request to resync, otherwise the real reread
    // that follows would be merged as an ordinary reload.
    QVERIFY(m.awaitsResync());

    AttendanceSheet next = threeRows();
    next.locked = locked;
    next.rows[0].elBalance = 7.5; // read again, the sheet is never quite the one held
    for (AttendanceSheetRow &r : next.rows) {
        if (r.employee.id != id)
            continue;
        // The entry is split at blanks: P 09:30 18:00 gives a code and two times, EL gives a code
        // with null times, and an empty text removes the entry.
        const QStringList parts = reread.split(u' ', Qt::SkipEmptyParts);
        if (parts.isEmpty())
            r.entry.reset();
        else
            r.entry = saved(fromCode(parts[0]), parts.size() > 1 ? std::optional<QString>(parts[1]) : std::nullopt,
                            parts.size() > 2 ? std::optional<QString>(parts[2]) : std::nullopt);
    }
    m.adopt(next);
    QVERIFY(!m.awaitsResync());
    QCOMPARE(m.edit(id).inTime, shownIn);
    QCOMPARE(int(*m.edit(id).code), shownCode);
    QCOMPARE(m.isPending(id), pending);
    // Only what was typed and not taken still asks before leaving the day.
    QCOMPARE(m.isTouched(id), pending && !typedIn.isEmpty());
    // The rows no one touched show what the server holds.
    for (const QString &other : m.ids())
        if (other != id)
            QCOMPARE(m.edit(other), m.baseline(other));
}

void tst_AttendanceSheetModel::hoursAndOvertime_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("overtime");
    QTest::newRow("day") << int(AttendanceCode::present) << u"09:00"_s << u"18:00"_s << u"9h 00m"_s << u"—"_s;
    // An out time before the in time belongs to the next day, so 22:00 to 06:00 is 8 hours.
    QTest::newRow("past midnight") << int(AttendanceCode::present) << u"22:00"_s << u"06:00"_s << u"8h 00m"_s << u"—"_s;
    // Overtime starts after nine hours with the default settings used here: 9h 30m leaves 0.5 h,
    // while the 9h 00m above shows a dash.
    QTest::newRow("half hour over") << int(AttendanceCode::wfhFull) << u"09:00"_s << u"18:30"_s << u"9h 30m"_s
                                    << u"0.5 h"_s;
    // The hours need a strict time. 9:30 would pass normalise, but until it is normalised the row
    // reads as missing.
    QTest::newRow("loose time") << int(AttendanceCode::present) << u"9:30"_s << u"18:30"_s << u"Missing"_s << u"—"_s;
    QTest::newRow("no out") << int(AttendanceCode::halfDay) << u"09:30"_s << QString() << u"Missing"_s << u"—"_s;
    // A code without working time shows a dash, where a working code without both times shows
    // Missing.
    QTest::newRow("absent") << int(AttendanceCode::absent) << QString() << QString() << u"—"_s << u"—"_s;
}

void tst_AttendanceSheetModel::hoursAndOvertime()
{
    QFETCH(int, code);
    QFETCH(QString, in);
    QFETCH(QString, out);
    QFETCH(QString, hours);
    QFETCH(QString, overtime);
    const Edit e{AttendanceCode(code), in, out};
    QCOMPARE(DayRow::hoursText(e), hours);
    QCOMPARE(DayRow::overtimeText(e, AttendanceSettings{}), overtime);
}

void tst_AttendanceSheetModel::texts()
{
    const QDate day(2025, 3, 12);
    QCOMPARE(DailySheetModel::guardMessage(1, day), u"1 row for 12 Mar haven't been saved."_s);
    QCOMPARE(DailySheetModel::guardMessage(2, day), u"2 rows for 12 Mar haven't been saved."_s);
    QCOMPARE(DailySheetModel::barText(3, day, false), u"3 unsaved changes · 12 Mar"_s);
    QCOMPARE(DailySheetModel::barText(1, day, false), u"1 unsaved change · 12 Mar"_s);
    QCOMPARE(DailySheetModel::barText(3, day, true), u"3 unsaved"_s);
    QCOMPARE(DailySheetModel::hintText(3), u"3 rows not marked yet · pre-filled from the defaults until you save"_s);
}

// Runs with a core application and no GUI, so nothing called from these tests may create a widget.
QTEST_GUILESS_MAIN(tst_AttendanceSheetModel)
#include "tst_attendance_sheet_model.moc"
