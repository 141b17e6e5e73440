// Every page of the employee area by keyboard alone, at a desktop's width and
// a phone's, in both themes: each stop shows the focus and has a name, the
// order runs down the screen, every action is reached.

#include "../app/employee/EmployeeApp.h"
#include "KeyboardSweep.h"

#include "features/employee/reports/ReplyBar.h"
#include "theme/Fonts.h"
#include "ui/VuvIconButton.h"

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

} // namespace

class tst_KeyboardEmployee : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(registerFonts()); }
    void everyPageByKeyboard();
    void sendingReplyKeepsTheFocus_data();
    void sendingReplyKeepsTheFocus();
};

void tst_KeyboardEmployee::everyPageByKeyboard()
{
    Sweep sweep(u"employee-keyboard"_s, knownFaults());
    ManualAnimationDriver driver;
    EmployeeApp app;
    QVERIFY(app.start(1280, 820));
    walkEveryPage(app, driver, kEmployeePages, sweep);
    VUV_EXPECT_SWEEP_CLEAN(sweep);
}

void tst_KeyboardEmployee::sendingReplyKeepsTheFocus_data()
{
    QTest::addColumn<int>("width");
    QTest::newRow("desktop") << 1280;
    QTest::newRow("phone") << 360;
}

// "Send reply" pressed by the keyboard while the server has not answered:
// the spinner takes the button's place and the focus goes to the reply
// field, from where Tab and Shift+Tab come back to it.
void tst_KeyboardEmployee::sendingReplyKeepsTheFocus()
{
    QFETCH(int, width);
    EmployeeApp app;
    Reply held = Reply::json(200, QJsonObject());
    held.delayMs = 3600 * 1000;
    held.onClock = true;
    app.h.server.on("POST", "/api/me/reports/2025-06-06/comments", held);
    QVERIFY(app.start(1280, 820));
    app.resize(width, 820);
    QVERIFY(app.open(u"/reports/2025-06-06"_s));
    QApplication::setActiveWindow(&app.window);
    // The reply bar comes with the report, which loads after the page opens.
    const auto shownBar = [&] {
        employee::ReplyBar *bar = nullptr;
        for (auto *b : app.window.findChildren<employee::ReplyBar *>())
            if (b->isVisible())
                bar = b;
        return bar;
    };
    employee::ReplyBar *bar = nullptr;
    QTRY_VERIFY2((bar = shownBar()), qPrintable(app.router->location()));
    bar->edit()->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(bar->edit(), u"Added the photographs"_s);
    app.settle();
    const QStringList faults = pressWhileBusy(
        bar->sendButton(), [&] { app.settle(); }, bar->edit());
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    QCOMPARE(app.h.server.requestCount("POST", u"/api/me/reports/2025-06-06/comments"_s), 1);
}

QTEST_MAIN(tst_KeyboardEmployee)
#include "tst_keyboard_employee.moc"
