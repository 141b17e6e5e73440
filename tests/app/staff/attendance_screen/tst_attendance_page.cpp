#include "AttendanceFixture.h"

#include "../ShownToasts.h"

#include "../../data/api/ApiFixtures.h"
#include "DoubleClick.h"
#include "LateWrites.h"
#include "ScriptedFileDialogs.h"
#include "features/staff/tools_screen/ExportCards.h"
#include "platform/services/HostServiceProviders.h"
#include "widgets/LateWrite.h"

#include "ManualAnimationDriver.h"
#include "PageFacts.h"
#include "Picture.h"
#include "features/staff/attendance_screen/AttendanceToolbar.h"
#include "features/staff/attendance_screen/CodeSelect.h"
#include "features/staff/attendance_screen/DayRow.h"
#include "features/staff/attendance_screen/TimeField.h"
#include "features/staff/providers/StaffIntents.h"
#include "features/staff/widgets/HrPage.h"
#include "features/staff/widgets/HrTabButton.h"
#include "features/staff/widgets/HrTextButton.h"
#include "features/staff/widgets/PeriodStepper.h"
#include "features/staff/widgets/Toast.h"
#include "features/staff/widgets/UnsavedBar.h"
#include "state/CoreProviders.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/ConfirmDialog.h"
#include "ui/DatePicker.h"
#include "ui/OverlayHost.h"
#include "ui/PopupMenu.h"
#include "ui/VuvBanner.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QTest>

using namespace vuv;
using namespace vuv::staff;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

template<typename T>
T *openOverlay(QWidget *window)
{
    for (T *d : window->findChildren<T *>()) {
        if (d->isVisible() && !d->testAttribute(Qt::WA_TransparentForMouseEvents))
            return d;
    }
    return nullptr;
}

QString toastText(QWidget *window)
{
    auto *t = qobject_cast<Toast *>(OverlayHost::of(window)->bar());
    return t ? t->text() : QString();
}

void typeInto(TimeField *field, const QString &text)
{
    field->editor()->setFocus();
    field->editor()->selectAll();
    if (text.isEmpty())
        QTest::keyClick(field->editor(), Qt::Key_Backspace);
    else
        QTest::keyClicks(field->editor(), text);
}

int puts(const TestServer &server)
{
    int n = 0;
    for (const RecordedRequest &r : server.requests())
        n += r.method == "PUT" ? 1 : 0;
    return n;
}

QJsonObject savedEntry(const QString &code, const QString &in = {}, const QString &out = {})
{
    QJsonObject o{{"date", "2025-03-12"}, {"code", code}};
    if (!in.isEmpty())
        o.insert("inTime", in);
    if (!out.isEmpty())
        o.insert("outTime", out);
    return o;
}

int sheetReads(const TestServer &server)
{
    int n = 0;
    for (const RecordedRequest &r : server.requests())
        n += r.method == "GET" && r.path == u"/api/attendance/day"_s ? 1 : 0;
    return n;
}

// Enough people that the list scrolls at every width, with the long names
// and departments a real company has; two of them saved already.
QJsonArray fullDay()
{
    QJsonArray rows{sheetRow("e1", "Venkatesh Ramakrishnan"),
                    sheetRow("e2", "Rohan Mehta"),
                    sheetRow("e3", "Priya Nair", savedEntry("P", "09:30", "18:30")),
                    sheetRow("e4", "Anjali Subramaniam"),
                    sheetRow("e5", "Karan Das", savedEntry("EL")),
                    sheetRow("e6", "Meenakshi Sundaram")};
    for (int i = 0; i < rows.size(); i += 2) {
        QJsonObject r = rows[i].toObject();
        r.insert("employee", employeeRef(r.value("employee").toObject().value("id").toString(),
                                         r.value("employee").toObject().value("name").toString(),
                                         u"Customer Success & Operations"_s));
        rows[i] = r;
    }
    return rows;
}

QScrollArea *scrollerOf(QWidget *content)
{
    for (QWidget *w = content; w; w = w->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(w))
            return area;
    return nullptr;
}

// The unsaved bar itself (not its shadow's room) in `page`'s coordinates,
// from what it holds: 40 before its message, 10 after its save button, 56
// high about the button's middle.
QRect barBox(UnsavedBar *bar, QWidget *page)
{
    VuvLabel *message = bar->findChild<VuvLabel *>();
    HrTextButton *save = bar->saveButton();
    // 40 before the message, or 18 where a narrow bar leaves out its dot.
    const int left =
        message->mapTo(page, QPoint(0, 0)).x() - (message->x() - int(bar->barRect().left()) < 40 ? 18 : 40);
    const int right = save->mapTo(page, QPoint(save->width(), 0)).x() + 10;
    const int middle = save->mapTo(page, QPoint(0, save->height() / 2)).y();
    return QRect(left, middle - UnsavedBar::barHeight / 2, right - left, UnsavedBar::barHeight);
}

// The contrast of the label of a filled button on its fill, from a grab: the
// fill is the commonest colour inside it, the label's ink its farthest.
double labelContrast(QWidget *button)
{
    const QImage shot = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal dpr = shot.devicePixelRatio();
    const QRect inside =
        QRect(QPoint(0, 0), shot.size()).adjusted(int(12 * dpr), int(6 * dpr), -int(12 * dpr), -int(6 * dpr));
    const QColor fill = dominantColor(shot, inside);
    double best = 1;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            best = std::max(best, contrastRatio(QColor(shot.pixel(x, y)), fill));
    return best;
}

} // namespace

class tst_AttendancePage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void typeSaveAndToast();
    void refusedTimeSendsNothing();
    void guardAsks_data();
    void guardAsks();
    void untouchedPendingRowsDoNotAsk();
    void lateSaveBelongsToItsDay();
    void editsSurviveABranchSwitch();
    void linkedDayReadsOnce();
    void stepperBounds();
    void settingsLinkHandsOverTheTab();
    void lockedSheetIsReadOnly();
    void codeMenuShowsTags();
    void unsureSaveReadsAgain_data();
    void unsureSaveReadsAgain();
    void saveAnsweredLate_data();
    void saveAnsweredLate();
    void toolsExportDuringALateSave();
    void saveDoubleClicked_data();
    void saveDoubleClicked();
    void dialogDimsTheBar_data();
    void dialogDimsTheBar();
    void fitsEveryWidth_data();
    void fitsEveryWidth();
    void barTextFollowsTheWindow();
    void unsavedBarMessageReadsWhole_data();
    void unsavedBarMessageReadsWhole();
    void renders_data();
    void renders();

private:
    bool openSheet(AttendanceHarness &h, const QJsonObject &sheet, int width = 1280, int height = 800);
};

void tst_AttendancePage::initTestCase()
{
    registerFonts();
    steadyCaret();
    // The application style, palette and font the program installs.
    theme().applyToApplication();
}

bool tst_AttendancePage::openSheet(AttendanceHarness &h, const QJsonObject &sheet, int width, int height)
{
    h.serveSheet(sheet);
    if (!h.open(u"/hr/attendance?date=2025-03-12"_s, width, height))
        return false;
    QDeadlineTimer deadline(5000);
    while (!(h.page() && h.page()->dailyView() && h.page()->model().hasSheet()) && !deadline.hasExpired())
        QTest::qWait(5);
    h.frame->settle();
    return h.page() && h.page()->dailyView();
}

void tst_AttendancePage::typeSaveAndToast()
{
    AttendanceHarness h;
    QVERIFY(openSheet(h, sheetJson(threeNeverSaved())));
    HrAttendanceScreen *page = h.page();
    QVERIFY(page->unsavedBar()->isVisible());
    QCOMPARE(page->model().dirtyIds().size(), 3);
    QCOMPARE(page->dailyView()->hint()->text(),
             u"3 rows not marked yet · pre-filled from the defaults until you save"_s);

    DayRow *row = page->dailyView()->rowFor(u"e1"_s);
    typeInto(row->inField(), u"930"_s);
    QCOMPARE(row->hoursLabel()->text(), u"Missing"_s);
    QCOMPARE(page->model().touchedIds(), QStringList{u"e1"_s});

    h.server.on("PUT", "/api/attendance/day", Reply::json(200, sheetJson(threeNeverSaved())));
    page->unsavedBar()->saveButton()->click();
    QTRY_COMPARE(toastText(&h.frame->window), u"Attendance saved for 12 Mar"_s);
    const RecordedRequest put = [&] {
        for (const RecordedRequest &r : h.server.requests())
            if (r.method == "PUT")
                return r;
        return RecordedRequest{};
    }();
    QCOMPARE(put.json().toObject().value("date").toString(), u"2025-03-12"_s);
    const QJsonArray entries = put.json().toObject().value("entries").toArray();
    QCOMPARE(entries.size(), 3);
    QCOMPARE(entries[0].toObject(), (QJsonObject{{"employeeId", "e1"},
                                                 {"code", "P"},
                                                 {"inTime", "09:30"},
                                                 {"outTime", "18:30"},
                                                 {"otMinutes", QJsonValue::Null}}));
    QCOMPARE(row->inField()->value(), u"09:30"_s);
    QCOMPARE(row->hoursLabel()->text(), u"9h 00m"_s);
    QVERIFY(!page->isSaving());
    QTRY_VERIFY(page->unsavedBar()->isHidden());
}

void tst_AttendancePage::refusedTimeSendsNothing()
{
    AttendanceHarness h;
    QVERIFY(openSheet(h, sheetJson(threeNeverSaved())));
    HrAttendanceScreen *page = h.page();
    DayRow *row = page->dailyView()->rowFor(u"e2"_s);
    typeInto(row->outField(), u"24:00"_s);
    row->codeSelect()->setFocus(); // the field shows its danger once left
    QVERIFY(row->outField()->inDanger());
    page->unsavedBar()->saveButton()->click();
    QTRY_COMPARE(toastText(&h.frame->window), u"Check the times for Rohan Mehta (use HH:mm)"_s);
    QCOMPARE(puts(h.server), 0);
    QCOMPARE(page->model().edit(u"e2"_s).outTime, u"24:00"_s);
}

void tst_AttendancePage::guardAsks_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::newRow("previous") << u"previous"_s;
    QTest::newRow("picker, same day") << u"picker"_s;
    QTest::newRow("monthly grid") << u"monthly"_s;
    QTest::newRow("new route date") << u"route"_s;
}

void tst_AttendancePage::guardAsks()
{
    QFETCH(QString, trigger);
    AttendanceHarness h;
    QVERIFY(openSheet(h, sheetJson(threeNeverSaved())));
    HrAttendanceScreen *page = h.page();
    QWidget *window = &h.frame->window;
    typeInto(page->dailyView()->rowFor(u"e1"_s)->outField(), u"1900"_s);

    auto pull = [&] {
        if (trigger == u"previous")
            page->toolbar()->stepper()->previousButton()->click();
        else if (trigger == u"monthly")
            page->toolbar()->tabs()->buttons().at(1)->click();
        else if (trigger == u"route")
            h.frame->go(u"/hr/attendance?date=2025-03-05"_s);
        else {
            page->toolbar()->stepper()->labelButton()->click();
            DatePicker *picker = nullptr;
            QTRY_VERIFY((picker = openOverlay<DatePicker>(window)));
            QCOMPARE(picker->first(), QDate(2022, 1, 1));
            QCOMPARE(picker->last(), QDate(2025, 3, 12));
            QCOMPARE(picker->selected(), QDate(2025, 3, 12));
            picker->okButton()->click();
        }
    };

    pull();
    ConfirmDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = openOverlay<ConfirmDialog>(window)));
    QCOMPARE(dialog->options().title, u"Discard unsaved attendance?"_s);
    QCOMPARE(dialog->options().message, u"1 row for 12 Mar haven't been saved."_s);
    dialog->cancelButton()->click();
    QTRY_VERIFY(!openOverlay<ConfirmDialog>(window));
    h.frame->settle();
    QCOMPARE(page->date(), QDate(2025, 3, 12));
    QCOMPARE(page->view(), AttendanceView::daily);
    QCOMPARE(page->model().edit(u"e1"_s).outTime, u"1900"_s);

    if (trigger == u"route") // the same route date again changes nothing
        h.frame->go(u"/hr/attendance?date=2025-03-06"_s);
    else
        pull();
    QTRY_VERIFY((dialog = openOverlay<ConfirmDialog>(window)));
    dialog->confirmButton()->click();
    QTRY_VERIFY(page->model().touchedIds().isEmpty());
    const QDate expected = trigger == u"previous" ? QDate(2025, 3, 11)
                           : trigger == u"route"  ? QDate(2025, 3, 6)
                                                  : QDate(2025, 3, 12);
    QTRY_COMPARE(page->date(), expected);
    QCOMPARE(page->view(), trigger == u"monthly" ? AttendanceView::monthly : AttendanceView::daily);
}

void tst_AttendancePage::untouchedPendingRowsDoNotAsk()
{
    AttendanceHarness h;
    QVERIFY(openSheet(h, sheetJson(threeNeverSaved())));
    HrAttendanceScreen *page = h.page();
    QCOMPARE(page->model().dirtyIds().size(), 3);
    page->toolbar()->stepper()->previousButton()->click();
    QTRY_COMPARE(page->date(), QDate(2025, 3, 11));
    QVERIFY(!openOverlay<ConfirmDialog>(&h.frame->window));
    // Opening the page without a date keeps the day shown.
    h.frame->go(u"/hr/attendance"_s);
    QCOMPARE(page->date(), QDate(2025, 3, 11));
}

void tst_AttendancePage::lateSaveBelongsToItsDay()
{
    AttendanceHarness h;
    QVERIFY(openSheet(h, sheetJson(threeNeverSaved())));
    HrAttendanceScreen *page = h.page();
    QWidget *window = &h.frame->window;
    typeInto(page->dailyView()->rowFor(u"e1"_s)->outField(), u"1900"_s);
    Reply slow = Reply::json(200, sheetJson(threeNeverSaved()));
    slow.delayMs = 400;
    h.server.on("PUT", "/api/attendance/day", slow);
    page->unsavedBar()->saveButton()->click();
    QTRY_VERIFY(page->isSaving());
    // While it is on its way, staff step back a day and drop the edits.
    page->toolbar()->stepper()->previousButton()->click();
    ConfirmDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = openOverlay<ConfirmDialog>(window)));
    dialog->confirmButton()->click();
    QTRY_COMPARE(page->date(), QDate(2025, 3, 11));
    QTRY_VERIFY(page->model().hasSheet());
    QTRY_COMPARE(toastText(window), u"Attendance saved for 12 Mar"_s);
    QVERIFY(!page->isSaving());
    // The 11th's rows were never part of that save: all still pending.
    QCOMPARE(page->model().dirtyIds().size(), 3);
    QVERIFY(!page->model().hasSavedEntry(u"e1"_s));
}

void tst_AttendancePage::editsSurviveABranchSwitch()
{
    AttendanceHarness h;
    QVERIFY(openSheet(h, sheetJson(threeNeverSaved())));
    HrAttendanceScreen *page = h.page();
    typeInto(page->dailyView()->rowFor(u"e3"_s)->inField(), u"1000"_s);
    auto sheetReads = [&] {
        int n = 0;
        for (const RecordedRequest &r : h.server.requests())
            n += r.method == "GET" && r.path == u"/api/attendance/day"_s ? 1 : 0;
        return n;
    };
    const int before = sheetReads();
    h.frame->go(u"/hr"_s);
    h.frame->go(u"/hr/attendance"_s);
    QVERIFY(!openOverlay<ConfirmDialog>(&h.frame->window));
    QCOMPARE(h.page(), page);
    QTRY_COMPARE(sheetReads(), before + 1);
    h.frame->settle();
    QCOMPARE(page->model().edit(u"e3"_s).inTime, u"1000"_s);
    QCOMPARE(page->dailyView()->rowFor(u"e3"_s)->inField()->value(), u"1000"_s);
}

void tst_AttendancePage::linkedDayReadsOnce()
{
    // The page is alive on another day when a link (payroll's unmarked days)
    // asks for one: only the asked day is read, and only once.
    AttendanceHarness h;
    QVERIFY(openSheet(h, sheetJson(threeNeverSaved())));
    HrAttendanceScreen *page = h.page();
    auto readsOf = [&](const QString &day) {
        int n = 0;
        for (const RecordedRequest &r : h.server.requests())
            n += r.method == "GET" && r.path == u"/api/attendance/day"_s && r.query.queryItemValue(u"date"_s) == day;
        return n;
    };
    QCOMPARE(readsOf(u"2025-03-12"_s), 1);
    h.frame->go(u"/hr"_s);
    h.serveSheet(sheetJson(threeNeverSaved(), u"2025-03-04"_s));
    h.frame->go(u"/hr/attendance?date=2025-03-04"_s);
    QCOMPARE(h.page(), page);
    QTRY_VERIFY(page->model().hasSheet() && page->model().sheet()->date == u"2025-03-04"_s);
    for (int i = 0; i < 10; ++i)
        h.frame->settle();
    QCOMPARE(readsOf(u"2025-03-04"_s), 1);
    QCOMPARE(readsOf(u"2025-03-12"_s), 1);

    // Shown again without a new day: the day on screen is read again.
    h.frame->go(u"/hr"_s);
    h.frame->go(u"/hr/attendance?date=2025-03-04"_s);
    QTRY_COMPARE(readsOf(u"2025-03-04"_s), 2);
    for (int i = 0; i < 10; ++i)
        h.frame->settle();
    QCOMPARE(readsOf(u"2025-03-04"_s), 2);
    QCOMPARE(readsOf(u"2025-03-12"_s), 1);

    // From the month view: the day shown before the switch is not read on the way.
    h.server.on("GET", "/api/attendance/month", Reply::json(500, QJsonObject{{"error", "not in this test"}}));
    page->toolbar()->tabs()->buttons().at(1)->click();
    QTRY_COMPARE(page->view(), AttendanceView::monthly);
    h.frame->go(u"/hr"_s);
    h.serveSheet(sheetJson(threeNeverSaved(), u"2025-03-06"_s));
    h.frame->go(u"/hr/attendance?date=2025-03-06"_s);
    QCOMPARE(page->view(), AttendanceView::daily);
    QTRY_VERIFY(page->model().hasSheet() && page->model().sheet()->date == u"2025-03-06"_s);
    for (int i = 0; i < 10; ++i)
        h.frame->settle();
    QCOMPARE(readsOf(u"2025-03-06"_s), 1);
    QCOMPARE(readsOf(u"2025-03-04"_s), 2);
}

void tst_AttendancePage::stepperBounds()
{
    AttendanceHarness h;
    QVERIFY(openSheet(h, sheetJson(threeNeverSaved())));
    HrAttendanceScreen *page = h.page();
    QCOMPARE(page->toolbar()->stepper()->label(), u"Wed, 12 Mar 2025"_s);
    QVERIFY(!page->toolbar()->stepper()->nextButton()->isEnabled());
    page->toolbar()->stepper()->previousButton()->click();
    QTRY_COMPARE(page->date(), QDate(2025, 3, 11));
    QTRY_VERIFY(page->toolbar() && page->toolbar()->stepper()->nextButton()->isEnabled());
}

void tst_AttendancePage::settingsLinkHandsOverTheTab()
{
    AttendanceHarness h;
    QVERIFY(openSheet(h, sheetJson(threeNeverSaved())));
    HrAttendanceScreen *page = h.page();
    QCOMPARE(page->toolbar()->defaultsLabel()->text(), u"Defaults 09:30 – 18:30 · "_s);
    page->toolbar()->settingsLink()->click();
    QTRY_COMPARE(h.frame->router->location(), u"/hr/settings"_s);
    QCOMPARE(h.frame->container->notifier(settingsTabIntent).value(), std::optional<QString>(u"timing"_s));
}

void tst_AttendancePage::lockedSheetIsReadOnly()
{
    AttendanceHarness h;
    QJsonArray rows{sheetRow("e1", "Asha Verma"), sheetRow("e2", "Rohan Mehta", savedEntry("P", "09:30", "18:30"))};
    QVERIFY(openSheet(h, sheetJson(rows, u"2025-03-12"_s, u"working"_s, true)));
    HrAttendanceScreen *page = h.page();
    QVERIFY(page->unsavedBar()->isHidden());
    QVERIFY(page->toolbar()->markAllButton()->isHidden());
    QCOMPARE(page->dailyView()->banner()->titleLabel()->text(), u"March 2025 payroll is finalised"_s);
    QVERIFY(page->dailyView()->hint()->isHidden());
    for (const QString &id : {u"e1"_s, u"e2"_s}) {
        DayRow *row = page->dailyView()->rowFor(id);
        QVERIFY(!row->codeSelect()->hasAction());
        QVERIFY(!row->inField()->isFieldEnabled());
        QVERIFY(!row->outField()->editor()->isEnabled());
        QVERIFY(row->pendingDot()->isHidden());
    }
}

// Each code in the open menu carries its colour tag ahead of its name.
void tst_AttendancePage::codeMenuShowsTags()
{
    AttendanceHarness h;
    QVERIFY(openSheet(h, sheetJson(threeNeverSaved())));
    CodeSelect *select = h.page()->dailyView()->rowFor(u"e1"_s)->codeSelect();
    QTest::mouseClick(select, Qt::LeftButton);
    PopupMenu *menu = nullptr;
    QTRY_VERIFY((menu = select->menu()));
    QCOMPARE(menu->count(), int(allAttendanceCodes.size()));
    const QStringList names{u"Present"_s,      u"Absent"_s,         u"Half day"_s, u"WFH full"_s, u"WFH half"_s,
                            u"Earned leave"_s, u"Leave · 0 paid"_s, u"Comp off"_s, u"Holiday"_s,  u"Weekly off"_s};
    for (int i = 0; i < menu->count(); ++i)
        QCOMPARE(menu->entries()[i].label, names.at(i));
    const QImage shot = menu->grab().toImage();
    const qreal dpr = shot.devicePixelRatio();
    for (int i = 0; i < menu->count(); ++i) {
        const AttendanceCode code = allAttendanceCodes[size_t(i)];
        QVERIFY(menu->entries()[i].lead);
        if (!menu->rect().contains(menu->entryRect(i)))
            continue; // scrolled out of the menu
        // The tag's fill just inside its left end, half-way down the row.
        const QPoint at(int((16 + 3) * dpr), int(menu->entryRect(i).center().y() * dpr));
        QVERIFY2(QColor(shot.pixel(at)) == theme().vuv().attendance(code).fill,
                 qPrintable(u"%1: %2"_s.arg(i).arg(QColor(shot.pixel(at)).name())));
    }
    QTest::keyClick(menu, Qt::Key_Escape);
}

// A save that ends without knowing whether the server took it (no answer
// within the client's limit, or 409) reads the day again: what the server
// holds shows, and what was typed and not taken stays, still pending.
void tst_AttendancePage::unsureSaveReadsAgain_data()
{
    QTest::addColumn<bool>("late");
    QTest::addColumn<QString>("toast");
    // (Answers that never come: saveAnsweredLate.)
    QTest::newRow("409") << false << u"Attendance for 12 Mar was changed by someone else."_s;
}

void tst_AttendancePage::unsureSaveReadsAgain()
{
    QFETCH(bool, late);
    QFETCH(QString, toast);
    // The client gives up after 300 ms here instead of 20 s; the server answers later still.
    AttendanceHarness h(QDate(2025, 3, 12), {responseLimitProvider.overrideWithValue(std::chrono::milliseconds(300))});
    QVERIFY(openSheet(h, sheetJson(threeNeverSaved())));
    HrAttendanceScreen *page = h.page();
    typeInto(page->dailyView()->rowFor(u"e1"_s)->inField(), u"1000"_s);
    Reply reply = Reply::json(409, QJsonObject{{"error", toast}, {"code", "conflict"}});
    if (late) {
        reply = Reply::json(200, sheetJson(threeNeverSaved()));
        reply.delayMs = 3000;
    }
    h.server.on("PUT", "/api/attendance/day", reply);
    // What the server holds when read again: Rohan's row was saved (by this
    // save, or by someone else first); Asha's typed time and Priya's row were not.
    h.serveSheet(
        sheetJson({sheetRow("e1", "Asha Verma"), sheetRow("e2", "Rohan Mehta", savedEntry("P", "09:30", "18:30")),
                   sheetRow("e3", "Priya Nair")}));
    const int readsBefore = sheetReads(h.server);
    page->unsavedBar()->saveButton()->click();
    QTRY_COMPARE(toastText(&h.frame->window), toast);
    QTRY_COMPARE(sheetReads(h.server), readsBefore + 1);
    QTRY_VERIFY(page->model().hasSavedEntry(u"e2"_s));
    h.frame->settle();
    QVERIFY(!page->isSaving());
    QCOMPARE(page->model().dirtyIds(), (QStringList{u"e1"_s, u"e3"_s}));
    QCOMPARE(page->model().touchedIds(), QStringList{u"e1"_s});
    QCOMPARE(page->dailyView()->rowFor(u"e1"_s)->inField()->value(), u"1000"_s);
    QVERIFY(page->dailyView()->rowFor(u"e2"_s)->pendingDot()->isHidden());
    QVERIFY(!page->dailyView()->rowFor(u"e3"_s)->pendingDot()->isHidden());
    QVERIFY(page->unsavedBar()->isVisible());
    // The next save sends only what the server still lacks.
    h.server.on("PUT", "/api/attendance/day", Reply::json(200, sheetJson(threeNeverSaved())));
    page->unsavedBar()->saveButton()->click();
    QTRY_COMPARE(toastText(&h.frame->window), u"Attendance saved for 12 Mar"_s);
    QStringList sent;
    for (const RecordedRequest &r : h.server.requests()) {
        if (r.method != "PUT")
            continue;
        sent.clear();
        for (const QJsonValue &e : r.json().toObject().value("entries").toArray())
            sent << e.toObject().value("employeeId").toString();
    }
    QCOMPARE(sent, (QStringList{u"e1"_s, u"e3"_s}));
}

// A save the server finishes after the client gave up: the page says it
// checks, keeps its save from sending again, and ends showing the day as the
// server holds it: saved rows are no longer "unsaved" or "not marked". When
// what it reads never holds the save, it says it could not confirm, keeps
// what was typed in the rows the server lacks, and shows those it holds.
void tst_AttendancePage::saveAnsweredLate_data()
{
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<bool>("whole");   // the server holds every row as sent
    QTest::addColumn<bool>("typedOn"); // a time is typed while the save is checked
    QTest::newRow("answer after the limit") << false << true << false;
    QTest::newRow("connection dropped") << true << true << false;
    QTest::newRow("the server holds another day") << false << false << false;
    QTest::newRow("answer after the limit, typed on while checked") << false << true << true;
    // Cut, and the server holds what it held: the check says it once, and
    // the day shows what the server holds, "not marked" read whole.
    QTest::newRow("connection cut, the server holds another day") << true << false << false;
}

void tst_AttendancePage::saveAnsweredLate()
{
    QFETCH(bool, dropped);
    QFETCH(bool, whole);
    QFETCH(bool, typedOn);
    AttendanceHarness h(QDate(2025, 3, 12), {responseLimitProvider.overrideWithValue(kShortClientLimit)});
    QVERIFY(openSheet(h, sheetJson(threeNeverSaved())));
    HrAttendanceScreen *page = h.page();
    typeInto(page->dailyView()->rowFor(u"e1"_s)->inField(), u"1000"_s);
    const QJsonObject after =
        whole
            ? sheetJson({sheetRow("e1", "Asha Verma", savedEntry("P", "10:00", "18:30")),
                         sheetRow("e2", "Rohan Mehta", savedEntry("P", "09:30", "18:30")),
                         sheetRow("e3", "Priya Nair", savedEntry("P", "09:30", "18:30"))})
            // Rohan's row saved (by someone else); Asha's typed time and Priya's row not.
            : sheetJson({sheetRow("e1", "Asha Verma"), sheetRow("e2", "Rohan Mehta", savedEntry("P", "09:30", "18:30")),
                         sheetRow("e3", "Priya Nair")});
    auto apply = [&h, after] { h.serveSheet(after); };
    h.server.onWrite("PUT", "/api/attendance/day", dropped ? droppedWrite(apply) : lateWrite(apply));
    ShownToasts shown;
    page->unsavedBar()->saveButton()->click();
    QVERIFY(waitForLoss(h.server, "PUT", "/api/attendance/day"));
    QTRY_COMPARE(toastText(&h.frame->window), writeCheckingText());
    QVERIFY(page->isSaving());
    if (typedOn) {
        // Saved as sent; the time typed meanwhile stays, unsaved.
        typeInto(page->dailyView()->rowFor(u"e1"_s)->outField(), u"1900"_s);
        QVERIFY(checkUntil(h.stage.clock, [&] { return !page->isSaving(); }));
        QTRY_COMPARE(toastText(&h.frame->window), u"Attendance saved for 12 Mar"_s);
        h.frame->settle();
        QCOMPARE(h.server.applied("PUT", "/api/attendance/day"), 1);
        QCOMPARE(page->model().dirtyIds(), QStringList{u"e1"_s});
        QCOMPARE(page->dailyView()->rowFor(u"e1"_s)->outField()->value().remove(u':'), u"1900"_s);
        QVERIFY(page->unsavedBar()->isVisible());
        QCOMPARE(h.server.requestCount("PUT", u"/api/attendance/day"_s), 1);
        // Read again later (another section and back) with a row someone
        // else marked meanwhile: the time typed during the check is still
        // there and unsaved, and leaving the day asks about it.
        h.serveSheet(sheetJson({sheetRow("e1", "Asha Verma", savedEntry("P", "10:00", "18:30")),
                                sheetRow("e2", "Rohan Mehta", savedEntry("P", "09:30", "18:30")),
                                sheetRow("e3", "Priya Nair", savedEntry("A"))}));
        h.frame->go(u"/hr"_s);
        h.frame->go(u"/hr/attendance"_s);
        QCOMPARE(h.page(), page);
        QTRY_VERIFY(page->model().sheet() && page->model().sheet()->rows.at(2).entry &&
                    page->model().sheet()->rows.at(2).entry->code == AttendanceCode::absent);
        h.frame->settle();
        QCOMPARE(page->dailyView()->rowFor(u"e1"_s)->outField()->value().remove(u':'), u"1900"_s);
        QCOMPARE(page->model().dirtyIds(), QStringList{u"e1"_s});
        QVERIFY(page->unsavedBar()->isVisible());
        page->toolbar()->stepper()->previousButton()->click();
        ConfirmDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = openOverlay<ConfirmDialog>(&h.frame->window)));
        QCOMPARE(dialog->options().message, u"1 row for 12 Mar haven't been saved."_s);
        dialog->cancelButton()->click();
        QTRY_VERIFY(!openOverlay<ConfirmDialog>(&h.frame->window));
        QCOMPARE(page->date(), QDate(2025, 3, 12));
        return;
    }
    if (whole) {
        QVERIFY(checkUntil(h.stage.clock, [&] { return page->model().dirtyIds().isEmpty(); }));
        QTRY_COMPARE(toastText(&h.frame->window), u"Attendance saved for 12 Mar"_s);
        QTRY_VERIFY(page->unsavedBar()->isHidden());
        QCOMPARE(page->dailyView()->rowFor(u"e1"_s)->inField()->value(), u"10:00"_s);
        QVERIFY(page->dailyView()->rowFor(u"e3"_s)->pendingDot()->isHidden());
        QCOMPARE(h.server.applied("PUT", "/api/attendance/day"), 1);
    } else {
        QVERIFY(checkUntil(h.stage.clock, [&] { return toastText(&h.frame->window) == writeUnconfirmedText(); }));
        h.frame->settle();
        QCOMPARE(page->model().dirtyIds(), (QStringList{u"e1"_s, u"e3"_s}));
        QCOMPARE(page->dailyView()->rowFor(u"e1"_s)->inField()->value(), u"1000"_s);
        QVERIFY(page->dailyView()->rowFor(u"e2"_s)->pendingDot()->isHidden());
        QVERIFY(page->unsavedBar()->isVisible());
        // One story: checking, then not confirmed; never saved.
        QCOMPARE(shown.texts, (QStringList{writeCheckingText(), writeUnconfirmedText()}));
        // The rows the server lacks say so, whole; the one it holds does not.
        finishMotion();
        h.frame->settle();
        for (const QString &id : {u"e1"_s, u"e2"_s, u"e3"_s}) {
            QStringList said;
            for (VuvLabel *label : page->dailyView()->rowFor(id)->findChildren<VuvLabel *>())
                if (label->isVisible() && label->text().endsWith(u" · not marked"_s)) {
                    QCOMPARE(label->shownText(), label->text());
                    said << label->text();
                }
            QCOMPARE(said.size(), id == u"e2"_s ? 0 : 1);
        }
    }
    QVERIFY(!page->isSaving());
    QCOMPARE(h.server.requestCount("PUT", u"/api/attendance/day"_s), 1);
}

// A day's save being checked when HR goes to Tools and exports the month's
// attendance: the export names the day and writes no file; once the save is
// seen done, the export goes ahead with what the server holds.
void tst_AttendancePage::toolsExportDuringALateSave()
{
    ScriptedFileDialogs dialogs;
    AttendanceHarness h(QDate(2025, 3, 12),
                        {responseLimitProvider.overrideWithValue(kShortClientLimit),
                         fileDialogsProvider.overrideWithValue(static_cast<FileDialogs *>(&dialogs))});
    QVERIFY(openSheet(h, sheetJson(threeNeverSaved())));
    HrAttendanceScreen *page = h.page();
    typeInto(page->dailyView()->rowFor(u"e1"_s)->inField(), u"1000"_s);
    const QJsonObject after = sheetJson({sheetRow("e1", "Asha Verma", savedEntry("P", "10:00", "18:30")),
                                         sheetRow("e2", "Rohan Mehta", savedEntry("P", "09:30", "18:30")),
                                         sheetRow("e3", "Priya Nair", savedEntry("P", "09:30", "18:30"))});
    h.server.onWrite("PUT", "/api/attendance/day", lateWrite([&h, after] { h.serveSheet(after); }));
    h.server.on("GET", "/api/attendance/month", Reply::json(200, fixtures::attendanceGrid()));
    page->unsavedBar()->saveButton()->click();
    QVERIFY(waitForLoss(h.server, "PUT", "/api/attendance/day"));
    QVERIFY(page->isSaving());

    h.frame->go(u"/hr/tools"_s);
    tools::ExportCards *cards = nullptr;
    QTRY_VERIFY((cards = h.frame->window.findChild<tools::ExportCards *>()) && cards->isVisible());
    QCOMPARE(cards->month(tools::ExportCards::Kind::attendance), u"2025-03"_s);
    QTemporaryDir dir;
    dialogs.choose(dir.filePath(u"Attendance.xlsx"_s));
    QTest::mouseClick(cards->button(tools::ExportCards::Kind::attendance), Qt::LeftButton);
    QTRY_COMPARE(toastText(&h.frame->window), u"Not exported: the attendance of 12 Mar is still being saved."_s);
    QCOMPARE(dialogs.calls.size(), 0);
    QCOMPARE(h.server.requestCount("GET", u"/api/attendance/month"_s), 0);

    QVERIFY(checkUntil(h.stage.clock, [&] { return !page->isSaving(); }));
    QCOMPARE(h.server.applied("PUT", "/api/attendance/day"), 1);
    QTest::mouseClick(cards->button(tools::ExportCards::Kind::attendance), Qt::LeftButton);
    QTRY_COMPARE(toastText(&h.frame->window), u"Exported Attendance_Mar2025.xlsx"_s);
    QCOMPARE(dialogs.calls.size(), 1);
    QCOMPARE(h.server.requestCount("PUT", u"/api/attendance/day"_s), 1);
}

// A person's double click on "Save", whatever the first press's answer:
// one request.
void tst_AttendancePage::saveDoubleClicked_data()
{
    QTest::addColumn<QString>("first"); // done, refused, slow
    for (const QString &f : {u"done"_s, u"refused"_s, u"slow"_s})
        QTest::newRow(qPrintable(f)) << f;
}

void tst_AttendancePage::saveDoubleClicked()
{
    QFETCH(QString, first);
    AttendanceHarness h;
    QVERIFY(openSheet(h, sheetJson(threeNeverSaved())));
    HrAttendanceScreen *page = h.page();
    const QJsonObject saved = sheetJson({sheetRow("e1", "Asha Verma", savedEntry("P", "09:30", "18:30")),
                                         sheetRow("e2", "Rohan Mehta", savedEntry("P", "09:30", "18:30")),
                                         sheetRow("e3", "Priya Nair", savedEntry("P", "09:30", "18:30"))});
    if (first == u"refused"_s) {
        h.server.on("PUT", "/api/attendance/day",
                    Reply::json(403, QJsonObject{{"error", "Attendance for 12 Mar is locked."}}));
    } else {
        ServerWrite script;
        // The page's read after the first answer is slow.
        script.apply = [&h, saved] {
            Reply slow = Reply::json(200, saved);
            slow.delayMs = 800;
            h.server.on("GET", "/api/attendance/day", slow);
        };
        script.answer = Reply::json(200, saved);
        if (first == u"slow"_s)
            script.answer.delayMs = 1500;
        h.server.onWrite("PUT", "/api/attendance/day", script);
    }
    QWidget *save = page->unsavedBar()->saveButton();
    const int gap = QGuiApplication::styleHints()->mouseDoubleClickInterval() / 2;
    doubleClickOn(save, save->rect().center(), gap, h.stage.clock, [&] {
        if (first != u"slow"_s)
            QTest::qWait(200);
    });
    QTRY_COMPARE_WITH_TIMEOUT(h.server.requestCount("PUT", u"/api/attendance/day"_s), 1, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(
        toastText(&h.frame->window),
        first == u"refused"_s ? u"Attendance for 12 Mar is locked."_s : u"Attendance saved for 12 Mar"_s, 10000);
    QTRY_VERIFY(!page->isSaving());
    settleEvents();
    QCOMPARE(h.server.requestCount("PUT", u"/api/attendance/day"_s), 1);
}

// While a confirmation is up the scrim lies over the whole page, the unsaved
// bar included: it is dimmed like the rest, and nothing shows above the scrim
// that a click could not reach.
void tst_AttendancePage::dialogDimsTheBar_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<bool>("dark");
    for (const bool dark : {false, true}) {
        const QString theme = dark ? u" dark"_s : u" light"_s;
        QTest::newRow(qPrintable(u"previous"_s + theme)) << u"previous"_s << dark;
        QTest::newRow(qPrintable(u"monthly grid"_s + theme)) << u"monthly"_s << dark;
        QTest::newRow(qPrintable(u"new route date"_s + theme)) << u"route"_s << dark;
    }
}

void tst_AttendancePage::dialogDimsTheBar()
{
    QFETCH(QString, trigger);
    QFETCH(bool, dark);
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    AttendanceHarness h;
    QVERIFY(openSheet(h, sheetJson(threeNeverSaved()), 800, 820));
    HrAttendanceScreen *page = h.page();
    QWidget *window = &h.frame->window;
    typeInto(page->dailyView()->rowFor(u"e1"_s)->outField(), u"1900"_s);
    h.stage.clock.advance(1000);
    finishMotion();
    h.frame->settle();
    HrTextButton *save = page->unsavedBar()->saveButton();
    const QPoint at = save->mapTo(window, QPoint(4, save->height() / 2));
    // On a real X server what the screen shows, elsewhere the rendering.
    const auto shot = [window] {
        return QGuiApplication::platformName() == u"xcb"_s ? window->screen()->grabWindow(window->winId()).toImage()
                                                           : window->grab().toImage();
    };
    const QColor before = shot().pixelColor(at);
    if (trigger == u"previous")
        page->toolbar()->stepper()->previousButton()->click();
    else if (trigger == u"monthly")
        page->toolbar()->tabs()->buttons().at(1)->click();
    else
        h.frame->go(u"/hr/attendance?date=2025-03-05"_s);
    ConfirmDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = openOverlay<ConfirmDialog>(window)));
    finishMotion();
    h.frame->settle();
    const QColor under = shot().pixelColor(at);
    const QColor dimmed = composited(theme().vuv().scrim(), before);
    QVERIFY2(
        std::abs(under.red() - dimmed.red()) + std::abs(under.green() - dimmed.green()) +
                std::abs(under.blue() - dimmed.blue()) <=
            9,
        qPrintable(u"%1 under the scrim, %2 expected (%3 undimmed)"_s.arg(under.name(), dimmed.name(), before.name())));
    QVERIFY(!page->unsavedBar()->isAncestorOf(window->childAt(at)));
    dialog->cancelButton()->click();
    QTRY_VERIFY(!openOverlay<ConfirmDialog>(window));
    theme().setAppearance(Appearance::light);
}

// The daily sheet with unsaved rows at every window width, in both themes:
// the toolbar's and the bar's texts show whole, the bar stands 20 above the
// page's foot and at least 16 from its sides, the list's end scrolls clear of
// it, and the save label reads on its fill.
void tst_AttendancePage::fitsEveryWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");
    for (const int width : {360, 400, 600, 800, 1056, 1280, 1440, 1920})
        for (const bool dark : {false, true})
            QTest::newRow(qPrintable(u"%1-%2"_s.arg(width).arg(dark ? u"dark"_s : u"light"_s))) << width << dark;
}

// The bar's message is the phone's ("5 unsaved") below 600 px, also when the
// window narrows with the sheet open, and the desktop's again when it widens.
void tst_AttendancePage::barTextFollowsTheWindow()
{
    AttendanceHarness h;
    QVERIFY(openSheet(h, sheetJson(fullDay()), 1280, 700));
    HrAttendanceScreen *page = h.page();
    typeInto(page->dailyView()->rowFor(u"e3"_s)->outField(), u"19:00"_s);
    page->setFocus();
    h.stage.clock.advance(1000);
    finishMotion();
    h.frame->settle();
    VuvLabel *message = page->unsavedBar()->findChild<VuvLabel *>();
    QVERIFY(message);
    const QRegularExpression desktop(u"^\\d+ unsaved changes? · \\d+ \\w+$"_s);
    const QRegularExpression phone(u"^\\d+ unsaved$"_s);
    QVERIFY2(desktop.match(message->text()).hasMatch(), qPrintable(message->text()));
    for (const int width : {400, 1280}) {
        h.frame->resize(width, 700);
        h.frame->settle();
        finishMotion();
        QVERIFY2((width < 600 ? phone : desktop).match(message->text()).hasMatch(), qPrintable(message->text()));
    }
}

void tst_AttendancePage::fitsEveryWidth()
{
    QFETCH(int, width);
    QFETCH(bool, dark);
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    AttendanceHarness h;
    QVERIFY(openSheet(h, sheetJson(fullDay()), width, 700));
    HrAttendanceScreen *page = h.page();
    QWidget *window = &h.frame->window;
    typeInto(page->dailyView()->rowFor(u"e3"_s)->outField(), u"19:00"_s);
    page->setFocus();
    h.stage.clock.advance(1000);
    finishMotion();
    h.frame->settle();

    UnsavedBar *bar = page->unsavedBar();
    QVERIFY(bar->isVisible());
    const QStringList cut = cutTexts(*window, page->toolbar());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    // The message gives up its room first, yet what it shows reads whole:
    // the count and "unsaved" at the least.
    VuvLabel *message = bar->findChild<VuvLabel *>();
    QVERIFY(message);
    QCOMPARE(message->shownText(), message->text());
    QVERIFY2(message->text().contains(u" unsaved"_s), qPrintable(message->text()));
    const QRect box = barBox(bar, page);
    QCOMPARE(page->height() - (box.bottom() + 1), 20);
    QVERIFY2(box.left() >= 16 && page->width() - (box.right() + 1) >= 16,
             qPrintable(u"bar %1..%2 of %3"_s.arg(box.left()).arg(box.right()).arg(page->width())));

    QScrollArea *area = scrollerOf(page->dailyView());
    QVERIFY(area);
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    h.frame->settle();
    DayRow *last = page->dailyView()->rowFor(u"e6"_s);
    const int lastBottom = last->mapTo(page, QPoint(0, last->height())).y();
    QVERIFY2(lastBottom <= box.top(),
             qPrintable(u"last row ends at %1, bar starts at %2"_s.arg(lastBottom).arg(box.top())));
    // And it takes clicks to its very foot: nothing of the bar lies over it.
    const QPoint foot = last->mapTo(window, QPoint(last->width() / 2, last->height() - 2));
    QWidget *hit = window->childAt(foot);
    QVERIFY2(hit && (hit == last || last->isAncestorOf(hit)), hit ? hit->metaObject()->className() : "nothing");

    VUV_EXPECT_PAGE_FACTS(*window);
    VUV_VERIFY_NOTHING_SPILLS(page);
    const double contrast = labelContrast(bar->saveButton());
    QVERIFY2(contrast >= 4.5, qPrintable(u"Save attendance reads at %1:1"_s.arg(contrast, 0, 'f', 2)));
    theme().setAppearance(Appearance::light);
}

// The sheet at 1280 in both themes and on a phone against references; the
// table form, the cards' middle width, a holiday and a locked day get facts.
void tst_AttendancePage::renders_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("picture");
    QTest::newRow("sheet-1280-light") << 1280 << u"new"_s << false << true;
    QTest::newRow("sheet-1280-dark") << 1280 << u"new"_s << true << true;
    QTest::newRow("sheet-400-light") << 400 << u"new"_s << false << true;
    // Saved and unsaved rows, scrolled to the end: the last card clear of the bar.
    QTest::newRow("sheet-400-unsaved-light") << 400 << u"unsaved"_s << false << true;
    QTest::newRow("table-1440-dark") << 1440 << u"new"_s << true << false;
    QTest::newRow("cards-800-light") << 800 << u"new"_s << false << false;
    QTest::newRow("holiday-1280-dark") << 1280 << u"holiday"_s << true << false;
    QTest::newRow("locked-1280-light") << 1280 << u"locked"_s << false << false;
}

void tst_AttendancePage::renders()
{
    QFETCH(int, width);
    QFETCH(QString, kind);
    QFETCH(bool, dark);
    QFETCH(bool, picture);
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    AttendanceHarness h;
    QJsonObject sheet = sheetJson(threeNeverSaved());
    if (kind == u"holiday") {
        QJsonArray rows;
        for (const QJsonValue &v : threeNeverSaved()) {
            QJsonObject r = v.toObject();
            r.insert("suggestedCode", "H");
            r.remove("suggestedIn");
            r.remove("suggestedOut");
            rows.append(r);
        }
        rows.append(sheetRow("e4", "Karan Das", savedEntry("P", "10:00", "19:30")));
        sheet = sheetJson(rows, u"2025-03-12"_s, u"holiday"_s, false, u"Holi"_s);
    } else if (kind == u"locked") {
        sheet = sheetJson({sheetRow("e1", "Asha Verma", savedEntry("P", "09:30", "18:30")),
                           sheetRow("e2", "Rohan Mehta", savedEntry("EL")),
                           sheetRow("e3", "Priya Nair", savedEntry("HD", "09:30", "13:30"))},
                          u"2025-03-12"_s, u"working"_s, true);
    } else if (kind == u"unsaved") {
        sheet = sheetJson(fullDay());
    }
    QVERIFY(openSheet(h, sheet, width, 820));
    QCOMPARE(h.page()->dailyView()->showsCards(), width < 1300);
    if (kind == u"new")
        typeInto(h.page()->dailyView()->rowFor(u"e2"_s)->inField(), u"9:45"_s);
    else if (kind == u"unsaved")
        typeInto(h.page()->dailyView()->rowFor(u"e6"_s)->inField(), u"10:15"_s);
    h.page()->setFocus();
    // Typing scrolled the field into view; the picture starts at the top, or at the end.
    for (QScrollArea *area : h.page()->findChildren<QScrollArea *>())
        area->verticalScrollBar()->setValue(kind == u"unsaved" ? area->verticalScrollBar()->maximum() : 0);
    h.stage.clock.advance(1000);
    h.frame->settle();
    finishMotion();
    h.frame->settle();
    const QImage shot = h.page()->grab().toImage();
    if (picture)
        VUV_EXPECT_PICTURE(QString::fromLatin1(QTest::currentDataTag()), shot);
    // The toolbar's day stepper gets the width its day needs, under the tabs
    // where the two do not fit one line.
    PeriodStepper *stepper = h.page()->toolbar()->stepper();
    QVERIFY2(stepper->width() >= stepper->sizeHint().width(),
             qPrintable(u"%1 of %2 px"_s.arg(stepper->width()).arg(stepper->sizeHint().width())));
    VUV_VERIFY_NOTHING_SPILLS(h.page());
    // Each row's name is shown whole, on the page's own ground.
    for (const QString &id : {u"e1"_s, u"e2"_s, u"e3"_s}) {
        DayRow *row = h.page()->dailyView()->rowFor(id);
        QVERIFY(row && row->isVisible());
        for (const VuvLabel *label : row->findChildren<VuvLabel *>())
            if (label->isVisible())
                QCOMPARE(label->shownText(), label->text());
    }
    QVERIFY(showsAt(shot, QPoint(2, shot.height() / shot.devicePixelRatio() - 2), theme().colors().surface));
    theme().setAppearance(Appearance::light);
}

void tst_AttendancePage::unsavedBarMessageReadsWhole_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("whole");
    QTest::newRow("360") << 360 << u"4 unsaved"_s;
    QTest::newRow("400") << 400 << u"4 unsaved changes"_s;
    QTest::newRow("600") << 600 << u"4 unsaved changes · 12 Dec"_s;
}

// On a phone the bar's message takes a second line rather than cutting what
// is pending; its buttons keep their room.
void tst_AttendancePage::unsavedBarMessageReadsWhole()
{
    QFETCH(int, width);
    QFETCH(QString, whole);
    UnsavedBar bar(u"4 unsaved changes · 12 Dec"_s, u"Save attendance"_s, {}, {});
    bar.resize(width, bar.sizeHint().height());
    bar.show();
    VuvLabel *message = bar.findChild<VuvLabel *>();
    QVERIFY(message);
    const QString shown = message->shownText().simplified();
    QVERIFY2(shown.startsWith(whole) && !shown.left(whole.size() + 1).contains(QChar(0x2026)), qPrintable(shown));
    QVERIFY(message->geometry().bottom() < bar.barRect().bottom());
    QVERIFY(message->geometry().top() > bar.barRect().top());
    QVERIFY(bar.saveButton()->geometry().right() <= int(bar.barRect().right()));
}

QTEST_MAIN(tst_AttendancePage)
#include "tst_attendance_page.moc"
