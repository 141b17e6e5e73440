// The lock closes the dialogs and sheets over the pages; the payroll drawer
// it closes over typed figures comes back with them when the lock goes, and
// nothing was sent meanwhile.

#include "../../../layout/StaffConsole.h"
#include "AsyncTest.h"

#include "features/device/biometric/BiometricService.h"
#include "features/lock/AppLock.h"
#include "features/lock/AppLockHooks.h"
#include "features/lock/LockScreen.h"
#include "features/staff/payroll_screen/AdjustmentDrawer.h"
#include "features/staff/payroll_screen/PayrollBody.h"
#include "features/staff/payroll_screen/PayrollScreen.h"
#include "features/staff/payroll_screen/RegisterTable.h"
#include "features/staff/widgets/FrozenTable.h"
#include "features/staff/widgets/HrField.h"
#include "theme/Fonts.h"
#include "ui/OverlayHost.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

using namespace vuv;
using namespace vuv::test;
using namespace vuv::staff;
using namespace vuv::staff::payroll;
using namespace Qt::StringLiterals;

namespace {

// Gives null when there is no overlay host, nothing open, a top route that is already closing, or
// a panel of another type. Skipping a closing route matters: a drawer on its way out would
// otherwise pass for one still shown.
AdjustmentDrawer *shownDrawer(StaffConsole &console)
{
    OverlayHost *host = OverlayHost::of(&console.window);
    OverlayRoute *top = host ? host->topRoute() : nullptr;
    return top && !top->isClosing() ? qobject_cast<AdjustmentDrawer *>(top->panel()) : nullptr;
}

// A name other than "bonus" or "deduction" ends at the note field, the empty one included, so
// callers test field.isEmpty() before they ask.
HrField *fieldOf(AdjustmentDrawer *drawer, const QString &name)
{
    return name == u"bonus"_s       ? drawer->bonusField()
           : name == u"deduction"_s ? drawer->deductionField()
                                    : drawer->noteField();
}

} // namespace

class tst_PayrollUnderLock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerFonts(); }
    void drawerUnderTheLock_data();
    void drawerUnderTheLock();
};

void tst_PayrollUnderLock::drawerUnderTheLock_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("field"); // "" for nothing typed
    QTest::addColumn<QString>("typed");
    QTest::newRow("desktop drawer, bonus") << 1280 << u"bonus"_s << u"777"_s;
    QTest::newRow("phone sheet, note") << 360 << u"note"_s << u"Diwali"_s;
    // "1.2." can't be read as a number. The row shows that the text itself is carried over the
    // lock, not an amount parsed from it.
    QTest::newRow("not an amount yet") << 1280 << u"deduction"_s << u"1.2."_s;
    QTest::newRow("nothing typed: stays closed") << 1280 << QString() << QString();
}

// Opens the drawer on the first register row, types into one field, locks by a long pause,
// unlocks, and compares what is shown with what was there before. The row with an empty field name
// skips the typing and expects no drawer afterwards.
void tst_PayrollUnderLock::drawerUnderTheLock()
{
    QFETCH(int, width);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    StaffConsole console;
    QVERIFY(console.start(width, 800));
    console.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&console.window));
    QVERIFY(console.open(u"/hr/payroll"_s));
    attachAppLock(*console.app, console.container());
    // Awaited so that the preference is stored before the app is paused further down.
    await(console.container().notifier(biometricPrefProvider).set(true));
    auto *page = console.window.findChild<PayrollScreen *>();
    QVERIFY(page);
    QTRY_VERIFY(page->body() && page->body()->registerTable());
    FrozenTable *table = page->body()->registerTable()->table();
    QTest::mouseClick(table->body(), Qt::LeftButton, {}, table->frozenRect(0).center());
    console.settle();
    // The QPointer turns null once the drawer is destroyed, which is how the test later sees that
    // the lock removed it and didn't just cover it.
    QPointer<AdjustmentDrawer> drawer = shownDrawer(console);
    QVERIFY(drawer);
    const QString before = field.isEmpty() ? QString() : fieldOf(drawer, field)->text();
    if (!field.isEmpty()) {
        QWidget *edit = fieldOf(drawer, field)->editor();
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(edit, typed);
    }
    // Read back from the field instead of taken from typed, since the field may already have held
    // text.
    const QString held = field.isEmpty() ? QString() : fieldOf(drawer, field)->text();
    // If the keys had not landed, held would equal the text from before, and the comparison after
    // the unlock would prove nothing.
    QVERIFY(held != before || field.isEmpty());

    // The stepping clock goes one second past the background limit between pause and resume, so
    // the lock falls due without a real wait.
    console.container().notifier(appLockProvider).paused();
    console.h.clock.advance(AppLock::backgroundLimitMs + 1000);
    console.container().notifier(appLockProvider).resumed();
    console.settle();
    QVERIFY(qobject_cast<LockScreen *>(console.app->lockScreen()));
    // Nothing stands over the lock.
    QTRY_VERIFY(!drawer);
    QVERIFY(!shownDrawer(console));

    // Wherever the focus goes as the lock leaves, a reader hears a named
    // control there, never an unnamed filler the size of the page.
    QStringList unnamed;
    // Declared after unnamed and therefore destroyed before it: the connection ends first, and
    // focus changes while the console is torn down can't write to a list that is gone.
    QObject ears;
    QObject::connect(qApp, &QApplication::focusChanged, &ears, [&](QWidget *, QWidget *now) {
        if (!now)
            return;
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(now);
        // An entry reads like "QWidget 360x800", enough to find the widget from the failure
        // message.
        if (!i || i->text(QAccessible::Name).trimmed().isEmpty())
            unnamed << QString::fromLatin1(now->metaObject()->className()) + u" "_s + QString::number(now->width()) +
                           u"x"_s + QString::number(now->height());
    });
    // The listener is connected before this call, so a widget that holds the focus just for a
    // moment during the unlock is checked too.
    console.container().notifier(appLockProvider).unlock();
    console.settle();
    QVERIFY(!console.app->lockScreen());
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u", "_s)));
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QVERIFY(!QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Name).trimmed().isEmpty());
    if (field.isEmpty()) {
        QVERIFY(!shownDrawer(console));
    } else {
        // Back as it was left, for the same person, nothing asked and nothing sent.
        AdjustmentDrawer *again = nullptr;
        // The old drawer is destroyed, so this is a new object, and its text must have been kept
        // somewhere outside the drawer. The inner parentheses mark the assignment inside the
        // condition as meant.
        QTRY_VERIFY((again = shownDrawer(console)));
        QCOMPARE(fieldOf(again, field)->text(), held);
        // The restored text must still count as an unsaved entry, not as the value the drawer was
        // loaded with.
        QVERIFY(again->wouldLoseEntries());
    }
    // Looks at the requests of the whole run, from before the lock as well as after it.
    for (const RecordedRequest &r : console.h.server.requests())
        QVERIFY2(r.method != "PUT", qPrintable(r.path));
}

QTEST_MAIN(tst_PayrollUnderLock)
#include "tst_payroll_under_lock.moc"
