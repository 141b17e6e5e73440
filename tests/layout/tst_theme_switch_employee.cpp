// Every employee page switched to the other theme while open looks as the
// same page opened in that theme.

#include "../app/employee/EmployeeApp.h"
#include "ManualAnimationDriver.h"
#include "SameInBothWays.h"

#include "features/employee/garden_art/Ambience.h"
#include "features/employee/reports/MyReportsScreen.h"
#include "state/ThemeModeController.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"

#include <QTest>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// The page at `location` (with "#album": the reports' album) in a 420 × 820
// window of an app started in `first` and then, if `then` differs, switched.
QImage pageIn(const QString &location, ThemeMode first, ThemeMode then)
{
    ManualAnimationDriver driver;
    // In force before the first page is built.
    theme().setAppearance(first == ThemeMode::dark ? Appearance::dark : Appearance::light);
    EmployeeApp app;
    auto &mode = app.container().notifier(themeModeProvider);
    const auto settleIn = [&](ThemeMode m) {
        mode.set(m);
        for (int i = 0; i < 4; ++i) {
            app.settle();
            driver.advance(1000);
        }
    };
    // The page is built in `first`, in force before the first page opens.
    mode.set(first);
    if (!app.start(420, 820))
        return {};
    settleIn(first);
    if (!app.open(location.section(u'#', 0, 0)))
        return {};
    if (location.endsWith(u"#album"_s)) {
        auto *screen = app.window.findChild<employee::MyReportsScreen *>();
        if (!screen)
            return {};
        screen->setView(employee::ReportsView::album);
    }
    settleIn(first);
    settleIn(then);
    // The fireflies drift with the time the dark garden has been up: not a colour.
    for (QWidget *flies : app.window.findChildren<employee::Fireflies *>())
        flies->hide();
    return app.window.grab().toImage();
}

} // namespace

class tst_ThemeSwitchEmployee : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }
    void switchedLooksAsBuilt_data();
    void switchedLooksAsBuilt();
};

void tst_ThemeSwitchEmployee::switchedLooksAsBuilt_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("toDark");
    for (const QString &location : kEmployeePages + QStringList{u"/reports#album"_s})
        for (const bool toDark : {true, false})
            QTest::addRow("%s to %s", qPrintable(location), toDark ? "dark" : "light") << location << toDark;
}

void tst_ThemeSwitchEmployee::switchedLooksAsBuilt()
{
    QFETCH(QString, location);
    QFETCH(bool, toDark);
    const ThemeMode to = toDark ? ThemeMode::dark : ThemeMode::light;
    const ThemeMode from = toDark ? ThemeMode::light : ThemeMode::dark;
    const QImage built = pageIn(location, to, to);
    const QImage switched = pageIn(location, from, to);
    QVERIFY(!built.isNull() && !switched.isNull());
    const QString name = u"theme-switch"_s + QString(location).replace(QRegularExpression(u"[^a-z0-9]+"_s), u"-"_s) +
                         (toDark ? u"-dark"_s : u"-light"_s);
    const QString left = themeLeftovers(switched, built, name);
    QVERIFY2(left.isEmpty(), qPrintable(left));
}

QTEST_MAIN(tst_ThemeSwitchEmployee)
#include "tst_theme_switch_employee.moc"
