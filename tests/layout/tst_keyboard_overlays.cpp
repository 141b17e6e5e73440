// The dialogs, drawers and sheets of both areas, and the states a page shows
// only after a person did something (each step of the import wizard), by
// keyboard alone: each opened as a person with the keyboard opens it, walked
// at a desktop's width and a phone's in both themes (a dialog's Tab stays
// inside it); a dialog closed by Escape gives the focus back to what opened
// it.

#include "../app/employee/EmployeeApp.h"
#include "KeyboardSweep.h"
#include "StaffScenes.h"

#include "features/employee/report_editor/DprEditorScreen.h"
#include "theme/Fonts.h"
#include "ui/VuvIconButton.h"

#include <QTemporaryDir>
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

// The sheets and dialogs an employee opens, by keyboard.
struct EmployeeScene
{
    const char *name;
    const char *location;
    std::function<bool(EmployeeApp &)> open;
};

const std::vector<EmployeeScene> &employeeScenes()
{
    static const std::vector<EmployeeScene> all{
        {"sign out", "/me",
         [](EmployeeApp &app) {
             QAbstractButton *b = buttonLabelled(&app.window, u"Sign out"_s);
             if (!b)
                 return false;
             activate(b);
             app.settle();
             return true;
         }},
        // The garden's evening call: the time sheet.
        {"reminder time", "/me",
         [](EmployeeApp &app) {
             for (QAbstractButton *b : app.window.findChildren<QAbstractButton *>())
                 if (b->isVisibleTo(&app.window) && b->accessibleName().startsWith(u"Reminder time "_s)) {
                     activate(b);
                     app.settle();
                     return true;
                 }
             return false;
         }},
        // The editor's "Discard this draft?" sheet, from its ⋮ menu.
        {"discard draft", "/dpr/2025-06-09",
         [](EmployeeApp &app) {
             auto *editor = app.window.findChild<employee::DprEditorScreen *>();
             if (!editor)
                 return false;
             focusOpener(editor->moreButton());
             runDetached(editor, editor->confirmDiscard());
             app.settle();
             return true;
         }},
    };
    return all;
}

// Opens a scene with `open`, then walks it by keyboard as the top says, the
// faults recorded on `sweep`.
template<class App>
void sweepScene(App &app, ManualAnimationDriver &driver, const QString &name, const std::function<bool()> &open,
                Sweep &sweep)
{
    const auto settle = [&] {
        driver.advance(1000);
        QCoreApplication::processEvents();
    };
    QApplication::setActiveWindow(&app.window);
    QVERIFY2(open(), qPrintable(name));
    settle();
    OverlayHost *host = OverlayHost::of(&app.window);
    QVERIFY(host);
    const bool overlay = host->topRoute() != nullptr;
    const QString where = app.router->location() + u" › "_s + name;
    // Escape first, at the size it opened at: a phone's width may rebuild the
    // page under it, and the control that opened it with it. Then open again.
    if (overlay) {
        for (const QString &fault : escapeGivesTheFocusBack(app.window, settle))
            sweep.record(app.window, where, false, fault);
        QVERIFY2(open(), qPrintable(name));
        settle();
        QVERIFY2(host->topRoute(), qPrintable(where + u" did not open again"_s));
    }
    auto &mode = app.container().notifier(themeModeProvider);
    for (const bool dark : {false, true}) {
        mode.set(dark ? ThemeMode::dark : ThemeMode::light);
        for (int i = 0; i < 4; ++i) {
            app.settle();
            settle();
        }
        for (const int width : kKeyboardWidths) {
            app.resize(width, 820);
            settle();
            QVERIFY2(!overlay || host->topRoute(), qPrintable(where + u" closed"_s));
            const QStringList faults = overlay
                                           ? walkByKeyboard(app.window, host->topRoute()->panel(), settle, nullptr, true)
                                           : walkByKeyboard(app.window, app.router->currentPage(), settle);
            for (const QString &fault : faults)
                sweep.record(app.window, where, dark, fault);
        }
    }
    if (overlay && host->topRoute())
        host->topRoute()->close();
    mode.set(ThemeMode::light);
    app.settle();
}

QString sweepName(const char *area, const char *scene)
{
    return u"%1-keyboard-scene-"_s.arg(QLatin1String(area)) +
           QString::fromLatin1(scene).replace(u' ', u'-').remove(u':');
}

} // namespace

class tst_KeyboardOverlays : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(registerFonts());
        scenesByKeyboard() = true;
    }
    void staffSceneByKeyboard_data();
    void staffSceneByKeyboard();
    void employeeSceneByKeyboard_data();
    void employeeSceneByKeyboard();
};

void tst_KeyboardOverlays::staffSceneByKeyboard_data()
{
    QTest::addColumn<int>("scene");
    for (std::size_t i = 0; i < scenes().size(); ++i)
        QTest::newRow(scenes()[i].name) << int(i);
}

void tst_KeyboardOverlays::staffSceneByKeyboard()
{
    QFETCH(int, scene);
    const Scene &s = scenes()[std::size_t(scene)];
    Sweep sweep(sweepName("staff", s.name), knownFaults());
    ManualAnimationDriver driver;
    QTemporaryDir dir;
    StaffConsole console;
    QVERIFY(console.start(1280, 820));
    sweepScene(console, driver, QString::fromLatin1(s.name), [&] { return s.open(console, dir); }, sweep);
    QVERIFY(!QTest::currentTestFailed());
    VUV_EXPECT_SWEEP_CLEAN(sweep);
}

void tst_KeyboardOverlays::employeeSceneByKeyboard_data()
{
    QTest::addColumn<int>("scene");
    for (std::size_t i = 0; i < employeeScenes().size(); ++i)
        QTest::newRow(employeeScenes()[i].name) << int(i);
}

void tst_KeyboardOverlays::employeeSceneByKeyboard()
{
    QFETCH(int, scene);
    const EmployeeScene &s = employeeScenes()[std::size_t(scene)];
    Sweep sweep(sweepName("employee", s.name), knownFaults());
    ManualAnimationDriver driver;
    EmployeeApp app;
    QVERIFY(app.start(1280, 820));
    const QString location = QString::fromLatin1(s.location);
    sweepScene(
        app, driver, QString::fromLatin1(s.name), [&] { return app.open(location) && s.open(app); }, sweep);
    QVERIFY(!QTest::currentTestFailed());
    VUV_EXPECT_SWEEP_CLEAN(sweep);
}

QTEST_MAIN(tst_KeyboardOverlays)
#include "tst_keyboard_overlays.moc"
