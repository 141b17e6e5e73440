// Every staff page (and settings tab) switched to the other theme while open
// looks as the same page opened in that theme.

#include "ManualAnimationDriver.h"
#include "SameInBothWays.h"
#include "StaffConsole.h"

#include "features/staff/providers/StaffIntents.h"
#include "state/ThemeModeController.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"

#include <QRegularExpression>
#include <QTest>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// The page at `location` ("#tab": a settings tab) at `width` × 820, opened in
// `first` and then, if `then` differs, switched.
QImage pageIn(const QString &location, int width, ThemeMode first, ThemeMode then)
{
    ManualAnimationDriver driver;
    // Set before the console is constructed, so nothing it builds starts out under an appearance
    // left by the previous row.
    theme().setAppearance(first == ThemeMode::dark ? Appearance::dark : Appearance::light);
    StaffConsole console;
    auto &mode = console.container().notifier(themeModeProvider);
    // Settling and advancing alternate, so whatever one advance sets off is settled in the next
    // round.
    const auto settleIn = [&](ThemeMode m) {
        mode.set(m);
        for (int i = 0; i < 4; ++i) {
            console.settle();
            driver.advance(1000);
        }
    };
    mode.set(first);
    if (!console.start(width, 820))
        return {};
    settleIn(first);
    const QString path = location.section(u'#', 0, 0);
    // "/hr/settings#pay" gives the path "/hr/settings" and the tab "pay"; without a "#" the tab is
    // empty and no intent is set. The intent has to be in place before the page opens.
    if (const QString tab = location.section(u'#', 1); !tab.isEmpty())
        console.container().notifier(staff::settingsTabIntent).set(tab);
    if (!console.open(path))
        return {};
    settleIn(first);
    // Runs even when `then` equals `first`, so both ways of reaching a theme get the same twelve
    // advances of 1000 and differ only in the switch.
    settleIn(then);
    return console.window.grab().toImage();
}

} // namespace

class tst_ThemeSwitchStaff : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }
    void switchedLooksAsBuilt_data();
    void switchedLooksAsBuilt();
};

void tst_ThemeSwitchStaff::switchedLooksAsBuilt_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("toDark");
    QStringList locations = kStaffPages;
    for (const QString &tab : {u"timing"_s, u"holidays"_s, u"dpr"_s, u"pay"_s, u"backup"_s})
        locations << u"/hr/settings#"_s + tab;
    // Each location gives four rows, two widths by two directions, tagged like "/hr/settings#pay
    // at 400 to dark".
    for (const QString &location : std::as_const(locations))
        for (const int width : {400, 1280})
            for (const bool toDark : {true, false})
                QTest::addRow("%s at %d to %s", qPrintable(location), width, toDark ? "dark" : "light")
                    << location << width << toDark;
}

void tst_ThemeSwitchStaff::switchedLooksAsBuilt()
{
    QFETCH(QString, location);
    QFETCH(int, width);
    QFETCH(bool, toDark);
    const ThemeMode to = toDark ? ThemeMode::dark : ThemeMode::light;
    const ThemeMode from = toDark ? ThemeMode::light : ThemeMode::dark;
    // The reference: opened in the target theme and never switched.
    const QImage built = pageIn(location, width, to, to);
    const QImage switched = pageIn(location, width, from, to);
    // A null image means the console did not start or the page did not open; stopping here keeps
    // it out of the comparison.
    QVERIFY(!built.isNull() && !switched.isNull());
    // "/hr/settings#pay" at 400 to dark becomes "theme-switch-hr-settings-pay-400-dark". The
    // replacement works on a copy, because replace() edits in place.
    const QString name = u"theme-switch"_s + QString(location).replace(QRegularExpression(u"[^a-z0-9]+"_s), u"-"_s) +
                         u"-%1"_s.arg(width) + (toDark ? u"-dark"_s : u"-light"_s);
    const QString left = themeLeftovers(switched, built, name);
    QVERIFY2(left.isEmpty(), qPrintable(left));
}

QTEST_MAIN(tst_ThemeSwitchStaff)
#include "tst_theme_switch_staff.moc"
