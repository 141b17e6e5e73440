// The employee's report editor on a real X window: a double click on
// "Submit report" files the report once, and its second click does nothing
// on what took the button's place (the celebration that follows a filing).

#include "../employee/report_editor/EditorFixture.h"

#include "DoubleClick.h"

#include "features/employee/report_editor/CelebrationView.h"

#include <QGuiApplication>
#include <QTest>

using namespace vuv;
using namespace vuv::employee;
using namespace vuv::test;
using namespace Qt::StringLiterals;

// Drives the submit path end to end: an editor is filled in and clicked twice at one fixed screen
// point, then the server's record of requests shows how often the report was filed. The first
// click's outcome is awaited before the second is sent, so the second meets the celebration.
class tst_EditorClicksOnX : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(registerFonts());
        QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
    }
    void doubleClickOnSubmitFilesOnce_data();
    void doubleClickOnSubmitFilesOnce();
};

void tst_EditorClicksOnX::doubleClickOnSubmitFilesOnce_data()
{
    QTest::addColumn<int>("gapMs");
    QTest::addColumn<int>("width");
    // Six rows, from "150 ms at 400" to "380 ms at 1280"; every gap stays under Qt's usual
    // double-click interval of 400 ms.
    for (const int width : {400, 1280})
        for (const int gap : {150, 250, 380})
            QTest::addRow("%d ms at %d", gap, width) << gap << width;
}

void tst_EditorClicksOnX::doubleClickOnSubmitFilesOnce()
{
    QFETCH(int, gapMs);
    QFETCH(int, width);
    EditorHarness h;
    h.server.on("PUT", reportPath(kToday), Reply::json(200, QJsonObject{{"report", reportJson(kToday)}}));
    auto screen = h.open(kToday, width);
    QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    screen->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(screen.get()));
    typeInto(screen->tasks()[0]->nameEdit(), u"Audit"_s);
    typeInto(screen->tasks()[0]->descriptionEdit(), u"Counted stock"_s);
    typeInto(screen->planEdit(), u"Inventory"_s);
    QWidget *submit = screen->submitButton();
    QVERIFY(submit->isVisible());
    // Taken before the first click, in screen coordinates, because the second must hit the same
    // spot whatever stands there by then.
    const QPoint at = submit->mapToGlobal(submit->rect().center());

    doubleClickAt(at, gapMs, h.clock(), [&] {
        // A timeout here leaves only the lambda, so the checks below still run.
        QTRY_VERIFY(!screen->isSubmitting() && screen->celebrationView());
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    });
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    int puts = 0;
    // Counts a PUT to any path, each match adding 1.
    for (const RecordedRequest &r : h.server.requests())
        puts += r.method == "PUT";
    QCOMPARE(puts, 1);
    QVERIFY(screen->celebrationView());
    QCOMPARE(h.visited, QStringList{});
}

QTEST_MAIN(tst_EditorClicksOnX)
#include "tst_editor_clicks_on_x.moc"
