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
    void navigationClickFocusesNoFiller_data();
    void navigationClickFocusesNoFiller();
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

void tst_KeyboardStaff::navigationClickFocusesNoFiller_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("sidebar") << 1280;
    QTest::newRow("bottom bar") << 360;
}

// A click on each item of the navigation, in turn: wherever the focus goes on
// the way to the section, a reader hears a named control there (or nothing),
// never an unnamed container the size of the page.
void tst_KeyboardStaff::navigationClickFocusesNoFiller()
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
    settle();
    QStringList heard;
    QStringList faults;
    QObject ears;
    QObject::connect(qApp, &QApplication::focusChanged, &ears, [&](QWidget *, QWidget *now) {
        if (!now)
            return;
        QAccessibleInterface *i = QAccessible::queryAccessibleInterface(now);
        const QString name = i ? i->text(QAccessible::Name).trimmed() : QString();
        const QString line = QString::fromLatin1(now->metaObject()->className()) + u" \""_s + name + u"\" "_s +
                             QString::number(now->width()) + u"x"_s + QString::number(now->height());
        heard << line;
        if (name.isEmpty())
            faults << line;
    });
    QStringList names;
    for (auto *item : console.window.findChildren<Pressable *>())
        if (item->isVisible() && (qobject_cast<SidebarItem *>(item) || qobject_cast<NavItem *>(item)))
            names << QAccessible::queryAccessibleInterface(item)->text(QAccessible::Name);
    QVERIFY(names.size() >= 4);
    // Twice round, so that each section is also left for the next.
    for (int round = 0; round < 2; ++round)
        for (const QString &name : std::as_const(names)) {
            Pressable *item = nullptr;
            for (auto *p : console.window.findChildren<Pressable *>())
                if (p->isVisible() && (qobject_cast<SidebarItem *>(p) || qobject_cast<NavItem *>(p)) &&
                    QAccessible::queryAccessibleInterface(p)->text(QAccessible::Name) == name)
                    item = p;
            QVERIFY2(item, qPrintable(name));
            const QString at = console.router->location();
            heard.clear();
            QTest::mouseClick(item, Qt::LeftButton, {}, item->rect().center());
            settle();
            QVERIFY2(faults.isEmpty(), qPrintable(u"after "_s + name + u" from "_s + at + u": "_s +
                                                  faults.join(u", "_s) + u"; heard "_s + heard.join(u", "_s)));
        }
}

QTEST_MAIN(tst_KeyboardStaff)
#include "tst_keyboard_staff.moc"
