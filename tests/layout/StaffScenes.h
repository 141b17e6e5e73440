#pragma once

// The dialogs, drawers and sheets over the staff console, and the states a
// page only shows after a person did something (the daily sheet with unsaved
// rows, each step of the import wizard), each with the way a person gets
// there: for the sweeps that check them at every size and by keyboard.

#include "../app/employee/PayslipSamples.h"
#include "../app/staff/settings_screen/BackupFixtures.h"
#include "StaffConsole.h"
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

namespace vuv::test {

using namespace Qt::StringLiterals;

// How the scenes press what opens them: with a click (the layout sweep), or
// as a person with the keyboard alone does, the control focused and the key
// pressed on it (the keyboard sweep: the focus goes back to it on close).
inline bool &scenesByKeyboard()
{
    static bool byKeyboard = false;
    return byKeyboard;
}

// Presses `button` as the scenes do (see scenesByKeyboard()).
inline void activate(QAbstractButton *button)
{
    if (!scenesByKeyboard()) {
        button->click();
        return;
    }
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, qobject_cast<Pressable *>(button) ? Qt::Key_Return : Qt::Key_Space);
}

// Gives the focus to `opener` when the scenes go by keyboard: what a person
// focused before the menu item or key that opens the scene.
inline void focusOpener(QWidget *opener)
{
    if (scenesByKeyboard() && opener)
        opener->setFocus(Qt::TabFocusReason);
}

inline bool press(StaffConsole &console, const QString &label)
{
    // The page's data may come in a moment after it opens.
    QAbstractButton *button = buttonLabelled(&console.window, label);
    for (int i = 0; i < 20 && !button; ++i) {
        console.settle();
        button = buttonLabelled(&console.window, label);
    }
    if (!button)
        return false;
    activate(button);
    console.settle();
    return true;
}

// Settles the console until `done` holds (it may act, as a person tries
// again once a page has its data), for at most `rounds` rounds.
template<class Done>
inline bool waitFor(StaffConsole &console, Done done, int rounds = 20)
{
    for (int i = 0; i < rounds; ++i) {
        if (done())
            return true;
        console.settle();
    }
    return done();
}

// Chooses the tab labelled `label` of the page's tab bars.
inline bool chooseTab(StaffConsole &console, const QString &label)
{
    for (staff::HrTabsBase *bar : console.window.findChildren<staff::HrTabsBase *>())
        for (staff::HrTabButton *b : bar->buttons())
            if (b->isVisibleTo(&console.window) && b->text() == label) {
                b->click();
                console.settle();
                return true;
            }
    // On a wide window the settings' tabs are rows of a side list.
    return press(console, label);
}

inline staff::settings::HolidaysTab *holidays(StaffConsole &console)
{
    if (!console.open(u"/hr/settings"_s) || !chooseTab(console, u"Holidays"_s))
        return nullptr;
    // The year's holidays come in a moment later.
    staff::settings::HolidaysTab *tab = nullptr;
    for (int i = 0; i < 20 && !(tab && !tab->rows().isEmpty()); ++i) {
        console.settle();
        tab = console.window.findChild<staff::settings::HolidaysTab *>();
    }
    return tab && !tab->rows().isEmpty() ? tab : nullptr;
}

// A punch log with a long name and a long employee code, as a machine exports it.
inline QByteArray punchLog()
{
    return "Emp Code,Employee Name,Date,In Time,Out Time\n"
           "VUV001,Venkatesh Ramakrishnan,12/12/2025,09:01,18:05\n"
           "VUV003,Priyadarshini Subramaniam,12/12/2025,09:40,\n"
           "BIOMETRIC-000077,Unknown,12/12/2025,09:02,18:30\n";
}

inline QJsonObject punchAnswer(bool dryRun)
{
    const auto row = [](const char *id, const char *in, const QJsonValue &out, const char *status,
                        const QJsonValue &who) {
        return QJsonObject{{"id", id},       {"date", "2025-12-12"}, {"inTime", in},
                           {"outTime", out}, {"status", status},     {"employee", who}};
    };
    const QJsonObject venkatesh{{"id", "e1"}, {"code", "VUV001"}, {"name", "Venkatesh Ramakrishnan"}};
    const QJsonObject priya{{"id", "e3"}, {"code", "VUV003"}, {"name", "Priyadarshini Subramaniam"}};
    return {{"dryRun", dryRun},
            {"read", 3},
            {"matched", 2},
            {"matchedEmployees", 2},
            {"unmatched", 1},
            {"noOut", 1},
            {"skipped", 1},
            {"rows", QJsonArray{row("VUV001", "09:01", "18:05", "matched", venkatesh),
                                row("VUV003", "09:40", QJsonValue(), "no_out", priya),
                                row("BIOMETRIC-000077", "09:02", "18:30", "unmatched", QJsonValue())}}};
}

// The import wizard of the Tools page at step `step` (1 to 4).
inline bool wizardAt(StaffConsole &console, int step, QTemporaryDir &dir)
{
    if (!console.open(u"/hr/tools"_s) || !chooseTab(console, u"Biometric import"_s))
        return false;
    auto *wizard = console.window.findChild<staff::ImportWizard *>();
    if (!wizard)
        return false;
    if (step == 1)
        return wizard->step() == 1;
    QFile file(dir.filePath(u"December punches from the Baner office.csv"_s));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(punchLog());
    file.close();
    console.dialogs.choose(file.fileName());
    activate(wizard->uploadZone());
    if (!QTest::qWaitFor([&] { return wizard->step() == 2; }))
        return false;
    console.settle();
    if (step == 2)
        return true;
    console.h.server.on("POST", "/api/attendance/punches", Reply::json(200, punchAnswer(true)));
    activate(wizard->nextButton());
    if (!QTest::qWaitFor([&] { return wizard->step() == 3; }))
        return false;
    console.settle();
    if (step == 3)
        return true;
    console.h.server.on("POST", "/api/attendance/punches", Reply::json(200, punchAnswer(false)));
    // A person reads the preview before pressing its button again: a second
    // press within a double click of the first, which changed its meaning,
    // is the first press's.
    if (scenesByKeyboard())
        console.h.clock.advance(1000);
    activate(wizard->nextButton());
    const bool done = QTest::qWaitFor([&] { return wizard->step() == 4; });
    console.settle();
    return done;
}

// What is swept: a name, the page it is over, and how a person gets there
// (true when it showed).
struct Scene
{
    const char *name;
    std::function<bool(StaffConsole &, QTemporaryDir &)> open;
};

inline const std::vector<Scene> &scenes()
{
    static const std::vector<Scene> all{
        {"notifications",
         [](StaffConsole &c, QTemporaryDir &) {
             for (staff::HrBell *bell : c.window.findChildren<staff::HrBell *>())
                 if (bell->isVisible()) {
                     activate(bell);
                     c.settle();
                     return true;
                 }
             return false;
         }},
        {"add holiday", [](StaffConsole &c, QTemporaryDir &) { return holidays(c) && press(c, u"Add holiday"_s); }},
        {"edit holiday",
         [](StaffConsole &c, QTemporaryDir &) {
             staff::settings::HolidaysTab *tab = holidays(c);
             if (!tab)
                 return false;
             focusOpener(tab->rows().constFirst()->menuButton());
             tab->edit(tab->rows().constFirst()->holiday());
             c.settle();
             return true;
         }},
        {"delete holiday",
         [](StaffConsole &c, QTemporaryDir &) {
             staff::settings::HolidaysTab *tab = holidays(c);
             if (!tab)
                 return false;
             focusOpener(tab->rows().constFirst()->menuButton());
             tab->remove(tab->rows().constFirst()->holiday());
             c.settle();
             return true;
         }},
        {"finalise",
         [](StaffConsole &c, QTemporaryDir &) { return c.open(u"/hr/payroll"_s) && press(c, u"Finalise month"_s); }},
        {"adjustment drawer",
         [](StaffConsole &c, QTemporaryDir &) {
             if (!c.open(u"/hr/payroll"_s))
                 return false;
             OverlayHost *host = OverlayHost::of(&c.window);
             return waitFor(c, [&c, host] {
                 if (host && host->topRoute())
                     return true;
                 if (auto *table = c.router->currentPage()->findChild<staff::FrozenTable *>();
                     table && table->isVisible() && !table->frozenRect(0).isEmpty()) {
                     // By keyboard: the register's first row is current when it takes the focus.
                     if (scenesByKeyboard()) {
                         table->body()->setFocus(Qt::TabFocusReason);
                         QTest::keyClick(table->body(), Qt::Key_Return);
                     } else {
                         QTest::mouseClick(table->body(), Qt::LeftButton, {}, table->frozenRect(0).center());
                     }
                 }
                 return false;
             });
         }},
        // From the report's menu (a pop-up): chosen as choosing it does.
        {"send back",
         [](StaffConsole &c, QTemporaryDir &) {
             if (!c.open(u"/hr/inbox/41"_s))
                 return false;
             OverlayHost *host = OverlayHost::of(&c.window);
             return waitFor(c, [&c, host] {
                 if (host && host->topRoute())
                     return true;
                 for (staff::DetailHeader *header : c.window.findChildren<staff::DetailHeader *>())
                     if (header->isVisible()) {
                         focusOpener(header->menuButton());
                         header->choose(u"Send back"_s);
                     }
                 return false;
             });
         }},
        {"delete employee",
         [](StaffConsole &c, QTemporaryDir &) {
             // The confirmation opens once the page has checked what the employee has on file.
             return c.open(u"/hr/employees/e1"_s) && press(c, u"Delete employee"_s) &&
                    waitFor(c, [&c] { return OverlayHost::of(&c.window)->topRoute() != nullptr; });
         }},
        {"temporary password",
         [](StaffConsole &c, QTemporaryDir &) {
             if (!c.open(u"/hr/employees/e1"_s))
                 return false;
             runDetached(&c.window, staff::EmployeeProfileScreen::showPassword(&c.window, u"Venkatesh Ramakrishnan"_s,
                                                                               u"VUV001"_s, u"K7mQ-4vTx-92Lp"_s));
             c.settle();
             return true;
         }},
        {"sign out",
         [](StaffConsole &c, QTemporaryDir &) { return c.open(u"/hr/more/account"_s) && press(c, u"Sign out"_s); }},
        // The daily sheet with unsaved rows: its bar and the bar's buttons.
        {"unsaved sheet",
         [](StaffConsole &c, QTemporaryDir &) {
             if (!c.open(u"/hr/attendance"_s))
                 return false;
             // "Mark all present" does something once the day's rows are in.
             return waitFor(c, [&c] {
                 for (staff::UnsavedBar *bar : c.window.findChildren<staff::UnsavedBar *>())
                     if (bar->isVisible())
                         return true;
                 if (QAbstractButton *mark = buttonLabelled(&c.window, u"Mark all present"_s))
                     mark->click();
                 return false;
             });
         }},
        // Going to another day with unsaved rows asks first.
        {"discard attendance",
         [](StaffConsole &c, QTemporaryDir &) {
             if (!c.open(u"/hr/attendance"_s))
                 return false;
             OverlayHost *host = OverlayHost::of(&c.window);
             const bool marked = waitFor(c, [&c] {
                 for (staff::UnsavedBar *bar : c.window.findChildren<staff::UnsavedBar *>())
                     if (bar->isVisible())
                         return true;
                 if (QAbstractButton *mark = buttonLabelled(&c.window, u"Mark all present"_s))
                     mark->click();
                 return false;
             });
             if (!marked)
                 return false;
             // A time typed by hand, then to the day before by the date stepper.
             auto *page = c.window.findChild<staff::HrAttendanceScreen *>();
             if (!page || !page->toolbar() || !page->dailyView() || !page->dailyView()->rowFor(u"e1"_s))
                 return false;
             staff::TimeField *out = page->dailyView()->rowFor(u"e1"_s)->outField();
             out->editor()->setFocus();
             out->editor()->selectAll();
             QTest::keyClicks(out->editor(), u"1945"_s);
             c.settle();
             activate(page->toolbar()->stepper()->previousButton());
             return waitFor(c, [host] { return host && host->topRoute(); });
         }},
        // Cancelling the new-employee form with something typed asks first.
        {"discard profile changes",
         [](StaffConsole &c, QTemporaryDir &) {
             if (!c.open(u"/hr/employees/new"_s))
                 return false;
             QLineEdit *field = nullptr;
             waitFor(c, [&c, &field] {
                 for (QLineEdit *edit : c.router->currentPage()->findChildren<QLineEdit *>())
                     if (edit->isVisible() && edit->isEnabled() && edit->text().isEmpty())
                         return (field = edit) != nullptr;
                 return false;
             });
             if (!field)
                 return false;
             field->setFocus();
             QTest::keyClicks(field, u"Venkatesh Ramakrishnan"_s);
             c.settle();
             OverlayHost *host = OverlayHost::of(&c.window);
             if (!press(c, u"Cancel"_s))
                 return false;
             return waitFor(c, [host] { return host && host->topRoute(); });
         }},
        // Finalising with days nobody marked.
        {"unmarked days",
         [](StaffConsole &c, QTemporaryDir &) {
             if (!c.open(u"/hr/payroll"_s))
                 return false;
             auto *screen = c.window.findChild<staff::payroll::PayrollScreen *>();
             if (!screen)
                 return false;
             QList<UnmarkedEmployee> people;
             people.append({u"e1"_s, u"VUV001"_s, u"Venkatesh Ramakrishnan"_s, {u"2025-12-10"_s, u"2025-12-11"_s}});
             people.append({u"e3"_s, u"VUV003"_s, u"Priyadarshini Subramaniam"_s, {u"2025-12-11"_s}});
             runDetached(screen, screen->showUnmarked(3, people));
             OverlayHost *host = OverlayHost::of(&c.window);
             return waitFor(c, [host] { return host && host->topRoute(); });
         }},
        // A month's salary slip over the register.
        {"salary slip",
         [](StaffConsole &c, QTemporaryDir &) {
             if (!c.open(u"/hr/payroll"_s))
                 return false;
             Payslip slip = samplePayslip();
             slip.yearMonth = u"2025-12"_s;
             slip.employee.name = u"Venkatesh Ramakrishnan"_s;
             slip.employee.designation = u"Senior full stack developer"_s;
             slip.line.employeeName = slip.employee.name;
             slip.line.otMinutes = 12345;
             c.h.server.on("GET", "/api/payroll/2025-12/payslips/e1",
                           Reply::json(200, QJsonObject{{"payslip", slip.toJson()}}));
             runDetached(&c.window, staff::showSalarySlip(&c.window, c.container(), u"e1"_s, u"2025-12"_s));
             OverlayHost *host = OverlayHost::of(&c.window);
             return waitFor(c, [host] { return host && host->topRoute(); });
         }},
        // Restoring a backup: the confirmation with its rows and its tick.
        {"restore backup",
         [](StaffConsole &c, QTemporaryDir &dir) {
             if (!c.open(u"/hr/settings"_s) || !chooseTab(c, u"Backup & restore"_s))
                 return false;
             auto *tab = c.window.findChild<staff::settings::BackupTab *>();
             if (!tab)
                 return false;
             QFile file(dir.filePath(u"vuv-backup-Brellcourt-Infotech-Baner.json"_s));
             if (!file.open(QIODevice::WriteOnly))
                 return false;
             file.write(backup::kBackupFile);
             file.close();
             c.h.server.on(
                 "POST", "/api/backup/restore",
                 Reply::json(200, QJsonObject{{"diff", QJsonDocument::fromJson(backup::kDiffTwoRemoved).object()}}));
             c.dialogs.choose(file.fileName());
             tab->restore();
             OverlayHost *host = OverlayHost::of(&c.window);
             // The file is read and checked on a worker thread, which a
             // sanitizer build on a busy machine makes slow.
             return waitFor(
                 c, [host] { return host && host->topRoute(); }, 1000);
         }},
        // The sheet's day, picked from the date stepper's label.
        {"date picker",
         [](StaffConsole &c, QTemporaryDir &) {
             if (!c.open(u"/hr/attendance"_s))
                 return false;
             OverlayHost *host = OverlayHost::of(&c.window);
             return waitFor(c, [&c, host] {
                 if (host && host->topRoute())
                     return true;
                 if (auto *page = c.window.findChild<staff::HrAttendanceScreen *>(); page && page->toolbar())
                     activate(page->toolbar()->stepper()->labelButton());
                 return false;
             });
         }},
        // The clock the settings' times are picked on (the office's default in-time).
        {"time picker",
         [](StaffConsole &c, QTemporaryDir &) {
             if (!c.open(u"/hr/settings"_s))
                 return false;
             const auto ask = [](QWidget *context) -> QCoro::Task<void> {
                 auto picking = showTimePicker(context, 9 * 60 + 30);
                 co_await std::move(picking);
             };
             runDetached(&c.window, ask(&c.window));
             OverlayHost *host = OverlayHost::of(&c.window);
             return waitFor(c, [host] { return host && host->topRoute(); });
         }},
        // A snack with an action, which stays until it is closed, over the
        // report: over the phone's navigation and the reply field.
        {"action snack",
         [](StaffConsole &c, QTemporaryDir &) {
             if (!c.open(u"/hr/inbox/41"_s))
                 return false;
             showSnack(&c.window, u"10 Dec report sent"_s, {.action = u"View"_s, .onAction = [] {}});
             OverlayHost *host = OverlayHost::of(&c.window);
             return waitFor(c, [host] { return host && host->snackBar(); });
         }},
        {"import: pick a file", [](StaffConsole &c, QTemporaryDir &dir) { return wizardAt(c, 1, dir); }},
        {"import: mapping", [](StaffConsole &c, QTemporaryDir &dir) { return wizardAt(c, 2, dir); }},
        {"import: preview", [](StaffConsole &c, QTemporaryDir &dir) { return wizardAt(c, 3, dir); }},
        {"import: result", [](StaffConsole &c, QTemporaryDir &dir) { return wizardAt(c, 4, dir); }},
    };
    return all;
}

// The pop-up menus of a page and how a person opens them: `prepare` brings
// the page up (true when it showed), `anchors` gives the controls that each
// open a menu on it as it shows now, at this size. Each is opened in turn.
struct MenuScene
{
    const char *name;
    std::function<bool(StaffConsole &, QTemporaryDir &)> prepare;
    std::function<QList<QWidget *>(StaffConsole &)> anchors;
};

template<class W>
inline W *firstVisible(StaffConsole &c)
{
    for (W *w : c.window.findChildren<W *>())
        if (w->isVisibleTo(&c.window))
            return w;
    return nullptr;
}

// Every select of the page as it shows now that opens its menu.
inline QList<QWidget *> selects(StaffConsole &c)
{
    QList<QWidget *> out;
    for (staff::HrSelectBase *select : c.router->currentPage()->findChildren<staff::HrSelectBase *>())
        if (select->isVisibleTo(&c.window) && select->isInteractive())
            out << select;
    return out;
}

// Opens the menu of `anchor` as a click on it does.
inline void openFrom(QWidget *anchor)
{
    if (auto *select = qobject_cast<staff::HrSelectBase *>(anchor))
        select->openMenu();
    else if (auto *button = qobject_cast<QAbstractButton *>(anchor))
        button->click();
}

// A page, with a tab of it chosen.
inline std::function<bool(StaffConsole &, QTemporaryDir &)> pageAt(const QString &location, const QString &tab = {})
{
    return [location, tab](StaffConsole &c, QTemporaryDir &) {
        return c.open(location) && (tab.isEmpty() || chooseTab(c, tab));
    };
}

inline const std::vector<MenuScene> &menuScenes()
{
    static const std::vector<MenuScene> all{
        // The report's ⋮ menu.
        {"report menu", pageAt(u"/hr/inbox/41"_s),
         [](StaffConsole &c) -> QList<QWidget *> {
             // On a phone the report is a page of its own with its own bar.
             if (auto *header = firstVisible<staff::DetailHeader>(c))
                 return {header->menuButton()};
             if (auto *phone = firstVisible<staff::PhoneReview>(c))
                 return {phone->menuButton()};
             return {};
         }},
        // The exports' selects (a month, a person).
        // (The serial device's selects stay disabled: no ports in this build.)
        {"export selects", pageAt(u"/hr/tools"_s), selects},
        // A row's attendance code on the daily sheet.
        {"attendance code", pageAt(u"/hr/attendance"_s),
         [](StaffConsole &c) -> QList<QWidget *> {
             auto *page = firstVisible<staff::HrAttendanceScreen>(c);
             staff::DayRow *row = page && page->dailyView() ? page->dailyView()->rowFor(u"e1"_s) : nullptr;
             if (!row || !row->codeSelect()->isVisibleTo(&c.window))
                 return {};
             return {row->codeSelect()};
         }},
        // The last holiday's ⋮ menu, the one nearest the window's foot.
        {"holiday menu", [](StaffConsole &c, QTemporaryDir &) { return holidays(c) != nullptr; },
         [](StaffConsole &c) -> QList<QWidget *> {
             auto *tab = firstVisible<staff::settings::HolidaysTab>(c);
             if (!tab || tab->rows().isEmpty() || !tab->rows().constLast()->menuButton())
                 return {};
             return {tab->rows().constLast()->menuButton()};
         }},
        {"company selects", pageAt(u"/hr/settings"_s, u"Company profile"_s), selects},
        {"report rule selects", pageAt(u"/hr/settings"_s, u"DPR rules"_s), selects},
        {"employee form selects", pageAt(u"/hr/employees/new"_s), selects},
        // The column a file's column maps to, in the import wizard.
        {"import mapping", [](StaffConsole &c, QTemporaryDir &dir) { return wizardAt(c, 2, dir); },
         [](StaffConsole &c) -> QList<QWidget *> {
             // Each file column's select is named by what it does.
             for (auto *select : c.router->currentPage()->findChildren<Pressable *>())
                 if (select->accessibleName().startsWith(u"Maps to for "_s) && select->isVisibleTo(&c.window))
                     return {select};
             return {};
         }},
    };
    return all;
}

// The menu open over the window: the design system's, or a bare one.
inline QWidget *openMenu()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if ((qobject_cast<PopupMenu *>(top) || qobject_cast<QMenu *>(top)) && top->isVisible())
            return top;
    return nullptr;
}

} // namespace vuv::test
