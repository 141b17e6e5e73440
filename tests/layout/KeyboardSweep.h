#pragma once

// Every page of an area walked by keyboard (KeyboardWalk.h) at the widths of
// a desktop and of a phone, in both themes, and every tab of each page's tab
// strips opened and walked in turn; each fault held against the area's list
// of faults known and not yet mended (Sweep's list).

#include "KeyboardWalk.h"
#include "ManualAnimationDriver.h"
#include "Sweep.h"

#include "ui/Pressable.h"

#include "state/ThemeModeController.h"
#include "ui/OverlayHost.h"
#include "ui/VuvLabel.h"

#include <QAccessible>
#include <QPointer>

namespace vuv::test {

inline constexpr int kKeyboardWidths[] = {1280, 360};

// Walks each of `pages` of `app` (an EmployeeApp or a StaffConsole) and
// records what it finds on `sweep`.
// A tab of a strip inside `page` that a screen reader calls a page tab.
inline bool isTabOf(const QWidget *page, Pressable *control)
{
    if (!control->isCheckable() || !control->hasAction() || !control->isVisibleTo(page->window()))
        return false;
    QAccessibleInterface *said = QAccessible::queryAccessibleInterface(control);
    return said && said->role() == QAccessible::PageTab;
}

// The page's tabs by name, in the order they stand.
inline QList<Pressable *> tabsOf(QWidget *page)
{
    QList<Pressable *> tabs;
    for (Pressable *control : page->findChildren<Pressable *>())
        if (isTabOf(page, control))
            tabs << control;
    return tabs;
}

inline QString tabName(Pressable *tab)
{
    return QAccessible::queryAccessibleInterface(tab)->text(QAccessible::Name);
}

// Return on the current row of each table of the page whose rows open
// (the payroll register's drawer, a person's page) must open it, as a click
// on the row does: the page changes or a drawer or dialog comes. What it
// opened is closed again and the page shown as it was.
inline QStringList escapeGivesTheFocusBack(QWidget &window, const std::function<void()> &settle);

template<class App>
void enterOpensRows(App &app, const QString &location, const QString &where, bool dark,
                    const std::function<void()> &settle, Sweep &sweep)
{
    QWidget *page = app.router->currentPage();
    OverlayHost *host = OverlayHost::of(&app.window);
    for (staff::FrozenBody *body : page->findChildren<staff::FrozenBody *>()) {
        if (!body->isVisibleTo(&app.window) || !body->table()->params().onRowTap ||
            body->table()->params().rowCount <= 0)
            continue;
        const QString name = stopName(body);
        body->setFocus(Qt::TabFocusReason);
        settle();
        const QPointer<OverlayRoute> before = host ? host->topRoute() : nullptr;
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : body, Qt::Key_Return);
        app.settle();
        settle();
        const bool overlay = host && host->topRoute() && host->topRoute() != before;
        const bool moved = app.router->location() != location;
        if (!overlay && !moved)
            sweep.record(app.window, where, dark, QStringLiteral("Return on a row of %1 opens nothing").arg(name));
        if (overlay)
            escapeGivesTheFocusBack(app.window, settle);
        if (moved) {
            app.open(location);
            settle();
        }
        // One table's rows at a time: the page may have been built again.
        break;
    }
}

// Painted cells that tell more than they show (a day's mark and times, in a
// tooltip for the pointer) are cells the keyboard stands on: Right on the
// table's body moves to a cell that a screen reader hears as the focused
// child, by a name, and that the page tells in words a person sees.
inline QStringList cellsAreTold(QWidget &window, QWidget *page, const std::function<void()> &settle)
{
    QStringList faults;
    for (staff::FrozenBody *body : page->findChildren<staff::FrozenBody *>()) {
        const staff::FrozenTableParams &params = body->table()->params();
        if (!body->isVisibleTo(&window) || params.rowCount <= 0 || !params.rowParts || !params.cellToolTip)
            continue;
        const QList<staff::FrozenRowPart> parts = params.rowParts(0);
        if (parts.isEmpty() ||
            std::any_of(parts.cbegin(), parts.cend(), [](const staff::FrozenRowPart &part) { return part.acts; }))
            continue;
        const QString name = stopName(body);
        body->setFocus(Qt::TabFocusReason);
        settle();
        QTest::keyClick(body, Qt::Key_Right);
        settle();
        QAccessibleInterface *table = QAccessible::queryAccessibleInterface(body);
        QAccessibleInterface *cell = table ? table->focusChild() : nullptr;
        if (!cell || cell->role() != QAccessible::Cell || !cell->state().focused) {
            faults << QStringLiteral("the arrows on %1 stand on no cell a screen reader hears").arg(name);
        } else if (const QString words = cell->text(QAccessible::Name); words.trimmed().isEmpty()) {
            faults << QStringLiteral("the current cell of %1 has no accessible name").arg(name);
        } else {
            const QList<VuvLabel *> labels = window.findChildren<VuvLabel *>();
            const bool told = std::any_of(labels.cbegin(), labels.cend(), [&](const VuvLabel *label) {
                return label->isVisible() && label->shownText() == words && !shownInWindow(label, &window).isEmpty();
            });
            if (!told)
                faults << QStringLiteral("the current cell of %1, \"%2\", is told nowhere on the page")
                              .arg(name, words.left(40));
        }
        body->clearFocus();
        settle();
    }
    return faults;
}

// Presses `control` by the keyboard, as a person who tabbed to it does, while
// what it starts is still running (the server holds its answer), and gives
// the faults: the focus left it (or went elsewhere than `handsTo`, the field
// it hands the focus to), a screen reader is not told it is busy or is told
// it is disabled, or Tab and Shift+Tab do not bring the focus back to it.
inline QStringList pressWhileBusy(QWidget *control, const std::function<void()> &settle, QWidget *handsTo = nullptr)
{
    if (!control || !control->isVisible())
        return {QStringLiteral("nothing to press")};
    const QString name = stopName(control);
    control->setFocus(Qt::TabFocusReason);
    settle();
    QTest::keyClick(control, Qt::Key_Return);
    settle();
    QStringList faults;
    QWidget *want = handsTo ? handsTo : control;
    QWidget *focus = QApplication::focusWidget();
    if (focus != want)
        return {QStringLiteral("pressing %1 leaves the focus on %2, not on %3")
                    .arg(name, focus ? stopName(focus) : QStringLiteral("nothing"), stopName(want))};
    if (want == control) {
        QAccessibleInterface *said = QAccessible::queryAccessibleInterface(control);
        if (!said || !said->state().busy)
            faults << QStringLiteral("%1 is not told busy while its call runs").arg(name);
        if (said && (said->state().disabled || !said->state().focusable))
            faults << QStringLiteral("%1 is told disabled while its call runs").arg(name);
    }
    QTest::keyClick(want, Qt::Key_Tab);
    settle();
    QWidget *next = QApplication::focusWidget();
    if (!next || next == want)
        return faults << QStringLiteral("Tab from busy %1 goes nowhere").arg(stopName(want));
    QTest::keyClick(next, Qt::Key_Backtab, Qt::ShiftModifier);
    settle();
    if (QApplication::focusWidget() != want)
        faults << QStringLiteral("Shift+Tab does not come back to busy %1").arg(stopName(want));
    return faults;
}

// Walks the page the router shows now, then opens each of its tabs not yet
// walked (by a click, as a mouse would: the keyboard's way to a tab is the
// walk's own business) and walks the page again, the fault's place naming
// the tab: "/hr/settings · Holidays". The tab first shown is shown again at
// the end.
template<class App>
void walkPageAndTabs(App &app, const QString &location, bool dark, const std::function<void()> &settle, Sweep &sweep)
{
    QWidget *page = app.router->currentPage();
    for (const QString &fault : walkByKeyboard(app.window, page, settle) + cellsAreTold(app.window, page, settle))
        sweep.record(app.window, location, dark, fault);
    enterOpensRows(app, location, location, dark, settle, sweep);
    page = app.router->currentPage();
    QStringList walked;
    QPointer<Pressable> first;
    for (Pressable *tab : tabsOf(page))
        if (tab->isChecked()) {
            walked << tabName(tab);
            if (!first)
                first = tab;
        }
    for (int opened = 0; opened < 16; ++opened) {
        page = app.router->currentPage();
        Pressable *next = nullptr;
        for (Pressable *tab : tabsOf(page))
            if (!tab->isChecked() && !walked.contains(tabName(tab))) {
                next = tab;
                break;
            }
        if (!next)
            break;
        const QString name = tabName(next);
        walked << name;
        next->click();
        // What the tab reads from the server is in before the walk: rows
        // that came in half-way would stand in one direction's round and
        // not the other's.
        for (int i = 0; i < 4; ++i) {
            app.settle();
            settle();
        }
        // The offscreen platform may take the window's activation away on
        // the way (as the page changes); the walk starts, as a person's
        // would, in the window in front.
        QApplication::setActiveWindow(&app.window);
        settle();
        const QString where = location + QStringLiteral(" · ") + name;
        if (qEnvironmentVariableIsSet("VUV_KEYBOARD_TRACE"))
            qInfo().noquote() << "tab" << where << QApplication::activeWindow() << QApplication::focusWidget()
                              << app.router->currentPage();
        for (const QString &fault : walkByKeyboard(app.window, app.router->currentPage(), settle) +
                                        cellsAreTold(app.window, app.router->currentPage(), settle))
            sweep.record(app.window, where, dark, fault);
        if (app.router->location() == location)
            enterOpensRows(app, location, location, dark, settle, sweep);
    }
    if (first && !first->isChecked())
        first->click();
    // What the tabs set going (a page's loading, its window activation)
    // ends here, not in the next page's walk.
    for (int i = 0; i < 4; ++i) {
        app.settle();
        settle();
    }
    QApplication::setActiveWindow(&app.window);
    settle();
}

// Closes the dialog, drawer or sheet on top of `window` by Escape, as a person
// does, and gives the faults: it stays open, or the focus does not go back to
// what had it when it opened (a control that opened it). One that cannot be
// dismissed (work it must report is running) is left open.
inline QStringList escapeGivesTheFocusBack(QWidget &window, const std::function<void()> &settle)
{
    OverlayHost *host = OverlayHost::of(&window);
    const QPointer<OverlayRoute> route = host ? host->topRoute() : nullptr;
    if (!route)
        return {QStringLiteral("nothing open to close")};
    if (!route->isDismissible())
        return {};
    const QPointer<QWidget> opener = route->previousFocus();
    const QString openerName = opener ? stopName(opener) : QString();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_Escape);
    // Out of the way of its leaving, and past the turn on which it is gone.
    for (int i = 0; i < 6; ++i)
        settle();
    QStringList faults;
    if (route && host->routes().contains(route.data()))
        return {QStringLiteral("Escape leaves it open")};
    QWidget *now = QApplication::focusWidget();
    if (qEnvironmentVariableIsSet("VUV_KEYBOARD_TRACE"))
        qInfo().noquote() << "escape: opened from" << openerName << "focus now on" << (now ? stopName(now) : QString());
    if (!opener)
        faults << QStringLiteral("it opened with no focus to give back");
    else if (now != opener.data())
        faults << QStringLiteral("Escape gives the focus to %1, not back to %2 that opened it")
                      .arg(now ? stopName(now) : QStringLiteral("nothing"), openerName);
    return faults;
}

template<class App>
void walkEveryPage(App &app, ManualAnimationDriver &driver, const QStringList &pages, Sweep &sweep)
{
    auto &mode = app.container().notifier(themeModeProvider);
    const auto settle = [&] {
        driver.advance(1000);
        QCoreApplication::processEvents();
    };
    for (const bool dark : {false, true}) {
        mode.set(dark ? ThemeMode::dark : ThemeMode::light);
        for (int i = 0; i < 4; ++i) {
            app.settle();
            driver.advance(1000);
        }
        for (const int width : kKeyboardWidths) {
            for (const QString &location : pages) {
                // VUV_KEYBOARD_PAGE=<location>: that page alone.
                if (const QString only = qEnvironmentVariable("VUV_KEYBOARD_PAGE"); !only.isEmpty() && only != location)
                    continue;
                app.resize(width, 820);
                if (!app.open(location)) {
                    sweep.record(app.window, location, dark, QStringLiteral("did not open"));
                    continue;
                }
                QApplication::setActiveWindow(&app.window);
                settle();
                walkPageAndTabs(app, location, dark, settle, sweep);
            }
        }
    }
    mode.set(ThemeMode::light);
    app.settle();
}

} // namespace vuv::test
