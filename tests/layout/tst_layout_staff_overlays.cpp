// The dialogs, drawers and sheets over the staff console, and the states a
// page only shows after a person did something (the daily sheet with unsaved
// rows, each step of the import wizard), at every window size, in the light
// theme and then, switched while they live, in the dark one.

#include "../app/employee/PayslipSamples.h"
#include "../app/staff/settings_screen/BackupFixtures.h"
#include "ManualAnimationDriver.h"
#include "StaffConsole.h"
#include "StaffScenes.h"
#include "Sweep.h"

#include "features/staff/attendance_screen/AttendanceToolbar.h"
#include "features/staff/attendance_screen/CodeSelect.h"
#include "features/staff/attendance_screen/DailySheetView.h"
#include "features/staff/attendance_screen/DayRow.h"
#include "features/staff/attendance_screen/HrAttendanceScreen.h"
#include "features/staff/attendance_screen/TimeField.h"
#include "features/staff/employee_profile_screen/EmployeeProfileScreen.h"
#include "features/staff/inbox/PhoneReview.h"
#include "features/staff/inbox/ReportSections.h"
#include "features/staff/payroll_screen/PayrollScreen.h"
#include "features/staff/settings_screen/BackupTab.h"
#include "features/staff/settings_screen/HolidaysTab.h"
#include "features/staff/widgets/FrozenTable.h"
#include "features/staff/widgets/HrBell.h"
#include "features/staff/widgets/HrSelect.h"
#include "features/staff/widgets/HrTabButton.h"
#include "features/staff/widgets/HrTabs.h"
#include "features/staff/widgets/PeriodStepper.h"
#include "features/staff/widgets/UnsavedBar.h"
#include "features/staff/widgets/documents/SalarySlipOverlay.h"
#include "features/staff/widgets/import/ImportWizard.h"
#include "platform/async/RunDetached.h"
#include "state/ThemeModeController.h"
#include "theme/Fonts.h"
#include "ui/OverlayHost.h"
#include "ui/PopupMenu.h"
#include "ui/Pressable.h"
#include "ui/Snack.h"
#include "ui/TimePicker.h"
#include "ui/VuvIconButton.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// None known: a fault the sweep finds is a fault of the dialog or page. An
// entry holds one back only while its mend is under way.
std::vector<KnownFault> knownFaults()
{
    return {};
}

} // namespace

class tst_LayoutStaffOverlays : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }
    void everySceneFitsEverySize_data();
    void everySceneFitsEverySize();
    void everyMenuFitsEverySize_data();
    void everyMenuFitsEverySize();
};

void tst_LayoutStaffOverlays::everyMenuFitsEverySize_data()
{
    QTest::addColumn<int>("scene");
    for (std::size_t i = 0; i < menuScenes().size(); ++i)
        QTest::newRow(menuScenes()[i].name) << int(i);
}

// A pop-up menu is a window of its own over the page: at every size, in both
// themes (switched with the page open), each menu of the page is opened
// afresh as a person would (a click outside closes it, so no window is
// resized under it) and held to the check with the control it opens from.
void tst_LayoutStaffOverlays::everyMenuFitsEverySize()
{
    QFETCH(int, scene);
    const MenuScene &s = menuScenes()[std::size_t(scene)];
    Sweep sweep(u"staff-menu-layout-"_s + QString::fromLatin1(s.name).replace(u' ', u'-'), knownFaults());
    ManualAnimationDriver driver;
    QTemporaryDir dir;
    StaffConsole console;
    QVERIFY(console.start(1280, 820));
    QVERIFY2(s.prepare(console, dir), s.name);
    const QString page = console.router->location() + u" › "_s + QString::fromLatin1(s.name);
    const auto closeMenu = [&] {
        if (QWidget *menu = openMenu())
            menu->close();
        console.settle();
    };
    // The page's data comes in a moment after it opens.
    QVERIFY2(waitFor(console,
                     [&] {
                         const QList<QWidget *> anchors = s.anchors(console);
                         if (anchors.isEmpty())
                             return false;
                         openFrom(anchors.constFirst());
                         return openMenu() != nullptr;
                     }),
             s.name);
    closeMenu();
    auto &mode = console.container().notifier(themeModeProvider);
    int opened = 0;
    atEverySize(console, driver, [&](bool dark) {
        const QList<QWidget *> found = s.anchors(console);
        const QList<QPointer<QWidget>> anchors(found.cbegin(), found.cend());
        QVERIFY2(!anchors.isEmpty(), qPrintable(page + u": nothing opens a menu"_s));
        for (const QPointer<QWidget> &anchor : anchors) {
            closeMenu();
            if (!anchor)
                continue;
            openFrom(anchor);
            driver.advance(1000);
            QCoreApplication::processEvents();
            const QString where = anchors.size() > 1 ? page + u" › "_s + widgetName(anchor) : page;
            QVERIFY2(openMenu(), qPrintable(where + u" did not open"_s));
            sweep.check(console.window, where, dark, anchor);
            ++opened;
        }
        closeMenu();
    });
    QVERIFY(!QTest::currentTestFailed());
    QVERIFY(opened > 0);
    mode.set(ThemeMode::light);
    console.settle();
    VUV_EXPECT_SWEEP_CLEAN(sweep);
}

void tst_LayoutStaffOverlays::everySceneFitsEverySize_data()
{
    QTest::addColumn<int>("scene");
    for (std::size_t i = 0; i < scenes().size(); ++i)
        QTest::newRow(scenes()[i].name) << int(i);
}

// The scene is opened at 1280 × 820 in the light theme, then checked at every
// size in both themes: an overlay over the page is checked on its own, a
// page's state as the whole window.
void tst_LayoutStaffOverlays::everySceneFitsEverySize()
{
    QFETCH(int, scene);
    const Scene &s = scenes()[std::size_t(scene)];
    Sweep sweep(u"staff-scene-layout-"_s + QString::fromLatin1(s.name).replace(u' ', u'-').remove(u':'), knownFaults());
    sweep.scrollOnlyAtHeight(kSweepHeights[0]);
    // The theme's blend, entrances and bars are moved to their end before each check.
    ManualAnimationDriver driver;
    QTemporaryDir dir;
    StaffConsole console;
    QVERIFY(console.start(1280, 820));
    QVERIFY2(s.open(console, dir), s.name);
    OverlayHost *host = OverlayHost::of(&console.window);
    QVERIFY(host);
    const bool overlay = host->topRoute() != nullptr;
    const QString where = console.router->location() + u" › "_s + QString::fromLatin1(s.name);
    auto &mode = console.container().notifier(themeModeProvider);
    atEverySize(console, driver, [&](bool dark) {
        QVERIFY2(!overlay || host->topRoute(), qPrintable(where + u" closed"_s));
        sweep.check(console.window, where, dark, overlay ? host->topRoute()->panel() : nullptr);
        if (!overlay && !dark && console.window.height() == kSweepHeights[0])
            sweep.checkUnderASnack(console.window, driver, where, dark);
    });
    QVERIFY(!QTest::currentTestFailed());
    // The scene, switched to the dark theme while it showed, against the same
    // scene opened anew in the dark theme: a colour taken at construction
    // shows where they differ.
    const QImage switched = switchedPicture(console, driver);
    {
        QTemporaryDir freshDir;
        // The scene anew talks to a server at the same address, which the
        // account page shows: the first server leaves its port to it.
        console.h.server.stopListening();
        StaffConsole fresh;
        fresh.container().notifier(themeModeProvider).set(ThemeMode::dark);
        QVERIFY(fresh.start(1280, 820));
        QVERIFY2(s.open(fresh, freshDir), s.name);
        const QString name =
            u"switched-"_s + QString::fromLatin1(s.name).replace(QRegularExpression(u"[^A-Za-z0-9]+"_s), u"-"_s);
        switchedAgainstFresh(sweep, console.window, where, switched, fresh, driver, name);
        if (OverlayHost *freshHost = OverlayHost::of(&fresh.window); freshHost && freshHost->topRoute())
            freshHost->topRoute()->close();
        fresh.settle();
    }
    if (overlay && host->topRoute())
        host->topRoute()->close();
    mode.set(ThemeMode::light);
    console.settle();
    VUV_EXPECT_SWEEP_CLEAN(sweep);
}

QTEST_MAIN(tst_LayoutStaffOverlays)
#include "tst_layout_staff_overlays.moc"
