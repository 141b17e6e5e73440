/*
 * Tests the wording helpers for counts, greetings and durations, each through a table of inputs
 * and exact English output. A French default locale is set before the tables run, so a helper that
 * formatted through the default locale would give itself away.
 */
#include "text/Wording.h"

#include <QLocale>
#include <QTest>

using namespace vuv;
using namespace Qt::StringLiterals;

using OptText = std::optional<QString>;

class tst_Wording : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void plurals_data();
    void plurals();
    void greetingsTurnAtNoonAndFive_data();
    void greetingsTurnAtNoonAndFive();
    void hoursMinutes_data();
    void hoursMinutes();
};

void tst_Wording::initTestCase()
{
    // The machine's locale must not show through.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
}

void tst_Wording::plurals_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("word");
    QTest::addColumn<OptText>("pluralForm");
    QTest::addColumn<QString>("text");

    QTest::newRow("one") << qint64(1) << "day" << OptText() << "1 day";
    QTest::newRow("zero") << qint64(0) << "day" << OptText() << "0 days";
    QTest::newRow("minus one") << qint64(-1) << "day" << OptText() << "-1 days";
    QTest::newRow("three") << qint64(3) << "task" << OptText() << "3 tasks";
    // French formatting would put a separator into 12000, so this row depends on the locale set in
    // initTestCase.
    QTest::newRow("no grouping") << qint64(12000) << "row" << OptText() << "12000 rows";
    QTest::newRow("plural form") << qint64(2) << "person" << OptText(u"people"_s) << "2 people";
    QTest::newRow("plural form, one") << qint64(1) << "person" << OptText(u"people"_s) << "1 person";
    // The plural form replaces the whole word instead of adding an ending, which lets a phrase
    // with its verb agree with the count. Just a count of exactly 1 keeps the singular; 0 and -1
    // take the plural.
    QTest::newRow("plural form, zero") << qint64(0) << "row was" << OptText(u"rows were"_s) << "0 rows were";
}

void tst_Wording::plurals()
{
    QFETCH(qint64, count);
    QFETCH(QString, word);
    QFETCH(OptText, pluralForm);
    QFETCH(QString, text);
    QCOMPARE(plural(count, word, pluralForm), text);
}

void tst_Wording::greetingsTurnAtNoonAndFive_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("text");
    QTest::newRow("midnight") << QTime(0, 0) << "Good morning";
    // The rows sit in pairs one minute apart around 12:00 and 17:00, so a comparison that is off
    // at either boundary fails.
    QTest::newRow("11:59") << QTime(11, 59) << "Good morning";
    QTest::newRow("12:00") << QTime(12, 0) << "Good afternoon";
    QTest::newRow("16:59") << QTime(16, 59) << "Good afternoon";
    QTest::newRow("17:00") << QTime(17, 0) << "Good evening";
    QTest::newRow("23:59") << QTime(23, 59) << "Good evening";
}

void tst_Wording::greetingsTurnAtNoonAndFive()
{
    QFETCH(QTime, time);
    QFETCH(QString, text);
    QCOMPARE(greeting(time), text);
}

void tst_Wording::hoursMinutes_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0 << "0h 00m";
    // 545 is 9 * 60 + 5. Minutes are padded to two digits and hours are not; 1440 stays 24h and
    // does not wrap to a new day.
    QTest::newRow("padded") << 545 << "9h 05m";
    QTest::newRow("whole day") << 1440 << "24h 00m";
    QTest::newRow("minutes only") << 59 << "0h 59m";
}

void tst_Wording::hoursMinutes()
{
    QFETCH(int, minutes);
    QFETCH(QString, text);
    // The vuv:: prefix is needed: inside the class the plain name finds the test slot of the same
    // name, which takes no arguments.
    QCOMPARE(vuv::hoursMinutes(minutes), text);
}

QTEST_GUILESS_MAIN(tst_Wording)
#include "tst_wording.moc"
