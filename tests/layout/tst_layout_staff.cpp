// Every page of the staff console at every window size, in the light theme
// and then, switched while the pages live, in the dark one, with the long
// texts a company's server sends.

#include "ManualAnimationDriver.h"
#include "StaffConsole.h"
#include "Sweep.h"

#include "features/staff/widgets/HrBell.h"
#include "features/staff/widgets/HrSearchField.h"
#include "features/staff/widgets/HrTabButton.h"
#include "features/staff/widgets/HrTabs.h"
#include "state/ThemeModeController.h"
#include "theme/Fonts.h"
#include "ui/OverlayHost.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// Why a line edit last took the focus (a Qt::FocusReason), for the failure
// message of the focus check.
int g_lastReason = -1;

// Faults of the console's pages found by this sweep and not yet mended. Each
// entry: page, widths, theme (empty: both), the message it gives. Empty this
// list as the pages are mended; the sweep writes the entries it no longer
// meets to staff-layout-faults.txt in the build's png folder.
std::vector<KnownFault> knownFaults()
{
    return {
        // Each entry ends with what it is: an item of the issue these faults
        // were filed in, or a fault this sweep found besides them (to be
        // looked at and assigned).
        {"/hr/inbox", 1440, 1920, "light",
         "^vuv::VuvLabel \"Thanks for the detailed report\\. The vendor call notes are clear, but the site survey "}, // issue: the 430-character comment's bubble
        {"/hr/inbox/41", 800, 1920, "",
         "^vuv::VuvLabel \"Thanks for the detailed report\\. The vendor call notes are clear, but the site survey "}, // issue: the 430-character comment's bubble
        {"/hr", 1440, 1440, "",
         "^vuv::VuvLabel \"Work from home\" in vuv::staff::HrCard reads \"Work from ho…\""}, // issue: the attendance
                                                                                             // legend cut
        {"/hr", 600, 1440, "",
         "^vuv::VuvLabel \"Site survey of the north wing, vendor call about the September and December deliverie"}, // issue: the attention detail clipped without "…"
        {"/hr/attendance", 360, 360, "",
         "^vuv::NavItem \"Attendance\" \"Attendance\" reads \"Attendan…\""}, // issue: the bottom bar's selected label
                                                                             // cut
        {"/hr/attendance › Monthly grid", 360, 360, "",
         "^vuv::NavItem \"Attendance\" \"Attendance\" reads \"Attendan…\""}, // issue: the bottom bar's selected label
                                                                             // cut
        {"/hr/attendance › Daily", 360, 360, "dark",
         "^vuv::NavItem \"Attendance\" \"Attendance\" reads \"Attendan…\""}, // issue: the bottom bar's selected label
                                                                             // cut
        {"/hr/employees", 600, 600, "",
         "^vuv::staff::DirectorySearch overlaps vuv::staff::HrTabsBase by [0-9.]+×[0-9.]+ in QWidget"}, // issue: the
                                                                                                        // directory
                                                                                                        // switch over
                                                                                                        // the chips
        {"/hr/employees", 600, 800, "",
         "^QScrollArea overlaps vuv::staff::HrTabsBase by [0-9.]+×[0-9.]+ in QWidget"}, // issue: the directory switch
                                                                                        // over the chips
        {"/hr/employees", 600, 600, "",
         "^QScrollArea overlaps vuv::VuvButton \"Add employee\" by [0-9.]+×[0-9.]+ in QWidget"}, // issue: the directory
                                                                                                 // switch over the
                                                                                                 // chips
        {"/hr/employees › Left", 600, 600, "",
         "^vuv::staff::DirectorySearch overlaps vuv::staff::HrTabsBase by [0-9.]+×[0-9.]+ in QWidget"}, // issue: the
                                                                                                        // directory
                                                                                                        // switch over
                                                                                                        // the chips
        {"/hr/employees › Left", 600, 800, "",
         "^QScrollArea overlaps vuv::staff::HrTabsBase by [0-9.]+×[0-9.]+ in QWidget"}, // issue: the directory switch
                                                                                        // over the chips
        {"/hr/employees › Left", 600, 600, "",
         "^QScrollArea overlaps vuv::VuvButton \"Add employee\" by [0-9.]+×[0-9.]+ in QWidget"}, // issue: the directory
                                                                                                 // switch over the
                                                                                                 // chips
        {"/hr/employees › All", 600, 600, "",
         "^vuv::staff::DirectorySearch overlaps vuv::staff::HrTabsBase by [0-9.]+×[0-9.]+ in QWidget"}, // issue: the
                                                                                                        // directory
                                                                                                        // switch over
                                                                                                        // the chips
        {"/hr/employees › All", 600, 800, "",
         "^QScrollArea overlaps vuv::staff::HrTabsBase by [0-9.]+×[0-9.]+ in QWidget"}, // issue: the directory switch
                                                                                        // over the chips
        {"/hr/employees › All", 600, 600, "",
         "^QScrollArea overlaps vuv::VuvButton \"Add employee\" by [0-9.]+×[0-9.]+ in QWidget"}, // issue: the directory
                                                                                                 // switch over the
                                                                                                 // chips
        {"/hr/employees › Active", 600, 600, "dark",
         "^vuv::staff::DirectorySearch overlaps vuv::staff::HrTabsBase by [0-9.]+×[0-9.]+ in QWidget"}, // issue: the
                                                                                                        // directory
                                                                                                        // switch over
                                                                                                        // the chips
        {"/hr/employees › Active", 600, 800, "dark",
         "^QScrollArea overlaps vuv::staff::HrTabsBase by [0-9.]+×[0-9.]+ in QWidget"}, // issue: the directory switch
                                                                                        // over the chips
        {"/hr/employees › Active", 600, 600, "dark",
         "^QScrollArea overlaps vuv::VuvButton \"Add employee\" by [0-9.]+×[0-9.]+ in QWidget"}, // issue: the directory
                                                                                                 // switch over the
                                                                                                 // chips
        {"/hr/attendance", 360, 360, "light",
         "^vuv::VuvLabel \"Defaults [0-9.]+:[0-9.]+ – [0-9.]+:[0-9.]+ · \" in vuv::staff::AttendanceToolbar reads "
         "\"Defaults [0-9.]+:[0-9.]+ – [0-9.]+…\""}, // issue: the sheet toolbar cut at phone width
        {"/hr/attendance", 360, 360, "light",
         "^vuv::VuvButton \"Mark all present\" reads \"Mark all pr…\""}, // issue: the sheet toolbar cut at phone width
        {"/hr/attendance", 400, 400, "light",
         "^vuv::VuvLabel \"Defaults [0-9.]+:[0-9.]+ – [0-9.]+:[0-9.]+ · \" in vuv::staff::AttendanceToolbar reads "
         "\"Defaults [0-9.]+:[0-9.]+ – [0-9.]+:[0-9.]+…\""}, // issue: the sheet toolbar cut at phone width
        {"/hr/attendance", 400, 400, "light",
         "^vuv::VuvButton \"Mark all present\" reads \"Mark all prese…\""}, // issue: the sheet toolbar cut at phone
                                                                            // width
        {"/hr/attendance › Daily", 360, 360, "dark",
         "^vuv::VuvLabel \"Defaults [0-9.]+:[0-9.]+ – [0-9.]+:[0-9.]+ · \" in vuv::staff::AttendanceToolbar reads "
         "\"Defaults [0-9.]+:[0-9.]+ – [0-9.]+…\""}, // issue: the sheet toolbar cut at phone width
        {"/hr/attendance › Daily", 360, 360, "dark",
         "^vuv::VuvButton \"Mark all present\" reads \"Mark all pr…\""}, // issue: the sheet toolbar cut at phone width
        {"/hr/attendance › Daily", 400, 400, "dark",
         "^vuv::VuvLabel \"Defaults [0-9.]+:[0-9.]+ – [0-9.]+:[0-9.]+ · \" in vuv::staff::AttendanceToolbar reads "
         "\"Defaults [0-9.]+:[0-9.]+ – [0-9.]+:[0-9.]+…\""}, // issue: the sheet toolbar cut at phone width
        {"/hr/attendance › Daily", 400, 400, "dark",
         "^vuv::VuvButton \"Mark all present\" reads \"Mark all prese…\""}, // issue: the sheet toolbar cut at phone
                                                                            // width
        {"/hr/more/account", 360, 360, "",
         "^vuv::VuvSegmented cuts its labels \\(segments [0-9.]+ px for [0-9.]+\\)"}, // issue: the theme control cut
                                                                                      // ("Syst…")
        {"/hr/attendance", 360, 400, "light",
         "^vuv::VuvLabel \"[0-9.]+ unsaved changes · [0-9.]+ Dec\" in vuv::staff::UnsavedBar reads \"\""}, // issue: the
                                                                                                           // unsaved-changes
                                                                                                           // bar
                                                                                                           // without
                                                                                                           // its count
        {"/hr/attendance", 600, 600, "light",
         "^vuv::VuvLabel \"[0-9.]+ unsaved changes · [0-9.]+ Dec\" in vuv::staff::UnsavedBar reads \"[0-9.]+ unsaved "
         "cha…\""}, // issue: the unsaved-changes bar without its count
        {"/hr/attendance › Daily", 360, 400, "dark",
         "^vuv::VuvLabel \"[0-9.]+ unsaved changes · [0-9.]+ Dec\" in vuv::staff::UnsavedBar reads \"\""}, // issue: the
                                                                                                           // unsaved-changes
                                                                                                           // bar
                                                                                                           // without
                                                                                                           // its count
        {"/hr/attendance › Daily", 600, 600, "dark",
         "^vuv::VuvLabel \"[0-9.]+ unsaved changes · [0-9.]+ Dec\" in vuv::staff::UnsavedBar reads \"[0-9.]+ unsaved "
         "cha…\""}, // issue: the unsaved-changes bar without its count
        {"/hr", 600, 600, "",
         "^vuv::VuvLabel \"Venkatesh Ramakrishnan has [0-9.]+ delayed tasks\" in vuv::staff::HrCard reads \"Venkatesh "
         "Ra"}, // found by this sweep, not in issue 83
        {"/hr", 600, 600, "",
         "^vuv::VuvLabel \"Priyadarshini Subramaniam has no out time\" in vuv::staff::HrCard reads \"Priyadarshini"}, // found by this sweep, not in issue 83
        {"/hr/employees/e1", 360, 360, "",
         "^vuv::VuvLabel \"Venkatesh Ramakrishnan\" in QScrollArea reads \"Venkatesh Ramakri…\""}, // found by this
                                                                                                   // sweep, not in
                                                                                                   // issue 83
        {"/hr/employees/e1", 360, 360, "",
         "^vuv::VuvLabel \"Temporary password\" in vuv::staff::HrCard reads \"Temporary pass…\""}, // found by this
                                                                                                   // sweep, not in
                                                                                                   // issue 83
        {"/hr/employees/e1", 800, 800, "",
         "^vuv::VuvLabel \"Venkatesh Ramakrishnan\" in QScrollArea reads \"Venkatesh Ram…\""}, // found by this sweep,
                                                                                               // not in issue 83
        {"/hr/employees/e1 › Attendance", 360, 360, "",
         "^vuv::VuvLabel \"Venkatesh Ramakrishnan\" in QScrollArea reads \"Venkatesh Ramakri…\""}, // found by this
                                                                                                   // sweep, not in
                                                                                                   // issue 83
        {"/hr/employees/e1 › Attendance", 800, 800, "",
         "^vuv::VuvLabel \"Venkatesh Ramakrishnan\" in QScrollArea reads \"Venkatesh Ram…\""}, // found by this sweep,
                                                                                               // not in issue 83
        {"/hr/employees/e1 › Reports", 360, 360, "",
         "^vuv::VuvLabel \"Venkatesh Ramakrishnan\" in QScrollArea reads \"Venkatesh Ramakri…\""}, // found by this
                                                                                                   // sweep, not in
                                                                                                   // issue 83
        {"/hr/employees/e1 › Reports", 360, 360, "",
         "^vuv::VuvLabel \"[0-9.]+ tasks · unreviewed\" in vuv::staff::HrCard reads \"[0-9.]+ tasks · unre…\""}, // found
                                                                                                                 // by
                                                                                                                 // this
                                                                                                                 // sweep,
                                                                                                                 // not
                                                                                                                 // in
                                                                                                                 // issue
                                                                                                                 // 83
        {"/hr/employees/e1 › Reports", 800, 800, "",
         "^vuv::VuvLabel \"Venkatesh Ramakrishnan\" in QScrollArea reads \"Venkatesh Ram…\""}, // found by this sweep,
                                                                                               // not in issue 83
        {"/hr/employees/e1 › Reports", 360, 360, "",
         "^vuv::VuvLabel \"Venkatesh Ramakrishnan\" in QScrollArea reads \"Venkatesh Ramakris…\""}, // found by this
                                                                                                    // sweep, not in
                                                                                                    // issue 83
        {"/hr/employees/e1 › Reports", 360, 360, "",
         "^vuv::VuvLabel \"[0-9.]+ tasks · unreviewed\" in vuv::staff::HrCard reads \"[0-9.]+ tasks · unrevi…\""}, // found
                                                                                                                   // by
                                                                                                                   // this
                                                                                                                   // sweep,
                                                                                                                   // not
                                                                                                                   // in
                                                                                                                   // issue
                                                                                                                   // 83
        {"/hr/employees/e1 › Payslips", 360, 360, "",
         "^vuv::VuvLabel \"Venkatesh Ramakrishnan\" in QScrollArea reads \"Venkatesh Ramakris…\""}, // found by this
                                                                                                    // sweep, not in
                                                                                                    // issue 83
        {"/hr/employees/e1 › Payslips", 360, 360, "",
         "^vuv::VuvLabel \"November [0-9.]+\" in vuv::staff::HrCard reads \"November [0-9.]+…\""}, // found by this
                                                                                                   // sweep, not in
                                                                                                   // issue 83
        {"/hr/employees/e1 › Payslips", 360, 360, "",
         "^vuv::VuvLabel \"Finalised · slip sent\" in vuv::staff::HrCard reads \"Finalised · slip …\""}, // found by
                                                                                                         // this sweep,
                                                                                                         // not in issue
                                                                                                         // 83
        {"/hr/employees/e1 › Payslips", 360, 360, "",
         "^vuv::VuvLabel \"September [0-9.]+\" in vuv::staff::HrCard reads \"September …\""}, // found by this sweep,
                                                                                              // not in issue 83
        {"/hr/employees/e1 › Payslips", 800, 800, "",
         "^vuv::VuvLabel \"Venkatesh Ramakrishnan\" in QScrollArea reads \"Venkatesh Ram…\""}, // found by this sweep,
                                                                                               // not in issue 83
        {"/hr/employees/new", 1056, 1056, "",
         "^vuv::VuvLabel \"Bank account\" #[0-9a-f]+ on #[0-9a-f]+: [0-9.]+"}, // found by this sweep, not in issue 83
        {"/hr/employees/new › Attendance", 1056, 1056, "",
         "^vuv::VuvLabel \"Bank account\" #[0-9a-f]+ on #[0-9a-f]+: [0-9.]+"}, // found by this sweep, not in issue 83
        {"/hr/employees/new › Reports", 1056, 1056, "",
         "^vuv::VuvLabel \"Bank account\" #[0-9a-f]+ on #[0-9a-f]+: [0-9.]+"}, // found by this sweep, not in issue 83
        {"/hr/employees/new › Payslips", 1056, 1056, "",
         "^vuv::VuvLabel \"Bank account\" #[0-9a-f]+ on #[0-9a-f]+: [0-9.]+"}, // found by this sweep, not in issue 83
        {"/hr/attendance", 360, 1920, "light",
         "^vuv::VuvLabel \"—\" #[0-9a-f]+ on #[0-9a-f]+: [0-9.]+"}, // found by this sweep, not in issue 83
        {"/hr/attendance", 360, 400, "light",
         "^vuv::VuvLabel \"Operations · not marked\" #[0-9a-f]+ on #[0-9a-f]+: [0-9.]+"}, // found by this sweep, not in
                                                                                          // issue 83
        {"/hr/attendance", 360, 600, "light",
         "^vuv::VuvLabel \"[0-9.]+h [0-9.]+m\" #[0-9a-f]+ on #[0-9a-f]+: [0-9.]+"}, // found by this sweep, not in issue
                                                                                    // 83
        {"/hr/attendance", 360, 800, "light",
         "^vuv::VuvLabel \"OT \" #[0-9a-f]+ on #[0-9a-f]+: [0-9.]+"}, // found by this sweep, not in issue 83
        {"/hr/attendance", 360, 1056, "light",
         "^vuv::VuvLabel \"Priyadarshini Subramaniam\" #[0-9a-f]+ on #[0-9a-f]+: [0-9.]+"}, // found by this sweep, not
                                                                                            // in issue 83
        {"/hr/attendance", 600, 600, "light",
         "^vuv::VuvLabel \"EL [0-9.]+\" #[0-9a-f]+ on #[0-9a-f]+: [0-9.]+"}, // found by this sweep, not in issue 83
        {"/hr/attendance", 1056, 1280, "light",
         "^vuv::VuvLabel \"Human Resources · not marked\" #[0-9a-f]+ on #[0-9a-f]+: [0-9.]+"}, // found by this sweep,
                                                                                               // not in issue 83
        {"/hr/payroll", 360, 360, "",
         "^vuv::VuvLabel \"Deductions \\(PF, ESI, other\\)\" in vuv::staff::HrCard reads \"Deductions \\(PF, E…\""}, // found by this sweep, not in issue 83
        {"/hr/payroll", 400, 400, "",
         "^vuv::VuvLabel \"Deductions \\(PF, ESI, other\\)\" in vuv::staff::HrCard reads \"Deductions \\(PF, ESI, "
         "…\""}, // found by this sweep, not in issue 83
        {"/hr/tools › Serial device", 600, 1920, "light",
         "^vuv::VuvButton \"Use Biometric import\" #[0-9a-f]+ on #[0-9a-f]+: [0-9.]+"}, // found by this sweep, not in
                                                                                        // issue 83
        {"/hr/tools › ID card designer", 360, 400, "",
         "^vuv::VuvButton \"Show blood group\" reads \"Show blood gro…\""}, // found by this sweep, not in issue 83
        {"/hr/tools › ID card designer", 360, 400, "",
         "^vuv::VuvButton \"Print card · CR[0-9.]+\" reads \"Print card · CR…\""}, // found by this sweep, not in issue
                                                                                   // 83
        {"/hr/more", 360, 360, "",
         "^vuv::VuvLabel \"Finalising works best on desktop\" in vuv::staff::MoreLink reads \"Finalising works best on "
         "d…\""}, // found by this sweep, not in issue 83
        {"/hr/more", 360, 360, "",
         "^vuv::VuvLabel \"Excel export, biometric import, ID cards\" in vuv::staff::MoreLink reads \"Excel export"}, // found by this sweep, not in issue 83
        {"/hr/more", 360, 400, "",
         "^vuv::VuvLabel \"Company, timing, holidays, DPR rules, backup\" in vuv::staff::MoreLink reads \"Company,"}, // found by this sweep, not in issue 83
        {"/hr/attendance › Daily", 360, 1920, "dark",
         "^vuv::VuvLabel \"—\" #[0-9a-f]+ on #[0-9a-f]+: [0-9.]+"}, // found by this sweep, not in issue 83
        {"/hr/attendance › Daily", 360, 400, "dark",
         "^vuv::VuvLabel \"Operations · not marked\" #[0-9a-f]+ on #[0-9a-f]+: [0-9.]+"}, // found by this sweep, not in
                                                                                          // issue 83
        {"/hr/attendance › Daily", 360, 800, "dark",
         "^vuv::VuvLabel \"OT \" #[0-9a-f]+ on #[0-9a-f]+: [0-9.]+"}, // found by this sweep, not in issue 83
        {"/hr/attendance › Daily", 1056, 1280, "dark",
         "^vuv::VuvLabel \"Human Resources · not marked\" #[0-9a-f]+ on #[0-9a-f]+: [0-9.]+"}, // found by this sweep,
                                                                                               // not in issue 83
        {"/hr/tools", 360, 400, "dark",
         "^vuv::VuvButton \"Show blood group\" reads \"Show blood gro…\""}, // found by this sweep, not in issue 83
        {"/hr/tools", 360, 400, "dark",
         "^vuv::VuvButton \"Print card · CR[0-9.]+\" reads \"Print card · CR…\""}, // found by this sweep, not in issue
                                                                                   // 83
        {"/hr/users", 360, 1920, "dark",
         "^vuv::VuvLabel \"Type a password\" #[0-9a-f]+ on #[0-9a-f]+: [0-9.]+"}, // found by this sweep, not in issue
                                                                                  // 83
                                                                                  // not in issue 83
    };
}

} // namespace

class tst_LayoutStaff : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }
    void everyPageFitsEverySize();
    void everyOverlayFitsEverySize_data();
    void everyOverlayFitsEverySize();
    void tabStripsShowNoScrollBar_data();
    void tabStripsShowNoScrollBar();
    void pagesOpenWithoutFocusInTheSearch();
};

// Each page is opened once per theme and the one window is resized through
// every size: what a person does who drags the window's edge.
void tst_LayoutStaff::everyPageFitsEverySize()
{
    Sweep sweep(u"staff-layout"_s, knownFaults());
    // The theme\'s blend, entrances and bars are moved to their end before each check.
    ManualAnimationDriver driver;
    StaffConsole console;
    QVERIFY(console.start(1280, 820));
    auto &mode = console.container().notifier(themeModeProvider);
    for (const bool dark : {false, true}) {
        mode.set(dark ? ThemeMode::dark : ThemeMode::light);
        for (int i = 0; i < 4; ++i) {
            console.settle();
            driver.advance(1000);
        }
        for (const QString &location : kStaffPages) {
            console.resize(1280, 820);
            QVERIFY2(console.open(location), qPrintable(location + u" opened "_s + console.router->location()));
            const auto sweepSizes = [&](const QString &where) {
                for (const int height : kSweepHeights)
                    for (const int width : kSweepWidths) {
                        console.resize(width, height);
                        driver.advance(1000);
                        QCoreApplication::processEvents();
                        sweep.check(console.window, where, dark);
                    }
            };
            sweepSizes(location);
            // Every tab of the page's tab bars (its views, its filters), each
            // chosen in turn as a person would.
            QWidget *page = console.router->currentPage();
            QList<QPointer<staff::HrTabsBase>> bars;
            for (staff::HrTabsBase *bar : page->findChildren<staff::HrTabsBase *>())
                bars << bar;
            for (const QPointer<staff::HrTabsBase> &bar : bars)
                for (int i = 0; bar && i < bar->buttons().size(); ++i) {
                    if (i == bar->selectedIndex())
                        continue;
                    const QString where = location + u" › "_s + bar->buttons().at(i)->text();
                    console.resize(1280, 820);
                    bar->buttons().at(i)->click();
                    console.settle();
                    sweepSizes(where);
                }
        }
    }
    mode.set(ThemeMode::light);
    console.settle();
    VUV_EXPECT_SWEEP_CLEAN(sweep);
}

void tst_LayoutStaff::everyOverlayFitsEverySize_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<QString>("opener");
    QTest::newRow("notifications") << u"/hr"_s << QString() << u"Notifications"_s;
    QTest::newRow("holiday") << u"/hr/settings"_s << u"Holidays"_s << u"Add holiday"_s;
    QTest::newRow("finalise") << u"/hr/payroll"_s << QString() << u"Finalise month"_s;
    QTest::newRow("sign out") << u"/hr/more/account"_s << QString() << u"Sign out"_s;
}

// The dialogs, drawers and sheets over the console, at every size in both
// themes.
void tst_LayoutStaff::everyOverlayFitsEverySize()
{
    QFETCH(QString, location);
    QFETCH(QString, tab);
    QFETCH(QString, opener);
    Sweep sweep(u"staff-overlay-layout-"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'),
                knownFaults());
    // The theme\'s blend, entrances and bars are moved to their end before each check.
    ManualAnimationDriver driver;
    StaffConsole console;
    QVERIFY(console.start(1280, 820));
    auto &mode = console.container().notifier(themeModeProvider);
    QVERIFY(console.open(location));
    if (!tab.isEmpty()) {
        QAbstractButton *tabButton = nullptr;
        for (staff::HrTabsBase *bar : console.window.findChildren<staff::HrTabsBase *>())
            for (staff::HrTabButton *b : bar->buttons())
                if (b->text() == tab)
                    tabButton = b;
        QVERIFY(tabButton);
        tabButton->click();
        console.settle();
    }
    // The bell's tool tip reads "Notifications" or, once the feed is in,
    // "1 unread notifications": it is found by what it is.
    QAbstractButton *button = buttonLabelled(&console.window, opener);
    for (staff::HrBell *bell : console.window.findChildren<staff::HrBell *>())
        if (!button && opener == u"Notifications"_s && bell->isVisible())
            button = bell;
    QVERIFY2(button, qPrintable(opener));
    button->click();
    console.settle();
    OverlayHost *host = OverlayHost::of(&console.window);
    QVERIFY(host && host->topRoute());
    const QString where = location + u" › "_s + opener;
    for (const bool dark : {false, true}) {
        mode.set(dark ? ThemeMode::dark : ThemeMode::light);
        for (int i = 0; i < 4; ++i) {
            console.settle();
            driver.advance(1000);
        }
        for (const int height : kSweepHeights)
            for (const int width : kSweepWidths) {
                console.resize(width, height);
                driver.advance(1000);
                QCoreApplication::processEvents();
                sweep.check(console.window, where, dark, host->topRoute()->panel());
            }
    }
    host->topRoute()->close();
    mode.set(ThemeMode::light);
    console.settle();
    VUV_EXPECT_SWEEP_CLEAN(sweep);
}

void tst_LayoutStaff::tabStripsShowNoScrollBar_data()
{
    QTest::addColumn<QString>("location");
    for (const QString &location : {u"/hr/settings"_s, u"/hr/tools"_s, u"/hr/employees/e1"_s})
        QTest::newRow(qPrintable(location)) << location;
}

// At phone width a tab bar wider than the window scrolls sideways in a strip
// as high as the bar: no scroll bar under it takes the tabs' room.
void tst_LayoutStaff::tabStripsShowNoScrollBar()
{
    QFETCH(QString, location);
    StaffConsole console;
    QVERIFY(console.start(360, 700));
    QVERIFY(console.open(location));
    int strips = 0;
    for (staff::HrTabsBase *tabs : console.window.findChildren<staff::HrTabsBase *>()) {
        auto *strip =
            tabs->parentWidget() ? qobject_cast<QScrollArea *>(tabs->parentWidget()->parentWidget()) : nullptr;
        if (!strip || !tabs->isVisibleTo(&console.window))
            continue;
        ++strips;
        QVERIFY2(!strip->horizontalScrollBar()->isVisible(), qPrintable(location));
        QVERIFY2(strip->viewport()->height() >= tabs->height(),
                 qPrintable(u"%1: %2 of %3 px"_s.arg(location).arg(strip->viewport()->height()).arg(tabs->height())));
        // Still scrolls to the last tab.
        if (tabs->width() > strip->viewport()->width()) {
            QScrollBar *bar = strip->horizontalScrollBar();
            QCOMPARE(bar->maximum(), tabs->width() - strip->viewport()->width());
            QWidget *last = tabs->buttons().constLast();
            strip->ensureWidgetVisible(last, 0, 0);
            QCOMPARE(last->mapTo(strip->viewport(), QPoint(last->width(), 0)).x(), strip->viewport()->width());
        }
    }
    QVERIFY2(strips > 0, qPrintable(location));
    const QStringList cut = cutByScrollers(console.window, console.router->currentPage());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u"\n"_s)));
}

// Opening a page (and the window) leaves the header search alone: no caret
// blinks in it, and a key typed at once does not land there. A click puts the
// focus there as before.
void tst_LayoutStaff::pagesOpenWithoutFocusInTheSearch()
{
    StaffConsole console;
    QVERIFY(console.start(1280, 820));
    const auto search = [&] {
        for (staff::HrSearchField *field : console.window.findChildren<staff::HrSearchField *>())
            if (field->isVisibleTo(&console.window))
                return field;
        return static_cast<staff::HrSearchField *>(nullptr);
    };
    struct Spy : QObject
    {
        bool eventFilter(QObject *o, QEvent *e) override
        {
            if (e->type() == QEvent::FocusIn && qobject_cast<QLineEdit *>(o))
                g_lastReason = static_cast<QFocusEvent *>(e)->reason();
            return false;
        }
    } spy;
    qApp->installEventFilter(&spy);
    for (const QString &location : kStaffPages) {
        QVERIFY2(console.open(location), qPrintable(location));
        QTRY_VERIFY(QApplication::activeWindow() == &console.window);
        staff::HrSearchField *field = search();
        if (!field)
            continue;
        QVERIFY2(!field->edit()->hasFocus(),
                 qPrintable(location + u": the search took the focus, reason "_s + QString::number(g_lastReason)));
        // The page keeps the focus itself, so its keys (F5, Ctrl+R) still reach it.
        QWidget *page = console.router->currentPage();
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(
            focus && (focus == page || page->isAncestorOf(focus)),
            qPrintable(location + u": the focus is on "_s +
                       (focus ? widgetName(focus) + u" in "_s +
                                    (focus->parentWidget() ? widgetName(focus->parentWidget()) : u""_s) + u" in "_s +
                                    (focus->parentWidget() && focus->parentWidget()->parentWidget()
                                         ? widgetName(focus->parentWidget()->parentWidget())
                                         : u""_s)
                              : u"nothing"_s)));
        QTest::keyClick(&console.window, Qt::Key_A);
        QVERIFY2(field->edit()->text().isEmpty(), qPrintable(location));
    }
    QVERIFY(console.open(u"/hr"_s));
    staff::HrSearchField *field = search();
    QVERIFY(field);
    QTest::mouseClick(field->edit(), Qt::LeftButton);
    QVERIFY(field->edit()->hasFocus());
    QTest::keyClicks(field->edit(), u"Asha"_s);
    QCOMPARE(field->edit()->text(), u"Asha"_s);
}

QTEST_MAIN(tst_LayoutStaff)
#include "tst_layout_staff.moc"
