/*
 * Checks how attendance exports are turned into punch records: a header and sample cell suggest a
 * column role, cells are normalised to ISO days and 24-hour times, and rows are grouped into
 * records with a first and last time. Most tests are pairs, where a _data slot fills a table and
 * its partner runs once per row, fetching columns by name. The fixture test chains the steps end
 * to end, from CSV text through guessed roles to records, and compares the result with stored
 * JSON. The tests share no state, so they can run in any order.
 */
#include "punches/ColumnRole.h"
#include "punches/Csv.h"
#include "punches/PunchRows.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

#include <optional>

using namespace vuv;
using namespace Qt::StringLiterals;

using MaybeRole = std::optional<ColumnRole>;
using MaybeText = std::optional<QString>;
using Roles = QList<ColumnRole>;
using Rows = QList<QStringList>;

namespace {

// Aborts the whole run when the file cannot be opened. Returning an empty array instead would only
// show up later as a confusing parse or comparison failure.
QByteArray fixture(const QString &name)
{
    // VUV_TEST_DATA_DIR must be defined as a string literal by the build, because it is joined to
    // the path by literal concatenation.
    QFile f(QStringLiteral(VUV_TEST_DATA_DIR "/fixtures/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return f.readAll();
}

// Keeps the order of the records, so a comparison with a stored array also checks their order.
QJsonArray toJson(const QList<PunchRecord> &records)
{
    QJsonArray a;
    for (const PunchRecord &r : records)
        a.append(r.toJson());
    return a;
}

} // namespace

class TestPunchRows : public QObject
{
    Q_OBJECT

private slots:
    // Pins both the wording of the labels and the order of allColumnRoles, since the labels are
    // collected in that order. Adding, renaming or moving a role needs a matching change here.
    void labels()
    {
        QStringList all;
        for (const ColumnRole role : allColumnRoles)
            all << label(role);
        // The extra parentheses keep the commas of the braced list from being taken as separate
        // QCOMPARE arguments.
        QCOMPARE(all, (QStringList{u"Employee ID"_s, u"Date \u00B7 DD/MM/YYYY"_s, u"Date \u00B7 MM/DD/YYYY"_s,
                                   u"Date \u00B7 YYYY-MM-DD"_s, u"In time"_s, u"Out time"_s, u"Punch date & time"_s,
                                   u"Punch time"_s, u"Ignore this column"_s}));
        QCOMPARE(enumName(ColumnRole::punchDateTime), u"ColumnRole.punchDateTime"_s);
    }

    // An empty MaybeRole means that no role is suggested, which is different from suggesting
    // ColumnRole::ignore. The sample matters only for some headers: "Emp Code" is an employee ID
    // whatever the cell holds, while date and punch headers depend on it.
    void guess_data()
    {
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("sample");
        QTest::addColumn<MaybeRole>("role");

        QTest::newRow("Emp Code") << u"Emp Code"_s << u"anything"_s << MaybeRole(ColumnRole::employeeId);
        // Case, underscores, hyphens and dots in a header must not prevent a match, as this row
        // and the next ones show.
        QTest::newRow("EMP_CODE") << u"EMP_CODE"_s << u""_s << MaybeRole(ColumnRole::employeeId);
        QTest::newRow("AC-No.") << u"AC-No."_s << u"12"_s << MaybeRole(ColumnRole::employeeId);
        QTest::newRow("IN TIME") << u"IN TIME"_s << u"09:00"_s << MaybeRole(ColumnRole::inTime);
        QTest::newRow("Check-Out") << u"Check-Out"_s << u""_s << MaybeRole(ColumnRole::outTime);
        QTest::newRow("Time") << u"Time"_s << u"09:00"_s << MaybeRole(ColumnRole::punchTime);
        QTest::newRow("Remarks") << u"Remarks"_s << u"late"_s << MaybeRole();
        // The same header gives two results: with "09:12" there is no suggestion, with "2024-01-05
        // 09:12" it is punchDateTime. The plain header "Time" above does accept a bare time.
        QTest::newRow("Punch Time, time only") << u"Punch Time"_s << u"09:12"_s << MaybeRole();
        QTest::newRow("Punch Time, date and time")
            << u"Punch Time"_s << u"2024-01-05 09:12"_s << MaybeRole(ColumnRole::punchDateTime);
        QTest::newRow("Timestamp with T")
            << u"Timestamp"_s << u"2024-01-05T09:12"_s << MaybeRole(ColumnRole::punchDateTime);
        QTest::newRow("Log Date, no time") << u"Log Date"_s << u"05/01/2024"_s << MaybeRole();
        QTest::newRow("Attendance Date day-first")
            << u"Attendance Date"_s << u"13/01/2024"_s << MaybeRole(ColumnRole::dateDmy);
        QTest::newRow("Attendance Date month-first")
            << u"Attendance Date"_s << u"01/13/2024"_s << MaybeRole(ColumnRole::dateMdy);
        QTest::newRow("Attendance Date year-first")
            << u"Attendance Date"_s << u"2024.1.5"_s << MaybeRole(ColumnRole::dateYmd);
        // With nothing in the sample to settle the order, day-first is the default. The same holds
        // for 01/02/2024 below, where both leading numbers could be a month.
        QTest::newRow("Attendance Date empty") << u"Attendance Date"_s << u""_s << MaybeRole(ColumnRole::dateDmy);
        QTest::newRow("Date ambiguous") << u"DATE"_s << u" 01/02/2024 "_s << MaybeRole(ColumnRole::dateDmy);
    }

    void guess()
    {
        QFETCH(QString, header);
        QFETCH(QString, sample);
        QFETCH(MaybeRole, role);
        QCOMPARE(guessRole(header, sample), role);
    }

    // Month-first is chosen only on evidence: in 1-31-2024 the second number cannot be a month, so
    // the first must be. Samples that fit no known shape, such as a five-digit year or a month
    // name, fall back to day-first rather than to an error.
    void dateRole_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<ColumnRole>("role");
        QTest::newRow("year-first") << u"2024-01-05"_s << ColumnRole::dateYmd;
        QTest::newRow("year-first, one-digit parts") << u"2024/1/5 09:00"_s << ColumnRole::dateYmd;
        QTest::newRow("five-digit year") << u"20245-01-05"_s << ColumnRole::dateDmy;
        QTest::newRow("second above 12") << u"1-31-2024"_s << ColumnRole::dateMdy;
        QTest::newRow("first above 12") << u"31.01.2024"_s << ColumnRole::dateDmy;
        // The 13 in second place would point to month-first, but a three-digit first part is not a
        // month, so the default applies.
        QTest::newRow("three-digit first") << u"101/13/2024"_s << ColumnRole::dateDmy;
        QTest::newRow("month name") << u"05-Jan-2024"_s << ColumnRole::dateDmy;
    }

    void dateRole()
    {
        QFETCH(QString, sample);
        QFETCH(ColumnRole, role);
        QCOMPARE(dateRoleFor(sample), role);
    }

    // The role decides which part is the day: 1/2/3 is 1 February 2003 day-first and 2 January
    // 2003 month-first. An empty MaybeText means that the text is not a real calendar day in that
    // order.
    void isoDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<ColumnRole>("role");
        QTest::addColumn<MaybeText>("day");

        QTest::newRow("05-01-24 day-first") << u"05-01-24"_s << ColumnRole::dateDmy << MaybeText(u"2024-01-05"_s);
        QTest::newRow("1/2/3 day-first") << u"1/2/3"_s << ColumnRole::dateDmy << MaybeText(u"2003-02-01"_s);
        QTest::newRow("1/2/3 month-first") << u"1/2/3"_s << ColumnRole::dateMdy << MaybeText(u"2003-01-02"_s);
        QTest::newRow("non-date role reads day-first")
            << u"1/2/3"_s << ColumnRole::inTime << MaybeText(u"2003-02-01"_s);
        QTest::newRow("2024-02-30") << u"2024-02-30"_s << ColumnRole::dateYmd << MaybeText();
        QTest::newRow("29/02/2023") << u"29/02/2023"_s << ColumnRole::dateDmy << MaybeText();
        QTest::newRow("29/02/2024") << u"29/02/2024"_s << ColumnRole::dateDmy << MaybeText(u"2024-02-29"_s);
        QTest::newRow("ISO with time") << u" 2024-01-05T09:30 "_s << ColumnRole::dateYmd << MaybeText(u"2024-01-05"_s);
        QTest::newRow("date and time") << u"13.1.2024 9:00"_s << ColumnRole::dateDmy << MaybeText(u"2024-01-13"_s);
        // Years are expanded by value, not by digit count: 0099 is 99, and 2000 is added to give
        // 2099, just as 24 gives 2024 and 3 gives 2003 above.
        QTest::newRow("year 99 padded") << u"0099-1-2"_s << ColumnRole::dateYmd << MaybeText(u"2099-01-02"_s);
        QTest::newRow("two parts") << u"05/01"_s << ColumnRole::dateDmy << MaybeText();
        QTest::newRow("four parts") << u"05/01/2024/1"_s << ColumnRole::dateDmy << MaybeText();
        QTest::newRow("empty part") << u"05//2024"_s << ColumnRole::dateDmy << MaybeText();
        QTest::newRow("month name") << u"05-Jan-2024"_s << ColumnRole::dateDmy << MaybeText();
        QTest::newRow("month 13") << u"2024-13-01"_s << ColumnRole::dateYmd << MaybeText();
        QTest::newRow("30-digit part") << u"05/01/202400000000000000000000000001"_s << ColumnRole::dateDmy
                                       << MaybeText();
        // The value is only 5 once the leading zeros are gone, yet the part is refused, so the
        // length of a digit run counts as well as its value.
        QTest::newRow("30-digit day") << u"000000000000000000000000000005/01/2024"_s << ColumnRole::dateDmy
                                      << MaybeText();
        // QString's own integer conversion accepts a leading plus, so a parser that relied on it
        // alone would let this cell through.
        QTest::newRow("signed part") << u"+5/01/2024"_s << ColumnRole::dateDmy << MaybeText();
        QTest::newRow("empty") << u""_s << ColumnRole::dateDmy << MaybeText();
    }

    void isoDate()
    {
        QFETCH(QString, text);
        QFETCH(ColumnRole, role);
        QFETCH(MaybeText, day);
        // The vuv:: prefix is required: inside the class the plain name finds this test slot,
        // which hides the function brought in by the using directive. The same applies to hhmm.
        QCOMPARE(vuv::isoDate(text, role), day);
    }

    // Results are always two-digit hours and minutes on a 24-hour clock. For the 12-hour forms,
    // 7:30 pm adds twelve to give 19:30, 12:10 AM becomes 00:10, and 12:10 PM stays 12:10.
    void hhmm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<MaybeText>("time");

        QTest::newRow("9:05") << u"9:05"_s << MaybeText(u"09:05"_s);
        QTest::newRow("seconds dropped") << u"09:05:59"_s << MaybeText(u"09:05"_s);
        QTest::newRow("7:30 pm") << u"7:30 pm"_s << MaybeText(u"19:30"_s);
        QTest::newRow("12:10 AM") << u"12:10 AM"_s << MaybeText(u"00:10"_s);
        QTest::newRow("12:10 PM") << u"12:10 PM"_s << MaybeText(u"12:10"_s);
        QTest::newRow("marker without space") << u"6:45pM"_s << MaybeText(u"18:45"_s);
        QTest::newRow("seconds and marker") << u"06:45:10 PM"_s << MaybeText(u"18:45"_s);
        QTest::newRow("24:00") << u"24:00"_s << MaybeText();
        QTest::newRow("9:60") << u"9:60"_s << MaybeText();
        // A colon is required and minutes need two digits, so 9.05, 0900 and 9:5 all give no time.
        QTest::newRow("9.05") << u"9.05"_s << MaybeText();
        QTest::newRow("0900") << u"0900"_s << MaybeText();
        QTest::newRow("one minute digit") << u"9:5"_s << MaybeText();
        QTest::newRow("empty") << u""_s << MaybeText();
        QTest::newRow("date and time") << u"2024-01-05 09:12:33"_s << MaybeText(u"09:12"_s);
        QTest::newRow("long hour run") << u"123456789012345678901234567890:00"_s << MaybeText();
        QTest::newRow("long minute run") << u"9:0000000000000000000000000000005"_s << MaybeText();
        // The search skips a digit run that is too long instead of taking its tail: 12345:00 must
        // not be read as 5:00, and the later 8:15 is found.
        QTest::newRow("long run, then a time") << u"12345:00 at 8:15"_s << MaybeText(u"08:15"_s);
    }

    void hhmm()
    {
        QFETCH(QString, text);
        QFETCH(MaybeText, time);
        QCOMPARE(vuv::hhmm(text), time);
    }

    // Each fixture read as the import wizard reads it: decoded, parsed, the
    // header's roles guessed from the first data row, the rest extracted.
    void fixtures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("row mode") << u"row_mode"_s;
        QTest::newRow("punch log") << u"punch_log"_s;
        QTest::newRow("month-first date-and-time log") << u"month_first_log"_s;
    }

    void fixtures()
    {
        QFETCH(QString, name);
        const CsvTable table = parseCsv(QString::fromUtf8(fixture(name + u".csv"_s)));
        // Row 0 supplies the headers and row 1 the samples for the guesses below, so both must
        // exist before their cells are read.
        QVERIFY(table.rowCount() >= 2);
        Roles roles;
        // Exactly one role is added per header cell, with ignore standing in where nothing is
        // guessed. Skipping a column instead would shift the later roles onto the wrong cells.
        for (qsizetype c = 0; c < table.cellCount(0); ++c)
            roles << guessRole(table.cell(0, c), table.cell(1, c)).value_or(ColumnRole::ignore);

        const QList<PunchRecord> records = punchesFrom(table, 1, roles);
        const QJsonArray golden = QJsonDocument::fromJson(fixture(name + u".json"_s)).array();
        // QJsonDocument yields an empty array when the text does not parse, so without this check
        // a broken golden file could match an empty result.
        QVERIFY(!golden.isEmpty());
        QCOMPARE(toJson(records), golden);
        // The overload taking plain rows gets the header already removed, while the table overload
        // is told to start at row 1. Both must give equal records.
        QCOMPARE(punchesFrom(table.rows(1), roles), records);
        // Written straight from the table, the records are the same JSON, in
        // the same order, and the first and last day keys are known.
        QByteArray written;
        const PunchesWritten counts = appendPunchesJson(written, table, 1, roles);
        // Compares the parsed content, so spacing and key order in the written bytes are free to
        // change.
        QCOMPARE(QJsonDocument::fromJson(written).array(), golden);
        QCOMPARE(counts.records, records.size());
        QDate first, last;
        for (const PunchRecord &r : records)
            if (const QDate d = QDate::fromString(r.date, u"yyyy-MM-dd"_s); d.isValid()) {
                // The validity test matters for the minimum: an invalid QDate sorts before every
                // real day, so first would otherwise never leave its initial state. Records whose
                // date is not an ISO day are skipped.
                first = first.isValid() ? std::min(first, d) : d;
                last = last.isValid() ? std::max(last, d) : d;
            }
        // An absent day is mapped to an invalid QDate, which equals the initial value of first
        // when no record had a readable date.
        QCOMPARE(counts.firstDay.value_or(QDate()), first);
        QCOMPARE(counts.lastDay.value_or(QDate()), last);
    }

    // One reading of a cell for the sheet and the records: what it holds as a
    // stamp, and that the records read it so.
    void stamps_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<StampKind>("kind");
        using K = StampKind;
        QTest::newRow("year-first, slashes, seconds") << u"2026/06/01 08:47:10"_s << K::dateTime;
        QTest::newRow("T") << u"2026-06-01T08:47"_s << K::dateTime;
        QTest::newRow("ISO with an offset") << u"2024-01-05T09:01:00+05:30"_s << K::dateTime;
        QTest::newRow("ISO with Z and a fraction") << u"2024-01-05T09:01:00.250Z"_s << K::dateTime;
        QTest::newRow("dots") << u"01.06.2026"_s << K::date;
        // A trailing code or zone leaves the cell a stamp, whereas the words in "09:00 shift in"
        // further down make it none. Ranges such as 09:00-18:00 are none as well, although each
        // half is a time on its own.
        QTest::newRow("device code after the time") << u"02/12/2024 7:30 A12P12"_s << K::dateTime;
        QTest::newRow("zone after the time") << u"02/12/2024 7:30 IST"_s << K::dateTime;
        QTest::newRow("12-hour") << u"9:05 AM"_s << K::time;
        QTest::newRow("time with a zone") << u"7:30 IST"_s << K::time;
        QTest::newRow("time named in a header") << u"09:00 shift in"_s << K::none;
        QTest::newRow("shift") << u"09:00-18:00"_s << K::none;
        QTest::newRow("period") << u"01/12/2026 - 15/12/2026"_s << K::none;
        QTest::newRow("a number") << u"99"_s << K::none;
        QTest::newRow("no such hour") << u"24:00"_s << K::none;
        QTest::newRow("no such day") << u"2024-02-30"_s << K::none;
        // 13 cannot be a month in either position, so neither day order rescues the cell.
        QTest::newRow("no such month either way") << u"13/13/2026"_s << K::none;
        QTest::newRow("month name") << u"05-Jan-2024"_s << K::none;
        QTest::newRow("a word") << u"Punch Time"_s << K::none;
    }

    // The check goes one way: a cell classed as a date or time must be readable by isoDate or
    // hhmm. For cells classed as none, only the kind is compared, so the readers may still find
    // something in them.
    void stamps()
    {
        QFETCH(QString, cell);
        QFETCH(StampKind, kind);
        QCOMPARE(stampKind(cell), kind);
        const bool dated = kind == StampKind::date || kind == StampKind::dateTime;
        const bool timed = kind == StampKind::time || kind == StampKind::dateTime;
        // StampKind does not say which day order applies, so it is enough that one of the three
        // orders gives a day.
        const bool readsDay = vuv::isoDate(cell, ColumnRole::dateYmd) || vuv::isoDate(cell, ColumnRole::dateDmy) ||
                              vuv::isoDate(cell, ColumnRole::dateMdy);
        if (dated)
            QVERIFY(readsDay);
        // For a dated cell, everything up to the first space or T is cut off, so 2026/06/01
        // 08:47:10 is tested as 08:47:10. A time-only cell is passed whole, which keeps the AM in
        // 9:05 AM.
        if (timed)
            QVERIFY(vuv::hhmm(dated ? cell.section(QRegularExpression(u"[ T]"_s), 1) : cell));
    }

    void punchLog_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<Roles>("roles");
        QTest::addColumn<QList<PunchRecord>>("records");
        // Without a date column the day order has to come from the date-and-time cells themselves.
        // In the first case 13/01/2024 can only be day-first, so 01/02/2024 becomes 1 February.
        const Roles dateTimeOnly{ColumnRole::employeeId, ColumnRole::punchDateTime};

        // The lines that read only one way set the order, the most of them.
        QTest::newRow("day-first file") << Rows{{u"1"_s, u"13/01/2024 9:00"_s}, {u"1"_s, u"01/02/2024 18:00"_s}}
                                        << dateTimeOnly
                                        << QList<PunchRecord>{{u"1"_s, u"2024-01-13"_s, u"09:00"_s, {}},
                                                              {u"1"_s, u"2024-02-01"_s, u"18:00"_s, {}}};
        QTest::newRow("ambiguous only: day-first")
            << Rows{{u"1"_s, u"01/02/2024 9:00"_s}, {u"1"_s, u"03/02/2024 9:00"_s}} << dateTimeOnly
            << QList<PunchRecord>{{u"1"_s, u"2024-02-01"_s, u"09:00"_s, {}}, {u"1"_s, u"2024-02-03"_s, u"09:00"_s, {}}};
        QTest::newRow("month-first: ambiguous rows follow")
            << Rows{{u"1"_s, u"03/02/2024 9:00"_s}, {u"1"_s, u"03/14/2024 9:00"_s}} << dateTimeOnly
            << QList<PunchRecord>{{u"1"_s, u"2024-03-02"_s, u"09:00"_s, {}}, {u"1"_s, u"2024-03-14"_s, u"09:00"_s, {}}};
        // One cell votes for each order, and the tie goes to day-first. The losing cell 03/14/2024
        // 9:00 then has no valid day, so its raw text is kept as the date while its time is still
        // read.
        QTest::newRow("conflicting cells: day-first")
            << Rows{{u"1"_s, u"03/14/2024 9:00"_s}, {u"1"_s, u"14/03/2024 9:00"_s}} << dateTimeOnly
            << QList<PunchRecord>{{u"1"_s, u"03/14/2024 9:00"_s, u"09:00"_s, {}},
                                  {u"1"_s, u"2024-03-14"_s, u"09:00"_s, {}}};
        // A footer's stamp, alone in its order, does not turn the rows' days.
        QTest::newRow("month-first rows, a day-first footer")
            << Rows{{u"1"_s, u"06/13/2024 9:00"_s},
                    {u"1"_s, u"06/14/2024 9:00"_s},
                    {u"Printed"_s, u"15/06/2024 10:32"_s}}
            << dateTimeOnly
            << QList<PunchRecord>{{u"1"_s, u"2024-06-13"_s, u"09:00"_s, {}},
                                  {u"1"_s, u"2024-06-14"_s, u"09:00"_s, {}},
                                  {u"Printed"_s, u"15/06/2024 10:32"_s, u"10:32"_s, {}}};
        // A mapped date column sets the order, also for the date-and-time cells.
        QTest::newRow("mapped date column sets the order")
            << Rows{{u"1"_s, u"01/02/2024"_s, u"01/02/2024 09:00"_s, u"10:00"_s}}
            << Roles{ColumnRole::employeeId, ColumnRole::dateMdy, ColumnRole::punchDateTime, ColumnRole::punchTime}
            << QList<PunchRecord>{{u"1"_s, u"2024-01-02"_s, u"09:00"_s, {}}};
        // Rows with the same unreadable text still fall into one record. Its two punches fill both
        // the first and last time with 09:00, so the repeated time is not dropped; a single punch
        // leaves the last time empty.
        QTest::newRow("unreadable date-and-time keeps its cell")
            << Rows{{u"1"_s, u"yesterday 9:00"_s}, {u"1"_s, u"yesterday 9:00"_s}} << dateTimeOnly
            << QList<PunchRecord>{{u"1"_s, u"yesterday 9:00"_s, u"09:00"_s, u"09:00"_s}};
        // The leftmost column of a role is read; a short row reads "".
        QTest::newRow("first column of a role")
            << Rows{{u"A"_s, u"B"_s, u"05/01/2024"_s, u"09:00"_s, u"10:00"_s}, {u"A"_s}}
            << Roles{ColumnRole::employeeId, ColumnRole::employeeId, ColumnRole::dateDmy, ColumnRole::punchTime,
                     ColumnRole::punchTime}
            << QList<PunchRecord>{{u"A"_s, u"2024-01-05"_s, u"09:00"_s, {}}, {u"A"_s, u""_s, {}, {}}};
        // The employee ID is trimmed from " 7 " to "7", and with no outTime column mapped the last
        // time stays empty.
        QTest::newRow("row mode, in only") << Rows{{u" 7 "_s, u"2024-01-05"_s, u"9:00"_s}}
                                           << Roles{ColumnRole::employeeId, ColumnRole::dateYmd, ColumnRole::inTime}
                                           << QList<PunchRecord>{{u"7"_s, u"2024-01-05"_s, u"09:00"_s, {}}};
    }

    void punchLog()
    {
        QFETCH(Rows, rows);
        QFETCH(Roles, roles);
        QFETCH(QList<PunchRecord>, records);
        QCOMPARE(punchesFrom(rows, roles), records);
    }
};

// No application object is created, so code under test here must not depend on one. The moc
// include that follows is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestPunchRows)
#include "tst_punchrows.moc"
