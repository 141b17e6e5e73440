// The employee area under an action snack ("10 Dec report sent · View ×"):
// the snack stands above every bar at the window's foot (the phone's
// navigation, the report's reply bar, the editor's submit bar), and what
// scrolls can still be brought clear above it.

#include "../employee/EmployeeApp.h"
#include "ManualAnimationDriver.h"
#include "Png.h"
#include "ScrollEnd.h"

#include "theme/Fonts.h"
#include "ui/FootBar.h"
#include "ui/OverlayHost.h"
#include "ui/Snack.h"

#include <QScrollBar>
#include <QTest>

using namespace vuv;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

QRect inWindow(QWidget *w, QWidget *window)
{
    return {w->mapTo(window, QPoint(0, 0)), w->size()};
}

} // namespace

class tst_SnackOverBars : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }
    void snackClearsFootBarsAndFields_data();
    void snackClearsFootBarsAndFields();
};

void tst_SnackOverBars::snackClearsFootBarsAndFields_data()
{
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("width");
    // The foot bar the snack would cover at this size.
    QTest::addColumn<QString>("bar");
    QTest::newRow("today at 360: navigation") << u"/today"_s << 360 << u"vuv::BottomBar"_s;
    QTest::newRow("reports at 400: navigation") << u"/reports"_s << 400 << u"vuv::BottomBar"_s;
    QTest::newRow("a report at 1280: reply bar") << u"/reports/2025-06-06"_s << 1280 << u"vuv::employee::ReplyBar"_s;
    QTest::newRow("the editor at 400: submit bar") << u"/dpr/2025-06-09"_s << 400 << u"vuv::employee::StickyBar"_s;
    QTest::newRow("the editor at 1280: submit bar") << u"/dpr/2025-06-09"_s << 1280 << u"vuv::employee::StickyBar"_s;
}

void tst_SnackOverBars::snackClearsFootBarsAndFields()
{
    QFETCH(QString, location);
    QFETCH(int, width);
    QFETCH(QString, bar);
    ManualAnimationDriver driver;
    EmployeeApp app;
    QVERIFY(app.start(width, 700));
    QVERIFY2(app.open(location), qPrintable(app.router->location()));
    // The bar named, found by its class whatever kind it is of, and every foot bar.
    const auto bars = [&] {
        QList<QWidget *> out;
        for (QWidget *w : app.window.findChildren<QWidget *>())
            if (w->isVisible() &&
                (qobject_cast<FootBar *>(w) || QString::fromLatin1(w->metaObject()->className()) == bar))
                out << w;
        return out;
    };
    const auto barShown = [&] {
        for (QWidget *w : bars())
            if (QString::fromLatin1(w->metaObject()->className()) == bar)
                return true;
        return false;
    };
    QTRY_VERIFY2_WITH_TIMEOUT(barShown(), qPrintable(bar + u" is not shown"_s), 20000);
    app.settle();
    showSnack(&app.window, u"10 Dec report sent"_s,
              {.kind = SnackKind::success, .action = u"View"_s, .onAction = [] {}});
    OverlayHost *host = OverlayHost::of(&app.window);
    QTRY_VERIFY(host->snackBar());
    SnackBar *snack = host->snackBar();
    driver.advance(1000);
    app.settle();
    QCOMPARE(snack->presence(), 1.0);
    const QRect snackBox = inWindow(snack, &app.window);
    savePng(app.window, u"snack-over-"_s + QString(QTest::currentDataTag()).replace(u' ', u'-').remove(u':'));

    for (QWidget *foot : bars()) {
        const QRect box = inWindow(foot, &app.window);
        QVERIFY2(!box.intersects(snackBox),
                 qPrintable(u"the snack %1,%2 %3×%4 covers %5 at %6,%7 %8×%9"_s.arg(snackBox.x())
                                .arg(snackBox.y())
                                .arg(snackBox.width())
                                .arg(snackBox.height())
                                .arg(QString::fromLatin1(foot->metaObject()->className()))
                                .arg(box.x())
                                .arg(box.y())
                                .arg(box.width())
                                .arg(box.height())));
    }

    // Every scrolling column under the snack, scrolled to its end, shows its
    // last field clear above it.
    for (QAbstractScrollArea *area : app.window.findChildren<QAbstractScrollArea *>()) {
        if (!area->isVisible() || area->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ||
            !inWindow(area->viewport(), &app.window).intersects(snackBox))
            continue;
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        app.settle();
        const int bottom = contentBottom(area, &app.window);
        QVERIFY2(bottom < snackBox.top(), qPrintable(u"%1's end at y %2, the snack's top at %3"_s.arg(
                                              QString::fromLatin1(area->metaObject()->className()),
                                              QString::number(bottom), QString::number(snackBox.top()))));
    }
}

QTEST_MAIN(tst_SnackOverBars)
#include "tst_snack_over_bars.moc"
