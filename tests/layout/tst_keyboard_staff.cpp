// Every page of the staff console by keyboard alone, at a desktop's width and
// a phone's, in both themes: each stop shows the focus and has a name, the
// order runs down the screen, every action is reached.

#include "KeyboardSweep.h"
#include "StaffConsole.h"

#include "features/shell/NavItem.h"
#include "features/shell/Sidebar.h"
#include "features/staff/inbox/PhoneReview.h"
#include "features/staff/widgets/HrField.h"
#include "platform/router/PageFocus.h"
#include "theme/Fonts.h"

#include <QTest>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// Faults found by the walk and not yet mended: {page, from width, to width,
// theme, message pattern}, each with a comment saying which mend is under way.
std::vector<KnownFault> knownFaults()
{
    return {};
}

} // namespace

class tst_KeyboardStaff : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }
    void everyPageByKeyboard();
    void busyReviewKeepsTheFocus_data();
    void busyReviewKeepsTheFocus();
    void sectionOpensOnItsFirstControl_data();
    void sectionOpensOnItsFirstControl();
};

void tst_KeyboardStaff::everyPageByKeyboard()
{
    Sweep sweep(u"staff-keyboard"_s, knownFaults());
    ManualAnimationDriver driver;
    StaffConsole console;
    QVERIFY(console.start(1280, 820));
    walkEveryPage(console, driver, kStaffPages, sweep);
    VUV_EXPECT_SWEEP_CLEAN(sweep);
}

void tst_KeyboardStaff::busyReviewKeepsTheFocus_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("toComment"); // the focus waits in the comment field
    QTest::newRow("desktop: the header's button") << 1280 << u"Mark reviewed"_s << false;
    QTest::newRow("phone: the bar at the foot") << 360 << u"Reviewed"_s << true;
}

// The review pressed by the keyboard while the server has not answered: the
// focus stays on it, busy, and Tab and Shift+Tab come back to it. On the
// phone its button sits beside the comment field, and the focus waits there
// (as after Send) so the keys typed next are kept.
void tst_KeyboardStaff::busyReviewKeepsTheFocus()
{
    QFETCH(int, width);
    QFETCH(QString, button);
    QFETCH(bool, toComment);
    StaffConsole console;
    Reply held = Reply::json(200, QJsonObject());
    held.delayMs = 3600 * 1000;
    held.onClock = true;
    console.h.server.on("POST", "/api/reports/41/review", held);
    QVERIFY(console.start(1280, 820));
    console.resize(width, 820);
    QVERIFY(console.open(u"/hr/inbox/41"_s));
    QApplication::setActiveWindow(&console.window);
    Pressable *review = nullptr;
    for (auto *b : console.window.findChildren<Pressable *>())
        if (b->isVisible() && b->hasAction() &&
            QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name) == button)
            review = b;
    QVERIFY(review);
    QWidget *comment = nullptr;
    if (toComment) {
        auto *phone = console.window.findChild<staff::PhoneReview *>();
        QVERIFY(phone);
        comment = phone->field()->lineEdit();
    }
    const QStringList faults = pressWhileBusy(
        review, [&] { console.settle(); }, comment);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    QCOMPARE(console.h.server.requestCount("POST", u"/api/reports/41/review"_s), 1);
}

void tst_KeyboardStaff::sectionOpensOnItsFirstControl_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("sidebar") << 1280;
    QTest::newRow("bottom bar") << 360;
}

// A section chosen on the navigation by Return opens with the focus on its
// page's first control, its ring showing.
void tst_KeyboardStaff::sectionOpensOnItsFirstControl()
{
    QFETCH(int, width);
    ManualAnimationDriver driver;
    StaffConsole console;
    QVERIFY(console.start(width, 820));
    QApplication::setActiveWindow(&console.window);
    const auto settle = [&] {
        console.settle();
        driver.advance(1000);
        QCoreApplication::processEvents();
    };
    Pressable *people = nullptr;
    for (auto *item : console.window.findChildren<Pressable *>())
        if (item->isVisible() && (qobject_cast<SidebarItem *>(item) || qobject_cast<NavItem *>(item)) &&
            QAccessible::queryAccessibleInterface(item)->text(QAccessible::Name).startsWith(u"Employees"_s))
            people = item;
    if (!people)
        for (auto *item : console.window.findChildren<NavItem *>())
            if (item->isVisible() &&
                QAccessible::queryAccessibleInterface(item)->text(QAccessible::Name).startsWith(u"People"_s))
                people = item;
    QVERIFY(people);
    people->setFocus(Qt::TabFocusReason);
    settle();
    QTest::keyClick(people, Qt::Key_Return);
    settle();
    QCOMPARE(console.router->location(), u"/hr/employees"_s);
    QWidget *page = console.router->currentPage();
    QWidget *focus = QApplication::focusWidget();
    QVERIFY2(focus && page->isAncestorOf(focus),
             qPrintable(u"the focus is on "_s + (focus ? stopName(focus) : u"nothing"_s)));
    // Its first stop as Tab would reach it, with a name and the ring.
    QVERIFY2(focus == focus::firstIn(page),
             qPrintable(stopName(focus) + u" is not the first, "_s + stopName(focus::firstIn(page))));
    QVERIFY(!QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Name).isEmpty());
    const QRect around = shownInWindow(focus, &console.window).adjusted(-6, -6, 6, 6);
    const QImage focused = console.window.grab(around).toImage();
    focus->clearFocus();
    settle();
    const QImage unfocused = console.window.grab(around).toImage();
    const FocusMark mark = markBetween(focused, unfocused);
    QVERIFY2(mark.changed >= 8 && mark.contrast >= 3, qPrintable(stopName(focus) + u" shows no ring"_s));
}

QTEST_MAIN(tst_KeyboardStaff)
#include "tst_keyboard_staff.moc"
