// Every page of the employee area at every window size, in the light theme
// and then, switched while the pages live, in the dark one, with the long
// texts real people and real months bring.

#include "../app/biometric/BiometricDoubles.h"
#include "../app/employee/EmployeeApp.h"
#include "DesktopText.h"
#include "ManualAnimationDriver.h"
#include "Sweep.h"

#include "features/employee/garden_art/Revov.h"
#include "features/employee/garden_art/SpeechBubble.h"
#include "features/employee/report_editor/DprEditorScreen.h"
#include "features/employee/reports/ReplyBar.h"
#include "features/employee/today/GardenCard.h"
#include "features/shell/NavBars.h"
#include "platform/async/RunDetached.h"
#include "state/ThemeModeController.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "theme/Typography.h"
#include "ui/OverlayHost.h"
#include "ui/PopupMenu.h"
#include "ui/VuvIconButton.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QTextEdit>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// Faults of the employee pages found by this sweep and not yet mended. Each
// entry: page, widths, theme (empty: both), the message it gives. Empty this
// list as the pages are mended; the sweep writes the entries it no longer
// meets to employee-layout-faults.txt in the build's png folder.
std::vector<KnownFault> knownFaults()
{
    // An entry ({page, from width, to width, theme, message pattern}) holds
    // one back only while its mend is under way, with a comment saying which.
    return {};
}

// The same at the desktop's larger text sizes: every page at every width
// reads whole. An entry (as above) holds one back only while its mend is
// under way.
std::vector<KnownFault> largerTextFaults(qreal)
{
    return {};
}

// The employee server's answers with the long texts real data has: a long
// name, a long designation, November, September and December slips with half
// days, five-digit overtime, a holiday with a long name.
void scriptLongTexts(TestServer &server)
{
    using namespace fixtures;
    scriptEmployeeJune(server, u"Rath Yatra and Sant Kabir Jayanti (Ashadhi Bij)"_s);
    const Account venkatesh = employeeAccount(u"e1"_s, u"Venkatesh Venkatasubramanian"_s);
    server.on("GET", "/api/me", jsonReply(200, accountAnswer(venkatesh, false)));
    QJsonObject person = fixtures::employee();
    person["name"] = "Venkatesh Venkatasubramanian";
    person["designation"] = "Senior field service engineer";
    person["department"] = "Field operations";
    person["joiningDate"] = "2023-09-04";
    server.on("GET", "/api/me/profile",
              Reply::json(200, QJsonObject{{"employee", person},
                                           {"company", obj(R"({"name":"Vozivida Works and Services"})")},
                                           {"validUntil", "2026-03-31"},
                                           {"el", elBalance()}}));
    // The latest slip a long month with half a day unpaid, finalised in the
    // month after it.
    PayslipSummary november = summaryOf(u"2024-11"_s, 12345678, 28.5, 30, 12345);
    november.finalisedAt = u"2024-12-02T10:00:00Z"_s;
    server.on("GET", "/api/me/payslips",
              Reply::json(200, QJsonObject{{"payslips", QJsonArray{november.toJson(),
                                                                   summaryOf(u"2024-09"_s, 9876543, 28.5, 30).toJson(),
                                                                   summaryOf(u"2023-12"_s, 8765432).toJson()}},
                                           {"fy", 2024},
                                           {"fyNetPaise", 30987653}}));
    Payslip may = samplePayslip();
    may.yearMonth = u"2025-05"_s;
    may.employee.name = u"Venkatesh Venkatasubramanian"_s;
    may.employee.designation = u"Senior field service engineer"_s;
    may.line.employeeName = may.employee.name;
    may.line.otMinutes = 12345;
    may.line.otPayPaise = 4115000;
    may.finalisedAt = u"2025-06-01T20:00:00Z"_s;
    server.on("GET", "/api/me/payslips/2025-05", Reply::json(200, QJsonObject{{"payslip", may.toJson()}}));
    server.on("GET", "/api/me/notifications", Reply::json(200, obj(R"({"unread":2,"notifications":[
                  {"id":8,"kind":"comment","title":"Meera Iyer commented on your 6 Jun report",
                   "body":"Please add the name of the vendor and the site address to the second task.",
                   "link":"report:2025-06-06","createdAt":"2025-06-08T10:00:00Z","read":false},
                  {"id":7,"kind":"reviewed","title":"Meera Iyer reviewed your 6 Jun report","body":"Neat work.",
                   "link":"report:2025-06-06","createdAt":"2025-06-07T10:00:00Z","read":false}]})")));
}

} // namespace

class tst_LayoutEmployee : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }
    void everyPageFitsEverySize();
    void everyPageFitsBetweenTheSweepWidths();
    void everyPageAtLargerText_data();
    void everyPageAtLargerText();
    void replyBoxAtLargerText_data();
    void replyBoxAtLargerText();
    void todayWithoutAttendanceFits();
    void todaysMainActionShowsAboveTheBar_data();
    void todaysMainActionShowsAboveTheBar();
    void signOutDialogFits();
    void everySceneFitsEverySize_data();
    void everySceneFitsEverySize();
    void everyMenuFitsEverySize();
};

// Each page is opened once and the one window is resized through every size,
// what a person does who drags the window's edge; then the theme is switched
// while the page stays open and the walk is done again. The theme a page
// opens in alternates, so each page is seen built in one theme and switched
// to the other.
void tst_LayoutEmployee::everyPageFitsEverySize()
{
    Sweep sweep(u"employee-layout"_s, knownFaults());
    sweep.scrollOnlyAtHeight(kSweepHeights[0]);
    // The theme's blend, entrances and bars are moved to their end before each check.
    ManualAnimationDriver driver;
    EmployeeApp app;
    scriptLongTexts(app.h.server);
    QVERIFY(app.start(1280, 820));
    auto &mode = app.container().notifier(themeModeProvider);
    bool dark = false;
    const auto switchTheme = [&](bool toDark) {
        dark = toDark;
        mode.set(dark ? ThemeMode::dark : ThemeMode::light);
        for (int i = 0; i < 4; ++i) {
            app.settle();
            driver.advance(1000);
        }
    };
    switchTheme(false);
    for (const QString &location : kEmployeePages) {
        app.resize(1280, 820);
        QVERIFY2(app.open(location), qPrintable(location));
        for (int round = 0; round < 2; ++round) {
            if (round == 1)
                switchTheme(!dark);
            for (const int height : kSweepHeights)
                for (const int width : kSweepWidths) {
                    app.resize(width, height);
                    driver.advance(1000);
                    QCoreApplication::processEvents();
                    sweep.check(app.window, location, dark);
                    // Where a snack stands depends on the size, not on the theme.
                    if (!dark && height == kSweepHeights[0])
                        sweep.checkUnderASnack(app.window, driver, location, dark);
                }
        }
    }
    mode.set(ThemeMode::light);
    app.settle();
    VUV_EXPECT_SWEEP_CLEAN(sweep);
}

// The sweep's widths are a few of the many a window is dragged through: a
// line that fits at 800 and at 1056 can be cut at 860. Every 10 px, once, in
// the light theme and at a short height, where a scroll bar narrows the page
// (as the room kept for a snack at the foot also brings one).
void tst_LayoutEmployee::everyPageFitsBetweenTheSweepWidths()
{
    Sweep sweep(u"employee-layout-between"_s, knownFaults());
    // The first screen only: what lies below it was walked at the sweep's sizes.
    sweep.scrollOnlyAtHeight(1);
    ManualAnimationDriver driver;
    EmployeeApp app;
    scriptLongTexts(app.h.server);
    QVERIFY(app.start(1280, 820));
    for (const QString &location : kEmployeePages) {
        app.resize(1280, 820);
        QVERIFY2(app.open(location), qPrintable(location));
        for (int width = 360; width <= 1920; width += 10) {
            app.resize(width, 560);
            driver.advance(1000);
            QCoreApplication::processEvents();
            sweep.check(app.window, location, false);
        }
    }
    VUV_EXPECT_SWEEP_CLEAN(sweep);
}

void tst_LayoutEmployee::everyPageAtLargerText_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::newRow("1.0") << 1.0;
    QTest::newRow("1.25") << 1.25;
    QTest::newRow("1.5") << 1.5;
}

// The desktop's text at 1.25 and 1.5 (and at 1.0 to hold them to), changed
// while the program runs: every page shows every word whole, first laid out
// at a phone's width and then widened to a desktop's and narrowed again, in
// both themes. The machine has a fingerprint reader, so Me offers the unlock
// with it.
void tst_LayoutEmployee::everyPageAtLargerText()
{
    QFETCH(qreal, scale);
    Sweep sweep(u"employee-layout-text-"_s + QString::number(scale), largerTextFaults(scale));
    ManualAnimationDriver driver;
    ScriptedBiometric reader;
    EmployeeApp app({biometricAuthProvider.overrideWithValue(&reader)});
    scriptLongTexts(app.h.server);
    QVERIFY(app.start(1280, 820));
    const DesktopText largerText(scale);
    auto &mode = app.container().notifier(themeModeProvider);
    for (const bool dark : {false, true}) {
        mode.set(dark ? ThemeMode::dark : ThemeMode::light);
        for (int i = 0; i < 4; ++i) {
            app.settle();
            driver.advance(1000);
        }
        for (const QString &location : kEmployeePages) {
            app.resize(360, 820);
            QVERIFY2(app.open(location), qPrintable(location));
            for (const int width : {360, 390, 768, 1280, 1920, 360}) {
                app.resize(width, 820);
                driver.advance(1000);
                QCoreApplication::processEvents();
                sweep.check(app.window, location, dark);
            }
        }
    }
    mode.set(ThemeMode::light);
    app.settle();
    VUV_EXPECT_SWEEP_CLEAN(sweep);
}

void tst_LayoutEmployee::replyBoxAtLargerText_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<qreal>("scale");
    for (const int width : {360, 1280})
        for (const qreal scale : {1.25, 1.5})
            QTest::addRow("%d at %g", width, scale) << width << scale;
}

// A reply typed under a filed report, then the desktop's text made larger
// while it shows: every line of the box shows whole in it, the tails of g,
// j, p, q and y too; sent, the box is one line again, and the screen shows
// what the page paints, nothing of the old lines left under the new one.
void tst_LayoutEmployee::replyBoxAtLargerText()
{
    QFETCH(int, width);
    QFETCH(qreal, scale);
    ManualAnimationDriver driver;
    EmployeeApp app;
    scriptLongTexts(app.h.server);
    QVERIFY(app.start(width, 820));
    QVERIFY(app.open(u"/reports/2025-06-06"_s));
    employee::ReplyBar *bar = nullptr;
    for (int round = 0; round < 20 && !bar; ++round) {
        app.settle();
        for (employee::ReplyBar *shown : app.window.findChildren<employee::ReplyBar *>())
            if (shown->isVisibleTo(&app.window))
                bar = shown;
    }
    QVERIFY(bar);
    employee::ReplyEdit *edit = bar->edit();
    edit->setFocus();
    QTest::keyClicks(edit,
                     u"Going ahead, typing quietly and happily, yes; plenty of tails: gjpqy gjpqy gjpqy, and more"_s);
    app.settle();
    const auto settle = [&] {
        app.settle();
        driver.advance(1000);
        QCoreApplication::processEvents();
    };
    const auto linesShowWhole = [&](const QString &when) {
        // Where the box shows its lines: its viewport, inside the box.
        const QRect shown = edit->viewport()->geometry() & edit->contentsRect();
        const QFontMetricsF metrics(edit->font());
        QTextCursor line(edit->document());
        do {
            const QRect at = edit->cursorRect(line).translated(edit->viewport()->pos());
            const qreal inkBottom = at.top() + metrics.ascent() + metrics.descent();
            QVERIFY2(at.top() >= shown.top() && inkBottom <= shown.bottom() + 1,
                     qPrintable(u"%1: a line from %2 to %3 in a box showing %4 to %5 (%6 px high)"_s.arg(when)
                                    .arg(at.top())
                                    .arg(inkBottom)
                                    .arg(shown.top())
                                    .arg(shown.bottom() + 1)
                                    .arg(edit->height())));
        } while (line.movePosition(QTextCursor::Down));
    };
    linesShowWhole(u"typed"_s);
    {
        const DesktopText largerText(scale);
        settle();
        linesShowWhole(u"at the larger text"_s);
        if (QTest::currentTestFailed())
            return;
        const int typed = edit->height();
        bar->clear(); // what a sent reply leaves
        settle();
        linesShowWhole(u"sent"_s);
        QVERIFY2(edit->height() < typed, qPrintable(u"%1 px high after a send"_s.arg(edit->height())));
        const QRect box(bar->mapTo(&app.window, QPoint(0, 0)), bar->size());
        const QImage onScreen = app.window.screen()
                                    ->grabWindow(app.window.winId())
                                    .toImage()
                                    .copy(box)
                                    .convertToFormat(QImage::Format_RGB32);
        const QImage painted = app.window.grab(box).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(onScreen.size(), painted.size());
        QVERIFY2(onScreen == painted, "the screen shows what the bar no longer paints");
    }
    settle();
}

// Today on a day HR has not marked yet: the attendance tile holds a longer
// text, and the stat tiles must go one over the other before it is cut, also
// between the widths above.
void tst_LayoutEmployee::todayWithoutAttendanceFits()
{
    Sweep sweep(u"employee-today-layout"_s, knownFaults());
    // The theme\'s blend, entrances and bars are moved to their end before each check.
    ManualAnimationDriver driver;
    EmployeeApp app;
    scriptLongTexts(app.h.server);
    app.h.server.on("GET", "/api/me/attendance", Reply::json(500, QJsonObject{{"error", "Down"}}));
    QVERIFY(app.start(1280, 820));
    auto &mode = app.container().notifier(themeModeProvider);
    for (const bool dark : {false, true}) {
        mode.set(dark ? ThemeMode::dark : ThemeMode::light);
        for (int i = 0; i < 4; ++i) {
            app.settle();
            driver.advance(1000);
        }
        QList<int> widths(std::begin(kSweepWidths), std::end(kSweepWidths));
        widths << 1085 << 1100 << 1120 << 1142;
        for (const int width : widths) {
            app.resize(width, 820);
            driver.advance(1000);
            QCoreApplication::processEvents();
            sweep.check(app.window, u"/today unmarked"_s, dark);
        }
    }
    mode.set(ThemeMode::light);
    app.settle();
    VUV_EXPECT_SWEEP_CLEAN(sweep);
}

void tst_LayoutEmployee::todaysMainActionShowsAboveTheBar_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<qreal>("scale");
    // Whether the button shows on the first screen: at a phone's height and
    // a larger text, the greeting's lines alone take that room.
    QTest::addColumn<bool>("firstScreen");
    QTest::newRow("phone") << 360 << 640 << 1.0 << true;
    QTest::newRow("phone at 1.25") << 360 << 640 << 1.25 << false;
    QTest::newRow("phone at 1.5") << 360 << 640 << 1.5 << false;
    QTest::newRow("desktop") << 1280 << 820 << 1.0 << true;
    QTest::newRow("desktop at 1.25") << 1280 << 820 << 1.25 << true;
    QTest::newRow("desktop at 1.5") << 1280 << 820 << 1.5 << true;
}

// Today opens with its main button ("File today's DPR · open the bud") whole
// on the first screen, above the phone's bottom bar, whatever the mascot says:
// the speech bubble finds its room beside or above the bird, never on it,
// without pushing the button down.
void tst_LayoutEmployee::todaysMainActionShowsAboveTheBar()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(qreal, scale);
    QFETCH(bool, firstScreen);
    ManualAnimationDriver driver;
    EmployeeApp app;
    scriptLongTexts(app.h.server);
    const DesktopText largerText(scale);
    QVERIFY(app.start(width, height));
    driver.advance(1000);
    app.settle();
    auto *card = app.window.findChild<employee::GardenCard *>();
    QVERIFY(card && card->fileButton() && card->fileButton()->isVisibleTo(&app.window));
    QWidget *button = card->fileButton();
    // The longest lines the mascot says, one after the other.
    for (int tap = 0; tap < 8; ++tap) {
        const QRect shown(button->mapTo(&app.window, QPoint(0, 0)), button->size());
        int foot = app.window.height();
        if (auto *bar = app.window.findChild<BottomBar *>(); bar && bar->isVisibleTo(&app.window))
            foot = bar->mapTo(&app.window, QPoint(0, 0)).y();
        const QString state =
            u"%1 at %2×%3 saying \"%4\""_s.arg(button->accessibleName()).arg(width).arg(height).arg(card->speech());
        if (firstScreen) {
            QVERIFY2(shown.top() >= 0 && shown.bottom() < foot,
                     qPrintable(
                         u"%1: %2 to %3, the foot at %4"_s.arg(state).arg(shown.top()).arg(shown.bottom()).arg(foot)));
            QVERIFY2(button->visibleRegion().boundingRect() == button->rect(), qPrintable(state + u" is cut"_s));
        }
        // The bubble stands clear of the bird, inside the card.
        auto *bubble = card->findChild<employee::SpeechBubble *>();
        employee::TappableRevov *bird = card->mascot();
        QVERIFY(bubble && bubble->parentWidget() == bird->parentWidget());
        QVERIFY2(!bubble->geometry().intersects(bird->tapArea().translated(bird->pos())),
                 qPrintable(state + u": the bubble covers the bird"_s));
        QVERIFY2(QRect(QPoint(0, 0), card->size()).contains(QRect(bubble->mapTo(card, QPoint(0, 0)), bubble->size())),
                 qPrintable(state + u": the bubble stands out of the card"_s));
        card->mascot()->click();
        driver.advance(1000);
        QCoreApplication::processEvents();
    }
}

// The dialog over the Me page that asks before signing out.
void tst_LayoutEmployee::signOutDialogFits()
{
    Sweep sweep(u"employee-dialog-layout"_s, knownFaults());
    // The theme\'s blend, entrances and bars are moved to their end before each check.
    ManualAnimationDriver driver;
    EmployeeApp app;
    scriptLongTexts(app.h.server);
    QVERIFY(app.start(1280, 820));
    QVERIFY(app.open(u"/me"_s));
    QAbstractButton *signOut = buttonLabelled(&app.window, u"Sign out"_s);
    QVERIFY(signOut);
    signOut->click();
    app.settle();
    OverlayHost *host = OverlayHost::of(&app.window);
    QVERIFY(host && host->topRoute());
    auto &mode = app.container().notifier(themeModeProvider);
    atEverySize(app, driver,
                [&](bool dark) { sweep.check(app.window, u"/me › Sign out"_s, dark, host->topRoute()->panel()); });
    QVERIFY(!QTest::currentTestFailed());
    host->topRoute()->close();
    mode.set(ThemeMode::light);
    app.settle();
    VUV_EXPECT_SWEEP_CLEAN(sweep);
}

namespace {

// A sheet, dialog or page an employee opens from a page, and how: true when
// it showed.
struct Scene
{
    const char *name;
    const char *location;
    std::function<bool(EmployeeApp &)> open;
};

const std::vector<Scene> &scenes()
{
    static const std::vector<Scene> all{
        // The garden's evening call: the time sheet.
        {"reminder time", "/me",
         [](EmployeeApp &app) {
             for (QAbstractButton *b : app.window.findChildren<QAbstractButton *>())
                 if (b->accessibleName().startsWith(u"Reminder time "_s)) {
                     b->click();
                     app.settle();
                     return true;
                 }
             return false;
         }},
        // The editor's "Discard this draft?" sheet.
        {"discard draft", "/dpr/2025-06-09",
         [](EmployeeApp &app) {
             auto *editor = app.window.findChild<employee::DprEditorScreen *>();
             if (!editor)
                 return false;
             runDetached(editor, editor->confirmDiscard());
             app.settle();
             return true;
         }},
        // The password form asked for from Me, a page of its own.
        {"change password", "/me",
         [](EmployeeApp &app) {
             QAbstractButton *b = buttonLabelled(&app.window, u"Change password"_s);
             if (!b)
                 return app.open(u"/password"_s);
             b->click();
             app.settle();
             return app.router->location() == u"/password"_s;
         }},
    };
    return all;
}

} // namespace

void tst_LayoutEmployee::everySceneFitsEverySize_data()
{
    QTest::addColumn<int>("scene");
    for (std::size_t i = 0; i < scenes().size(); ++i)
        QTest::newRow(scenes()[i].name) << int(i);
}

// Each sheet or page opened from a page, checked at every size in both
// themes: an overlay on its own, a page as the whole window.
void tst_LayoutEmployee::everySceneFitsEverySize()
{
    QFETCH(int, scene);
    const Scene &s = scenes()[std::size_t(scene)];
    Sweep sweep(u"employee-scene-layout-"_s + QString::fromLatin1(s.name).replace(u' ', u'-'), knownFaults());
    sweep.scrollOnlyAtHeight(kSweepHeights[0]);
    // The theme's blend, entrances and bars are moved to their end before each check.
    ManualAnimationDriver driver;
    EmployeeApp app;
    scriptLongTexts(app.h.server);
    QVERIFY(app.start(1280, 820));
    QVERIFY(app.open(QString::fromLatin1(s.location)));
    QVERIFY2(s.open(app), s.name);
    OverlayHost *host = OverlayHost::of(&app.window);
    QVERIFY(host);
    const bool overlay = host->topRoute() != nullptr;
    const QString where = app.router->location() + u" › "_s + QString::fromLatin1(s.name);
    auto &mode = app.container().notifier(themeModeProvider);
    atEverySize(app, driver, [&](bool dark) {
        QVERIFY2(!overlay || host->topRoute(), qPrintable(where + u" closed"_s));
        sweep.check(app.window, where, dark, overlay ? host->topRoute()->panel() : nullptr);
        if (!overlay && !dark && app.window.height() == kSweepHeights[0])
            sweep.checkUnderASnack(app.window, driver, where, dark);
    });
    QVERIFY(!QTest::currentTestFailed());
    // The scene, switched to the dark theme while it showed, against the same
    // scene opened anew in the dark theme.
    const QImage switched = switchedPicture(app, driver);
    {
        // The password page names its server with its port: the fresh scene
        // takes this server's port, which is let go first.
        app.h.server.stopListening();
        EmployeeApp fresh;
        scriptLongTexts(fresh.h.server);
        fresh.container().notifier(themeModeProvider).set(ThemeMode::dark);
        QVERIFY(fresh.start(1280, 820));
        QVERIFY(fresh.open(QString::fromLatin1(s.location)));
        QVERIFY2(s.open(fresh), s.name);
        const QString name =
            u"switched-"_s + QString::fromLatin1(s.name).replace(QRegularExpression(u"[^A-Za-z0-9]+"_s), u"-"_s);
        switchedAgainstFresh(sweep, app.window, where, switched, fresh, driver, name);
        if (OverlayHost *freshHost = OverlayHost::of(&fresh.window); freshHost && freshHost->topRoute())
            freshHost->topRoute()->close();
        fresh.settle();
    }
    if (overlay && host->topRoute())
        host->topRoute()->close();
    mode.set(ThemeMode::light);
    app.settle();
    VUV_EXPECT_SWEEP_CLEAN(sweep);
}

namespace {

// The pop-up menu open over the window, if any.
PopupMenu *openMenu()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *menu = qobject_cast<PopupMenu *>(top); menu && menu->isVisible())
            return menu;
    return nullptr;
}

} // namespace

// The employee area's pop-up menus (the report editor's ⋮), each opened afresh
// at every size in both themes, as a person would, and held to the check
// with the control it opens from.
void tst_LayoutEmployee::everyMenuFitsEverySize()
{
    Sweep sweep(u"employee-menu-layout"_s, knownFaults());
    ManualAnimationDriver driver;
    EmployeeApp app;
    scriptLongTexts(app.h.server);
    QVERIFY(app.start(1280, 820));
    const QString location = u"/dpr/2025-06-09"_s;
    QVERIFY(app.open(location));
    // The ⋮ (its one entry discards the draft) shows once there is something to discard.
    QWidget *field = nullptr;
    for (int i = 0; i < 20 && !field; ++i) {
        app.settle();
        for (QWidget *w : app.window.findChildren<QWidget *>())
            if ((qobject_cast<QLineEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w)) &&
                w->isVisibleTo(&app.window) && w->isEnabled()) {
                field = w;
                break;
            }
    }
    QVERIFY(field);
    field->setFocus();
    QTest::keyClicks(field, u"Site survey of the north wing"_s);
    app.settle();
    const auto closeMenu = [&] {
        if (PopupMenu *menu = openMenu())
            menu->close();
        app.settle();
    };
    auto &mode = app.container().notifier(themeModeProvider);
    int opened = 0;
    atEverySize(app, driver, [&](bool dark) {
        auto *editor = app.window.findChild<employee::DprEditorScreen *>();
        QVERIFY2(editor && editor->moreButton() && editor->moreButton()->isVisibleTo(&app.window),
                 "the editor's ⋮ does not show");
        closeMenu();
        editor->moreButton()->click();
        driver.advance(1000);
        QCoreApplication::processEvents();
        QVERIFY2(openMenu(), "the editor's menu did not open");
        sweep.check(app.window, location + u" › editor menu"_s, dark, editor->moreButton());
        ++opened;
        closeMenu();
    });
    QVERIFY(!QTest::currentTestFailed());
    QCOMPARE(opened, 32);
    mode.set(ThemeMode::light);
    app.settle();
    VUV_EXPECT_SWEEP_CLEAN(sweep);
}

QTEST_MAIN(tst_LayoutEmployee)
#include "tst_layout_employee.moc"
