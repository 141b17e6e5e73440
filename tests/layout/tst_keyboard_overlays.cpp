// The dialogs, drawers and sheets of both areas, and the states a page shows
// only after a person did something (each step of the import wizard), by
// keyboard alone: each opened as a person with the keyboard opens it, walked
// at a desktop's width and a phone's in both themes (a dialog's Tab stays
// inside it, and Shift+Tab walks its stops back); a dialog closed by Escape
// gives the focus back to what opened it, and so does a pop-up menu.

#include "../app/employee/EmployeeApp.h"
#include "KeyboardSweep.h"
#include "StaffScenes.h"

#include "features/employee/report_editor/DprEditorScreen.h"
#include "theme/Fonts.h"
#include "ui/VuvIconButton.h"

#include <QLineEdit>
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

// Today's report in the editor with something typed in it: its ⋮ shows once
// there is a draft. Null when it does not.
employee::DprEditorScreen *editorWithDraft(EmployeeApp &app)
{
    auto *editor = app.window.findChild<employee::DprEditorScreen *>();
    if (!editor)
        return nullptr;
    for (int i = 0; i < 20 && !editor->moreButton()->isVisibleTo(&app.window); ++i) {
        for (QLineEdit *field : editor->findChildren<QLineEdit *>())
            if (field->isVisibleTo(&app.window) && field->isEnabled() && !field->isReadOnly()) {
                field->setFocus(Qt::TabFocusReason);
                QTest::keyClicks(field, u"Stock audit"_s);
                break;
            }
        app.settle();
    }
    return editor->moreButton()->isVisibleTo(&app.window) ? editor : nullptr;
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
             employee::DprEditorScreen *editor = editorWithDraft(app);
             if (!editor)
                 return false;
             // Its first entry, as the arrows and Enter choose it.
             activate(editor->moreButton());
             app.settle();
             QWidget *menu = openMenu();
             if (!menu)
                 return false;
             QWidget *keys = QApplication::focusWidget() ? QApplication::focusWidget() : menu;
             QTest::keyClick(keys, Qt::Key_Down);
             QTest::keyClick(keys, Qt::Key_Return);
             app.settle();
             return OverlayHost::of(&app.window)->topRoute() != nullptr;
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
    // Each walk starts where the dialog put the focus as it opened.
    const QPointer<QWidget> opensOn = overlay ? QApplication::focusWidget() : nullptr;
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
            if (opensOn && opensOn->isVisible()) {
                opensOn->setFocus(Qt::OtherFocusReason);
                settle();
            }
            QVERIFY2(!overlay || host->topRoute(), qPrintable(where + u" closed"_s));
            const QStringList faults =
                overlay ? walkByKeyboard(app.window, host->topRoute()->panel(), settle, nullptr, true)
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

// Each pop-up menu of `anchors`, from its control focused: Enter opens it
// with the keys in it, and Escape closes it with the focus back on the
// control. Gives what fails.
QStringList menuFaults(const QList<QPointer<QWidget>> &anchors, const std::function<void()> &settle)
{
    QStringList faults;
    for (const QPointer<QWidget> &anchor : std::as_const(anchors)) {
        if (!anchor)
            continue;
        // A select's stop is the control it hands its focus to.
        QWidget *stop = anchor;
        while (stop->focusProxy())
            stop = stop->focusProxy();
        const QString name = stopName(stop);
        stop->setFocus(Qt::TabFocusReason);
        settle();
        if (QApplication::focusWidget() != stop) {
            faults << name + u" takes no focus"_s;
            continue;
        }
        QTest::keyClick(stop, Qt::Key_Return);
        settle();
        QWidget *menu = openMenu();
        if (!menu) {
            faults << u"Enter on %1 opens no menu"_s.arg(name);
            continue;
        }
        QWidget *keys = QApplication::focusWidget();
        if (!keys || !(keys == menu || menu->isAncestorOf(keys)))
            faults << u"the menu of %1 leaves the keys to %2"_s.arg(name, keys ? stopName(keys) : u"nothing"_s);
        QTest::keyClick(keys ? keys : menu, Qt::Key_Escape);
        settle();
        if (QWidget *still = openMenu()) {
            faults << u"Escape leaves the menu of %1 open"_s.arg(name);
            still->close();
            settle();
        } else if (QApplication::focusWidget() != stop) {
            faults << u"Escape gives the focus to %1, not back to %2"_s.arg(
                QApplication::focusWidget() ? stopName(QApplication::focusWidget()) : u"nothing"_s, name);
        }
    }
    return faults;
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
    void staffMenuByKeyboard_data();
    void staffMenuByKeyboard();
    void employeeMenuByKeyboard();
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
    sweepScene(
        console, driver, QString::fromLatin1(s.name), [&] { return s.open(console, dir); }, sweep);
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

void tst_KeyboardOverlays::staffMenuByKeyboard_data()
{
    QTest::addColumn<int>("scene");
    for (std::size_t i = 0; i < menuScenes().size(); ++i)
        QTest::newRow(menuScenes()[i].name) << int(i);
}

// Each pop-up menu of the page by keyboard (see menuFaults()).
void tst_KeyboardOverlays::staffMenuByKeyboard()
{
    QFETCH(int, scene);
    const MenuScene &s = menuScenes()[std::size_t(scene)];
    ManualAnimationDriver driver;
    QTemporaryDir dir;
    StaffConsole console;
    QVERIFY(console.start(1280, 820));
    QApplication::setActiveWindow(&console.window);
    QVERIFY2(s.prepare(console, dir), s.name);
    const auto settle = [&] {
        driver.advance(1000);
        QCoreApplication::processEvents();
    };
    // The page's data comes in a moment after it opens.
    QList<QPointer<QWidget>> anchors;
    QVERIFY2(waitFor(console,
                     [&] {
                         const QList<QWidget *> found = s.anchors(console);
                         anchors = QList<QPointer<QWidget>>(found.cbegin(), found.cend());
                         return !anchors.isEmpty();
                     }),
             s.name);
    // The offscreen platform may take the window's activation away as the
    // page changes; a person works in the window in front.
    QApplication::setActiveWindow(&console.window);
    settle();
    const QStringList faults = menuFaults(anchors, settle);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// The editor's ⋮ menu by keyboard (see menuFaults()).
void tst_KeyboardOverlays::employeeMenuByKeyboard()
{
    ManualAnimationDriver driver;
    EmployeeApp app;
    QVERIFY(app.start(1280, 820));
    QVERIFY(app.open(u"/dpr/2025-06-09"_s));
    employee::DprEditorScreen *editor = editorWithDraft(app);
    QVERIFY(editor);
    QApplication::setActiveWindow(&app.window);
    const auto settle = [&] {
        driver.advance(1000);
        QCoreApplication::processEvents();
    };
    settle();
    const QStringList faults = menuFaults({QPointer<QWidget>(editor->moreButton())}, settle);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

QTEST_MAIN(tst_KeyboardOverlays)
#include "tst_keyboard_overlays.moc"
