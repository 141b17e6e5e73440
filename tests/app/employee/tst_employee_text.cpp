/*
 * Checks the functions that turn errors, day keys, instants, clock strings and names into the
 * short texts shown to an employee. Apart from the weekday test, each check is a table: the
 * function ending in _data fills the rows and its partner runs once for each of them. The expected
 * texts depend on the time zone and default locale that initTestCase sets for the whole process,
 * so it has to run before the other tests, as Qt Test ensures.
 */
#include "data/api/ApiError.h"
#include "features/employee/widgets/EmployeeText.h"

#include <QTest>

#include <ctime>
#include <stdexcept>

using namespace vuv;
using namespace vuv::employee;
using namespace Qt::StringLiterals;

using OptText = std::optional<QString>;

class tst_EmployeeText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void errorMessages_data();
    void errorMessages();
    void days_data();
    void days();
    void instants_data();
    void instants();
    void clockFromHm_data();
    void clockFromHm();
    void weekdayLongIsEnglish();
    void firstNames_data();
    void firstNames();
};

void tst_EmployeeText::initTestCase()
{
    // Every instant below is read in India's time (+05:30, no daylight saving).
    qputenv("TZ", "Asia/Kolkata");
    // Makes the C library read TZ again; changing the variable alone may leave it with the zone it
    // had already loaded.
    tzset();
    // The machine's locale must not show through.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

// The errors travel as exception pointers, so one column can hold unrelated types, even a thrown
// int.
void tst_EmployeeText::errorMessages_data()
{
    QTest::addColumn<std::exception_ptr>("error");
    QTest::addColumn<QString>("text");

    const QString offline = u"You're offline. Check your connection and try again."_s;
    const QString generic = u"Something went wrong. Please try again."_s;
    QTest::newRow("network") << std::make_exception_ptr(
                                    NetworkError(u"Can't reach the server. Check your connection."_s))
                             << offline;
    // A refusal whose text contains "offline" in lower case is replaced by the offline message.
    // The next row has a capital O, does not match, and is shown as the server sent it.
    QTest::newRow("offline in a refusal") << std::make_exception_ptr(ApiError(503, u"Server offline"_s)) << offline;
    QTest::newRow("case counts") << std::make_exception_ptr(ApiError(503, u"Offline mode"_s)) << u"Offline mode"_s;
    // A refusal without a text would leave the user with a blank message, so the generic one takes
    // its place.
    QTest::newRow("empty refusal") << std::make_exception_ptr(ApiError(400, QString())) << generic;
    QTest::newRow("refusal") << std::make_exception_ptr(ApiError(409, u"Already filed"_s)) << u"Already filed"_s;
    QTest::newRow("no server") << std::make_exception_ptr(StateError(u"Not connected to a server"_s))
                               << u"Not connected to a server"_s;
    QTest::newRow("other exception") << std::make_exception_ptr(std::runtime_error("Disk full")) << u"Disk full"_s;
    // An int has no what() to show, so only a catch-all can deal with it.
    QTest::newRow("not an exception") << std::make_exception_ptr(42) << generic;
    // Rethrowing a null exception_ptr is undefined behaviour, so errorMessage has to test for it
    // before it looks at the type.
    QTest::newRow("none") << std::exception_ptr() << generic;
}

void tst_EmployeeText::errorMessages()
{
    QFETCH(std::exception_ptr, error);
    QFETCH(QString, text);
    QCOMPARE(errorMessage(error), text);
}

// Keys are strict yyyy-MM-dd. One that does not parse comes back unchanged from both functions, so
// the user sees the raw text and not a blank.
void tst_EmployeeText::days_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("longText");
    QTest::addColumn<QString>("shortText");

    QTest::newRow("day") << "2025-03-05"
                         << "5 Mar 2025"
                         << "5 Mar";
    QTest::newRow("month 13 unchanged") << "2025-13-05"
                                        << "2025-13-05"
                                        << "2025-13-05";
    // The shape is right but the date does not exist; it must not roll over to 2 March.
    QTest::newRow("30 February unchanged") << "2025-02-30"
                                           << "2025-02-30"
                                           << "2025-02-30";
    // Month and day need two digits each, so an otherwise clear date is still refused.
    QTest::newRow("not strict unchanged") << "2025-3-5"
                                          << "2025-3-5"
                                          << "2025-3-5";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void tst_EmployeeText::days()
{
    QFETCH(QString, key);
    QFETCH(QString, longText);
    QFETCH(QString, shortText);
    QCOMPARE(dayLong(key), longText);
    QCOMPARE(dayShort(key), shortText);
}

// Each instant is given as a bare clock time and as a stamp with its day. Texts that cannot be
// read give an empty string, unlike the day keys above, which are returned as they came.
void tst_EmployeeText::instants_data()
{
    QTest::addColumn<OptText>("instant");
    QTest::addColumn<QString>("clock");
    QTest::addColumn<QString>("stamped");

    // 12:35 UTC plus 5:30 is 18:05 in the test's zone, hence 6:05 PM.
    QTest::newRow("Z") << OptText(u"2025-03-05T12:35:00Z"_s) << "6:05 PM"
                       << "5 Mar, 6:05 PM";
    QTest::newRow("+05:30") << OptText(u"2025-03-05T14:05:00+05:30"_s) << "2:05 PM"
                            << "5 Mar, 2:05 PM";
    QTest::newRow("no offset is local") << OptText(u"2025-03-05T14:05:00"_s) << "2:05 PM"
                                        << "5 Mar, 2:05 PM";
    QTest::newRow("3 fraction digits") << OptText(u"2025-03-05T08:35:00.123Z"_s) << "2:05 PM"
                                       << "5 Mar, 2:05 PM";
    QTest::newRow("6 fraction digits") << OptText(u"2025-03-05T08:35:00.123456Z"_s) << "2:05 PM"
                                       << "5 Mar, 2:05 PM";
    // The local day is the one after the UTC day.
    QTest::newRow("next local day") << OptText(u"2025-03-05T20:00:00Z"_s) << "1:30 AM"
                                    << "6 Mar, 1:30 AM";
    // Plus 5:30 this is 23:59:59.999999. Rounding the fraction up to the next millisecond would
    // show 12:00 AM on 6 March, so the extra digits have to be cut off.
    QTest::newRow("last microsecond stays in its minute") << OptText(u"2025-03-05T18:29:59.999999Z"_s) << "11:59 PM"
                                                          << "5 Mar, 11:59 PM";
    QTest::newRow("empty") << OptText(u""_s) << ""
                           << "";
    QTest::newRow("junk") << OptText(u"yesterday"_s) << ""
                          << "";
    QTest::newRow("none") << OptText() << ""
                          << "";
}

void tst_EmployeeText::instants()
{
    QFETCH(OptText, instant);
    QFETCH(QString, clock);
    QFETCH(QString, stamped);
    QCOMPARE(clockTime(instant), clock);
    QCOMPARE(stamp(instant), stamped);
}

// The twelve-hour clock has no hour 0: 00:00 reads 12:00 AM and 12:00 reads 12:00 PM. Input that
// is not a time of day falls back to the midnight text.
void tst_EmployeeText::clockFromHm_data()
{
    QTest::addColumn<QString>("hm");
    QTest::addColumn<QString>("text");

    QTest::newRow("evening") << "18:30"
                             << "6:30 PM";
    QTest::newRow("noon") << "12:00"
                          << "12:00 PM";
    QTest::newRow("midnight") << "00:00"
                              << "12:00 AM";
    QTest::newRow("morning") << "09:05"
                             << "9:05 AM";
    QTest::newRow("junk") << "half six"
                          << "12:00 AM";
    QTest::newRow("out of range") << "25:00"
                                  << "12:00 AM";
    QTest::newRow("empty") << ""
                           << "12:00 AM";
}

void tst_EmployeeText::clockFromHm()
{
    QFETCH(QString, hm);
    QFETCH(QString, text);
    // The full name is needed because this test method has the same name and hides the function
    // inside the class.
    QCOMPARE(vuv::employee::clockFromHm(hm), text);
}

// With the French default locale set at the start, a weekday or month name taken from the default
// locale would come out in French and fail here.
void tst_EmployeeText::weekdayLongIsEnglish()
{
    QCOMPARE(weekdayLong(QDate(2025, 3, 5)), u"Wednesday, 5 Mar"_s);
    QCOMPARE(weekdayLong(QDate(2025, 12, 28)), u"Sunday, 28 Dec"_s);
}

// The name is cut at the first run of white space of any kind, after skipping leading blanks. A
// blank or absent name gives an empty string.
void tst_EmployeeText::firstNames_data()
{
    QTest::addColumn<OptText>("name");
    QTest::addColumn<QString>("first");

    QTest::newRow("two words") << OptText(u"Asha Rao"_s) << "Asha";
    // Splitting on single spaces would give an empty first part here.
    QTest::newRow("leading and double blanks") << OptText(u"   Asha  Rao"_s) << "Asha";
    QTest::newRow("tab and newline") << OptText(u"Asha\t\nRao"_s) << "Asha";
    QTest::newRow("one word") << OptText(u"Asha"_s) << "Asha";
    QTest::newRow("blank") << OptText(u"   "_s) << "";
    QTest::newRow("none") << OptText() << "";
}

void tst_EmployeeText::firstNames()
{
    QFETCH(OptText, name);
    QFETCH(QString, first);
    QCOMPARE(firstNameOf(name), first);
}

QTEST_GUILESS_MAIN(tst_EmployeeText)
#include "tst_employee_text.moc"
