// The daily sheet's unsaved bar under a confirmation, on a real X window:
// what the X server shows where the bar's "Save attendance" is, with motion
// on, is the bar dimmed by the scrim, and a click there reaches no save.

#include "../../layout/StaffConsole.h"

#include "Contrast.h"
#include "ManualAnimationDriver.h"

#include "features/staff/attendance_screen/AttendanceToolbar.h"
#include "features/staff/attendance_screen/DailySheetView.h"
#include "features/staff/attendance_screen/DayRow.h"
#include "features/staff/attendance_screen/HrAttendanceScreen.h"
#include "features/staff/attendance_screen/TimeField.h"
#include "features/staff/widgets/HrTabButton.h"
#include "features/staff/widgets/HrTabs.h"
#include "features/staff/widgets/HrTextButton.h"
#include "features/staff/widgets/PeriodStepper.h"
#include "features/staff/widgets/UnsavedBar.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/ConfirmDialog.h"
#include "ui/OverlayHost.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QTest>
#include <QWindow>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

class tst_SheetBarOnX : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(registerFonts());
        QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
        theme().applyToApplication();
    }
    void confirmationDimsTheBar_data();
    void confirmationDimsTheBar();
};

void tst_SheetBarOnX::confirmationDimsTheBar_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<bool>("entering"); // the dialog opens while the bar still rises
    QTest::addColumn<QString>("then");  // what happens while the dialog is up
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("mainWindow"); // the console in a QMainWindow, as the program shows it
    // Every road to a confirmation while the bar shows (another day, the
    // month grid, a link to another date), with the bar settled or still
    // rising, and the window resized or the theme switched under the dialog.
    for (const int width : {1280, 400})
        for (const QString &trigger : {u"previous"_s, u"monthly"_s, u"route"_s})
            for (const auto &[entering, then] : {std::pair{false, u"nothing"_s}, std::pair{true, u"resize"_s},
                                                 std::pair{false, u"theme"_s}, std::pair{true, u"type"_s}})
                QTest::addRow("%s%s, then %s, %d", qPrintable(trigger), entering ? " rising" : "", qPrintable(then),
                              width)
                    << trigger << entering << then << width << false;
    for (const QString &trigger : {u"previous"_s, u"monthly"_s, u"route"_s})
        for (const auto &[entering, then] : {std::pair{false, u"nothing"_s}, std::pair{true, u"resize"_s},
                                             std::pair{false, u"theme"_s}, std::pair{true, u"type"_s}})
            QTest::addRow("%s%s, then %s, main window", qPrintable(trigger), entering ? " rising" : "",
                          qPrintable(then))
                << trigger << entering << then << 1280 << true;
}

void tst_SheetBarOnX::confirmationDimsTheBar()
{
    QFETCH(QString, trigger);
    QFETCH(bool, entering);
    QFETCH(QString, then);
    QFETCH(int, width);
    QFETCH(bool, mainWindow);
    ManualAnimationDriver motion;
    QMainWindow main; // outlives the console, which deletes its page
    StaffConsole console;
    QWidget *window = &console.window;
    if (mainWindow) {
        console.container().attachTo(&main);
        main.setCentralWidget(console.app);
        main.resize(width, 800);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QTRY_COMPARE(console.router->location(), u"/hr"_s);
        console.settle();
        window = &main;
    } else {
        QVERIFY(console.start(width, 800));
    }
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QVERIFY(console.open(u"/hr/attendance"_s));
    motion.advance(1000);
    console.settle();
    staff::HrAttendanceScreen *page = nullptr;
    QTRY_VERIFY((page = window->findChild<staff::HrAttendanceScreen *>()) && page->dailyView() &&
                page->dailyView()->rowFor(u"e1"_s));
    const auto shot = [window] { return window->screen()->grabWindow(window->winId()).toImage(); };

    // A change shows the bar; its colours once it stands, for the reference.
    staff::DayRow *row = page->dailyView()->rowFor(u"e1"_s);
    QVERIFY(row);
    row->outField()->editor()->setFocus();
    row->outField()->editor()->selectAll();
    QTest::keyClicks(row->outField()->editor(), u"1900"_s);
    QCoreApplication::processEvents();
    staff::UnsavedBar *bar = page->unsavedBar();
    QTRY_VERIFY(bar->isVisible());
    staff::HrTextButton *save = bar->saveButton();
    if (!entering) {
        motion.advance(1000);
        console.settle();
    } else {
        motion.advance(60);
    }
    const auto where = [&] { return save->mapTo(window, QPoint(4, save->height() / 2)); };

    if (trigger == u"previous"_s)
        page->toolbar()->stepper()->previousButton()->click();
    else if (trigger == u"monthly"_s)
        page->toolbar()->tabs()->buttons().at(1)->click();
    else
        console.router->go(u"/hr/attendance?date=2025-12-05"_s);
    ConfirmDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = qobject_cast<ConfirmDialog *>(
                     OverlayHost::of(window)->topRoute() ? OverlayHost::of(window)->topRoute()->panel() : nullptr)));
    if (then == u"resize"_s) {
        motion.advance(100);
        window->resize(width == 400 ? 600 : 1000, 760);
    } else if (then == u"theme"_s) {
        motion.advance(100);
        theme().setAppearance(Appearance::dark);
    } else if (then == u"type"_s) {
        motion.advance(100);
        QTest::keyClicks(window, u"12"_s);
    }
    for (int i = 0; i < 4; ++i) {
        motion.advance(500);
        QCoreApplication::processEvents();
    }
    QTest::qWait(50);
    QVERIFY(save->isVisible());
    const QImage under = shot();
    const QPoint at = where();
    const QColor shown = under.pixelColor(at);
    QWidget *hit = window->childAt(at);
    QVERIFY2(!bar->isAncestorOf(hit), "a click there reaches the bar");
    // The bar's own colour there, and what the scrim makes of it.
    const QColor bright = save->grab().toImage().pixelColor(QPoint(4, save->height() / 2));
    const QColor dimmed = composited(theme().vuv().scrim(), bright);
    const auto distance = [](const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    QVERIFY2(distance(shown, dimmed) <= 12, qPrintable(u"%1 shown under the scrim, %2 expected (%3 undimmed)"_s.arg(
                                                shown.name(), dimmed.name(), bright.name())));
    // A click there is the scrim's: it closes the dialog and saves nothing.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
    motion.advance(1000);
    QTRY_VERIFY(!OverlayHost::of(window)->topRoute());
    for (const RecordedRequest &r : console.h.server.requests())
        QVERIFY(r.method != "PUT");
    theme().setAppearance(Appearance::light);
}

QTEST_MAIN(tst_SheetBarOnX)
#include "tst_sheet_bar_on_x.moc"
