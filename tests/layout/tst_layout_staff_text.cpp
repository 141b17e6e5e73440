// The staff console at the desktop's larger text sizes, changed while it
// runs: every view of every page (each tab of its tab bars chosen as a
// person would) at a phone's, a tablet's and two desktops' widths, in both
// themes; and the texts the pages may cut when there is truly no room (a
// report row's name and department, a page's subtitle) read whole where
// there is. The first view of each page at 360 and 1280 is also swept by
// tst_layout_staff.

#include "../app/employee/PayslipSamples.h"
#include "../app/staff/settings_screen/BackupFixtures.h"
#include "DesktopText.h"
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
#include "features/staff/inbox/ReportRow.h"
#include "features/staff/inbox/ReportSections.h"
#include "features/staff/payroll_screen/PayrollScreen.h"
#include "features/staff/settings_screen/BackupTab.h"
#include "features/staff/settings_screen/HolidaysTab.h"
#include "features/staff/widgets/FrozenTable.h"
#include "features/staff/widgets/HrBell.h"
#include "features/staff/widgets/HrPage.h"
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
#include "theme/Theme.h"
#include "ui/OverlayHost.h"
#include "ui/PopupMenu.h"
#include "ui/Pressable.h"
#include "ui/Snack.h"
#include "ui/TimePicker.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"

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

constexpr int kTextWidths[] = {360, 768, 1280, 1920};

// Faults this sweep finds that are not yet mended, each held only while its
// mend is under way: {page, from width, to width, theme, message pattern}.
// None is held now; the sweep writes the entries it no longer meets to its
// faults file.
std::vector<KnownFault> largerTextFaults(qreal)
{
    return {};
}

// Both themes, and the light one again after, for the next walk.
template<class Fn>
void forEachTheme(StaffConsole &console, ManualAnimationDriver &driver, Fn fn)
{
    inBothThemes(console, driver, fn);
    console.container().notifier(themeModeProvider).set(ThemeMode::light);
    console.settle();
}

} // namespace

class tst_LayoutStaffText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }
    void everyViewAtLargerText_data();
    void everyViewAtLargerText();
    void everySceneAtLargerText_data();
    void everySceneAtLargerText();
    void reportRowsReadWhole_data();
    void reportRowsReadWhole();
    void subtitlesReadWhole_data();
    void subtitlesReadWhole();
    void renderAtLargestText_data();
    void renderAtLargestText();
};

void tst_LayoutStaffText::everyViewAtLargerText_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::newRow("1.25") << 1.25;
    QTest::newRow("1.5") << 1.5;
}

// Every view of every page (the settings' tabs, the attendance's monthly
// grid, the inbox's missing list, the profile's tabs…) reads whole at each
// width, in both themes.
void tst_LayoutStaffText::everyViewAtLargerText()
{
    QFETCH(qreal, scale);
    Sweep sweep(u"staff-views-text-"_s + QString::number(scale), largerTextFaults(scale));
    ManualAnimationDriver driver;
    StaffConsole console;
    QVERIFY(console.start(1280, 820));
    const DesktopText largerText(scale);
    forEachTheme(console, driver, [&](bool dark) {
        const auto sweepWidths = [&](const QString &where) {
            for (const int width : kTextWidths) {
                console.resize(width, 820);
                driver.advance(1000);
                QCoreApplication::processEvents();
                sweep.check(console.window, where, dark);
            }
        };
        for (const QString &location : kStaffPages) {
            console.resize(1280, 820);
            QVERIFY2(console.open(location), qPrintable(location + u" opened "_s + console.router->location()));
            QWidget *page = console.router->currentPage();
            QList<QPair<QPointer<staff::HrTabsBase>, int>> bars;
            for (staff::HrTabsBase *bar : page->findChildren<staff::HrTabsBase *>())
                bars.append({bar, bar->selectedIndex()});
            sweepWidths(location);
            for (const auto &[bar, first] : bars) {
                for (int i = 0; bar && i < bar->buttons().size(); ++i) {
                    if (i == first)
                        continue;
                    const QString where = location + u" › "_s + bar->buttons().at(i)->text();
                    console.resize(1280, 820);
                    bar->buttons().at(i)->click();
                    console.settle();
                    sweepWidths(where);
                }
                // Back to the first, so the next bar is seen from the page's own start.
                if (bar && first >= 0 && first < bar->buttons().size() && bar->selectedIndex() != first) {
                    console.resize(1280, 820);
                    bar->buttons().at(first)->click();
                    console.settle();
                }
            }
        }
    });
    VUV_EXPECT_SWEEP_CLEAN(sweep);
}

void tst_LayoutStaffText::everySceneAtLargerText_data()
{
    QTest::addColumn<int>("scene");
    QTest::addColumn<qreal>("scale");
    for (std::size_t i = 0; i < scenes().size(); ++i)
        for (const qreal scale : {1.25, 1.5})
            QTest::addRow("%s at %g", scenes()[i].name, scale) << int(i) << scale;
}

// The dialogs, drawers and sheets over the pages (the adjustment drawer, the
// import wizard's steps, the confirmations…) and the states a page shows
// only after a person did something, at the larger text sizes: each reads
// whole at each width, in both themes. An overlay is checked on its own, a
// page's state as the whole window.
void tst_LayoutStaffText::everySceneAtLargerText()
{
    QFETCH(int, scene);
    QFETCH(qreal, scale);
    const Scene &s = scenes()[std::size_t(scene)];
    Sweep sweep(u"staff-scene-text-%1-"_s.arg(scale) + QString::fromLatin1(s.name).replace(u' ', u'-').remove(u':'),
                largerTextFaults(scale));
    ManualAnimationDriver driver;
    QTemporaryDir dir;
    StaffConsole console;
    QVERIFY(console.start(1280, 820));
    const DesktopText largerText(scale);
    QVERIFY2(s.open(console, dir), s.name);
    OverlayHost *host = OverlayHost::of(&console.window);
    QVERIFY(host);
    const bool overlay = host->topRoute() != nullptr;
    const QString where = console.router->location() + u" › "_s + QString::fromLatin1(s.name);
    forEachTheme(console, driver, [&](bool dark) {
        for (const int width : kTextWidths) {
            console.resize(width, 820);
            driver.advance(1000);
            QCoreApplication::processEvents();
            QVERIFY2(!overlay || host->topRoute(), qPrintable(where + u" closed"_s));
            sweep.check(console.window, where, dark, overlay ? host->topRoute()->panel() : nullptr);
        }
    });
    QVERIFY(!QTest::currentTestFailed());
    if (overlay && host->topRoute())
        host->topRoute()->close();
    console.settle();
    VUV_EXPECT_SWEEP_CLEAN(sweep);
}

void tst_LayoutStaffText::reportRowsReadWhole_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<int>("width");
    for (const qreal scale : {1.25, 1.5})
        for (const int width : {1280, 1920})
            QTest::addRow("%d at %g", width, scale) << scale << width;
}

// Beside the open report, the inbox's rows read at the desktop's larger
// text every name and department ("Venkatesh Ramakrishnan", "Web
// Development") they read whole at its normal text, at a desktop's width.
void tst_LayoutStaffText::reportRowsReadWhole()
{
    QFETCH(qreal, scale);
    QFETCH(int, width);
    ManualAnimationDriver driver;
    StaffConsole console;
    QVERIFY(console.start(width, 820));
    QVERIFY(console.open(u"/hr/inbox"_s));
    const auto settle = [&] {
        console.resize(width, 820);
        driver.advance(1000);
        QCoreApplication::processEvents();
    };
    // What each row reads whole: "<name>" and "<name> · <department>".
    const auto wholeTexts = [&](QStringList *cut) {
        QStringList whole;
        for (staff::ReportRow *row : console.window.findChildren<staff::ReportRow *>()) {
            if (!row->isVisibleTo(&console.window))
                continue;
            for (VuvLabel *label : {row->nameLabel(), row->departmentLabel()}) {
                const QString key = row->report().employeeName + (label == row->nameLabel() ? u""_s : u" · "_s) +
                                    (label == row->nameLabel() ? QString() : label->text());
                if (!label->isVisibleTo(&console.window))
                    continue;
                if (label->shownText() == label->text())
                    whole << key;
                else if (cut)
                    *cut << u"\"%1\" reads \"%2\" in a row %3 px wide"_s.arg(label->text(), label->shownText())
                                .arg(row->width());
            }
        }
        return whole;
    };
    // The day's reports come in a moment after the page opens.
    QStringList atNormal;
    QVERIFY2(QTest::qWaitFor([&] {
                 settle();
                 atNormal = wholeTexts(nullptr);
                 return !atNormal.isEmpty();
             }),
             "no report row read whole at the normal text");
    const DesktopText largerText(scale);
    settle();
    QStringList cut;
    const QStringList atLarger = wholeTexts(&cut);
    savePng(console.window, u"inbox-rows-%1-at-%2"_s.arg(width).arg(scale));
    for (const QString &text : atNormal)
        QVERIFY2(atLarger.contains(text), qPrintable(text + u" is cut: "_s + cut.join(u"; "_s)));
}

void tst_LayoutStaffText::subtitlesReadWhole_data()
{
    QTest::addColumn<qreal>("scale");
    for (const qreal scale : {1.0, 1.25, 1.5})
        QTest::addRow("%g", scale) << scale;
}

// On a phone every page's subtitle (the register's month with its days and
// working days, the inbox's day and counts) reads whole, on a second line
// where one is not enough.
void tst_LayoutStaffText::subtitlesReadWhole()
{
    QFETCH(qreal, scale);
    ManualAnimationDriver driver;
    StaffConsole console;
    QVERIFY(console.start(1280, 820));
    const DesktopText largerText(scale);
    QStringList cut;
    for (const QString &location : kStaffPages) {
        console.resize(1280, 820);
        QVERIFY2(console.open(location), qPrintable(location));
        console.resize(360, 820);
        driver.advance(1000);
        QCoreApplication::processEvents();
        for (staff::HrPage *page : console.window.findChildren<staff::HrPage *>()) {
            const VuvLabel *subtitle = page->subtitleLabel();
            if (!page->isVisibleTo(&console.window) || !subtitle->isVisibleTo(&console.window))
                continue;
            if (const QString shown = subtitle->shownLines().join(u' '); shown != subtitle->text())
                cut << u"%1: \"%2\" reads \"%3\""_s.arg(location, subtitle->text(), shown);
        }
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
}

void tst_LayoutStaffText::renderAtLargestText_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("tab");
    QTest::addColumn<int>("width");
    const QList<QPair<QString, QString>> views{{u"/hr/settings"_s, u"Attendance timing"_s},
                                               {u"/hr/attendance"_s, u"Monthly grid"_s},
                                               {u"/hr/inbox"_s, QString()},
                                               {u"/hr/tools"_s, QString()},
                                               {u"/hr/users"_s, QString()},
                                               {u"/hr/payroll"_s, QString()},
                                               {u"/hr/employees/e1"_s, u"Attendance"_s},
                                               {u"/hr/employees/e1"_s, u"Reports"_s},
                                               {u"/hr/employees/e1"_s, u"Payslips"_s}};
    for (const auto &[location, tab] : views)
        for (const int width : {360, 1280})
            QTest::addRow("%s %s %d", qPrintable(location), qPrintable(tab), width) << location << tab << width;
}

// The views the larger text once cut, at 1.5 at a phone's and a desktop's
// width, as pictures to look at, and held to the layout check.
void tst_LayoutStaffText::renderAtLargestText()
{
    QFETCH(QString, location);
    QFETCH(QString, tab);
    QFETCH(int, width);
    ManualAnimationDriver driver;
    StaffConsole console;
    QVERIFY(console.start(1280, 820));
    const DesktopText largerText(1.5);
    QVERIFY(console.open(location));
    if (!tab.isEmpty())
        QVERIFY2(chooseTab(console, tab), qPrintable(tab));
    console.resize(width, 820);
    for (int i = 0; i < 3; ++i) {
        driver.advance(1000);
        console.settle();
    }
    savePng(console.window, u"larger-text-%1"_s.arg(QString::fromLatin1(QTest::currentDataTag()))
                                .replace(QRegularExpression(u"[^A-Za-z0-9]+"_s), u"-"_s));
    VUV_EXPECT_LAYOUT(console.window, nullptr, LayoutRules{elidesOnThePage});
}

QTEST_MAIN(tst_LayoutStaffText)
#include "tst_layout_staff_text.moc"
