#pragma once

// Every page of an area walked by keyboard (KeyboardWalk.h) at the widths of
// a desktop and of a phone, in both themes, each fault held against the
// area's list of faults known and not yet mended (Sweep's list).

#include "KeyboardWalk.h"
#include "ManualAnimationDriver.h"
#include "Sweep.h"

#include "state/ThemeModeController.h"

namespace vuv::test {

inline constexpr int kKeyboardWidths[] = {1280, 360};

// Walks each of `pages` of `app` (an EmployeeApp or a StaffConsole) and
// records what it finds on `sweep`.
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
                QWidget *page = app.router->currentPage();
                for (const QString &fault : walkByKeyboard(app.window, page, settle))
                    sweep.record(app.window, location, dark, fault);
            }
        }
    }
    mode.set(ThemeMode::light);
    app.settle();
}

} // namespace vuv::test
