/*
 * Checks how DprStreak is read from and written to JSON: two optional keys fall back to defaults,
 * output spells them out, and a missing or wrongly typed key throws. Qt Test runs strictReading
 * once per row that strictReading_data adds, pairing the two by name.
 */
#include "Errors.h"
#include "streak/DprStreak.h"

#include <QJsonObject>
#include <QTest>

using namespace vuv;
using namespace Qt::StringLiterals;

class tst_Streak : public QObject
{
    Q_OBJECT

private slots:
    void readAndWrite();
    void strictReading_data();
    void strictReading();
};

void tst_Streak::readAndWrite()
{
    const QJsonObject bare{{u"current"_s, 4}, {u"filedThisMonth"_s, 9}, {u"workingDaysThisMonth"_s, 21}};
    const DprStreak s = DprStreak::fromJson(bare);
    QCOMPARE(s.current, 4);
    QCOMPARE(s.lastFiled, std::nullopt);
    QCOMPARE(s.filedToday, false);
    // Writing is not the mirror of reading here: the three-key input comes back with five keys, as
    // the absent lastFiled becomes an explicit null and the absent filedToday an explicit false.
    QJsonObject written = bare;
    written.insert(u"lastFiled"_s, QJsonValue::Null);
    written.insert(u"filedToday"_s, false);
    QCOMPARE(s.toJson(), written);

    QJsonObject full = bare;
    full.insert(u"lastFiled"_s, u"2025-08-14"_s);
    full.insert(u"filedToday"_s, true);
    const DprStreak filed = DprStreak::fromJson(full);
    QCOMPARE(filed.lastFiled, u"2025-08-14"_s);
    QCOMPARE(filed.filedToday, true);
    QCOMPARE(filed.toJson(), full);
}

void tst_Streak::strictReading_data()
{
    QTest::addColumn<QJsonObject>("map");
    QTest::newRow("no current") << QJsonObject{{u"filedThisMonth"_s, 9}, {u"workingDaysThisMonth"_s, 21}};
    QTest::newRow("current as text") << QJsonObject{
        {u"current"_s, u"4"_s}, {u"filedThisMonth"_s, 9}, {u"workingDaysThisMonth"_s, 21}};
    // A 1 must not pass for true. The other keys are valid, so the throw can come from filedToday
    // alone.
    QTest::newRow("filedToday as number") << QJsonObject{
        {u"current"_s, 4}, {u"filedThisMonth"_s, 9}, {u"workingDaysThisMonth"_s, 21}, {u"filedToday"_s, 1}};
    QTest::newRow("lastFiled as number") << QJsonObject{
        {u"current"_s, 4}, {u"filedThisMonth"_s, 9}, {u"workingDaysThisMonth"_s, 21}, {u"lastFiled"_s, 20250814}};
}

void tst_Streak::strictReading()
{
    QFETCH(QJsonObject, map);
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, DprStreak::fromJson(map));
}

QTEST_APPLESS_MAIN(tst_Streak)
#include "tst_streak.moc"
