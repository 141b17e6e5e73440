/*
 * Calls AppActivation's entry points directly, not over the bus, with a real window and a spy on
 * the notifications' tapped signal. Both calls must bring the window back, but only the action
 * "today" is also passed on as a tap.
 */
#include "AppActivation.h"

#include "platform/linux/FreedesktopNotifications.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>

using namespace vuv;
using namespace Qt::StringLiterals;

// What the running program does when a later start of it (a reminder shown
// while it runs) asks it over the bus.
class tst_AppActivation : public QObject
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
};

void tst_AppActivation::answers_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QStringList>("taps");

    QTest::newRow("a reminder chosen: Today") << u"ActivateAction today"_s << QStringList{u"today"_s};
    QTest::newRow("another action: only raised") << u"ActivateAction other"_s << QStringList{};
    QTest::newRow("started again: raised") << u"Activate"_s << QStringList{};
}

void tst_AppActivation::answers()
{
    QFETCH(QString, call);
    QFETCH(QStringList, taps);
    QWidget window;
    // Starts minimized, so that a normal window afterwards can only come from the call.
    window.showMinimized();
    FreedesktopNotifications notifications;
    QSignalSpy tapped(&notifications, &LocalNotifications::tapped);
    host::AppActivation activation(&window, &notifications);
    if (call.startsWith(u"ActivateAction"_s))
        activation.ActivateAction(call.section(u' ', 1), {}, {});
    else
        activation.Activate({});
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMinimized());
    QStringList got;
    for (const QList<QVariant> &args : tapped)
        got << args.value(0).toString();
    // Comparing whole lists also catches a tap reported twice.
    QCOMPARE(got, taps);
}

QTEST_MAIN(tst_AppActivation)
#include "tst_app_activation.moc"
