// The employee area under an action snack ("10 Dec report sent · View ×"):
// the snack stands above every bar at the window's foot (the phone's
// navigation, the report's reply bar, the editor's submit bar), and what
// scrolls can still be brought clear above it.

#include "../employee/EmployeeApp.h"
#include "ManualAnimationDriver.h"
#include "Png.h"
#include "ScrollEnd.h"

#include "features/employee/report_editor/DprEditorScreen.h"
#include "features/employee/report_editor/EditorFields.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/FootBar.h"
#include "ui/OverlayHost.h"
#include "ui/Snack.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// Puts widgets from different depths of the tree into the window's coordinates, so their boxes can
// be compared. The window must be an ancestor of the widget, as mapTo() requires.
QRect inWindow(QWidget *w, QWidget *window)
{
    return {w->mapTo(window, QPoint(0, 0)), w->size()};
}

} // namespace

class tst_SnackOverBars : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }
    void snackClearsFootBarsAndFields_data();
    void snackClearsFootBarsAndFields();
    void snackLeavesThePlanItsClick_data();
    void snackLeavesThePlanItsClick();
};

void tst_SnackOverBars::snackClearsFootBarsAndFields_data()
{
    QTest::addColumn<QString>("location");
    // Only the width varies, as the window is 700 high in each row. The editor is tried at both
    // 400 and 1280.
    QTest::addColumn<int>("width");
    // The foot bar the snack would cover at this size.
    QTest::addColumn<QString>("bar");
    QTest::newRow("today at 360: navigation") << u"/today"_s << 360 << u"vuv::BottomBar"_s;
    QTest::newRow("reports at 400: navigation") << u"/reports"_s << 400 << u"vuv::BottomBar"_s;
    QTest::newRow("a report at 1280: reply bar") << u"/reports/2025-06-06"_s << 1280 << u"vuv::employee::ReplyBar"_s;
    QTest::newRow("the editor at 400: submit bar") << u"/dpr/2025-06-09"_s << 400 << u"vuv::employee::StickyBar"_s;
    QTest::newRow("the editor at 1280: submit bar") << u"/dpr/2025-06-09"_s << 1280 << u"vuv::employee::StickyBar"_s;
}

void tst_SnackOverBars::snackClearsFootBarsAndFields()
{
    QFETCH(QString, location);
    QFETCH(int, width);
    QFETCH(QString, bar);
    // Animation time moves only through advance() in these tests. Declared before the app, the
    // driver is also destroyed after it.
    ManualAnimationDriver driver;
    EmployeeApp app;
    QVERIFY(app.start(width, 700));
    QVERIFY2(app.open(location), qPrintable(app.router->location()));
    // The bar named, found by its class whatever kind it is of, and every foot bar.
    const auto bars = [&] {
        // Searched afresh on each call, so bars that a page creates late, or hides, are counted as
        // they stand at that moment.
        QList<QWidget *> out;
        for (QWidget *w : app.window.findChildren<QWidget *>())
            if (w->isVisible() &&
                (qobject_cast<FootBar *>(w) || QString::fromLatin1(w->metaObject()->className()) == bar))
                out << w;
        return out;
    };
    // Asks for the named class alone: bars() also returns other foot bars, and one of those must
    // not pass for the bar this row is about.
    const auto barShown = [&] {
        for (QWidget *w : bars())
            if (QString::fromLatin1(w->metaObject()->className()) == bar)
                return true;
        return false;
    };
    // The page may still be loading after open() returns, so the bar is polled for, up to 20
    // seconds, before the snack is shown over it.
    QTRY_VERIFY2_WITH_TIMEOUT(barShown(), qPrintable(bar + u" is not shown"_s), 20000);
    app.settle();
    showSnack(&app.window, u"10 Dec report sent"_s,
              {.kind = SnackKind::success, .action = u"View"_s, .onAction = [] {}});
    OverlayHost *host = OverlayHost::of(&app.window);
    QTRY_VERIFY(host->snackBar());
    SnackBar *snack = host->snackBar();
    // Carries the snack through its entrance. Measured earlier, its box could be that of a
    // position it is only passing through.
    driver.advance(1000);
    app.settle();
    QCOMPARE(snack->presence(), 1.0);
    const QRect snackBox = inWindow(snack, &app.window);
    // Saved before the checks, so a failing run leaves its picture too. The row's tag becomes the
    // file name: "today at 360: navigation" gives "snack-over-today-at-360-navigation".
    savePng(app.window, u"snack-over-"_s + QString(QTest::currentDataTag()).replace(u' ', u'-').remove(u':'));

    // Boxes that merely touch pass: a snack whose last pixel row is 599 does not intersect a bar
    // that starts at 600.
    for (QWidget *foot : bars()) {
        const QRect box = inWindow(foot, &app.window);
        QVERIFY2(!box.intersects(snackBox),
                 qPrintable(u"the snack %1,%2 %3×%4 covers %5 at %6,%7 %8×%9"_s.arg(snackBox.x())
                                .arg(snackBox.y())
                                .arg(snackBox.width())
                                .arg(snackBox.height())
                                .arg(QString::fromLatin1(foot->metaObject()->className()))
                                .arg(box.x())
                                .arg(box.y())
                                .arg(box.width())
                                .arg(box.height())));
    }

    // Every scrolling column under the snack, scrolled to its end, shows its
    // last field clear above it.
    for (QAbstractScrollArea *area : app.window.findChildren<QAbstractScrollArea *>()) {
        // Passes over areas that are hidden, that never show a vertical scroll bar, or whose
        // viewport lies clear of the snack, since their end cannot be hidden under it.
        if (!area->isVisible() || area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ||
            !inWindow(area->viewport(), &app.window).intersects(snackBox))
            continue;
        // The maximum is read now, with the snack showing, so it includes whatever extra scrolling
        // the page has been given for it.
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        app.settle();
        const int bottom = contentBottom(area, &app.window);
        // Strictly above: with the snack's top at 600, content ending at 599 passes and content
        // ending at 600 fails.
        QVERIFY2(bottom < snackBox.top(), qPrintable(u"%1's end at y %2, the snack's top at %3"_s.arg(
                                              QString::fromLatin1(area->metaObject()->className()),
                                              QString::number(bottom), QString::number(snackBox.top()))));
    }
}

void tst_SnackOverBars::snackLeavesThePlanItsClick_data()
{
    // Every width is paired with both appearances, which gives four rows tagged from "400, light"
    // to "1280, dark".
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");
    for (const int width : {400, 1280})
        for (const bool dark : {false, true})
            QTest::addRow("%d, %s", width, dark ? "dark" : "light") << width << dark;
}

// A lasting "Reply sent · Open" from another page stands over the editor's
// "Plan for tomorrow" where the person clicks: the click is the field's,
// the words typed are the plan's, and the snack moves clear of it.
void tst_SnackOverBars::snackLeavesThePlanItsClick()
{
    QFETCH(int, width);
    QFETCH(bool, dark);
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    // The theme is shared by the whole process and a failed check returns early, so a guard puts
    // the light appearance back for later tests. Declared before the app, it runs after the app is
    // gone.
    const auto restore = qScopeGuard([] { theme().setAppearance(Appearance::light); });
    ManualAnimationDriver driver;
    EmployeeApp app;
    QVERIFY(app.start(width, 700));
    QVERIFY2(app.open(u"/dpr/2025-06-09"_s), qPrintable(app.router->location()));
    employee::DprEditorScreen *editor = nullptr;
    // The assignment inside the condition is repeated on every poll, so the editor is set and its
    // plan field visible once this passes.
    QTRY_VERIFY_WITH_TIMEOUT(
        (editor = app.window.findChild<employee::DprEditorScreen *>()) && editor->planEdit()->isVisible(), 20000);
    app.settle();
    QPlainTextEdit *plan = editor->planEdit();
    showSnack(&app.window, u"Reply sent · 5 Jun report"_s,
              {.kind = SnackKind::success, .action = u"Open"_s, .onAction = [] {}});
    OverlayHost *host = OverlayHost::of(&app.window);
    QTRY_VERIFY(host->snackBar());
    SnackBar *snack = host->snackBar();
    driver.advance(1000);
    app.settle();
    // The page scrolled by the person until the plan lies under the snack.
    QAbstractScrollArea *page = nullptr;
    // Starts at the parent because the plan field is itself a scroll area and would otherwise be
    // found as its own page. The nearest scroll area above it wins.
    for (QWidget *w = plan->parentWidget(); w && !page; w = w->parentWidget())
        page = qobject_cast<QAbstractScrollArea *>(w);
    QVERIFY(page);
    const QRect snackBox = inWindow(snack, &app.window);
    // Scrolling down by some distance moves the plan up by as much, so its top should land 10 px
    // below the snack's top. With the plan at 900, the snack at 600 and the bar at 0, the new
    // value is 290 and the plan comes to 610. The bar clamps the value to its range, hence the
    // check that the two really overlap.
    page->verticalScrollBar()->setValue(page->verticalScrollBar()->value() + inWindow(plan, &app.window).top() -
                                        snackBox.top() - 10);
    app.settle();
    const QRect planBox = inWindow(plan, &app.window);
    QVERIFY2(planBox.intersects(snackBox), "the plan should lie under the snack");
    // The point has to lie inside both boxes, or the click would say nothing about which of the
    // two it belongs to.
    const QPoint onSnack(snack->width() / 4, snack->height() / 2);
    QVERIFY(planBox.contains(snack->mapTo(&app.window, onSnack)));
    // Sent to the snack itself, so the plan can gain the focus only if the snack gives the click
    // up to it.
    QTest::mouseClick(snack, Qt::LeftButton, {}, onSnack);
    QCOMPARE(QApplication::focusWidget(), plan);
    // The click leaves the cursor somewhere inside the text. Going to the end first makes the
    // endsWith() check hold even when the plan already has words in it.
    QTest::keyClick(plan, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(plan, u"Ship the banners"_s);
    QVERIFY2(plan->toPlainText().endsWith(u"Ship the banners"_s), qPrintable(plan->toPlainText()));
    // The snack's move away needs animation time as well, and that has to be advanced by hand
    // before its new place is measured.
    driver.advance(1000);
    app.settle();
    const QRect snackNow = inWindow(snack, &app.window);
    savePng(app.window,
            u"snack-clear-of-the-plan-"_s + QString(QTest::currentDataTag()).replace(u' ', u'-').remove(u','));
    // Both boxes are taken again after the typing, as the snack has moved and the plan may have
    // too.
    QVERIFY2(!snackNow.intersects(inWindow(plan, &app.window)),
             qPrintable(u"the snack at %1..%2 over the plan at %3..%4"_s.arg(snackNow.top())
                            .arg(snackNow.bottom())
                            .arg(planBox.top())
                            .arg(planBox.bottom())));
}

QTEST_MAIN(tst_SnackOverBars)
#include "tst_snack_over_bars.moc"
