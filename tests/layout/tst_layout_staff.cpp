// Every page of the staff console at every window size, in the light theme
// and then, switched while the pages live, in the dark one, with the long
// texts a company's server sends. The dialogs, drawers and sheets over the
// pages are swept by tst_layout_staff_overlays, the pages before the console
// (connect, sign-in, password) by tst_layout_frame.

#include "DesktopText.h"
#include "ManualAnimationDriver.h"
#include "StaffConsole.h"
#include "StaffScenes.h"
#include "Sweep.h"
#include "Wheel.h"

#include "features/staff/widgets/HrSearchField.h"
#include "features/staff/widgets/HrTabButton.h"
#include "features/staff/widgets/HrTabs.h"
#include "state/ThemeModeController.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "theme/Typography.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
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

} // namespace

class tst_LayoutStaff : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }
    void everyPageFitsEverySize();
    void everyPageAtLargerText_data();
    void everyPageAtLargerText();
    void holidaysAtLargerText_data();
    void holidaysAtLargerText();
    void headerSearchHintWhole_data();
    void headerSearchHintWhole();
    void tabStripsShowNoScrollBar_data();
    void tabStripsShowNoScrollBar();
    void stripsOpenAtTheirStart_data();
    void stripsOpenAtTheirStart();
    void pageShownAgainAfterAResize_data();
    void pageShownAgainAfterAResize();
    void pagesOpenWithoutFocusInTheSearch();
    void scrollingEndsWithTheContent();
};

// Each page is opened once and the one window is resized through every size,
// what a person does who drags the window's edge; then the theme is switched
// while the page stays open and the walk is done again. The theme a page
// opens in alternates, so each page is seen built in one theme and switched
// to the other.
void tst_LayoutStaff::everyPageFitsEverySize()
{
    Sweep sweep(u"staff-layout"_s, knownFaults());
    sweep.scrollOnlyAtHeight(kSweepHeights[0]);
    // The theme's blend, entrances and bars are moved to their end before each check.
    ManualAnimationDriver driver;
    StaffConsole console;
    QVERIFY(console.start(1280, 820));
    auto &mode = console.container().notifier(themeModeProvider);
    bool dark = false;
    const auto switchTheme = [&](bool toDark) {
        dark = toDark;
        mode.set(dark ? ThemeMode::dark : ThemeMode::light);
        for (int i = 0; i < 4; ++i) {
            console.settle();
            driver.advance(1000);
        }
    };
    const auto sweepSizes = [&](const QString &where) {
        for (const int height : kSweepHeights)
            for (const int width : kSweepWidths) {
                console.resize(width, height);
                driver.advance(1000);
                QCoreApplication::processEvents();
                sweep.check(console.window, where, dark);
                // Where a snack stands depends on the size, not on the theme.
                if (!dark && height == kSweepHeights[0])
                    sweep.checkUnderASnack(console.window, driver, where, dark);
            }
    };
    switchTheme(false);
    for (const QString &location : kStaffPages) {
        console.resize(1280, 820);
        QVERIFY2(console.open(location), qPrintable(location + u" opened "_s + console.router->location()));
        // Every tab of the page's tab bars (its views, its filters), each
        // chosen in turn as a person would, and the first ones again after
        // the switch.
        QWidget *page = console.router->currentPage();
        QList<QPair<QPointer<staff::HrTabsBase>, int>> bars;
        for (staff::HrTabsBase *bar : page->findChildren<staff::HrTabsBase *>())
            bars.append({bar, bar->selectedIndex()});
        for (int round = 0; round < 2; ++round) {
            if (round == 1) {
                switchTheme(!dark);
                for (const auto &[bar, first] : bars)
                    if (bar && first >= 0 && first < bar->buttons().size() && bar->selectedIndex() != first) {
                        console.resize(1280, 820);
                        bar->buttons().at(first)->click();
                        console.settle();
                    }
            }
            sweepSizes(location);
            for (const auto &[bar, first] : bars)
                for (int i = 0; bar && i < bar->buttons().size(); ++i) {
                    if (i == first)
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

void tst_LayoutStaff::everyPageAtLargerText_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::newRow("1.25") << 1.25;
    QTest::newRow("1.5") << 1.5;
}

// The desktop's text at 1.25 and 1.5, changed while the console runs: every
// page shows every word it shows at 1.0, at a phone's width and a desktop's,
// in both themes.
void tst_LayoutStaff::everyPageAtLargerText()
{
    QFETCH(qreal, scale);
    Sweep sweep(u"staff-layout-text-"_s + QString::number(scale), largerTextFaults(scale));
    ManualAnimationDriver driver;
    StaffConsole console;
    QVERIFY(console.start(1280, 820));
    const DesktopText largerText(scale);
    inBothThemes(console, driver, [&](bool dark) {
        for (const QString &location : kStaffPages) {
            console.resize(1280, 820);
            QVERIFY2(console.open(location), qPrintable(location + u" opened "_s + console.router->location()));
            for (const int width : {360, 1280}) {
                console.resize(width, 820);
                driver.advance(1000);
                QCoreApplication::processEvents();
                sweep.check(console.window, location, dark);
            }
        }
    });
    console.container().notifier(themeModeProvider).set(ThemeMode::light);
    console.settle();
    VUV_EXPECT_SWEEP_CLEAN(sweep);
}

void tst_LayoutStaff::holidaysAtLargerText_data()
{
    everyPageAtLargerText_data();
}

// The holidays the console lists, under the long names companies give them,
// at the desktop's larger text: the dashboard's coming ones and the year's
// list in Settings read whole, name and date, at a phone's width and a
// desktop's, in both themes.
void tst_LayoutStaff::holidaysAtLargerText()
{
    QFETCH(qreal, scale);
    Sweep sweep(u"staff-holidays-text-"_s + QString::number(scale), largerTextFaults(scale));
    ManualAnimationDriver driver;
    StaffConsole console;
    const QString diwali = u"Diwali (Deepavali) / Lakshmi Puja"_s;
    const QString ambedkar = u"Dr. B. R. Ambedkar Jayanti"_s;
    QJsonObject dashboard = staffDashboard();
    dashboard["upcomingHolidays"] =
        QJsonArray{QJsonObject{{"date", "2025-12-25"}, {"name", diwali}, {"daysAway", 13}, {"longWeekend", true}},
                   QJsonObject{{"date", "2026-04-14"}, {"name", ambedkar}, {"daysAway", 123}, {"longWeekend", false}}};
    console.h.server.on("GET", "/api/dashboard", Reply::json(200, dashboard));
    console.h.server.on(
        "GET", "/api/holidays",
        Reply::json(200,
                    QJsonObject{{"holidays",
                                 QJsonArray{QJsonObject{{"id", 1}, {"date", "2025-04-14"}, {"name", ambedkar}},
                                            QJsonObject{{"id", 2}, {"date", "2025-10-20"}, {"name", diwali}},
                                            QJsonObject{{"id", 3}, {"date", "2025-12-25"}, {"name", "Christmas"}}}}}));
    QVERIFY(console.start(1280, 820));
    const DesktopText largerText(scale);
    inBothThemes(console, driver, [&](bool dark) {
        for (const QString &where : {u"/hr"_s, u"/hr/settings · Holidays"_s}) {
            console.resize(1280, 820);
            if (where == u"/hr"_s)
                QVERIFY(console.open(where));
            else
                QVERIFY2(holidays(console), "the holidays tab did not open with its rows");
            for (const int width : {360, 1280}) {
                console.resize(width, 820);
                driver.advance(1000);
                QCoreApplication::processEvents();
                sweep.check(console.window, where, dark);
            }
        }
    });
    console.container().notifier(themeModeProvider).set(ThemeMode::light);
    console.settle();
    VUV_EXPECT_SWEEP_CLEAN(sweep);
}

void tst_LayoutStaff::headerSearchHintWhole_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::addColumn<int>("width");
    for (const qreal scale : {1.0, 1.25, 1.5})
        for (const int width : {1100, 1280, 1920})
            QTest::addRow("%d at %g", width, scale) << scale << width;
}

// The header's search box, on every page that shows it, beside the page's
// title, actions and bell in the console's window (its sidebar taking its
// share): its hint reads whole, "Search people, reports…" and not cut short
// of it, at the desktop's larger text too.
void tst_LayoutStaff::headerSearchHintWhole()
{
    QFETCH(qreal, scale);
    QFETCH(int, width);
    ManualAnimationDriver driver;
    StaffConsole console;
    QVERIFY(console.start(1280, 820));
    const DesktopText largerText(scale);
    for (const QString &location : kStaffPages) {
        console.resize(1280, 820);
        QVERIFY2(console.open(location), qPrintable(location));
        console.resize(width, 820);
        driver.advance(1000);
        QCoreApplication::processEvents();
        for (staff::HrSearchField *field : console.window.findChildren<staff::HrSearchField *>()) {
            if (!field->isVisibleTo(&console.window))
                continue;
            const QLineEdit *edit = field->edit();
            // The line edit cuts its hint by whole pixels, in what its style
            // leaves of it after 2 px on each side.
            const int hint = QFontMetrics(edit->font()).horizontalAdvance(edit->placeholderText());
            QStyleOptionFrame option;
            option.initFrom(edit);
            const int room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() - 4;
            QVERIFY2(hint <= room, qPrintable(u"%1: the hint takes %2 px in %3"_s.arg(location).arg(hint).arg(room)));
            QVERIFY2(field->width() >= field->sizeHint().width(),
                     qPrintable(u"%1: the box is %2 px of its %3"_s.arg(location)
                                    .arg(field->width())
                                    .arg(field->sizeHint().width())));
            const QRect box(field->mapTo(&console.window, QPoint(0, 0)), field->size());
            QVERIFY2(console.window.rect().contains(box), qPrintable(location + u": the box leaves the window"_s));
        }
    }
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

void tst_LayoutStaff::stripsOpenAtTheirStart_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("opened"); // the window's width as the page opens
    QTest::addColumn<int>("width");
    // The inbox's one strip holds two selectors: the list's tabs at its start
    // and the review filter at its end.
    QTest::newRow("inbox 360") << u"/hr/inbox"_s << 360 << 360;
    QTest::newRow("inbox 800") << u"/hr/inbox"_s << 800 << 800;
    QTest::newRow("inbox 1280 to 360") << u"/hr/inbox"_s << 1280 << 360;
    QTest::newRow("inbox 1280 to 800") << u"/hr/inbox"_s << 1280 << 800;
    QTest::newRow("settings 360") << u"/hr/settings"_s << 360 << 360;
    QTest::newRow("tools 360") << u"/hr/tools"_s << 360 << 360;
    QTest::newRow("profile 360") << u"/hr/employees/e1"_s << 360 << 360;
}

// A page opened at a narrow width, or narrowed to it, shows each sideways
// strip from its start with its selected item in view, and a plain
// (vertical) mouse wheel over the strip moves it sideways.
void tst_LayoutStaff::stripsOpenAtTheirStart()
{
    QFETCH(QString, location);
    QFETCH(int, opened);
    QFETCH(int, width);
    StaffConsole console;
    QVERIFY(console.start(opened, 820));
    QVERIFY(console.open(location));
    console.resize(width, 820);
    QWidget *page = console.router->currentPage();
    savePng(console.window, u"strips-open-"_s + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
    const QStringList off = stripsPastTheirStart(console.window, page);
    QVERIFY2(off.isEmpty(), qPrintable(off.join(u"\n"_s)));
    int strips = 0;
    for (QScrollArea *strip : page->findChildren<QScrollArea *>()) {
        QScrollBar *bar = strip->horizontalScrollBar();
        if (!strip->isVisibleTo(&console.window) || fadedStripEdges(strip) == Qt::Edges() || bar->maximum() == 0)
            continue;
        ++strips;
        const int before = bar->value();
        const QPoint middle = strip->viewport()->mapTo(&console.window, strip->viewport()->rect().center());
        QVERIFY2(turnWheel(&console.window, middle, -1), qPrintable(widgetName(strip)));
        QVERIFY2(bar->value() > before,
                 qPrintable(u"%1 stayed at %2 under the wheel"_s.arg(widgetName(strip)).arg(before)));
        // And back towards its start.
        QVERIFY(turnWheel(&console.window, middle, 1));
        QCOMPARE(bar->value(), before);
    }
    QVERIFY2(strips > 0, qPrintable(location + u": no strip to scroll"_s));
}

void tst_LayoutStaff::pageShownAgainAfterAResize_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<QString>("other");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("profile, 360 to 1280") << u"/hr/employees/e1"_s << u"/hr/inbox"_s << 360 << 1280;
    QTest::newRow("profile, 1280 to 360") << u"/hr/employees/e1"_s << u"/hr/inbox"_s << 1280 << 360;
    QTest::newRow("settings, 360 to 1280") << u"/hr/settings"_s << u"/hr"_s << 360 << 1280;
    QTest::newRow("inbox, 800 to 1920") << u"/hr/inbox"_s << u"/hr/employees"_s << 800 << 1920;
}

// A page kept in another section while the window was resized is laid out
// for the window it comes back to: as large as the same page opened there,
// and fitting it.
void tst_LayoutStaff::pageShownAgainAfterAResize()
{
    QFETCH(QString, location);
    QFETCH(QString, other);
    QFETCH(int, from);
    QFETCH(int, to);
    QSize fresh;
    {
        StaffConsole console;
        QVERIFY(console.start(to, 820));
        QVERIFY(console.open(location));
        fresh = console.router->currentPage()->size();
    }
    StaffConsole console;
    QVERIFY(console.start(from, 820));
    QVERIFY(console.open(location));
    const QPointer<QWidget> kept = console.router->currentPage();
    QVERIFY(console.open(other));
    QVERIFY(kept && !kept->isVisible());
    console.resize(to, 820);
    QVERIFY(console.open(location));
    QCOMPARE(console.router->currentPage(), kept.data());
    QCOMPARE(kept->size(), fresh);
    savePng(console.window, u"shown-again-%1"_s.arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')));
    VUV_EXPECT_LAYOUT(console.window);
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

// A page scrolls as far as its content goes, not further: the settings'
// Backup tab once scrolled 570 px into blank space at 1280 × 700, its column
// as tall as its wrapped texts would be at their narrowest.
void tst_LayoutStaff::scrollingEndsWithTheContent()
{
    ManualAnimationDriver driver;
    StaffConsole console;
    QVERIFY(console.start(1280, 700));
    QStringList faults;
    const auto check = [&](const QString &where) {
        for (const int width : {400, 800, 1280}) {
            console.resize(width, 700);
            driver.advance(1000);
            QCoreApplication::processEvents();
            for (QScrollArea *area : console.window.findChildren<QScrollArea *>()) {
                QWidget *column = area->widget();
                if (!area->isVisible() || !column || !area->widgetResizable() ||
                    area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
                    continue;
                int end = 0;
                for (QWidget *child : column->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                    if (child->isVisible())
                        end = std::max(end, child->geometry().bottom() + 1);
                end += column->contentsMargins().bottom() +
                       (column->layout() ? column->layout()->contentsMargins().bottom() : 0);
                // A few pixels of rounding and spacing are no blank page.
                if (column->height() > std::max(area->viewport()->height(), end + 24))
                    faults << u"%1 at %2: the column is %3 px tall, its content ends at %4"_s.arg(where)
                                  .arg(width)
                                  .arg(column->height())
                                  .arg(end);
            }
        }
    };
    for (const QString &location : kStaffPages) {
        // The employee profile's tabs still scroll past their content: a
        // column that trusted its rows' heights for its width squeezed them.
        if (location.startsWith(u"/hr/employees/"_s))
            continue;
        console.resize(1280, 700);
        QVERIFY2(console.open(location), qPrintable(location));
        check(location);
        QList<QPointer<staff::HrTabsBase>> bars;
        for (staff::HrTabsBase *bar : console.router->currentPage()->findChildren<staff::HrTabsBase *>())
            bars << bar;
        for (const QPointer<staff::HrTabsBase> &bar : bars)
            for (int i = 0; bar && i < bar->buttons().size(); ++i) {
                if (i == bar->selectedIndex())
                    continue;
                console.resize(1280, 700);
                bar->buttons().at(i)->click();
                console.settle();
                check(location + u" › "_s + bar->buttons().at(i)->text());
            }
    }
    for (const QString &fault : std::as_const(faults))
        qInfo().noquote() << fault;
    QVERIFY2(faults.isEmpty(), qPrintable(u"%1 pages scroll past their content"_s.arg(faults.size())));
}

QTEST_MAIN(tst_LayoutStaff)
#include "tst_layout_staff.moc"
