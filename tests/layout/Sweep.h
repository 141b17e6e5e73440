#pragma once

// Walks a window through every width and height a person may give it, in
// either theme, and holds each state to the layout check. What the check
// finds is compared with the list of faults known and not yet mended on the
// pages (each sweep keeps one such list, in one place): anything else fails.

#include "LayoutCheck.h"
#include "ManualAnimationDriver.h"
#include "Png.h"
#include "SameInBothWays.h"

#include "state/ThemeModeController.h"
#include "ui/AmbientLoop.h"
#include "ui/OverlayHost.h"
#include "ui/PopupMenu.h"
#include "ui/Snack.h"

#include <QApplication>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextEdit>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace vuv::test {

inline constexpr int kSweepWidths[] = {360, 400, 600, 800, 1056, 1280, 1440, 1920};
inline constexpr int kSweepHeights[] = {700, 820};

// A fault found on a page and not yet mended. `where` is the page (a route or
// the name of a dialog or sheet), the widths are inclusive, `theme` is "light",
// "dark" or empty for both, `fault` a regular expression the check's message
// matches.
struct KnownFault
{
    const char *where;
    int fromWidth;
    int toWidth;
    const char *theme;
    const char *fault;
};

// The visible button under `root` whose text, accessible name or tool tip is `label`.
inline QAbstractButton *buttonLabelled(QWidget *root, const QString &label)
{
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>())
        if (button->isVisible() &&
            (button->text() == label || button->accessibleName() == label || button->toolTip() == label))
            return button;
    return nullptr;
}

// The texts the pages mean to cut with an ellipsis when they have no room:
// one line each, held by
//  - a staff page's header (its title and its subtitle),
//  - a row of the report inbox (name, department) and the report's header (name),
//  - a staff table's frozen column (a person's name) and a list of people
//    (name, code and designation), which paint their rows themselves.
// An employee page cuts none: whatever its frame holds wraps or fits.
inline bool elidesOnThePage(const QWidget *w, const QWidget *top)
{
    static const QSet<QString> holders{QStringLiteral("vuv::staff::HrPage"), QStringLiteral("vuv::staff::ReportRow"),
                                       QStringLiteral("vuv::staff::DetailHeader"),
                                       QStringLiteral("vuv::staff::FrozenTable"),
                                       QStringLiteral("vuv::staff::PeopleListView")};
    return marksElision(w, top) || holders.contains(holderOf(w));
}

// What the offscreen platform itself says when a window is resized: not the
// program's.
inline bool platformNotice(const QString &warning)
{
    return warning.startsWith(QStringLiteral("This plugin does not support propagateSizeHints()")) ||
           warning.startsWith(QStringLiteral("This plugin does not support raise()")) ||
           warning.startsWith(QStringLiteral("This plugin does not support grabbing the keyboard"));
}

// Runs `walk(dark)` on `app` in light and then in dark, switched while the
// pages stay open, once the theme's blend and the entrances have run to
// their end. A walk that fails stops there.
template<class App, class Walk>
void inBothThemes(App &app, ManualAnimationDriver &driver, Walk walk)
{
    auto &mode = app.container().notifier(themeModeProvider);
    for (const bool dark : {false, true}) {
        mode.set(dark ? ThemeMode::dark : ThemeMode::light);
        for (int i = 0; i < 4; ++i) {
            app.settle();
            driver.advance(1000);
        }
        walk(dark);
        if (QTest::currentTestFailed())
            return;
    }
}

// Runs `check(dark)` on `app` at every sweep size in both themes, each
// resize's motion run to its end first. A check that fails stops the walk.
template<class App, class Check>
void atEverySize(App &app, ManualAnimationDriver &driver, Check check)
{
    inBothThemes(app, driver, [&](bool dark) {
        for (const int height : kSweepHeights)
            for (const int width : kSweepWidths) {
                app.resize(width, height);
                driver.advance(1000);
                QCoreApplication::processEvents();
                check(dark);
                if (QTest::currentTestFailed())
                    return;
            }
    });
}

// Where the widgets of `window` that move on their own, for ever, are drawn:
// each owns an AmbientLoop (an idle bob, a sway, fireflies over a card, some
// of them layers that take no input) and shows another phase in each picture.
inline QRegion ambientMotion(QWidget &window)
{
    QRegion moving;
    for (QWidget *w : window.findChildren<QWidget *>())
        if (w->isVisibleTo(&window) && w->findChild<AmbientLoop *>(QString(), Qt::FindDirectChildrenOnly))
            moving += QRect(w->mapTo(&window, QPoint(0, 0)), w->size());
    return moving;
}

// Where `switched` (a page built in one theme, then switched to the other)
// differs from `fresh` (the same page opened anew in the theme it was
// switched to): a colour that did not follow the switch. What moves by
// itself is left out: the widgets that own an AmbientLoop, and the pixels near
// which `fresh` and `later` (the fresh page a moment on) differ. Empty when
// the two agree; the pictures are left in the png folder under `name`.
inline QString staleAfterSwitch(QWidget &window, const QImage &switched, const QImage &fresh, const QImage &later,
                                const QString &name)
{
    const QImage b = fresh.convertToFormat(QImage::Format_RGB32);
    const QImage c = later.convertToFormat(QImage::Format_RGB32);
    const QRegion ambient = ambientMotion(window);
    const auto apart = [](QRgb p, QRgb q) {
        return std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 24;
    };
    // A figure swaying by a pixel or two is not a colour left behind.
    const auto moves = [&](int x, int y) {
        if (ambient.contains(QPoint(x, y)))
            return true;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const int px = x + dx;
                const int py = y + dy;
                if (px >= 0 && py >= 0 && px < b.width() && py < b.height() && c.size() == b.size() &&
                    apart(b.pixel(px, py), c.pixel(px, py)))
                    return true;
            }
        return false;
    };
    const QString left = themeLeftovers(switched, fresh, name, moves);
    if (left.isEmpty())
        return {};
    return QStringLiteral("after a switch of theme it differs from the page opened anew in it: ") + left;
}

class Sweep
{
public:
    Sweep(QString name, std::vector<KnownFault> known) : m_name(std::move(name)), m_known(std::move(known))
    {
        m_used.assign(m_known.size(), false);
    }

    // Checks the window as it shows now, and then below its first screen:
    // each scroll area under `root` is scrolled to its end a screenful at a
    // time, each screenful checked, and put back. `where` names the page,
    // `root` what is checked (the whole window when null).
    void check(QWidget &window, const QString &where, bool dark, QWidget *root = nullptr,
               const LayoutRules &rules = {elidesOnThePage})
    {
        checkAsShown(window, where, dark, root, rules, QString());
        if (m_scrollHeight > 0 && window.height() != m_scrollHeight)
            return;
        for (const QPointer<QAbstractScrollArea> &area : scrolledAreas(window, root ? root : &window)) {
            if (!area || !area->isVisibleTo(&window))
                continue;
            QScrollBar *bar = area->verticalScrollBar();
            const int start = bar->value();
            const int step = std::max(1, bar->pageStep());
            // A list that loads more at its end grows as it is scrolled: a few
            // dozen screens are enough.
            for (int screen = 1; screen <= 24 && bar->value() < bar->maximum(); ++screen) {
                bar->setValue(std::min(bar->value() + step, bar->maximum()));
                QCoreApplication::processEvents();
                if (!area)
                    break;
                checkAsShown(window, where, dark, root, rules,
                             QStringLiteral(" scrolled %1 of %2 in %3")
                                 .arg(bar->value())
                                 .arg(bar->maximum())
                                 .arg(widgetName(area)));
                ++m_screenfuls;
            }
            if (area) {
                bar->setValue(start);
                QCoreApplication::processEvents();
            }
        }
    }

    // Shows a snack with an action over the window, as a call that failed
    // does, with the window's areas scrolled to their end, and records a
    // field it hides there and every control it hides that no scrolling
    // brings out; then lets the snack go and puts the areas back. Only where the window has a bar at
    // its foot, or a field there once its page is scrolled to its end (a
    // comment composer): where a snack that did not keep above it would
    // hide what a person is using.
    template<class Driver>
    void checkUnderASnack(QWidget &window, Driver &driver, const QString &where, bool dark)
    {
        if (!hasSomethingAtItsFoot(window))
            return;
        // A scene that shows a snack of its own keeps it.
        if (OverlayHost *host = OverlayHost::of(&window); host && host->snackBar())
            return;
        // The person is at the page's end, where a composer that ends a pane
        // stands, when the snack comes: what they type in must not go under it.
        QList<QPair<QPointer<QScrollBar>, int>> scrolled;
        for (const QPointer<QAbstractScrollArea> &area : scrolledAreas(window, &window)) {
            QScrollBar *bar = area->verticalScrollBar();
            scrolled.append({bar, bar->value()});
            bar->setValue(bar->maximum());
        }
        QCoreApplication::processEvents();
        showSnack(&window, QStringLiteral("Couldn't confirm the comment was saved. Try again."),
                  {.kind = SnackKind::error, .action = QStringLiteral("Try again"), .onAction = [] {}});
        driver.advance(1000);
        QCoreApplication::processEvents();
        OverlayHost *host = OverlayHost::of(&window);
        QPointer<SnackBar> snack = host ? host->snackBar() : nullptr;
        QStringList faults;
        if (!snack)
            faults << QStringLiteral("no snack showed");
        const QRect box = snack ? rectInWindow(snack, window) : QRect();
        for (const QWidget *w : snack ? window.findChildren<QWidget *>() : QList<QWidget *>())
            if (isTextField(w) && w->isVisibleTo(&window) && w->isEnabled() && !snack->isAncestorOf(w) &&
                drawnOver(snack, w))
                if (const QRect hidden = shownPart(w, window) & box; !hidden.isEmpty())
                    faults << QStringLiteral("%1 is under %2 by %3×%4 when it comes")
                                  .arg(widgetName(w), widgetName(snack))
                                  .arg(hidden.width())
                                  .arg(hidden.height());
        // And every control it hides that no scrolling brings out.
        for (const QString &fault : snack ? underFootBars(window, &window) : QStringList())
            if (fault.contains(QLatin1String(snack->metaObject()->className())))
                faults << fault;
        for (const auto &[bar, value] : scrolled)
            if (bar)
                bar->setValue(value);
        QCoreApplication::processEvents();
        faults.removeDuplicates();
        for (const QString &fault : std::as_const(faults))
            record(window, where + QStringLiteral(" › snack"), dark, fault);
        if (!snack)
            return;
        snack->dismiss();
        driver.advance(1000);
        QCoreApplication::processEvents();
        ++m_snacks;
    }

    // Scrolls below the first screen only at the window height `height` (0:
    // at every height): the lower one, where the most lies below the fold,
    // keeps a long sweep's run time in bounds.
    void scrollOnlyAtHeight(int height) { m_scrollHeight = height; }

    // The screens below a first one checked so far.
    int screenfuls() const { return m_screenfuls; }

private:
    static bool isTextField(const QWidget *w)
    {
        return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w) ||
               qobject_cast<const QPlainTextEdit *>(w);
    }

    // Whether `window` has a bar over its foot, or a field that comes to its
    // foot once what holds it is scrolled to its end.
    static bool hasSomethingAtItsFoot(QWidget &window)
    {
        if (!footBars(window).isEmpty())
            return true;
        for (const QWidget *w : window.findChildren<QWidget *>()) {
            if (!isTextField(w) || !w->isVisibleTo(&window) || !w->isEnabled())
                continue;
            const auto [lift, viewport] = scrollLeft(w, nullptr);
            const QRect at = rectInWindow(w, window).translated(0, -lift);
            if (at.bottom() + 1 >= window.height() - 96 && at.top() < window.height())
                return true;
        }
        return false;
    }

    // The areas under `root` a person scrolls to see more of the page: those
    // that scroll up and down (not a field's text, which is the field's).
    static QList<QPointer<QAbstractScrollArea>> scrolledAreas(QWidget &window, QWidget *root)
    {
        QList<QPointer<QAbstractScrollArea>> areas;
        for (QAbstractScrollArea *area : root->findChildren<QAbstractScrollArea *>())
            if (area->isVisibleTo(&window) && area->verticalScrollBar()->maximum() > 0 &&
                !qobject_cast<QTextEdit *>(area) && !qobject_cast<QPlainTextEdit *>(area))
                areas << area;
        return areas;
    }

    void checkAsShown(QWidget &window, const QString &where, bool dark, QWidget *root, const LayoutRules &rules,
                      const QString &scrolled)
    {
        const QString state = QStringLiteral("%1 %2×%3 %4%5")
                                  .arg(where)
                                  .arg(window.width())
                                  .arg(window.height())
                                  .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"), scrolled);
        QStringList faults = layoutFaults(window, root, rules);
        // The pop-up menus open over it, windows of their own.
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (top == &window || !top->isVisible())
                continue;
            if (qobject_cast<PopupMenu *>(top))
                faults << menuFaults(window, *top, rules);
            else if (qobject_cast<QMenu *>(top))
                // Drawn by the platform's style, placed by it: a bare menu.
                faults << QStringLiteral("bare menu: a %1, not the design system's pop-up menu")
                              .arg(QString::fromLatin1(top->metaObject()->className()))
                       << hangsPastTheWindow(window, *top);
        }
        // VUV_SWEEP_PNG=<part of a state's name>: the states that match are
        // also written as pictures beside the faults, to look at.
        if (const QString wanted = qEnvironmentVariable("VUV_SWEEP_PNG"); !wanted.isEmpty() && state.contains(wanted)) {
            const QString stem =
                pngDir() + QLatin1Char('/') + m_name + QLatin1Char('-') +
                QString(state).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9×]+")), QStringLiteral("-"));
            window.grab().save(stem + QStringLiteral(".png"));
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top != &window && top->isVisible() && qobject_cast<PopupMenu *>(top))
                    top->grab().save(stem + QStringLiteral("-menu.png"));
        }
        for (const QString &warning : m_warnings.take())
            if (!platformNotice(warning))
                faults << QStringLiteral("warning: ") + warning;
        faults.removeDuplicates();
        ++m_states;
        for (const QString &fault : faults) {
            const QString line = state + QStringLiteral(": ") + fault;
            m_all << line;
            const int known = knownIndex(where, window.width(), dark, fault);
            if (known < 0)
                m_unexpected << line;
            else
                m_used[std::size_t(known)] = true;
        }
    }

public:
    // Records `fault`, found by a test of its own on the window as it shows now.
    void record(QWidget &window, const QString &where, bool dark, const QString &fault)
    {
        const QString state = QStringLiteral("%1 %2×%3 %4")
                                  .arg(where)
                                  .arg(window.width())
                                  .arg(window.height())
                                  .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        const QString line = state + QStringLiteral(": ") + fault;
        m_all << line;
        const int known = knownIndex(where, window.width(), dark, fault);
        if (known < 0)
            m_unexpected << line;
        else
            m_used[std::size_t(known)] = true;
    }

    // The faults found that are not on the known list, one per line.
    QStringList unexpected() const { return m_unexpected; }
    int states() const { return m_states; }

    // Writes every fault found, those not on the known list, and the known ones not met (mended, or the
    // list entry is stale), beside the test's pictures.
    void writeReport() const
    {
        QFile file(pngDir() + QStringLiteral("/") + m_name + QStringLiteral("-faults.txt"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            return;
        QTextStream out(&file);
        out << m_states << " states checked, " << m_screenfuls << " of them scrolled below a first screen, " << m_snacks
            << " with a snack\n";
        for (const QString &line : m_all)
            out << line << '\n';
        for (const QString &line : m_unexpected)
            out << "not on the known list: " << line << '\n';
        for (std::size_t i = 0; i < m_known.size(); ++i)
            if (!m_used[i])
                out << "known fault not met: " << m_known[i].where << ' ' << m_known[i].fromWidth << "–"
                    << m_known[i].toWidth << ' ' << m_known[i].fault << '\n';
    }

private:
    int knownIndex(const QString &where, int width, bool dark, const QString &fault) const
    {
        for (std::size_t i = 0; i < m_known.size(); ++i) {
            const KnownFault &k = m_known[i];
            if (where != QString::fromUtf8(k.where) || width < k.fromWidth || width > k.toWidth)
                continue;
            const QLatin1String theme(k.theme);
            if (!theme.isEmpty() && theme != (dark ? QLatin1String("dark") : QLatin1String("light")))
                continue;
            if (QRegularExpression(QString::fromUtf8(k.fault)).match(fault).hasMatch())
                return int(i);
        }
        return -1;
    }

    QString m_name;
    std::vector<KnownFault> m_known;
    std::vector<bool> m_used;
    WarningCatcher m_warnings;
    QStringList m_all;
    QStringList m_unexpected;
    int m_states = 0;
    int m_screenfuls = 0;
    int m_scrollHeight = 0;
    int m_snacks = 0;
};

// Lets `app`'s pending work and motion run to their end, twice, so that what
// a first round starts (a theme's blend, an entrance) also ends.
template<class App>
void settleStill(App &app, ManualAnimationDriver &driver)
{
    for (int i = 0; i < 2; ++i) {
        app.settle();
        driver.advance(1000);
    }
    QCoreApplication::processEvents();
}

// The picture of `app`, switched to the dark theme while it showed, at rest
// at 1280×820: what switchedAgainstFresh() holds the fresh scene to.
template<class App>
QImage switchedPicture(App &app, ManualAnimationDriver &driver)
{
    app.resize(1280, 820);
    settleStill(app, driver);
    return app.window.grab().toImage();
}

// Holds `switched` (see switchedPicture()) against `fresh`, the same scene
// opened anew in the dark theme, and records on `sweep`, against `window`
// and `where`, a colour that did not follow the switch; `name` names the
// pictures left behind.
template<class App>
void switchedAgainstFresh(Sweep &sweep, QWidget &window, const QString &where, const QImage &switched, App &fresh,
                          ManualAnimationDriver &driver, const QString &name)
{
    settleStill(fresh, driver);
    const QImage opened = fresh.window.grab().toImage();
    settleStill(fresh, driver);
    if (const QString stale = staleAfterSwitch(fresh.window, switched, opened, fresh.window.grab().toImage(), name);
        !stale.isEmpty())
        sweep.record(window, where, true, stale);
}

} // namespace vuv::test

// Fails the current test function with every fault the sweep found that is
// not on its known list.
#define VUV_EXPECT_SWEEP_CLEAN(sweep)                                                                                  \
    do {                                                                                                               \
        (sweep).writeReport();                                                                                         \
        const QStringList vuvUnexpected = (sweep).unexpected();                                                        \
        QVERIFY2(                                                                                                      \
            vuvUnexpected.isEmpty(),                                                                                   \
            qPrintable(QStringLiteral("%1 faults in %2 states:\n").arg(vuvUnexpected.size()).arg((sweep).states()) +   \
                       vuvUnexpected.join(QLatin1Char('\n'))));                                                        \
    } while (false)
