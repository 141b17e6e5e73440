// A person's double click on a real X window, where the second click lands
// on whatever stands under the pointer by then: a control that took the
// first one's place does not act on it.

#include "../staff/inbox/InboxFixture.h"
#include "../staff/payroll_screen/PayrollFixture.h"

#include "DoubleClick.h"
#include "ManualAnimationDriver.h"
#include "features/staff/inbox/ReportDetailPane.h"
#include "features/staff/inbox/ReportSections.h"
#include "features/staff/payroll_screen/PayrollBody.h"
#include "features/staff/payroll_screen/PayrollParts.h"
#include "features/staff/widgets/HrConfirm.h"
#include "features/staff/widgets/HrTextButton.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/PopupMenu.h"
#include "ui/VuvButton.h"
#include "ui/VuvIconButton.h"

#include <QApplication>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QWindow>

#include <functional>

using namespace vuv;
using namespace vuv::staff;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

constexpr int kWait = 20000;

QPoint centreOf(QWidget *w)
{
    return w->mapToGlobal(w->rect().center());
}

} // namespace

class tst_DoubleClicksOnX : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(registerFonts());
        QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
        theme().applyToApplication();
    }
    void doubleClickOnFinaliseMonthKeepsItsDialog_data();
    void doubleClickOnFinaliseMonthKeepsItsDialog();
    void finaliseThenReopenAtTheSamePlace_data();
    void finaliseThenReopenAtTheSamePlace();
    void approveFromTheMenu_data();
    void approveFromTheMenu();
};

void tst_DoubleClicksOnX::doubleClickOnFinaliseMonthKeepsItsDialog_data()
{
    QTest::addColumn<int>("gapMs");
    for (const int gap : {150, 250, 380})
        QTest::addRow("%d ms", gap) << gap;
}

// The first click opens the confirmation over a scrim; the second lands on
// the scrim, which came there after the first: the dialog stays.
void tst_DoubleClicksOnX::doubleClickOnFinaliseMonthKeepsItsDialog()
{
    QFETCH(int, gapMs);
    PayrollHarness h;
    h.serve(marchRegister());
    QVERIFY(h.open(1280, 760));
    h.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&h.window, kWait));
    const QPoint at = centreOf(h.screen->body()->finaliseButton());
    doubleClickAt(at, gapMs, h.stage.clock, [&] { QTRY_VERIFY_WITH_TIMEOUT(h.topPanel<HrConfirmDialog>(), kWait); });
    h.settle();
    QVERIFY(h.topPanel<HrConfirmDialog>());
    // A click of its own on the scrim, later, closes it.
    h.stage.clock.advance(1000);
    QTest::mouseClick(h.window.windowHandle(), Qt::LeftButton, {}, h.window.mapFromGlobal(at));
    QTRY_VERIFY_WITH_TIMEOUT(!h.topPanel<HrConfirmDialog>(), kWait);
}

void tst_DoubleClicksOnX::finaliseThenReopenAtTheSamePlace_data()
{
    QTest::addColumn<QString>("button"); // of the confirmation: "cancel" or "confirm"
    QTest::addColumn<Reply>("answer");   // to the finalise request
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<int>("width");
    const Reply done = registerReply(finalised(marchRegister()));
    const Reply refused = Reply::json(409, QJsonObject{{"error", "March 2025 is already finalised."}});
    for (const int width : {1280, 400}) {
        for (const int gap : {150, 300, 380}) {
            QTest::addRow("cancel, %d ms at %d", gap, width) << u"cancel"_s << done << gap << width;
            QTest::addRow("finalise, %d ms at %d", gap, width) << u"confirm"_s << done << gap << width;
            QTest::addRow("finalise refused, %d ms at %d", gap, width) << u"confirm"_s << refused << gap << width;
        }
    }
}

// A double click on a button of the finalise confirmation. The dialog fades
// out in 250 ms; a second click after that lands on the page under it: a
// register row, or "Reopen" once the month reads finalised. It opens
// nothing there, and the month is asked to finalise once at most.
void tst_DoubleClicksOnX::finaliseThenReopenAtTheSamePlace()
{
    QFETCH(QString, button);
    QFETCH(Reply, answer);
    QFETCH(int, gapMs);
    QFETCH(int, width);
    PayrollHarness h;
    h.stage.a11y.setReducedMotionSetting(false);
    ManualAnimationDriver motion;
    h.serve(marchRegister());
    h.server.on("POST", "/api/payroll/2025-03/finalise", answer);
    h.server.on("POST", "/api/payroll/2025-03/reopen", registerReply(marchRegister()));
    QVERIFY(h.open(width, 760));
    h.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&h.window, kWait));
    motion.advance(1000);

    QTest::mouseClick(h.screen->body()->finaliseButton(), Qt::LeftButton);
    HrConfirmDialog *ask = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((ask = h.topPanel<HrConfirmDialog>()), kWait);
    motion.advance(1000);
    QTest::mouseClick(ask->tickRow(), Qt::LeftButton);
    const bool confirm = button == u"confirm"_s;
    const QPoint at = centreOf(confirm ? static_cast<QWidget *>(ask->confirmButton()) : ask->cancelButton());
    const bool finalises = confirm && answer.status == 200;
    h.serve(finalises ? finalised(marchRegister()) : marchRegister());

    doubleClickAt(at, gapMs, h.stage.clock, [&] {
        if (confirm)
            QTRY_VERIFY_WITH_TIMEOUT(!h.screen->isFinalising() && !h.toastText().isEmpty(), kWait);
        if (finalises)
            QTRY_VERIFY_WITH_TIMEOUT(h.screen->body()->lockedBanner() &&
                                         h.screen->body()->lockedBanner()->reopenButton()->isVisible() &&
                                         h.screen->body()->lockedBanner()->reopenButton()->isEnabled(),
                                     kWait);
        h.settle();
        // The dialog's fade, as far as it got between the two clicks.
        motion.advance(gapMs);
        h.settle();
    });
    h.settle();
    motion.advance(1000);
    h.settle();
    QCOMPARE(h.requests("POST", u"/api/payroll/2025-03/finalise"_s), confirm ? 1 : 0);
    QCOMPARE(h.requests("POST", u"/api/payroll/2025-03/reopen"_s), 0);
    // Nor did a row under the button open its drawer.
    QVERIFY(!h.topRoute() || h.topRoute()->isClosing());
}

void tst_DoubleClicksOnX::approveFromTheMenu_data()
{
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<int>("width");
    for (const int width : {900, 400})
        for (const int gap : {150, 250, 380})
            QTest::addRow("%d ms at %d", gap, width) << gap << width;
}

// "Approve" is a menu entry: the first click chooses it and closes the menu,
// so the second lands on the report under the menu (its summary, at these
// widths); it approves once and opens nothing.
void tst_DoubleClicksOnX::approveFromTheMenu()
{
    QFETCH(int, gapMs);
    QFETCH(int, width);
    InboxHarness h;
    h.server.on("GET", reportPath(5), reportReply(reportJson(5, u"Asha Rao"_s)));
    h.server.on("POST", reportPath(5, u"/approve"_s),
                Reply::json(200, QJsonObject{{"report", reportJson(5, u"Asha Rao"_s, u"approved"_s)}}));
    auto *pane = new ReportDetailPane(*h.container, 5, false);
    h.show(pane, width, 760);
    h.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&h.window, kWait));
    QTRY_VERIFY_WITH_TIMEOUT(pane->view(), kWait);
    DetailHeader *header = pane->view()->header();

    QTest::mouseClick(header->menuButton(), Qt::LeftButton);
    PopupMenu *menu = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((menu = header->findChild<PopupMenu *>()), kWait);
    QVERIFY(QTest::qWaitForWindowExposed(menu, kWait));
    QCOMPARE(menu->entries().first().label, u"Approve"_s);
    const QPoint at = menu->mapToGlobal(menu->entryRect(0).center());

    int before = 0;
    doubleClickAt(at, gapMs, h.stage.clock, [&] {
        QTRY_COMPARE_WITH_TIMEOUT(h.countOf("POST", QString::fromLatin1(reportPath(5, u"/approve"_s))), 1, kWait);
        h.server.on("GET", reportPath(5), reportReply(reportJson(5, u"Asha Rao"_s, u"approved"_s)));
        QTRY_VERIFY_WITH_TIMEOUT(!h.toastText().isEmpty(), kWait);
        h.settle();
        before = h.server.count();
    });
    h.settle();
    // One approval, and nothing else asked of the server by the second click.
    QCOMPARE(h.countOf("POST", QString::fromLatin1(reportPath(5, u"/approve"_s))), 1);
    QStringList after;
    for (const RecordedRequest &r : h.server.requests().mid(before))
        after << QString::fromLatin1(r.method) + u' ' + r.path;
    QVERIFY2(after.filter(u"POST"_s).isEmpty(), qPrintable(after.join(u", "_s)));
    QVERIFY(!OverlayHost::of(&h.window)->topRoute());
}

QTEST_MAIN(tst_DoubleClicksOnX)
#include "tst_double_clicks_on_x.moc"
