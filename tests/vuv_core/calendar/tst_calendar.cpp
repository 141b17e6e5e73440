/*
 * Checks how a list of dated holidays and a set of weekday numbers decide the kind of a single
 * day, and how the holiday and month-constants records are read from and written to JSON. Rows in
 * the _data slots feed the slot of the same base name through QFETCH. Calendars are built in
 * memory, so no slot depends on another. Valid records must survive fromJson and toJson unchanged,
 * while incomplete or mistyped ones must throw JsonTypeError.
 */
#include "Errors.h"
#include "calendar/MonthConstants.h"
#include "calendar/WorkCalendar.h"

#include <QJsonObject>
#include <QTest>

using namespace vuv;
using namespace Qt::StringLiterals;

class tst_Calendar : public QObject
{
    Q_OBJECT

private slots:
    void kindOf_data();
    void kindOf();
    void laterHolidayReplacesName();
    void records();
    void strictReading_data();
    void strictReading();
};

// Weekdays follow Qt's numbering, 1 for Monday to 7 for Sunday. A holiday wins over a weekly off:
// 4 October 2025 is a Saturday, day 6, yet its expected kind is holiday.
void tst_Calendar::kindOf_data()
{
    QTest::addColumn<QList<int>>("weeklyOffs");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<DayKind>("kind");

    const QList<int> weekend{6, 7};
    QTest::newRow("holiday on a Friday") << weekend << QDate(2025, 8, 15) << DayKind::holiday;
    QTest::newRow("Saturday") << weekend << QDate(2025, 8, 16) << DayKind::weeklyOff;
    QTest::newRow("Sunday") << weekend << QDate(2025, 8, 17) << DayKind::weeklyOff;
    QTest::newRow("Monday") << weekend << QDate(2025, 8, 18) << DayKind::working;
    QTest::newRow("holiday on a weekly off") << weekend << QDate(2025, 10, 4) << DayKind::holiday;
    // Holidays match on the full date, so 15 August 2024, a Thursday, stays a working day.
    QTest::newRow("same day, another year") << weekend << QDate(2024, 8, 15) << DayKind::working;
    QTest::newRow("Monday off") << QList<int>{1} << QDate(2025, 8, 18) << DayKind::weeklyOff;
    QTest::newRow("no weekly offs") << QList<int>{} << QDate(2025, 8, 16) << DayKind::working;
    // Out-of-range weekday numbers match no day.
    QTest::newRow("weekday 0 and 8") << QList<int>{0, 8} << QDate(2025, 8, 17) << DayKind::working;
}

void tst_Calendar::kindOf()
{
    QFETCH(QList<int>, weeklyOffs);
    QFETCH(QDate, date);
    QFETCH(DayKind, kind);

    const WorkCalendar calendar = WorkCalendar::build(
        {{1, u"2025-08-15"_s, u"Independence Day"_s}, {2, u"2025-10-04"_s, u"Founders' Day"_s}}, weeklyOffs);
    QCOMPARE(calendar.kindOf(date), kind);
    // A default-constructed calendar has neither holidays nor weekly offs, so even the dates that
    // are special above count as working.
    QCOMPARE(WorkCalendar{}.kindOf(date), DayKind::working);
}

void tst_Calendar::laterHolidayReplacesName()
{
    // Position in the list decides, not the id: the entry with id 0 follows the one with id 1 for
    // the same date, so its name is kept. Three entries leave two dates.
    const WorkCalendar calendar = WorkCalendar::build(
        {{1, u"2025-08-15"_s, u"First"_s}, {0, u"2025-08-15"_s, u"Second"_s}, {3, u"2025-08-27"_s, u"Other"_s}},
        {6, 7});
    QCOMPARE(calendar.holidays.size(), 2);
    QCOMPARE(calendar.holidays.value(u"2025-08-15"_s), u"Second"_s);
    QCOMPARE(calendar.weeklyOffs, (QList<int>{6, 7}));
}

void tst_Calendar::records()
{
    const QJsonObject holiday{{u"id"_s, 4}, {u"date"_s, u"2025-08-15"_s}, {u"name"_s, u"Independence Day"_s}};
    QCOMPARE(Holiday::fromJson(holiday), (Holiday{4, u"2025-08-15"_s, u"Independence Day"_s}));
    // Comparing whole objects also catches an extra or renamed key.
    QCOMPARE(Holiday::fromJson(holiday).toJson(), holiday);

    const QJsonObject constants{{u"totalDays"_s, 31}, {u"holidays"_s, 1}, {u"weeklyOffs"_s, 9}, {u"workingDays"_s, 21}};
    QCOMPARE(MonthConstants::fromJson(constants), (MonthConstants{31, 1, 9, 21}));
    QCOMPARE(MonthConstants::fromJson(constants).toJson(), constants);
}

void tst_Calendar::strictReading_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<QJsonObject>("map");

    QTest::newRow("holiday without id") << u"holiday"_s
                                        << QJsonObject{{u"date"_s, u"2025-08-15"_s}, {u"name"_s, u"I-Day"_s}};
    // A key that is present but null is refused like a missing one; it must not become an empty
    // name.
    QTest::newRow("holiday with null name")
        << u"holiday"_s << QJsonObject{{u"id"_s, 1}, {u"date"_s, u"2025-08-15"_s}, {u"name"_s, QJsonValue::Null}};
    QTest::newRow("holiday id as text") << u"holiday"_s
                                        << QJsonObject{{u"id"_s, u"1"_s},
                                                       {u"date"_s, u"2025-08-15"_s},
                                                       {u"name"_s, u"I-Day"_s}};
    QTest::newRow("constants without working days")
        << u"constants"_s << QJsonObject{{u"totalDays"_s, 31}, {u"holidays"_s, 1}, {u"weeklyOffs"_s, 9}};
    // 30.5 is a JSON number but not a whole one, so reading it must fail rather than cut it to 30.
    QTest::newRow("constants with real") << u"constants"_s
                                         << QJsonObject{{u"totalDays"_s, 30.5},
                                                        {u"holidays"_s, 1},
                                                        {u"weeklyOffs"_s, 9},
                                                        {u"workingDays"_s, 21}};
}

void tst_Calendar::strictReading()
{
    QFETCH(QString, record);
    QFETCH(QJsonObject, map);
    if (record == u"holiday")
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, Holiday::fromJson(map));
    else
        QVERIFY_THROWS_EXCEPTION(JsonTypeError, MonthConstants::fromJson(map));
}

QTEST_APPLESS_MAIN(tst_Calendar)
#include "tst_calendar.moc"
