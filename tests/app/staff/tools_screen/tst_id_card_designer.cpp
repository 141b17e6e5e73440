/*
 * Exercises an ID card designer widget end to end against a local HTTP test server, with printing
 * and file dialogs replaced by test doubles that record what they are asked. A test builds a
 * Harness, which registers the employee and settings replies, sets any outcome or failure it
 * wants, then calls show() to open the designer in a real window and wait for its data. It then
 * works the designer's buttons, list and search field, or calls select(), and checks the
 * selection, toasts, print jobs and PDF text. Server replies, print outcomes and dialog answers
 * must be set before the step that uses them. Fade tests replace the running clock with a driver
 * they advance by hand.
 */
#include "DesktopText.h"
#include "ManualAnimationDriver.h"
#include "PageFacts.h"
#include "PdfProbe.h"
#include "QuietStage.h"
#include "RecordingPrinting.h"
#include "ScriptedFileDialogs.h"
#include "TestServer.h"
#include "widgets/WriteLedger.h"

#include "data/api/ApiClient.h"
#include "data/api/HttpClient.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/tools_screen/IdCardDesigner.h"
#include "features/staff/widgets/AsyncPane.h"
#include "features/staff/widgets/EmployeeListModel.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/HrTones.h"
#include "features/staff/widgets/PeopleListView.h"
#include "features/staff/widgets/Toast.h"
#include "features/staff/widgets/documents/IdCardFaces.h"
#include "platform/services/HostServiceProviders.h"
#include "state/ApiProviders.h"
#include "theme/Fonts.h"
#include "theme/Paint.h"
#include "theme/Theme.h"
#include "ui/Snack.h"
#include "ui/VuvButton.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace vuv;
using namespace vuv::staff;
using namespace vuv::staff::tools;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

// An employee as the server sends it. With active false the designer leaves the person out of its
// list; no leaving date is set here, so a test that needs one inserts it.
QJsonObject person(const QString &id, const QString &code, const QString &name, bool active = true)
{
    // A card with every fact filled in, as the print shows it.
    return QJsonObject{{"id", id},
                       {"code", code},
                       {"name", name},
                       {"active", active},
                       {"designation", "Site engineer"},
                       {"department", "Operations"},
                       {"joiningDate", "2022-06-01"},
                       {"bloodGroup", "B+"},
                       {"phone", "+91 98200 12345"}};
}

QJsonArray threePeople()
{
    // Sent in neither id, name nor display order, so a list that merely kept the server's order
    // would fail. The lower-case "alice" and the code XAL02 are there for the sorting and search
    // tests.
    return QJsonArray{person(u"e3"_s, u"BC003"_s, u"Carol Dsouza"_s), person(u"e1"_s, u"BC001"_s, u"alice"_s),
                      person(u"e2"_s, u"XAL02"_s, u"Bob Menon"_s)};
}

// Member order matters: members are destroyed in reverse, so the server, HTTP client and test
// doubles outlive the container that is given their addresses, and the container outlives the
// window.
struct Harness
{
    QuietStage stage;
    TestServer server;
    vuv::HttpClient http;
    RecordingPrinting printing;
    ScriptedFileDialogs fileDialogs;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<QWidget> window;
    // Null until show(); afterwards owned by the window through its layout, so it must not be used
    // once the window is gone.
    IdCardDesigner *designer = nullptr;

    explicit Harness(const QJsonArray &employees = threePeople(), bool settingsFail = false)
    {
        auto api = std::make_shared<const ApiClient>(server.url(), u"tok"_s, &http);
        container = std::make_unique<ProviderContainer>(
            QList<Override>{apiProvider.overrideWithValue(api), printingProvider.overrideWithValue(&printing),
                            fileDialogsProvider.overrideWithValue(&fileDialogs)});
        // Both replies are registered here, before show() creates the designer that will ask for
        // them.
        setEmployees(employees);
        if (settingsFail)
            server.on("GET", "/api/settings", Reply::json(500, QJsonObject{{"error", "down"}}));
        else
            server.on(
                "GET", "/api/settings",
                Reply::json(200, QJsonObject{{"settings", QJsonObject{{"company", QJsonObject{{"name", "Lotus Works"},
                                                                                              {"branch", "Pune"}}}}}}));
    }
    ~Harness()
    {
        // The designer was handed a raw pointer to the container, so the window holding it goes
        // first.
        window.reset();
        container.reset();
    }
    // Changes what the next read returns. A designer already on screen keeps its old list until
    // directoryProvider is invalidated or the designer is hidden and shown again.
    void setEmployees(const QJsonArray &employees)
    {
        server.on("GET", "/api/employees", Reply::json(200, QJsonObject{{"employees", employees}}));
    }
    void show(bool wide = true, int width = 1000, int height = 760)
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(16, 16, 16, 16);
        designer = new IdCardDesigner(wide, container.get());
        layout->addWidget(designer);
        // The stretch takes the spare height, so the designer keeps its own height instead of
        // being pulled to fill the window.
        layout->addStretch(1);
        window->resize(width, height);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Waits for the employees, not for the settings: a test that depends on the settings reply
        // has to wait for that itself.
        QTRY_COMPARE(designer->pane()->showing(), AsyncPaneBase::Showing::data);
    }
    // The last toast's text, or the last snack's when one came after it.
    QString lastToast() const
    {
        const auto bars = window->findChildren<FloatingBar *>();
        // An empty string means that no bar was shown at all, which is what the cancelled print
        // expects.
        if (bars.isEmpty())
            return {};
        if (auto *snack = qobject_cast<SnackBar *>(bars.last()))
            return snack->message();
        auto *toast = qobject_cast<Toast *>(bars.last());
        return toast ? toast->text() : QString();
    }
    // Looks at toasts and passes over snack bars. When the print server is silent this is false
    // even though the snack's own kind is error, so that kind is checked separately in
    // savedAsPdfWhenThePrintServerIsSilent().
    bool lastToastIsError() const
    {
        const auto toasts = window->findChildren<Toast *>();
        return !toasts.isEmpty() && toasts.last()->isError();
    }
    QString selectedId() const
    {
        const auto e = designer->selected();
        return e ? e->id : QString();
    }
};

} // namespace

// Qt Test runs the private slots in the order declared here. A slot whose name ends in _data is
// not a test itself: it fills the rows for the slot of the same name, which then runs once per
// row.
class tst_IdCardDesigner : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the tests, so the fonts are registered before a widget measures text or a
    // card is drawn.
    void initTestCase() { registerFonts(); }
    void orderAndSearch_data();
    void selectionAndToggleFade_data();
    void selectionAndToggleFade();
    void orderAndSearch();
    void selectionSurvivesAndFallsBack();
    void noActiveEmployee();
    void openingAgainReadsTheEmployees();
    void failedSettingsUseDefaults();
    void documentName_data();
    void documentName();
    void printing_data();
    void printing();
    void printWaitsForAProfileSave();
    void savedAsPdfWhenThePrintServerIsSilent();
    void printedPages();
    void largeCompanyBuildsNoRowWidgets();
    void choosingByPointerAndKeyboard();
    void selectedToneFadesIn();
    void render();
    void buttonsShowWhole_data();
    void buttonsShowWhole();
};

void tst_IdCardDesigner::orderAndSearch_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("listed");
    // An empty search lists everyone in display order: Bob, Carol, alice.
    QTest::newRow("none") << QString() << QStringList{u"e2"_s, u"e3"_s, u"e1"_s};
    // " AL " matches alice by name and Bob by his code XAL02.
    QTest::newRow("trimmed, any case") << u" AL "_s << QStringList{u"e2"_s, u"e1"_s};
    // Case is ignored in both directions: here a lower-case search finds an upper-case code.
    QTest::newRow("by code") << u"bc003"_s << QStringList{u"e3"_s};
    QTest::newRow("nobody") << u"zzz"_s << QStringList{};
}

void tst_IdCardDesigner::orderAndSearch()
{
    QFETCH(QString, search);
    QFETCH(QStringList, listed);
    Harness h;
    h.show();
    // Capitals sort before small letters: "alice" comes last, Bob is first.
    QCOMPARE(h.selectedId(), u"e2"_s);
    h.designer->searchField()->lineEdit()->setText(search);
    QCOMPARE(h.designer->listedIds(), listed);
    // The search narrows the list only; the preview stays on Bob.
    QCOMPARE(h.selectedId(), u"e2"_s);
    // Must hold for "zzz" too, where the list is empty: an empty search result is not the same as
    // having no employee to print.
    QVERIFY(h.designer->front()->isVisible());
    QVERIFY(h.designer->printButton()->isVisible());
}

void tst_IdCardDesigner::selectionSurvivesAndFallsBack()
{
    Harness h;
    h.show();
    // Carol is not the first in the list, so keeping her can be told apart from falling back to
    // the first.
    h.designer->select(u"e3"_s);
    QCOMPARE(h.selectedId(), u"e3"_s);

    // A reload keeps the selection by id.
    h.setEmployees(QJsonArray{person(u"e3"_s, u"BC003"_s, u"Carol Dsouza"_s), person(u"e1"_s, u"BC001"_s, u"alice"_s),
                              person(u"e2"_s, u"XAL02"_s, u"Bob Menon"_s), person(u"e4"_s, u"BC004"_s, u"Anil"_s)});
    h.container->invalidate(directoryProvider);
    // The fourth row proves that the new reply has arrived; checking the selection sooner would
    // only test the old list.
    QTRY_COMPARE(h.designer->listedIds().size(), 4);
    QCOMPARE(h.selectedId(), u"e3"_s);

    // Carol deactivated elsewhere: the first active employee takes over.
    h.setEmployees(QJsonArray{person(u"e3"_s, u"BC003"_s, u"Carol Dsouza"_s, false),
                              person(u"e1"_s, u"BC001"_s, u"alice"_s), person(u"e2"_s, u"XAL02"_s, u"Bob Menon"_s)});
    h.container->invalidate(directoryProvider);
    // First means first as listed, not as sent: alice comes before Bob in the reply, yet Bob is
    // the one expected below.
    QTRY_COMPARE(h.designer->listedIds(), (QStringList{u"e2"_s, u"e1"_s}));
    QCOMPARE(h.selectedId(), u"e2"_s);
}

// A rename made elsewhere while the designer was hidden is what the card
// prints once it opens again; the list it held shows meanwhile.
void tst_IdCardDesigner::openingAgainReadsTheEmployees()
{
    Harness h;
    h.show();
    h.designer->select(u"e1"_s);
    // Taken while the designer is settled, so a higher count later shows that opening again asked
    // the server.
    const int reads = h.server.count();
    h.designer->hide();
    h.setEmployees(QJsonArray{person(u"e3"_s, u"BC003"_s, u"Carol Dsouza"_s),
                              person(u"e1"_s, u"BC001"_s, u"Alice Fernandes"_s),
                              person(u"e2"_s, u"XAL02"_s, u"Bob Menon"_s)});
    h.designer->show();
    // Checked straight after show(), before the new reply is awaited: the old list stands in the
    // meantime, with no loading state.
    QCOMPARE(h.designer->pane()->showing(), AsyncPaneBase::Showing::data);
    QTRY_VERIFY(h.server.count() > reads);
    QTRY_COMPARE(h.designer->selected()->name, u"Alice Fernandes"_s);
    QCOMPARE(h.designer->pane()->showing(), AsyncPaneBase::Showing::data);
    // The new name sorts ahead of Bob, so her row moves from last to first; the selection follows
    // the id and not the row.
    QCOMPARE(h.selectedId(), u"e1"_s);
}

void tst_IdCardDesigner::noActiveEmployee()
{
    // Two ways of not being active: e9 is still flagged active but has a leaving date, while e8
    // has the flag off. Neither may be offered, and the pane still counts as showing data.
    QJsonObject left = person(u"e9"_s, u"BC009"_s, u"Gone Person"_s);
    left.insert("leavingDate", "2025-01-31");
    Harness h(QJsonArray{left, person(u"e8"_s, u"BC008"_s, u"Off Person"_s, false)});
    h.show();
    QVERIFY(h.designer->emptyCard()->isVisible());
    QVERIFY(!h.designer->front()->isVisible());
    QVERIFY(!h.designer->printButton()->isVisible());
    QVERIFY(!h.designer->searchField()->isVisible());
}

void tst_IdCardDesigner::failedSettingsUseDefaults()
{
    Harness h(threePeople(), true);
    h.show();
    // show() does not wait for the settings, so the failure is awaited here; otherwise the card
    // might be printed before the error had arrived.
    QTRY_VERIFY(h.container->read(hrSettingsProvider).error());
    QCOMPARE(h.designer->pane()->showing(), AsyncPaneBase::Showing::data);
    h.designer->printButton()->click();
    QTRY_COMPARE(h.printing.jobs.size(), 1);
    PdfProbe pdf(h.printing.jobs.first().pdf);
    // With no settings from the server, the card carries the name of a default-constructed
    // CompanySettings.
    QVERIFY2(pdf.text().contains(CompanySettings{}.name), qPrintable(pdf.text()));
}

void tst_IdCardDesigner::documentName_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << u"BC001"_s << u"ID_BC001.pdf"_s;
    // Two dots become one and each slash an underscore: "../x/" gives "._x_".
    QTest::newRow("path") << u"../x/"_s << u"ID_._x_.pdf"_s;
    QTest::newRow("control") << u"A\nB"_s << u"ID_A_B.pdf"_s;
}

void tst_IdCardDesigner::documentName()
{
    QFETCH(QString, code);
    QFETCH(QString, name);
    Employee e;
    e.code = code;
    const QString got = IdCardDesigner::documentName(e);
    QCOMPARE(got, name);
    // Holds whatever the expected name in the row says: with no separator and no "..", the result
    // stays a single file name.
    QVERIFY(!got.contains(u'/') && !got.contains(u'\\') && !got.contains(u".."_s));
}

// The outcome travels as an int and is cast back in printing(). The error column is not read when
// the toast is empty.
void tst_IdCardDesigner::printing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("toast");
    QTest::addColumn<bool>("error");
    // The leading spaces check that the first name is the first real word, "Bob", and not an empty
    // piece before a space.
    QTest::newRow("printed") << u"  Bob Menon"_s << int(RecordingPrinting::Outcome::print)
                             << u"Sent Bob's card to Office_Laser"_s << false;
    QTest::newRow("one word") << u"Bob"_s << int(RecordingPrinting::Outcome::print)
                              << u"Sent Bob's card to Office_Laser"_s << false;
    // The toast names the file that the printing reports, not the job: the job in this test is
    // called ID_._x_.pdf.
    QTest::newRow("printed to a file") << u"Bob Menon"_s << int(RecordingPrinting::Outcome::printToFile)
                                       << u"Saved to ID_EMP001.pdf in Documents"_s << false;
    // Not an error, because the job was accepted and is waiting; the toast adds the printer's
    // state to the usual message.
    QTest::newRow("stopped queue")
        << u"Bob Menon"_s << int(RecordingPrinting::Outcome::printStopped)
        << u"Sent Bob's card to Office_Laser. The printer Office_Laser has stopped: The printer configuration is "
           "incorrect or the printer no longer exists. The job waits until the printer is started again"_s
        << false;
    // Said so, with the card offered as a PDF (the save is the next test's).
    QTest::newRow("print server not answering") << u"Bob Menon"_s << int(RecordingPrinting::Outcome::serverSilent)
                                                << u"The print server isn't answering"_s << false;
    QTest::newRow("cancelled") << u"Bob Menon"_s << int(RecordingPrinting::Outcome::cancel) << QString() << false;
    QTest::newRow("failed") << u"Bob Menon"_s << int(RecordingPrinting::Outcome::fail)
                            << u"Couldn't print: The printer is offline."_s << true;
}

void tst_IdCardDesigner::printing()
{
    QFETCH(QString, name);
    QFETCH(int, outcome);
    QFETCH(QString, toast);
    QFETCH(bool, error);
    // The awkward code shows that the job is named through documentName() and not from the raw
    // code.
    Harness h(QJsonArray{person(u"e2"_s, u"../x/"_s, name)});
    h.printing.outcome = RecordingPrinting::Outcome(outcome);
    // Keeps the job open until release(), so the busy state can be checked. It must be set before
    // the click.
    h.printing.hold = true;
    h.show();
    h.designer->printButton()->click();
    QTRY_COMPARE(h.printing.jobs.size(), 1);
    QVERIFY(h.designer->isPrinting());
    QVERIFY(h.designer->printButton()->isLoading());
    // A second press while the dialog is open sends nothing more.
    h.designer->printButton()->click();
    // Gives a second job the chance to turn up before the jobs are counted; without it the count
    // could pass too early.
    QCoreApplication::processEvents();
    QCOMPARE(h.printing.jobs.size(), 1);
    QCOMPARE(h.printing.jobs.first().name, u"ID_._x_.pdf"_s);
    h.printing.release();
    QTRY_VERIFY(!h.designer->isPrinting());
    QVERIFY(!h.designer->printButton()->isLoading());
    QCOMPARE(h.lastToast(), toast);
    if (!toast.isEmpty())
        QCOMPARE(h.lastToastIsError(), error);
    if (RecordingPrinting::Outcome(outcome) == RecordingPrinting::Outcome::printToFile) {
        QAbstractButton *open = nullptr;
        for (auto *button : h.window->findChildren<QAbstractButton *>())
            if (button->accessibleName() == u"Open folder"_s)
                open = button;
        QVERIFY(open);
        // The button can exist before it is shown, and a click needs it on screen.
        QTRY_VERIFY(open->isVisible());
        QTest::mouseClick(open, Qt::LeftButton);
        QCOMPARE(h.printing.foldersShown, QStringList{h.printing.file});
    }
}

// A card printed while its employee's profile save is on its way would show
// what the server may no longer hold: it is not printed, and says why.
void tst_IdCardDesigner::printWaitsForAProfileSave()
{
    Harness h(QJsonArray{person(u"e2"_s, u"XAL02"_s, u"Bob Menon"_s)});
    h.show();
    WritesInFlight *writes = h.container->read(writeLedgerProvider)->inFlight();
    WriteInFlight saving;
    // The same record as the employee on the card. The ledger entry is what holds the print back,
    // and its label is the name the message gives.
    saving.record = recordOfEmployee(u"e2"_s);
    saving.state = InFlightState::checking;
    saving.label = u"Bob Menon"_s;
    const int id = writes->add(saving);
    h.designer->printButton()->click();
    QTRY_COMPARE(h.lastToast(), u"Not printed: the profile of Bob Menon is still being saved."_s);
    QVERIFY(h.lastToastIsError());
    QCOMPARE(h.printing.jobs.size(), 0);
    QVERIFY(!h.designer->isPrinting());
    // Nothing else has to be reset: once the entry is gone, the next press prints.
    writes->remove(id);
    h.designer->printButton()->click();
    QTRY_COMPARE(h.printing.jobs.size(), 1);
}

// A print server that does not answer leaves the card a press away as a PDF,
// saved where the person says and told as a file printed to is.
void tst_IdCardDesigner::savedAsPdfWhenThePrintServerIsSilent()
{
    Harness h(QJsonArray{person(u"e2"_s, u"XAL02"_s, u"Bob Menon"_s)});
    h.printing.outcome = RecordingPrinting::Outcome::serverSilent;
    h.show();
    h.designer->printButton()->click();
    QTRY_VERIFY(!h.designer->isPrinting());
    const auto bars = h.window->findChildren<SnackBar *>();
    QCOMPARE(bars.size(), 1);
    // A QPointer turns null if the bar is deleted, where a plain pointer would dangle.
    const QPointer<SnackBar> told = bars.first();
    QCOMPARE(told->message(), u"The print server isn't answering"_s);
    QCOMPARE(told->kind(), SnackKind::error);
    QCOMPARE(told->actionLabel(), u"Save as PDF"_s);
    QTemporaryDir folder;
    const QString path = folder.filePath(u"card.pdf"_s);
    // The dialog's answer has to be queued before the press that opens it.
    h.fileDialogs.choose(path);
    QTRY_VERIFY(told->actionButton()->isVisible());
    QTest::mouseClick(told->actionButton(), Qt::LeftButton);
    QTRY_COMPARE(h.fileDialogs.calls.size(), 1);
    // The dialog proposes the same name a print job would have, while the toast below names the
    // file and folder actually chosen.
    QCOMPARE(h.fileDialogs.calls[0].suggestedName, u"ID_XAL02.pdf"_s);
    QTRY_COMPARE(h.lastToast(), u"Saved to card.pdf in "_s + QFileInfo(folder.path()).fileName());
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const PdfProbe pdf(saved.readAll());
    // The saved file is the whole card, two pages as when printed.
    QCOMPARE(pdf.pages(), 2);
    QVERIFY(pdf.text().contains(u"XAL02"_s));
}

void tst_IdCardDesigner::printedPages()
{
    Harness h;
    h.show();
    for (bool blood : {true, false}) {
        // Pressed only when the state differs, so the loop does not depend on how the toggle
        // starts.
        if (h.designer->showsBloodGroup() != blood)
            h.designer->bloodGroupButton()->click();
        QCOMPARE(h.designer->showsBloodGroup(), blood);
        // Jobs pile up over both passes, so the wait is for one more than before.
        const qsizetype before = h.printing.jobs.size();
        h.designer->printButton()->click();
        QTRY_COMPARE(h.printing.jobs.size(), before + 1);
        // A press during a running print is ignored, so the first job must be over before the next
        // pass prints.
        QTRY_VERIFY(!h.designer->isPrinting());
        PdfProbe pdf(h.printing.jobs.last().pdf);
        QCOMPARE(pdf.pages(), 2);
        // PDF sizes are in points, 72 to the inch: 153 x 244 is about 54 x 86 mm, a card standing
        // upright.
        QVERIFY2(pdf.pageSize(1).startsWith(u"153 x 244"_s), qPrintable(pdf.pageSize(1)));
        QVERIFY2(pdf.pageSize(2).startsWith(u"153 x 244"_s), qPrintable(pdf.pageSize(2)));
        QVERIFY(pdf.text(1, 1).contains(u"Bob Menon"_s));
        QCOMPARE(pdf.text(1, 1).contains(u"B+"_s), blood);
        // Without this the loop below would pass on a PDF that lists no fonts at all.
        QVERIFY(!pdf.fontRows().isEmpty());
        for (const QString &row : pdf.fontRows())
            QVERIFY2(row.contains(u" yes "_s), qPrintable(row));
    }
}

void tst_IdCardDesigner::largeCompanyBuildsNoRowWidgets()
{
    // Three people give the widget count to compare with. The same count for 18000 means that rows
    // are painted by the list, not built as widgets.
    Harness small;
    small.show();
    const int widgets = small.designer->findChildren<QWidget *>().size();

    QJsonArray many;
    // Every tenth person is inactive, leaving 18000 of 20000. The names run against the ids (e0 is
    // "Person 19999"), so a list left in the server's order would fail.
    for (int i = 0; i < 20000; ++i)
        many.append(person(u"e%1"_s.arg(i), u"C%1"_s.arg(i, 5, 10, QLatin1Char('0')),
                           u"Person %1"_s.arg(19999 - i, 5, 10, QLatin1Char('0')), i % 10 != 0));
    Harness h(many);
    h.show();
    QCOMPARE(h.designer->listedIds().size(), 18000);
    QCOMPARE(h.designer->findChildren<QWidget *>().size(), widgets);
    // Ordered by name: "Person 00000" is e19999, the last one.
    QCOMPARE(h.designer->listedIds().first(), u"e19999"_s);
    // As many whole rows as the cap holds, at the normal text and at a larger
    // one (the rows grow with it): no row shows cut through its name or code,
    // at the top or scrolled to the end.
    PeopleListView *list = h.designer->list();
    // The gap is the space below the last row that the content height leaves out. With a stride of
    // 60 and a gap of 4, nine rows are 536 high: 540 divides by 60, and a tenth row would need
    // 596, over the cap of 560. The scroll end must also be a multiple of the stride, or the top
    // row would be cut there.
    const auto showsWholeRows = [list](int cap) {
        const int stride = list->stride();
        const int gap = 18000 * stride - list->contentHeight();
        const int height = list->height();
        const int end = list->verticalScrollBar()->maximum();
        return (height + gap) % stride == 0 && height <= cap && height + gap + stride > cap && end % stride == 0;
    };
    QVERIFY(showsWholeRows(560));
    const int normalStride = list->stride();
    {
        // The larger text lasts as long as this object; the check after the block confirms that
        // the rows return to their normal height.
        const DesktopText larger(1.5);
        QVERIFY(list->stride() > normalStride);
        QVERIFY2(showsWholeRows(560),
                 qPrintable(u"%1 px high in rows of %2"_s.arg(list->height()).arg(list->stride())));
    }
    QCOMPARE(list->stride(), normalStride);
    h.designer->searchField()->lineEdit()->setText(u" c0001"_s);
    // C00010 to C00019, of whom C00010 is inactive, by name descending code.
    QStringList ids;
    // e19 is "Person 19980" and e11 "Person 19988", so sorting by name puts the highest id first.
    for (int i = 19; i >= 11; --i)
        ids << u"e%1"_s.arg(i);
    QCOMPARE(h.designer->listedIds(), ids);
    // Nine rows stay below the cap, so the list shrinks to its content and needs no scrolling.
    QCOMPARE(h.designer->list()->height(), h.designer->list()->contentHeight());
    QCOMPARE(h.designer->findChildren<QWidget *>().size(), widgets);
}

void tst_IdCardDesigner::choosingByPointerAndKeyboard()
{
    Harness h;
    h.show();
    PeopleListView *list = h.designer->list();
    // The model's index() turns a row number into a position on screen. Row rectangles are in
    // viewport coordinates, which is why the clicks go to the viewport and the keys to the list.
    const EmployeeListModel *model = static_cast<const EmployeeListModel *>(list->model());
    // Listed: Bob, Carol, alice.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(model->index(1)).center());
    QCOMPARE(h.selectedId(), u"e3"_s);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(h.selectedId(), u"e3"_s); // moving the focus does not choose
    QTest::keyClick(list, Qt::Key_Return);
    // The arrow key had moved the focus from Carol to alice, and Return chooses the focused row.
    QCOMPARE(h.selectedId(), u"e1"_s);
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Space);
    // Home moves the focus to the first row, Bob, and Space chooses just as Return does.
    QCOMPARE(h.selectedId(), u"e2"_s);
    // The search narrows the rows; a click picks from what is listed.
    h.designer->searchField()->lineEdit()->setText(u"carol"_s);
    // Bob is still selected, and row 0 is now Carol. Picking by the unfiltered position would give
    // Bob again.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(model->index(0)).center());
    QCOMPARE(h.selectedId(), u"e3"_s);
}

void tst_IdCardDesigner::selectedToneFadesIn()
{
    ManualAnimationDriver driver;
    Harness h;
    // A fade is what this test is about, so motion is allowed explicitly before the window opens.
    h.stage.a11y.setReducedMotionSetting(false);
    h.show();
    QCOMPARE(h.designer->selectionFade(), 1.0); // the first selection stands at once
    h.designer->select(u"e3"_s);
    QCOMPARE(h.designer->selectionFade(), 0.0);
    driver.advance(0);
    driver.advance(100);
    QVERIFY(h.designer->selectionFade() > 0 && h.designer->selectionFade() < 1);
    // 220 ms in all, past the 200 ms the fade takes.
    driver.advance(120);
    QCOMPARE(h.designer->selectionFade(), 1.0);
}

void tst_IdCardDesigner::render()
{
    for (bool dark : {false, true}) {
        // Set before the harness is built, so the widgets are created in the appearance under
        // test.
        theme().setAppearance(dark ? Appearance::dark : Appearance::light);
        {
            Harness h;
            h.show(true, 1000, 760);
            ManualAnimationDriver driver;
            h.designer->select(u"e3"_s);
            driver.advance(0);
            driver.advance(300); // the selected tone fades over
            QCOMPARE(h.designer->selectionFade(), 1.0);
            QTRY_VERIFY(h.designer->front()->isVisible());
            // The faces stand beside the list, nothing cut off (the page's
            // picture is kept by the tools page's test).
            QVERIFY(h.designer->front()->mapTo(h.designer, QPoint()).x() > 0);
            VUV_VERIFY_NOTHING_SPILLS(h.designer);
        }
        {
            Harness h;
            // The window is tall because the faces go below the list in this layout and must still
            // fit inside it.
            h.show(false, 420, 1400);
            QTRY_VERIFY(h.designer->front() && h.designer->front()->isVisible());
            VUV_VERIFY_NOTHING_SPILLS(h.designer);
            // Narrow, the faces stand under the list, within the window.
            const QRect front(h.designer->front()->mapTo(h.window.get(), QPoint()), h.designer->front()->size());
            QVERIFY2(h.window->rect().contains(front), qPrintable(u"%1 %2"_s.arg(front.right()).arg(front.bottom())));
        }
    }
    // The theme is shared by the whole program, so the later tests need it put back to light.
    theme().setAppearance(Appearance::light);
}

// The wide flag chooses the layout and is independent of the width in pixels: a 700 px window
// still uses the narrow one. The step from 360 to 400 px brackets the point where both buttons fit
// on one line.
void tst_IdCardDesigner::buttonsShowWhole_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<bool>("sideBySide");
    QTest::newRow("phone") << 360 << false << false;
    QTest::newRow("small tablet") << 400 << false << true;
    QTest::newRow("narrow window") << 700 << false << true;
    QTest::newRow("wide window") << 1200 << true << true;
}

// Under the faces the two buttons stand side by side while both fit; on a
// phone-wide panel the print button takes a line of its own rather than
// either label being cut.
void tst_IdCardDesigner::buttonsShowWhole()
{
    QFETCH(int, width);
    QFETCH(bool, wide);
    QFETCH(bool, sideBySide);
    Harness h;
    h.show(wide, width, 1400);
    QTRY_VERIFY(h.designer->front() && h.designer->front()->isVisible());
    VuvButton *blood = h.designer->bloodGroupButton();
    VuvButton *print = h.designer->printButton();
    // Compared with the full text, so a label shortened to fit would fail.
    QCOMPARE(blood->shownLabel(), u"Show blood group"_s);
    QCOMPARE(print->shownLabel(), u"Print card · CR80"_s);
    // Both boxes are mapped to window coordinates, so they can be compared with each other and
    // with the window.
    const QRect bloodBox(blood->mapTo(h.window.get(), QPoint()), blood->size());
    const QRect printBox(print->mapTo(h.window.get(), QPoint()), print->size());
    QVERIFY(!bloodBox.intersects(printBox));
    QVERIFY(h.window->rect().contains(bloodBox));
    QVERIFY(h.window->rect().contains(printBox));
    // Equal tops mean one shared line; on the phone width the tops must differ.
    QCOMPARE(printBox.top() == bloodBox.top(), sideBySide);
    VUV_VERIFY_NOTHING_SPILLS(h.designer);
}

// Expands to main(), which needs the class declared but not all its slots defined, so the two fade
// functions can follow it.
QTEST_MAIN(tst_IdCardDesigner)
void tst_IdCardDesigner::selectionAndToggleFade_data()
{
    QTest::addColumn<bool>("reduced");
    QTest::newRow("motion") << false;
    QTest::newRow("reduced motion") << true;
}

// The selected row's tone and the blood-group toggle's colour change over
// 200 ms, at once when reduced motion is asked for.
void tst_IdCardDesigner::selectionAndToggleFade()
{
    QFETCH(bool, reduced);
    Harness h;
    h.stage.a11y.setReducedMotionSetting(reduced);
    ManualAnimationDriver driver;
    h.show();
    // The expected colours come from the theme itself, so a change of palette does not break the
    // test.
    const QColor tone = HrTonesX::hr().selected;
    const ColorRoles &c = theme().colors();
    QCOMPARE(h.selectedId(), u"e2"_s);
    QCOMPARE(h.designer->rowFill(u"e2"_s), tone);
    // The toggle starts switched on, in the primary colour; the click below turns it off, towards
    // the outline colour.
    QCOMPARE(h.designer->bloodGroupButton()->contentColor(), c.primary);

    h.designer->select(u"e3"_s);
    h.designer->bloodGroupButton()->click();
    QVERIFY(!h.designer->showsBloodGroup());
    // With reduced motion the clock is never advanced: the final colours below must be there right
    // after the clicks.
    if (!reduced) {
        driver.advance(100);
        const QColor in = h.designer->rowFill(u"e3"_s);
        const QColor out = h.designer->rowFill(u"e2"_s);
        // The tone fades by its opacity, so the alpha is compared with the tone's own. Halfway in
        // time need not be half the alpha, hence the broad band from 10 to 90 percent.
        QVERIFY2(in.alphaF() > 0.1 * tone.alphaF() && in.alphaF() < 0.9 * tone.alphaF(),
                 qPrintable(in.name(QColor::HexArgb)));
        QVERIFY2(out.alphaF() > 0.1 * tone.alphaF() && out.alphaF() < 0.9 * tone.alphaF(),
                 qPrintable(out.name(QColor::HexArgb)));
        const QColor ink = h.designer->bloodGroupButton()->contentColor();
        QVERIFY(ink != c.primary && ink != c.outline);
        // Brings the total to 220 ms, so both fades have ended before the final colours are
        // compared.
        driver.advance(120);
    }
    QCOMPARE(h.designer->rowFill(u"e3"_s), tone);
    // The row left behind ends fully transparent, so only its alpha is compared.
    QCOMPARE(h.designer->rowFill(u"e2"_s).alpha(), 0);
    QCOMPARE(h.designer->bloodGroupButton()->contentColor(), c.outline);
}

#include "tst_id_card_designer.moc"
