/*
 * Drives the staff tools page the way a user would and checks what appears on screen, which
 * requests go out and what the written Excel files contain. The tests put a ToolsScreen or a bare
 * ExportCards into the window of a SettingsHarness, which also holds the test server, the clock
 * and the scripted file dialogs. Replies, dates and dialog answers are set before the step that
 * uses them. Exports and tool switches finish through the event loop, so results are awaited with
 * the QTRY macros. The appearance is shared through theme(), so tests that turn it dark set it
 * back to light.
 */
#include "../../data/api/ApiFixtures.h"
#include "../settings_screen/SettingsFixture.h"
#include "Contrast.h"
#include "ManualAnimationDriver.h"
#include "PageFacts.h"
#include "Picture.h"
#include "XlsxParts.h"

#include "features/staff/providers/StaffProviders.h"
#include "features/staff/settings_screen/SettingsFurniture.h"
#include "features/staff/tools_screen/ExportCards.h"
#include "features/staff/tools_screen/IdCardDesigner.h"
#include "features/staff/tools_screen/SerialDevice.h"
#include "features/staff/tools_screen/ToolsScreen.h"
#include "features/staff/widgets/FlowGrid.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/HrPage.h"
#include "features/staff/widgets/HrSelect.h"
#include "features/staff/widgets/HrTabs.h"
#include "features/staff/widgets/StaffFormat.h"
#include "features/staff/widgets/documents/IdCardFaces.h"
#include "settings/AppSettings.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/VuvButton.h"

#include <QFile>
#include <QTemporaryDir>

// Lets a QVariant carry a Tool, as render_data() needs for its "tool" column and render() for
// QFETCH.
Q_DECLARE_METATYPE(vuv::staff::Tool)

using namespace vuv;
using namespace vuv::staff;
using namespace vuv::staff::tools;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {
// A file that cannot be opened gives an empty array, the same as an empty file, so a failed export
// shows up in exports() as missing workbook content.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class tst_ToolsScreen : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the test functions, so fonts and style are in place before a
    // widget is measured or painted.
    void initTestCase()
    {
        registerFonts();
        steadyCaret();
        // The application style, palette and font the program installs.
        theme().applyToApplication();
    }
    void monthChoices_data();
    void monthChoices();
    void columns_data();
    void columns();
    void fileNames();
    void exports_data();
    void exports();
    void oneExportAtATime();
    void serialLeadsToImport();
    void serialButtonReadsOnTheLog_data();
    void serialButtonReadsOnTheLog();
    void panelsFollowTheWindow();
    void fixedSelectors();
    void render_data();
    void render();
};

void tst_ToolsScreen::monthChoices_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    // The list holds twelve months, newest first and the current one included, so the last entry
    // lies eleven months back: from 2026-01 that is 2025-02, across the turn of the year.
    QTest::newRow("January") << QDate(2026, 1, 15) << u"2026-01"_s << u"2025-02"_s;
    // The 31st is a day that some of the listed months lack; the list must still step one month at
    // a time down to 2025-08.
    QTest::newRow("July") << QDate(2026, 7, 31) << u"2026-07"_s << u"2025-08"_s;
    QTest::newRow("December") << QDate(2026, 12, 1) << u"2026-12"_s << u"2026-01"_s;
}

void tst_ToolsScreen::monthChoices()
{
    QFETCH(QDate, today);
    QFETCH(QString, first);
    QFETCH(QString, last);
    SettingsHarness h;
    // The clock is set before the cards are built, so that their month lists start from the row's
    // date.
    h.stage.clock.setNow(QDateTime(today, QTime(10, 0)));
    auto *cards = new ExportCards(h.container.get());
    h.show(cards, 1000);
    const auto items = cards->monthSelect(ExportCards::Kind::attendance)->items();
    QCOMPARE(items.size(), 12);
    QCOMPARE(items.first().first, first);
    QCOMPARE(items.last().first, last);
    QCOMPARE(items.first().second, monthLabel(first));
    // The payroll card must also start on the current month, although the list above was read from
    // the attendance card.
    QCOMPARE(cards->month(ExportCards::Kind::payroll), first);
}

void tst_ToolsScreen::columns_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("columns");
    // The rows sit on both sides of the two limits: 559 gives one column and 560 two, 899 still
    // two and 900 three.
    QTest::newRow("559") << 559 << 1;
    QTest::newRow("560") << 560 << 2;
    QTest::newRow("899") << 899 << 2;
    QTest::newRow("900") << 900 << 3;
}

void tst_ToolsScreen::columns()
{
    QFETCH(int, width);
    QFETCH(int, columns);
    // The width rule is checked twice: here as a plain calculation, and below on the grid as it is
    // really laid out. The width comparison further down makes sure that the grid got the full
    // width the rule was asked about.
    QCOMPARE(ExportCards::columnsFor(width), columns);
    SettingsHarness h;
    auto *cards = new ExportCards(h.container.get());
    h.show(cards, width);
    QCOMPARE(cards->grid()->width(), width);
    QCOMPARE(static_cast<vuv::staff::FlowGrid *>(cards->grid())->columns(), columns);
    // Cards side by side line up: their buttons stand at one height, also
    // when one description wraps and another does not.
    QList<int> tops;
    // The buttons have different parents, so their positions are mapped to the common ancestor
    // before they are compared.
    for (const auto kind : {ExportCards::Kind::employees, ExportCards::Kind::attendance, ExportCards::Kind::payroll})
        tops << cards->button(kind)->mapTo(cards, QPoint(0, 0)).y();
    // With three columns all three buttons share a row. With two, payroll wraps to the next row,
    // so just the first two are compared; with one there is nothing to line up.
    if (columns == 3)
        QVERIFY2(tops[0] == tops[1] && tops[1] == tops[2],
                 qPrintable(u"%1 %2 %3"_s.arg(tops[0]).arg(tops[1]).arg(tops[2])));
    else if (columns == 2)
        QCOMPARE(tops[0], tops[1]);
}

void tst_ToolsScreen::fileNames()
{
    QCOMPARE(ExportCards::fileName(ExportCards::Kind::employees, u"2026-12"_s), u"Employees_Dec2026.xlsx"_s);
    QCOMPARE(ExportCards::fileName(ExportCards::Kind::attendance, u"2026-03"_s), u"Attendance_Mar2026.xlsx"_s);
    QCOMPARE(ExportCards::fileName(ExportCards::Kind::payroll, u"2025-05"_s), u"Payroll_May2025.xlsx"_s);
}

void tst_ToolsScreen::exports_data()
{
    QTest::addColumn<ExportCards::Kind>("kind");
    QTest::addColumn<bool>("statutory");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("sheets");
    // The test picks no month for the employees export, and its name is expected to carry March
    // 2025. The attendance and payroll rows carry January 2025, which exports() sets through
    // setMonth().
    QTest::newRow("employees, statutory")
        << ExportCards::Kind::employees << true << u"Employees_Mar2025.xlsx"_s << QStringList{u"Employees"_s};
    QTest::newRow("employees, no payroll section")
        << ExportCards::Kind::employees << false << u"Employees_Mar2025.xlsx"_s << QStringList{u"Employees"_s};
    QTest::newRow("attendance") << ExportCards::Kind::attendance << false << u"Attendance_Jan2025.xlsx"_s
                                << QStringList{u"Attendance"_s, u"Times"_s};
    QTest::newRow("payroll") << ExportCards::Kind::payroll << false << u"Payroll_Jan2025.xlsx"_s
                             << QStringList{u"Payroll"_s};
}

void tst_ToolsScreen::exports()
{
    QFETCH(ExportCards::Kind, kind);
    QFETCH(bool, statutory);
    QFETCH(QString, file);
    QFETCH(QStringList, sheets);
    SettingsHarness h;
    QJsonObject settings = settingsFixture();
    // Without statutory deductions the payroll section is taken out altogether, not set to false,
    // so the export also has to cope with settings that lack it.
    if (statutory)
        settings["payroll"] = QJsonObject{{"statutoryDeductions", true}};
    else
        settings.remove(u"payroll"_s);
    h.server.on("GET", "/api/settings", settingsReply(settings));
    h.server.on("GET", "/api/attendance/month", Reply::json(200, fixtures::attendanceGrid()));
    h.server.on("GET", "/api/payroll/2025-01",
                Reply::json(200, QJsonObject{{"register", fixtures::payrollRegister()}}));
    auto *cards = new ExportCards(h.container.get());
    h.show(cards, 1000);
    // The month chosen here ends up in the payroll request's path, /api/payroll/2025-01, which is
    // the one the server has a reply for.
    cards->setMonth(ExportCards::Kind::attendance, u"2025-01"_s);
    cards->setMonth(ExportCards::Kind::payroll, u"2025-01"_s);
    QTemporaryDir dir;
    // The save dialog's answer is prepared before run(). The chosen name differs on purpose from
    // the suggested one: the toast and the suggestion carry the row's file name, while the bytes
    // are read back from chosen.xlsx.
    h.dialogs.choose(dir.filePath(u"chosen.xlsx"_s));
    cards->run(kind);
    // The toast marks the end of the export, so the file is read after it.
    QTRY_COMPARE(h.lastToast(), u"Exported "_s + file);
    QCOMPARE(h.dialogs.calls.last().suggestedName, file);
    QCOMPARE(h.dialogs.calls.last().groups.first().label, u"Excel"_s);
    const QByteArray bytes = readAll(dir.filePath(u"chosen.xlsx"_s));
    XlsxParts parts(bytes);
    const QString workbook = QString::fromUtf8(parts.part(u"xl/workbook.xml"_s));
    // An .xlsx file is a zip of XML parts, and xl/workbook.xml lists the sheets by a name
    // attribute. Searching for the name with its quotes keeps a longer sheet name from matching.
    for (const QString &sheet : sheets)
        QVERIFY2(workbook.contains(u"name=\""_s + sheet + u'"'), qPrintable(workbook));
    if (kind == ExportCards::Kind::employees) {
        const QString shared = QString::fromUtf8(parts.part(u"xl/sharedStrings.xml"_s));
        // Cell texts are kept in the shared strings part, so a PF column shows up there. It must
        // be present exactly when statutory deductions are on.
        const bool hasPf = shared.contains(u"PF"_s);
        QCOMPARE(hasPf, statutory);
    }
    QVERIFY(!cards->running());
}

void tst_ToolsScreen::oneExportAtATime()
{
    SettingsHarness h;
    Reply slow = Reply::json(200, fixtures::attendanceGrid());
    // The delay keeps the export under way while the next lines look at the running state; an
    // immediate reply could end it first.
    slow.delayMs = 200;
    h.server.on("GET", "/api/attendance/month", slow);
    auto *cards = new ExportCards(h.container.get());
    h.show(cards, 1000);
    cards->run(ExportCards::Kind::attendance);
    // running() holds the kind being exported and is empty when idle, so it is compared with a
    // filled optional.
    QCOMPARE(cards->running(), std::optional<ExportCards::Kind>(ExportCards::Kind::attendance));
    QVERIFY(cards->button(ExportCards::Kind::attendance)->isLoading());
    for (auto other : {ExportCards::Kind::employees, ExportCards::Kind::payroll}) {
        QVERIFY(!cards->button(other)->isEnabled());
        QVERIFY(!cards->button(other)->isLoading());
    }
    // The running export keeps its month.
    const QString started = cards->month(ExportCards::Kind::attendance);
    // Both calls come while the attendance export runs. The request checked below must still carry
    // the month read before them.
    cards->setMonth(ExportCards::Kind::attendance, u"2025-01"_s);
    cards->run(ExportCards::Kind::payroll);
    // Cancelling the save dialog ends the export without a file, which is why no toast is expected
    // at the end.
    h.dialogs.cancel();
    QTRY_VERIFY(!cards->running());
    QCOMPARE(h.requestsTo("GET", u"/api/attendance/month"_s), 1);
    // Reads the first request the server recorded, so this holds as long as the cards fetch
    // nothing before the export starts.
    QCOMPARE(h.server.requests().first().query.queryItemValue(u"month"_s), started);
    QCOMPARE(h.requestsTo("GET", u"/api/payroll/2025-01"_s), 0);
    // Gives a late toast the chance to appear before its absence is checked.
    h.settle();
    QCOMPARE(h.lastToast(), QString());
    QVERIFY(cards->button(ExportCards::Kind::payroll)->isEnabled());
}

void tst_ToolsScreen::serialLeadsToImport()
{
    SettingsHarness h;
    auto *screen = new ToolsScreen(h.container.get());
    h.show(screen, 1280);
    QVERIFY(qobject_cast<ExportCards *>(screen->panel()));
    screen->selectTool(Tool::serial);
    auto *serial = qobject_cast<SerialDevice *>(screen->panel());
    QVERIFY(serial);
    serial->useImportButton()->click();
    // The click may switch the tool after it returns, so the change is awaited. From here on the
    // panel is asked from the screen again and serial is left alone, since its tool is no longer
    // the open one.
    QTRY_COMPARE(screen->tool(), Tool::bio);
    QVERIFY(screen->panel());
    QCOMPARE(screen->tabBar()->selectedIndex(), 1);
    // The export months start again when the tool is chosen again.
    screen->selectTool(Tool::exportTool);
    QCOMPARE(qobject_cast<ExportCards *>(screen->panel())->month(ExportCards::Kind::attendance), thisMonthKey());
}

// Crossing 800 px re-lays the open panel in place: the designer keeps the
// employee chosen and the text searched for.
void tst_ToolsScreen::serialButtonReadsOnTheLog_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

// The import button stands on the log panel, dark in either theme: its label
// reads there at 4.5:1.
void tst_ToolsScreen::serialButtonReadsOnTheLog()
{
    QFETCH(bool, dark);
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    SerialDevice serial(true, [] {});
    serial.resize(1000, 600);
    serial.show();
    QVERIFY(QTest::qWaitForWindowExposed(&serial));
    VuvButton *button = serial.useImportButton();
    const QImage picture = serial.grab().toImage();
    // The log's own fill, just left of the button.
    const QPoint beside = button->mapTo(&serial, QPoint(-6, button->height() / 2));
    const QColor ground = picture.pixelColor(beside);
    const double ratio = contrastRatio(button->contentColor(), ground);
    // Light is restored before the check, because a failing QVERIFY2 returns at once and would
    // leave the dark theme to the tests that follow.
    theme().setAppearance(Appearance::light);
    QVERIFY2(ratio >= 4.5, qPrintable(u"%1 on %2: %3"_s.arg(button->contentColor().name(), ground.name()).arg(ratio)));
}

void tst_ToolsScreen::panelsFollowTheWindow()
{
    SettingsHarness h;
    auto *screen = new ToolsScreen(h.container.get());
    h.show(screen, 1280);
    screen->selectTool(Tool::serial);
    auto *serial = qobject_cast<SerialDevice *>(screen->panel());
    QVERIFY(serial && serial->isWide());
    h.window->resize(700, 900);
    h.settle();
    // Comparing the pointers shows that the panel was laid out anew in place; a rebuilt panel
    // would lose what the user had entered.
    QCOMPARE(screen->panel(), serial);
    QVERIFY(!serial->isWide());
    QVERIFY(serial->useImportButton()->mapTo(serial, QPoint()).y() > 300);
    h.window->resize(1000, 900);
    h.settle();
    QVERIFY(serial->isWide());
    QCOMPARE(serial->useImportButton()->mapTo(serial, QPoint()).x(), 340 + 14 + 18);

    screen->selectTool(Tool::idcard);
    auto *designer = qobject_cast<IdCardDesigner *>(screen->panel());
    QVERIFY(designer && designer->isWide());
    // The card face appears some time after the tool is chosen, so selecting and measuring wait
    // until it is visible.
    QTRY_VERIFY(designer->front() && designer->front()->isVisible());
    designer->select(u"e2"_s);
    designer->searchField()->setText(u"bc00"_s);
    // The ids are taken after the search text is set, so the loop below compares the filtered list
    // and notices if a resize resets the filter.
    const QStringList listed = designer->listedIds();
    const int wideFaces = designer->front()->mapTo(designer, QPoint()).y();
    // Starting from 1000, each step crosses the 800 px limit: narrow at 799, wide at 800, narrow
    // at 360, wide at 1440. The pair 799 and 800 also pins down the exact limit.
    for (int width : {799, 800, 360, 1440}) {
        h.window->resize(width, 900);
        h.settle();
        QCOMPARE(screen->panel(), designer);
        QCOMPARE(designer->isWide(), width >= 800);
        QCOMPARE(designer->selected()->id, u"e2"_s);
        QCOMPARE(designer->listedIds(), listed);
        // Narrow: the preview sits under the chooser.
        const int faces = designer->front()->mapTo(designer, QPoint()).y();
        if (width >= 800)
            QCOMPARE(faces, wideFaces);
        else
            QVERIFY2(faces > wideFaces + 100, qPrintable(QString::number(faces)));
    }
}

// Selectors with one fixed choice cannot be opened or focused and are dimmed.
void tst_ToolsScreen::fixedSelectors()
{
    SettingsHarness h;
    auto *screen = new ToolsScreen(h.container.get());
    h.show(screen, 1280);
    QStringList fixed;
    for (HrSelectBase *select : screen->panel()->findChildren<HrSelectBase *>()) {
        if (!select->isInteractive()) {
            fixed << select->shownText();
            QVERIFY(!select->box()->isEnabled());
            QCOMPARE(select->box()->focusPolicy(), Qt::NoFocus);
        }
    }
    // On the export panel just the employees card has a fixed choice. Its inner box is disabled
    // and takes no focus, while the month selectors stay usable.
    QCOMPARE(fixed, QStringList{u"All employees · as of today"_s});
    screen->selectTool(Tool::serial);
    QStringList disabled;
    for (HrSelectBase *select : screen->panel()->findChildren<HrSelectBase *>()) {
        // Here the selectors themselves are disabled, not just their boxes, so nothing on the
        // serial panel can be chosen.
        QVERIFY(!select->isEnabled());
        QVERIFY(!select->isInteractive());
        disabled << select->shownText();
    }
    // The extra parentheses keep the comma inside the braces from being read as a further macro
    // argument.
    QCOMPARE(disabled, (QStringList{u"No ports in this build"_s, u"9600"_s}));
}

// The export cards at 1280 in both themes and on a phone, and the ID card
// designer, against references; the serial placeholder and the export
// cards' middle width get facts.
void tst_ToolsScreen::render_data()
{
    // Rows with picture set are compared with a reference stored under the row's name, so renaming
    // a row also changes which reference it needs. The others get just the spill and ground
    // checks.
    QTest::addColumn<Tool>("tool");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("picture");
    QTest::newRow("export-1280-light") << Tool::exportTool << 1280 << false << true;
    QTest::newRow("export-1280-dark") << Tool::exportTool << 1280 << true << true;
    QTest::newRow("export-400-light") << Tool::exportTool << 400 << false << true;
    QTest::newRow("idcard-1280-light") << Tool::idcard << 1280 << false << true;
    QTest::newRow("idcard-1280-dark") << Tool::idcard << 1280 << true << true;
    QTest::newRow("export-560-dark") << Tool::exportTool << 560 << true << false;
    QTest::newRow("serial-1280-light") << Tool::serial << 1280 << false << false;
}

void tst_ToolsScreen::render()
{
    QFETCH(Tool, tool);
    QFETCH(int, width);
    QFETCH(bool, dark);
    QFETCH(bool, picture);
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    SettingsHarness h;
    auto *screen = new ToolsScreen(h.container.get());
    h.show(screen, width, 820);
    screen->selectTool(tool);
    if (tool == Tool::idcard) {
        auto *designer = qobject_cast<IdCardDesigner *>(screen->panel());
        QVERIFY(designer);
        QTRY_VERIFY(designer->front() && designer->front()->isVisible());
        designer->select(u"e2"_s);
        // The faces show the company once the settings have come: a number of
        // event-loop turns is no bound for a reply from the server.
        QTRY_VERIFY(h.container->read(hrSettingsProvider).valueOrNull());
    }
    // Settling first lets pending layout happen, finishMotion() then ends running animations, and
    // the second pass settles what that changed, so that the picture does not depend on timing.
    h.settle();
    finishMotion();
    h.settle();
    if (picture)
        VUV_EXPECT_PICTURE(QString::fromLatin1(QTest::currentDataTag()), *h.window);
    VUV_VERIFY_NOTHING_SPILLS(screen);
    // The window is 820 high, so this pixel lies at the left edge near the bottom: the page's
    // surface colour has to reach down there even when the content is short.
    QVERIFY(showsAt(h.window->grab().toImage(), QPoint(2, 818), theme().colors().surface));
    theme().setAppearance(Appearance::light);
}

// The class with Q_OBJECT is declared in this .cpp file, so its generated moc code has to be
// included after it.
QTEST_MAIN(tst_ToolsScreen)
#include "tst_tools_screen.moc"
