/*
 * Checks ElBalance, the record of a year's leave days, as it is read from and written to JSON. One
 * table gives valid maps with the balance they must yield and then sends each through toJson and
 * back. The other damages one key of a valid map at a time and expects fromJson to throw.
 */
#include "Errors.h"
#include "leave/ElBalance.h"

#include <QJsonObject>
#include <QTest>

using namespace vuv;
using namespace Qt::StringLiterals;

class tst_Leave : public QObject
{
    Q_OBJECT

private slots:
    void remaining_data();
    void remaining();
    void strictReading_data();
    void strictReading();
};

void tst_Leave::remaining_data()
{
    QTest::addColumn<QJsonObject>("map");
    QTest::addColumn<double>("remaining");
    QTest::addColumn<double>("carriedOver");

    // The balance is opening plus earned less used: 3 + 10.5 - 2 = 11.5. No carriedOver key is
    // given, so it reads as 0.
    QTest::newRow("half days") << QJsonObject{{u"fy"_s, 2025},
                                              {u"opening"_s, 3},
                                              {u"earned"_s, 10.5},
                                              {u"used"_s, 2},
                                              {u"monthsCredited"_s, 10}}
                               << 11.5 << 0.0;
    // Carried-over days are reported, not added.
    QTest::newRow("carried over stays out")
        << QJsonObject{{u"fy"_s, 2025}, {u"opening"_s, 5},        {u"earned"_s, 2},
                       {u"used"_s, 0},  {u"monthsCredited"_s, 2}, {u"carriedOver"_s, 5}}
        << 7.0 << 5.0;
    // More days used than available gives a negative balance, 0 + 1 - 2.5 = -1.5, which is not cut
    // off at zero. A null carriedOver also reads as 0.
    QTest::newRow("overdrawn") << QJsonObject{{u"fy"_s, 2024},          {u"opening"_s, 0},
                                              {u"earned"_s, 1},         {u"used"_s, 2.5},
                                              {u"monthsCredited"_s, 1}, {u"carriedOver"_s, QJsonValue::Null}}
                               << -1.5 << 0.0;
}

void tst_Leave::remaining()
{
    QFETCH(QJsonObject, map);
    QFETCH(double, remaining);
    QFETCH(double, carriedOver);

    const ElBalance balance = ElBalance::fromJson(map);
    QCOMPARE(balance.remaining(), remaining);
    QCOMPARE(balance.carriedOver, carriedOver);

    const QJsonObject written = balance.toJson();
    QCOMPARE(written.value(u"remaining"_s).toDouble(), remaining);
    QCOMPARE(written.value(u"carriedOver"_s).toDouble(), carriedOver);
    // The keys come out sorted, and carriedOver is written even when the input lacked it. The
    // computed remaining is written too, so fromJson must tolerate that extra key below.
    QCOMPARE(written.keys(), (QStringList{u"carriedOver"_s, u"earned"_s, u"fy"_s, u"monthsCredited"_s, u"opening"_s,
                                          u"remaining"_s, u"used"_s}));
    QCOMPARE(ElBalance::fromJson(written), balance);
}

void tst_Leave::strictReading_data()
{
    QTest::addColumn<QJsonObject>("map");
    const QJsonObject ok{
        {u"fy"_s, 2025}, {u"opening"_s, 3}, {u"earned"_s, 1}, {u"used"_s, 0}, {u"monthsCredited"_s, 1}};
    // Returns a copy of the valid map with one key changed. An undefined value stands for removing
    // the key, so each row has a single reason to fail.
    auto change = [&](const QString &key, const QJsonValue &v) {
        QJsonObject m = ok;
        if (v.isUndefined())
            m.remove(key);
        else
            m.insert(key, v);
        return m;
    };
    QTest::newRow("no fy") << change(u"fy"_s, QJsonValue::Undefined);
    QTest::newRow("fy as real") << change(u"fy"_s, 2025.5);
    QTest::newRow("used null") << change(u"used"_s, QJsonValue::Null);
    QTest::newRow("opening as text") << change(u"opening"_s, u"3"_s);
    // Months must be whole, although earned days may be fractional, as the 10.5 above shows.
    QTest::newRow("months as real") << change(u"monthsCredited"_s, 1.5);
    // An optional key may be absent or null, but a value of another type is still refused.
    QTest::newRow("carried over as text") << change(u"carriedOver"_s, u"0"_s);
}

void tst_Leave::strictReading()
{
    QFETCH(QJsonObject, map);
    QVERIFY_THROWS_EXCEPTION(JsonTypeError, ElBalance::fromJson(map));
}

QTEST_APPLESS_MAIN(tst_Leave)
#include "tst_leave.moc"
