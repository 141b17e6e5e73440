#include "../NoMoreRequests.h"
#include "../ShownToasts.h"
#include "../StaffFixture.h"
#include "../settings_screen/SettingsFixture.h"

#include "../../data/api/ApiFixtures.h"
#include "DesktopText.h"
#include "DoubleClick.h"
#include "LateWrites.h"
#include "LayoutCheck.h"
#include "ManualAnimationDriver.h"
#include "PageFacts.h"
#include "Picture.h"
#include "QuietStage.h"
#include "ScriptedFileDialogs.h"
#include "XlsxParts.h"
#include "features/staff/employee_profile_screen/DateField.h"
#include "features/staff/employee_profile_screen/EmployeeProfileScreen.h"
#include "features/staff/employee_profile_screen/FieldGrid.h"
#include "features/staff/employee_profile_screen/ProfileParts.h"
#include "features/staff/employees_screen/EmployeesScreen.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/settings_screen/CompanyForm.h"
#include "features/staff/tools_screen/ExportCards.h"
#include "features/staff/widgets/AsyncPane.h"
#include "features/staff/widgets/HrCard.h"
#include "features/staff/widgets/HrConfirm.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/HrSwitch.h"
#include "features/staff/widgets/HrTabButton.h"
#include "features/staff/widgets/HrTabs.h"
#include "features/staff/widgets/HrTextButton.h"
#include "features/staff/widgets/StaffFormat.h"
#include "features/staff/widgets/Toast.h"
#include "features/staff/widgets/documents/SalarySlipOverlay.h"
#include "platform/async/RunDetached.h"
#include "platform/router/ShellNavigator.h"
#include "platform/services/HostServiceProviders.h"
#include "state/CoreProviders.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/ConfirmDialog.h"
#include "ui/DatePicker.h"
#include "ui/OverlayHost.h"
#include "ui/Snack.h"
#include "ui/StateCard.h"
#include "ui/VuvButton.h"
#include "ui/VuvIcon.h"
#include "ui/VuvIconButton.h"
#include "ui/VuvLabel.h"
#include "widgets/WritesInFlight.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <optional>

using namespace vuv;
using namespace vuv::staff;
using namespace vuv::test;
using namespace Qt::StringLiterals;

namespace {

QPointer<EmployeeProfileScreen> g_page;

QWidget *recorded(const RouteMatch &m)
{
    g_page = new EmployeeProfileScreen(m.param(u"id"_s));
    return g_page;
}

QJsonObject record(bool loginEnabled = true, bool hasLogin = true)
{
    return QJsonObject{{"id", "e7"},
                       {"code", "VUV-007"},
                       {"name", "Asha Verma"},
                       {"department", "Sales"},
                       {"designation", "Executive"},
                       {"joiningDate", "2023-04-01"},
                       {"active", true},
                       {"hasLogin", hasLogin},
                       {"loginEnabled", loginEnabled},
                       {"updatedBy", "Meera Iyer"},
                       {"updatedAt", "2025-03-01T10:00:00Z"},
                       {"pay", QJsonObject{{"monthlySalaryPaise", 2500050},
                                           {"pfPaise", 180000},
                                           {"otherDeductionPaise", 0},
                                           {"defaultBonusPaise", 0},
                                           {"defaultDeductionPaise", 0}}}};
}

QJsonObject detail(const QJsonObject &employee)
{
    return QJsonObject{
        {"employee", employee},
        {"el", QJsonObject{{"fy", 2024}, {"opening", 0}, {"earned", 0}, {"used", 0}, {"monthsCredited", 0}}}};
}

struct Harness
{
    QuietStage stage;
    TestServer server;
    std::unique_ptr<StaffFrame> frame;

    explicit Harness(Role role = Role::admin, const QJsonObject &employee = record(), QList<Override> extra = {})
    {
        server.on("GET", "/api/me/notifications",
                  Reply::json(200, QJsonObject{{"unread", 0}, {"notifications", QJsonArray()}}));
        server.on("GET", "/api/employees", Reply::json(200, QJsonObject{{"employees", QJsonArray()}}));
        server.on("GET", "/api/employees/next-code", Reply::json(200, QJsonObject{{"code", "VUV-031"}}));
        server.on("GET", "/api/employees/e7", Reply::json(200, detail(employee)));
        frame = std::make_unique<StaffFrame>(server.url(), u"/unused"_s, &recorded, extra, role);
    }
    bool open(const QString &id, int width = 1280, int height = 900)
    {
        if (!frame->open(u"/hr/employees/"_s + id, width, height))
            return false;
        QDeadlineTimer deadline(5000);
        // The real route builds the page; it is found in the window.
        while (!(g_page && g_page->isFilled()) && !deadline.hasExpired()) {
            QTest::qWait(5);
            g_page = frame->window.findChild<EmployeeProfileScreen *>();
        }
        frame->settle();
        return g_page && g_page->isFilled();
    }
    QString location() const { return frame->router->location(); }
};

// The toast showing in the window, "" when none.
QString toastText(QWidget *window)
{
    const auto toasts = window->findChildren<Toast *>();
    for (Toast *t : toasts)
        if (!t->isLeaving())
            return t->text();
    return {};
}

int posts(const TestServer &server)
{
    int n = 0;
    for (const RecordedRequest &r : server.requests())
        n += r.method == "POST";
    return n;
}

RecordedRequest lastOf(const TestServer &server, const QByteArray &method)
{
    RecordedRequest found;
    for (const RecordedRequest &r : server.requests())
        if (r.method == method)
            found = r;
    return found;
}

// detail() under a name no namespace of the code under test shares.
QJsonObject detailAnswer(const QJsonObject &employee)
{
    return detail(employee);
}

int reads(const TestServer &server, const QString &path)
{
    int n = 0;
    for (const RecordedRequest &r : server.requests())
        n += r.method == "GET" && r.path == path;
    return n;
}

// Lets the toasts showing leave, on the clock.
void toastsGone(Harness &h)
{
    h.stage.clock.advance(10000);
    QTRY_COMPARE(toastText(&h.frame->window), QString());
}

// A write not seen done, at its end: the unconfirmed message, the page where
// it was, nothing busy or checking any more, and what was sent kept on screen
// unsaved (a deletion leaves nothing typed).
void endedUnconfirmed(Harness &h, const ShownToasts &shown, const QString &at, bool deleting)
{
    QCOMPARE(shown.lastText(), writeUnconfirmedText());
    QCOMPARE(h.location(), at);
    QVERIFY(!g_page->saveButton()->isLoading());
    QVERIFY(g_page->barText()->text() != writeCheckingText());
    QVERIFY(g_page->barText()->text() != deleteCheckingText());
    QCOMPARE(g_page->isDirty(), !deleting);
}

QWidget *passwordDialog(QWidget *window)
{
    return window->findChild<QWidget *>(u"temporaryPasswordDialog"_s);
}

VuvButton *buttonIn(QWidget *in, const QString &label)
{
    for (VuvButton *b : in->findChildren<VuvButton *>())
        if (b->label() == label)
            return b;
    return nullptr;
}

void type(HrField *f, const QString &text)
{
    f->lineEdit()->setFocus();
    QTest::keyClicks(f->lineEdit(), text);
}

// 20 March 2025, a Thursday: the history fixtures below are of that month.
const QDateTime historyNow(QDate(2025, 3, 20), QTime(10, 0));

QJsonObject marked(const char *date, const char *code, const QJsonValue &worked = QJsonValue::Null,
                   const QJsonValue &in = QJsonValue::Null, const QJsonValue &out = QJsonValue::Null)
{
    return QJsonObject{{"date", date}, {"code", code}, {"workedMinutes", worked}, {"inTime", in}, {"outTime", out}};
}

// Twelve marked March days (with one more for tomorrow, which is not shown).
QJsonArray marchDays()
{
    return QJsonArray{marked("2025-03-05", "P", 480),    marked("2025-03-06", "P", 480),
                      marked("2025-03-07", "P", 480),    marked("2025-03-10", "P", 480),
                      marked("2025-03-11", "P", 480),    marked("2025-03-12", "P", 510),
                      marked("2025-03-13", "HD", 245),   marked("2025-03-14", "WFH", 480),
                      marked("2025-03-17", "P", 495),    marked("2025-03-18", "A"),
                      marked("2025-03-19", "WFHH", 240), marked("2025-03-20", "P", QJsonValue::Null, "09:40"),
                      marked("2025-03-21", "EL")};
}

QJsonObject dpr(int id, const char *date, const char *status, int tasks, const char *createdAt)
{
    QJsonArray list;
    for (int i = 0; i < tasks; ++i)
        list.append(QJsonObject{{"name", "Task"}, {"description", "Work"}, {"status", "completed"}});
    return QJsonObject{{"id", id},
                       {"employeeId", "e7"},
                       {"employeeCode", "VUV-007"},
                       {"employeeName", "Asha Verma"},
                       {"reportDate", date},
                       {"status", status},
                       {"tasks", list},
                       {"planTomorrow", ""},
                       {"createdAt", createdAt},
                       {"updatedAt", createdAt}};
}

QJsonObject slip(const char *month, qint64 net)
{
    return QJsonObject{{"yearMonth", month}, {"netPaise", net}, {"paidDays", 31}, {"totalDays", 31}, {"otMinutes", 0}};
}

// The employee's history on the test server: `days` answer March's read of
// the attendance month and nothing else; the reports and payslips as given.
void serveHistory(TestServer &server, const QJsonArray &days, const QJsonArray &reports, const QJsonArray &slips)
{
    QObject::connect(&server, &TestServer::requestReceived, &server, [&server, days](const RecordedRequest &r) {
        if (r.path != u"/api/attendance/month"_s)
            return;
        QJsonObject grid = fixtures::attendanceGrid();
        grid.insert("month", r.query.queryItemValue(u"month"_s));
        grid.insert("locked", false);
        const QJsonArray mine = r.query.queryItemValue(u"month"_s) == u"2025-03"_s ? days : QJsonArray();
        grid.insert("rows", QJsonArray{QJsonObject{{"employee", fixtures::employeeRef()},
                                                   {"days", mine},
                                                   {"summary", fixtures::attendanceSummary()}}});
        server.on("GET", "/api/attendance/month", Reply::json(200, grid));
    });
    server.on("GET", "/api/reports", Reply::json(200, QJsonObject{{"reports", reports}}));
    server.on("GET", "/api/payslips", Reply::json(200, QJsonObject{{"payslips", slips}}));
}

QJsonArray someReports()
{
    // Monday 10 March sent back, Sunday 9 (a weekly off) reviewed, Friday 7
    // approved, Thursday 6 missing, Wednesday 5 submitted.
    return QJsonArray{dpr(51, "2025-03-10", "sent_back", 1, "2025-03-10T04:30:00Z"),
                      dpr(50, "2025-03-09", "reviewed", 2, "2025-03-09T13:05:00Z"),
                      dpr(49, "2025-03-07", "approved", 3, "2025-03-07T12:45:00Z"),
                      dpr(48, "2025-03-05", "submitted", 1, "not a time")};
}

} // namespace

class tst_EmployeeProfile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Filing times are shown in local time.
        qputenv("TZ", "Asia/Kolkata");
        registerFonts();
        steadyCaret();
        // The application style, palette and font the program installs.
        theme().applyToApplication();
    }
    void newEmployeeCreatesWithLogin();
    void existingSavesAndRefusalKeepsEdits();
    void lateWrites_data();
    void lateWrites();
    void checkOutlivesThePage_data();
    void checkOutlivesThePage();
    void outcomeWhileElsewhere_data();
    void outcomeWhileElsewhere();
    void addSentAgainWhileCheckedElsewhere();
    void toolsExportDuringALateSave();
    void addCheckedWhileElsewhereIsSaid();
    void typingDuringCheckStaysUnsaved_data();
    void typingDuringCheckStaysUnsaved();
    void secondSaveDuringTheCheck_data();
    void secondSaveDuringTheCheck();
    void takenIdIsShown();
    void biometricIdOfAnotherAsked();
    void lostCreateThenSomebodyElsesId();
    void lostResetSaysWhatToDo();
    void doubleClicks_data();
    void doubleClicks();
    void fitsEveryWidth_data();
    void fitsEveryWidth();
    void longTextsShowWhole_data();
    void longTextsShowWhole();
    void historyRowsAtLargerText_data();
    void historyRowsAtLargerText();
    void conflictsReadAgain_data();
    void conflictsReadAgain();
    void leaveKeys_data();
    void leaveKeys();
    void dateBoxes();
    void tabStaysClearOfTheActionBar();
    void narrowLayout_data();
    void narrowLayout();
    void passwordOutlivesThePage_data();
    void passwordOutlivesThePage();
    void resetTurnsTheLoginOnAndCopies();
    void deleteForAdminsOnly();
    void payslipsTabAndRetry();
    void attendanceTab();
    void reportsTabRows_data();
    void reportsTabRows();
    void reportsTabFallsBackToWeekends();
    void emptyTabs();
    void renders_data();
    void renders();
    void addEmployeeOpensOnItsFirstField_data();
    void addEmployeeOpensOnItsFirstField();
};

void tst_EmployeeProfile::addEmployeeOpensOnItsFirstField_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("nameFocused");
    QTest::newRow("new, 1280") << u"new"_s << 1280 << true;
    QTest::newRow("new, 360") << u"new"_s << 360 << true;
    QTest::newRow("an existing one") << u"e7"_s << 1280 << false;
}

// "Add employee" is for typing at once: its first field, the name, has the
// focus; an existing employee's profile puts none of its fields in the way.
void tst_EmployeeProfile::addEmployeeOpensOnItsFirstField()
{
    QFETCH(QString, id);
    QFETCH(int, width);
    QFETCH(bool, nameFocused);
    Harness h;
    h.frame->window.show();
    h.frame->window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&h.frame->window));
    QVERIFY(h.open(id, width));
    QLineEdit *name = g_page->field(EmployeeForm::name)->lineEdit();
    if (nameFocused) {
        QTRY_COMPARE(QApplication::focusWidget(), name);
        QTest::keyClicks(name, u"Devan"_s);
        QCOMPARE(g_page->form()[EmployeeForm::name], u"Devan"_s);
    } else {
        h.frame->settle();
        QVERIFY(!qobject_cast<QLineEdit *>(QApplication::focusWidget()));
    }
}

void tst_EmployeeProfile::newEmployeeCreatesWithLogin()
{
    Harness h;
    QJsonObject created{{"employee", QJsonObject{{"id", "e9"}, {"code", "VUV-031"}, {"name", "Devan Oruka"}}},
                        {"temporaryPassword", "tmp-4821"}};
    h.server.on("POST", "/api/employees", Reply::json(201, created));
    QVERIFY(h.open(u"new"_s));
    QCOMPARE(g_page->field(EmployeeForm::code)->text(), u"VUV-031"_s);
    QCOMPARE(g_page->form().joiningDate, std::optional(todayKey()));
    QCOMPARE(g_page->field(EmployeeForm::bonus)->text(), u"0"_s);
    QCOMPARE(g_page->field(EmployeeForm::otherDeduction)->text(), u"0"_s);
    QVERIFY(g_page->form().loginEnabled);
    QCOMPARE(g_page->barText()->text(), u"New employees appear in attendance from their joining date."_s);
    QCOMPARE(g_page->passwordLineText(), u"One is created when you save"_s);
    QVERIFY(!g_page->deleteButton());
    QVERIFY(!g_page->resetButton());
    // The whole login row toggles the login.
    QWidget *loginRow = g_page->findChild<QWidget *>(u"loginRow"_s);
    QTest::mouseClick(loginRow, Qt::LeftButton, {}, QPoint(20, loginRow->height() / 2));
    QVERIFY(!g_page->form().loginEnabled);
    QVERIFY(!g_page->loginSwitch()->value());
    QCOMPARE(g_page->passwordLineText(), u"Turn on the login to create one"_s);
    QTest::mouseClick(loginRow, Qt::LeftButton, {}, QPoint(20, loginRow->height() / 2));
    QVERIFY(g_page->form().loginEnabled);
    // The login line follows the typed ID, "…" while it is empty.
    g_page->field(EmployeeForm::code)->lineEdit()->clear();
    QCOMPARE(g_page->loginLine()->text(), u"Signs in with employee ID …"_s);
    type(g_page->field(EmployeeForm::code), u"VUV-031"_s);
    QCOMPARE(g_page->loginLine()->text(), u"Signs in with employee ID VUV-031"_s);

    // Saving without a name is refused field by field.
    g_page->saveButton()->click();
    QCOMPARE(g_page->field(EmployeeForm::name)->error(), std::optional(u"Enter the full name."_s));
    QCOMPARE(toastText(&h.frame->window), u"Check the highlighted fields"_s);
    QCOMPARE(posts(h.server), 0);

    type(g_page->field(EmployeeForm::name), u"Devan Oruka"_s);
    QCOMPARE(g_page->field(EmployeeForm::name)->error(), std::nullopt);
    QCOMPARE(g_page->titleLabel()->text(), u"Devan Oruka"_s);
    QCOMPARE(g_page->barText()->text(), u"Unsaved changes"_s);
    type(g_page->field(EmployeeForm::salary), u"1,00,000"_s);
    g_page->saveButton()->click();
    QTRY_VERIFY(passwordDialog(&h.frame->window));
    const QJsonObject sent = lastOf(h.server, "POST").json().toObject();
    QCOMPARE(sent.value(u"generatePassword"_s), QJsonValue(true));
    QCOMPARE(sent.value(u"pay"_s).toObject().value(u"monthlySalaryPaise"_s), QJsonValue(10000000));
    QWidget *dialog = passwordDialog(&h.frame->window);
    QCOMPARE(dialog->findChild<QLabel *>(u"passwordText"_s)->text(), u"tmp-4821"_s);
    buttonIn(dialog, u"Copy"_s)->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), u"tmp-4821"_s);
    QTRY_COMPARE(toastText(&h.frame->window), u"Copied to clipboard"_s);
    QCOMPARE(h.location(), u"/hr/employees/new"_s);
    // Neither a stray click on the scrim nor Escape loses the password: only "Done" closes.
    QVERIFY(!OverlayHost::of(&h.frame->window)->topRoute()->isClosing());
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_Escape);
    QWidget *under = h.frame->window.childAt(QPoint(5, 5));
    QVERIFY(under && !dialog->isAncestorOf(under));
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(&h.frame->window, QPoint(5, 5)));
    QCoreApplication::processEvents();
    OverlayRoute *top = OverlayHost::of(&h.frame->window)->topRoute();
    QVERIFY(top && !top->isClosing());
    QCOMPARE(top->panel(), dialog);
    QCOMPARE(dialog->findChild<QLabel *>(u"passwordText"_s)->text(), u"tmp-4821"_s);
    buttonIn(dialog, u"Done"_s)->click();
    QTRY_COMPARE(h.location(), u"/hr/employees"_s);
    QTRY_COMPARE(toastText(&h.frame->window), u"Employee added · login created"_s);
}

void tst_EmployeeProfile::existingSavesAndRefusalKeepsEdits()
{
    Harness h;
    h.server.on("PATCH", "/api/employees/e7", Reply::json(409, QJsonObject{{"error", "Employee ID VUV-007 is taken"}}));
    QVERIFY(h.open(u"e7"_s));
    QCOMPARE(g_page->field(EmployeeForm::salary)->text(), u"25,000.50"_s);
    QCOMPARE(g_page->barText()->text(), u"Last edited by Meera Iyer · 1\u00a0Mar\u00a02025"_s);
    // Type a character and delete it: changed, then unchanged again.
    type(g_page->field(EmployeeForm::designation), u"x"_s);
    QCOMPARE(g_page->barText()->text(), u"Unsaved changes"_s);
    QTest::keyClick(g_page->field(EmployeeForm::designation)->lineEdit(), Qt::Key_Backspace);
    QVERIFY(!g_page->isDirty());
    type(g_page->field(EmployeeForm::designation), u" Lead"_s);

    g_page->saveButton()->click();
    QTRY_COMPARE(toastText(&h.frame->window), u"Employee ID VUV-007 is taken"_s);
    QCOMPARE(g_page->field(EmployeeForm::designation)->text(), u"Executive Lead"_s);
    QVERIFY(g_page->isDirty());
    QVERIFY(!g_page->saveButton()->isLoading());
    // The unchanged salary went back with its paise.
    const QJsonObject sent = lastOf(h.server, "PATCH").json().toObject();
    QCOMPARE(sent.value(u"pay"_s).toObject().value(u"monthlySalaryPaise"_s), QJsonValue(2500050));
    QCOMPARE(sent.value(u"pay"_s).toObject().value(u"pfPaise"_s), QJsonValue(180000));

    g_page->cancelButton()->click();
    QTRY_VERIFY(h.frame->window.findChild<ConfirmDialog *>());
    auto *ask = h.frame->window.findChild<ConfirmDialog *>();
    QCOMPARE(ask->options().title, u"Discard changes?"_s);
    // Its tile shows a real icon, not the missing-glyph box of a code point
    // the cut-down icon fonts lack.
    QVERIFY2(VuvIcon::drawable(ask->options().icon), qPrintable(QString::number(uint(ask->options().icon), 16)));
    ask->cancelButton()->click();
    QTRY_VERIFY(!h.frame->window.findChild<ConfirmDialog *>());
    QCOMPARE(h.location(), u"/hr/employees/e7"_s);

    h.server.on("PATCH", "/api/employees/e7", Reply::json(200, QJsonObject{{"employee", record()}}));
    g_page->saveButton()->click();
    QTRY_COMPARE(h.location(), u"/hr/employees"_s);
    QTRY_COMPARE(toastText(&h.frame->window), u"Profile saved"_s);
}

void tst_EmployeeProfile::lateWrites_data()
{
    QTest::addColumn<QString>("write"); // "add", "add without login", "edit", "delete"
    QTest::addColumn<int>("lateMs");    // after the client gave up, the server does it
    QTest::addColumn<bool>("retry");    // the person saves again once the page gave up checking
    QTest::addColumn<bool>("done");     // the page ends showing the write done
    QTest::addColumn<bool>("cut");      // the connection is cut at once instead of the answer coming late
    QTest::newRow("add with login, done late") << u"add"_s << kLateBy << false << true << false;
    QTest::newRow("add without login, done late") << u"add without login"_s << kLateBy << false << true << false;
    QTest::newRow("add, done after the bound, retry reads first") << u"add"_s << 95000 << true << true << false;
    QTest::newRow("add, retry while still pending: the ID is mine") << u"add"_s << 400000 << true << true << false;
    QTest::newRow("add, never done") << u"add"_s << 400000 << false << false << false;
    QTest::newRow("edit, done late") << u"edit"_s << kLateBy << false << true << false;
    QTest::newRow("edit, never done") << u"edit"_s << 400000 << false << false << false;
    QTest::newRow("delete, done late") << u"delete"_s << kLateBy << false << true << false;
    QTest::newRow("delete, never done") << u"delete"_s << 400000 << false << false << false;
    // The body equals the server's state: an employee of this ID and name is
    // there before the write (added elsewhere meanwhile), so finding one
    // proves nothing; the server never takes the second.
    QTest::newRow("add, the same employee there before (body equals the server's), never done")
        << u"add, there before"_s << 400000 << false << false << false;
    // A cut connection is no late answer: nothing says the server answered late.
    QTest::newRow("add with login, connection cut, done") << u"add"_s << kLateBy << false << true << true;
    QTest::newRow("add without login, connection cut, done")
        << u"add without login"_s << kLateBy << false << true << true;
}

// A write whose answer was lost: the action bar says the page checks, no
// second request goes out, and the page reads on its schedule until the
// server shows the write done, then goes on as if the answer had come: the
// new employee opens and, as the temporary password went with the lost
// answer, a new one is offered; an edit or a deletion returns to the
// directory. A retry reads first, and "Employee ID … is already used by …"
// after the person's own lost create is that create. The server does each
// write once; nothing blames the person for their own write.
void tst_EmployeeProfile::lateWrites()
{
    QFETCH(QString, write);
    QFETCH(int, lateMs);
    QFETCH(bool, retry);
    QFETCH(bool, done);
    QFETCH(bool, cut);
    Harness h(Role::admin, record(), {responseLimitProvider.overrideWithValue(kShortClientLimit)});
    const bool adding = write.startsWith(u"add"_s);
    const bool thereBefore = write == u"add, there before"_s;
    if (thereBefore)
        write = u"add"_s;
    const bool login = write == u"add"_s;
    const QByteArray method = adding ? "POST" : write == u"edit"_s ? "PATCH" : "DELETE";
    const QByteArray path = adding ? "/api/employees" : "/api/employees/e7";
    const QJsonObject made{
        {"id", "e9"}, {"code", "VUV-031"}, {"name", "Devan Oruka"}, {"active", true}, {"hasLogin", login}};
    QJsonObject edited = record();
    edited.insert("designation", "Executive Lead");
    h.server.onWrite(method, path,
                     (cut ? droppedWrite : lateWrite)(
                         [&] {
                             if (adding) {
                                 h.server.on("GET", "/api/employees",
                                             Reply::json(200, QJsonObject{{"employees", QJsonArray{made}}}));
                                 h.server.on("GET", "/api/employees/e9", Reply::json(200, detailAnswer(made)));
                             } else if (write == u"edit"_s) {
                                 h.server.on("GET", "/api/employees/e7", Reply::json(200, detailAnswer(edited)));
                             } else {
                                 h.server.on("GET", "/api/employees/e7",
                                             Reply::json(404, QJsonObject{{"error", "Employee not found"}}));
                             }
                         },
                         lateMs,
                         adding ? std::optional(alreadyDone(u"Employee ID VUV-031 is already used by Devan Oruka"_s))
                                : std::nullopt));
    if (thereBefore) // added elsewhere while this page was filled in
        h.server.on("GET", "/api/employees",
                    Reply::json(200, QJsonObject{{"employees", QJsonArray{QJsonObject{{"id", "e8"},
                                                                                      {"code", "VUV-031"},
                                                                                      {"name", "Devan Oruka"},
                                                                                      {"active", true},
                                                                                      {"hasLogin", false}}}}}));
    h.server.on("POST", "/api/employees/e9/password", Reply::json(200, QJsonObject{{"temporaryPassword", "n3w-pw"}}));
    h.server.on("GET", "/api/employees/e7/impact", Reply::json(500, QJsonObject{{"error", "boom"}}));
    QVERIFY(h.open(adding ? u"new"_s : u"e7"_s));
    const QString from = h.location();
    ShownToasts shown;
    const auto press = [&] {
        if (write == u"delete"_s) {
            QTRY_VERIFY(g_page->deleteButton()->isEnabled());
            g_page->deleteButton()->click();
            QTRY_VERIFY(h.frame->window.findChild<HrConfirmDialog *>());
            auto *ask = h.frame->window.findChild<HrConfirmDialog *>();
            QTest::mouseClick(ask->tickRow(), Qt::LeftButton);
            ask->confirmButton()->click();
        } else {
            g_page->saveButton()->click();
        }
    };
    if (adding)
        type(g_page->field(EmployeeForm::name), u"Devan Oruka"_s);
    if (write == u"add without login"_s)
        g_page->loginSwitch()->click();
    if (write == u"edit"_s)
        type(g_page->field(EmployeeForm::designation), u" Lead"_s);
    press();
    // The profile's delete is held while its save is on its way, answered or not.
    if (write == u"edit"_s)
        QVERIFY(!g_page->deleteButton()->isEnabled());
    QVERIFY(waitForLoss(h.server, method, path));
    QVERIFY(g_page->isChecking());
    const bool deleting = write == u"delete"_s;
    QCOMPARE(g_page->barText()->text(), deleting ? deleteCheckingText() : writeCheckingText());
    QCOMPARE(g_page->saveButton()->isLoading(), !deleting);
    // Another press meanwhile sends nothing.
    g_page->saveButton()->click();
    const auto settled = [&] { return !g_page || h.location() != from || !g_page->isChecking(); };
    QVERIFY(checkUntil(h.stage.clock, settled));
    if (retry) {
        QCOMPARE(h.location(), from);
        QCOMPARE(shown.lastText(), writeUnconfirmedText());
        QVERIFY(!g_page->saveButton()->isLoading());
        // The server finishes it meanwhile, unseen, or still holds it.
        if (lateMs < 100000)
            QVERIFY(checkUntil(h.stage.clock, [&] { return h.server.applied(method, path) == 1; }));
        h.stage.clock.advance(1000);
        press();
        QVERIFY(checkUntil(h.stage.clock, settled));
    }
    QCOMPARE(h.server.applied(method, path), done ? 1 : 0);
    QCOMPARE(h.server.requestCount(method, QString::fromLatin1(path)), retry && lateMs > 100000 ? 2 : 1);
    for (const QString &text : std::as_const(shown.texts))
        QVERIFY2(!text.contains(u"already used"_s) && !text.contains(u"took too long"_s), qPrintable(text));
    if (!done) {
        QVERIFY(!g_page->isChecking());
        endedUnconfirmed(h, shown, from, deleting);
        return;
    }
    if (!adding) {
        QTRY_COMPARE(h.location(), u"/hr/employees"_s);
        QVERIFY(shown.texts.contains(write == u"edit"_s ? u"Profile saved"_s : u"Employee deleted"_s));
        return;
    }
    QTRY_COMPARE(h.location(), u"/hr/employees/e9"_s);
    QVERIFY2(shown.texts.contains(cut ? u"Employee added"_s : u"Employee added · the server answered late"_s),
             qPrintable(shown.texts.join(u'\n')));
    if (cut)
        for (const QString &text : std::as_const(shown.texts))
            QVERIFY2(!text.contains(u"late"_s), qPrintable(text));
    if (login) {
        QTRY_VERIFY(h.frame->window.findChild<ConfirmDialog *>());
        auto *offer = h.frame->window.findChild<ConfirmDialog *>();
        QCOMPARE(offer->options().title, u"Set a temporary password?"_s);
        QCOMPARE(offer->options().message,
                 cut ? u"Devan Oruka was saved, but the connection was cut before the login's temporary password "
                       u"came. Set a new one to hand over."_s
                     : u"Devan Oruka was saved, but the server answered too late to show the login's temporary "
                       u"password. Set a new one to hand over."_s);
        offer->confirmButton()->click();
        QTRY_COMPARE(lastOf(h.server, "POST").path, u"/api/employees/e9/password"_s);
        QTRY_VERIFY(g_page && g_page->isFilled());
        QTRY_COMPARE(g_page->passwordLineText(), u"n3w-pw · must be changed at first sign-in"_s);
    } else {
        h.frame->settle();
        QVERIFY(!h.frame->window.findChild<ConfirmDialog *>());
    }
    // Back in the directory, the new employee is listed.
    QTRY_VERIFY(g_page && g_page->isFilled());
    // Escape closes a toast first; the page is left once none shows.
    toastsGone(h);
    QTest::keyClick(g_page, Qt::Key_Escape);
    QTRY_COMPARE(h.location(), u"/hr/employees"_s);
    auto *directory = h.frame->window.findChild<EmployeesScreen *>();
    QVERIFY(directory);
    QTRY_VERIFY(directory->view() && directory->view()->shownIds() == QStringList{u"e9"_s});
}

void tst_EmployeeProfile::checkOutlivesThePage_data()
{
    QTest::addColumn<QString>("write"); // "edit", "delete"
    QTest::addColumn<int>("lateMs");    // after the client gave up, the server does it
    QTest::addColumn<bool>("typed");    // typed on the page built again while it checks
    QTest::newRow("edit, done late") << u"edit"_s << kLateBy << false;
    QTest::newRow("edit, typed on meanwhile, done late") << u"edit"_s << kLateBy << true;
    QTest::newRow("edit, never done") << u"edit"_s << 400000 << false;
    QTest::newRow("delete, done late") << u"delete"_s << kLateBy << false;
    QTest::newRow("delete, never done") << u"delete"_s << 400000 << false;
}

// The check of a save or deletion belongs to the write, not to the page: the
// person leaves the profile while it is checked and opens it again. The page
// built again shows the form as it was sent (and takes typing), the save or
// delete control busy and the pending line; a press sends nothing; when the
// check ends, the outcome's own message, and the server did it once.
void tst_EmployeeProfile::checkOutlivesThePage()
{
    QFETCH(QString, write);
    QFETCH(int, lateMs);
    QFETCH(bool, typed);
    const bool deleting = write == u"delete"_s;
    const bool done = lateMs < 100000;
    Harness h(Role::admin, record(), {responseLimitProvider.overrideWithValue(kShortClientLimit)});
    const QByteArray method = deleting ? "DELETE" : "PATCH";
    const QByteArray path = "/api/employees/e7";
    QJsonObject edited = record();
    edited.insert("designation", "Executive Lead");
    h.server.onWrite(method, path,
                     lateWrite(
                         [&] {
                             if (deleting)
                                 h.server.on("GET", "/api/employees/e7",
                                             Reply::json(404, QJsonObject{{"error", "Employee not found"}}));
                             else
                                 h.server.on("GET", "/api/employees/e7", Reply::json(200, detailAnswer(edited)));
                         },
                         lateMs));
    h.server.on("GET", "/api/employees/e7/impact", Reply::json(500, QJsonObject{{"error", "boom"}}));
    QVERIFY(h.open(u"e7"_s));
    ShownToasts shown;
    if (deleting) {
        QTRY_VERIFY(g_page->deleteButton()->isEnabled());
        g_page->deleteButton()->click();
        QTRY_VERIFY(h.frame->window.findChild<HrConfirmDialog *>());
        auto *ask = h.frame->window.findChild<HrConfirmDialog *>();
        QTest::mouseClick(ask->tickRow(), Qt::LeftButton);
        ask->confirmButton()->click();
    } else {
        type(g_page->field(EmployeeForm::designation), u" Lead"_s);
        g_page->saveButton()->click();
    }
    QVERIFY(waitForLoss(h.server, method, path));
    QVERIFY(g_page->isChecking());

    // Another section and back: the page is built again.
    h.frame->go(u"/hr/employees"_s);
    QTRY_VERIFY(!g_page);
    QVERIFY(h.open(u"e7"_s));
    QVERIFY(g_page->isChecking());
    QCOMPARE(g_page->barText()->text(), deleting ? deleteCheckingText() : writeCheckingText());
    // Busy is shown on the control whose write is being checked.
    QCOMPARE(g_page->saveButton()->isLoading(), !deleting);
    DangerOutlineButton *remove = g_page->deleteButton();
    QCOMPARE(remove->isBusy(), deleting);
    if (deleting) {
        QVERIFY(g_page->isDeleting());
        remove->click();
    } else {
        // The form as it was sent; it still takes typing.
        QCOMPARE(g_page->field(EmployeeForm::designation)->text(), u"Executive Lead"_s);
        g_page->saveButton()->click();
        if (typed)
            type(g_page->field(EmployeeForm::phone), u"98450"_s);
    }
    h.frame->settle();
    QVERIFY(!h.frame->window.findChild<HrConfirmDialog *>());
    // Checking, the page still fits from the narrowest window to the widest.
    if (!typed) {
        for (const bool dark : {false, true})
            for (const int width : {360, 1280, 1920}) {
                theme().setAppearance(dark ? Appearance::dark : Appearance::light);
                h.frame->resize(width, 900);
                finishMotion();
                h.frame->settle();
                VUV_EXPECT_LAYOUT(h.frame->window, g_page);
            }
        theme().setAppearance(Appearance::light);
        h.frame->resize(1280, 900);
        h.frame->settle();
    }

    ShownSnacks snacks;
    QVERIFY(checkUntil(h.stage.clock, [&] { return !g_page || !g_page->isChecking(); }));
    QCOMPARE(h.server.applied(method, path), done ? 1 : 0);
    QCOMPARE(h.server.requestCount(method, QString::fromLatin1(path)), 1);
    h.frame->settle();
    // The page built again says the outcome: the window says nothing over it.
    QCOMPARE(snacks.texts, QStringList{});
    if (!done) {
        QTRY_VERIFY(!shown.texts.isEmpty());
        QCOMPARE(shown.lastTone(), u"error"_s);
        QVERIFY(!remove->isBusy());
        QVERIFY(remove->isEnabled());
        endedUnconfirmed(h, shown, u"/hr/employees/e7"_s, deleting);
        return;
    }
    if (!typed) {
        QTRY_COMPARE(h.location(), u"/hr/employees"_s);
        QVERIFY(shown.texts.contains(deleting ? u"Employee deleted"_s : u"Profile saved"_s));
        return;
    }
    // Saved is what was sent; typed since, it stays, and leaving asks first.
    QTRY_VERIFY(h.frame->window.findChild<ConfirmDialog *>());
    QVERIFY(shown.texts.contains(u"Profile saved"_s));
    auto *ask = h.frame->window.findChild<ConfirmDialog *>();
    QCOMPARE(ask->options().title, u"Discard changes?"_s);
    ask->cancelButton()->click();
    h.frame->settle();
    QCOMPARE(h.location(), u"/hr/employees/e7"_s);
    QCOMPARE(g_page->field(EmployeeForm::phone)->text(), u"98450"_s);
    QCOMPARE(g_page->barText()->text(), u"Unsaved changes"_s);
    g_page->field(EmployeeForm::phone)->lineEdit()->clear();
    QVERIFY(!g_page->isDirty());
}

void tst_EmployeeProfile::outcomeWhileElsewhere_data()
{
    QTest::addColumn<QString>("write"); // "edit", "delete", "add"
    QTest::addColumn<int>("lateMs");    // after the client gave up, the server does it
    QTest::addColumn<QString>("told");  // the snack where the person is
    QTest::addColumn<QString>("opens"); // where its "Open" leads
    QTest::addColumn<QString>("page");  // "kept": behind Settings; "closed": left for the directory first;
                                        // "moved": its route took it to another employee first
    QTest::addColumn<bool>("login");    // an employee added with a login
    QTest::addColumn<bool>("back");     // back to Employees by the navigation instead of the snack's Open
    QTest::newRow("edit, done late") << u"edit"_s << kLateBy << u"Profile saved · Asha Verma"_s << u"/hr/employees/e7"_s
                                     << u"kept"_s << false << false;
    QTest::newRow("delete, done late") << u"delete"_s << kLateBy << u"Employee deleted · Asha Verma"_s
                                       << u"/hr/employees"_s << u"kept"_s << false << false;
    QTest::newRow("add, done late") << u"add"_s << kLateBy
                                    << u"Employee added · Devan Oruka · the server answered\u00A0late"_s
                                    << u"/hr/employees/e9"_s << u"kept"_s << false << false;
    QTest::newRow("edit, never done") << u"edit"_s << 400000 << writeUnconfirmedText() << u"/hr/employees/e7"_s
                                      << u"kept"_s << false << false;
    // The page that sent it is gone (or shows someone else) and nothing
    // built again follows it: the window says it, once.
    QTest::newRow("edit, profile closed, done late") << u"edit"_s << kLateBy << u"Profile saved · Asha Verma"_s
                                                     << u"/hr/employees/e7"_s << u"closed"_s << false << false;
    QTest::newRow("delete, profile closed, done late") << u"delete"_s << kLateBy << u"Employee deleted · Asha Verma"_s
                                                       << u"/hr/employees"_s << u"closed"_s << false << false;
    QTest::newRow("add, page closed, done late")
        << u"add"_s << kLateBy << u"Employee added · Devan Oruka · the server answered\u00A0late"_s
        << u"/hr/employees/e9"_s << u"closed"_s << false << false;
    QTest::newRow("edit, profile closed, never done")
        << u"edit"_s << 400000 << u"Profile of Asha Verma · "_s + writeUnconfirmedText() << u"/hr/employees/e7"_s
        << u"closed"_s << false << false;
    QTest::newRow("delete, moved to another employee, done late")
        << u"delete"_s << kLateBy << u"Employee deleted · Asha Verma"_s << u"/hr/employees"_s << u"moved"_s << false
        << false;
    // Added with a login, whose temporary password went with the lost
    // answer: the snack's "Open" leads on to setting one.
    QTest::newRow("add with a login, done late")
        << u"add"_s << kLateBy << u"Employee added · Devan Oruka · the server answered\u00A0late"_s
        << u"/hr/employees/e9"_s << u"kept"_s << true << false;
    QTest::newRow("add with a login, page closed, done late")
        << u"add"_s << kLateBy << u"Employee added · Devan Oruka · the server answered\u00A0late"_s
        << u"/hr/employees/e9"_s << u"closed"_s << true << false;
    // The person comes back to Employees without the snack: the page kept
    // behind is the saved employee, not the form that made it, and asks
    // about the login's password there.
    QTest::newRow("add, done late, back to Employees")
        << u"add"_s << kLateBy << u"Employee added · Devan Oruka · the server answered\u00A0late"_s
        << u"/hr/employees/e9"_s << u"kept"_s << false << true;
    QTest::newRow("add with a login, done late, back to Employees")
        << u"add"_s << kLateBy << u"Employee added · Devan Oruka · the server answered\u00A0late"_s
        << u"/hr/employees/e9"_s << u"kept"_s << true << true;
}

// The person saves (deletes, adds) on a server that answers late and goes on
// to another section at once, typing there. The outcome never moves the
// window: it is said there by a snack whose "Open" leads to the result, the
// text typed there stays and takes more keys, and the server did it once.
void tst_EmployeeProfile::outcomeWhileElsewhere()
{
    QFETCH(QString, write);
    QFETCH(int, lateMs);
    QFETCH(QString, told);
    QFETCH(QString, opens);
    QFETCH(QString, page);
    QFETCH(bool, login);
    QFETCH(bool, back);
    Harness h(Role::admin, record(), {responseLimitProvider.overrideWithValue(kShortClientLimit)});
    h.server.on("GET", "/api/settings", settingsReply(settingsFixture()));
    h.server.on("GET", "/api/settings/logo", Reply::json(200, QJsonObject{{"dataUrl", QJsonValue()}}));
    const bool adding = write == u"add"_s;
    const bool deleting = write == u"delete"_s;
    const QByteArray method = adding ? "POST" : deleting ? "DELETE" : "PATCH";
    const QByteArray path = adding ? "/api/employees" : "/api/employees/e7";
    const QJsonObject made{
        {"id", "e9"}, {"code", "VUV-031"}, {"name", "Devan Oruka"}, {"active", true}, {"hasLogin", false}};
    QJsonObject edited = record();
    edited.insert("designation", "Executive Lead");
    h.server.onWrite(method, path,
                     lateWrite(
                         [&] {
                             if (adding) {
                                 h.server.on("GET", "/api/employees",
                                             Reply::json(200, QJsonObject{{"employees", QJsonArray{made}}}));
                                 h.server.on("GET", "/api/employees/e9", Reply::json(200, detailAnswer(made)));
                             } else if (deleting) {
                                 h.server.on("GET", "/api/employees/e7",
                                             Reply::json(404, QJsonObject{{"error", "Employee not found"}}));
                             } else {
                                 h.server.on("GET", "/api/employees/e7", Reply::json(200, detailAnswer(edited)));
                             }
                         },
                         lateMs));
    h.server.on("GET", "/api/employees/e7/impact", Reply::json(500, QJsonObject{{"error", "boom"}}));
    h.server.on("POST", "/api/employees/e9/password", Reply::json(200, QJsonObject{{"temporaryPassword", "n3w-pw"}}));
    QVERIFY(h.open(adding ? u"new"_s : u"e7"_s));
    if (deleting) {
        QTRY_VERIFY(g_page->deleteButton()->isEnabled());
        g_page->deleteButton()->click();
        QTRY_VERIFY(h.frame->window.findChild<HrConfirmDialog *>());
        auto *ask = h.frame->window.findChild<HrConfirmDialog *>();
        QTest::mouseClick(ask->tickRow(), Qt::LeftButton);
        ask->confirmButton()->click();
    } else {
        if (adding) {
            type(g_page->field(EmployeeForm::name), u"Devan Oruka"_s);
            // A new employee's login is on at first.
            if (!login)
                g_page->loginSwitch()->click();
        } else {
            type(g_page->field(EmployeeForm::designation), u" Lead"_s);
        }
        g_page->saveButton()->click();
    }
    QVERIFY(waitForLoss(h.server, method, path));
    QPointer<EmployeeProfileScreen> profile = g_page;
    ShownSnacks snacks;
    if (page == u"closed"_s) {
        h.frame->go(u"/hr/employees"_s);
        QTRY_VERIFY(!profile);
    } else if (page == u"moved"_s) {
        h.frame->go(u"/hr/employees/e8"_s);
        QCOMPARE(g_page.data(), profile.data());
        QTRY_VERIFY(!profile->isChecking());
    }

    // Settings, at once, and typing there.
    h.frame->go(u"/hr/settings"_s);
    QTRY_VERIFY(h.frame->window.findChild<settings::CompanyForm *>());
    auto *company = h.frame->window.findChild<settings::CompanyForm *>();
    QTRY_COMPARE(company->cityField()->text(), u"Pune"_s);
    type(company->cityField(), u" West"_s);

    QVERIFY(checkUntil(h.stage.clock, [&] { return (!profile || !profile->isChecking()) && !snacks.texts.isEmpty(); }));
    QCOMPARE(h.server.applied(method, path), lateMs < 100000 ? 1 : 0);
    QCOMPARE(h.server.requestCount(method, QString::fromLatin1(path)), 1);
    h.frame->settle();
    QCOMPARE(snacks.texts, QStringList{told});
    // Where the person is, nothing moved: no question, and keys still land.
    QCOMPARE(h.location(), u"/hr/settings"_s);
    QVERIFY(!h.frame->window.findChild<ConfirmDialog *>());
    QTest::keyClicks(company->cityField()->lineEdit(), u" 2"_s);
    QCOMPARE(company->cityField()->text(), u"Pune West 2"_s);
    SnackBar *snack = nullptr;
    for (SnackBar *bar : h.frame->window.findChildren<SnackBar *>())
        if (!bar->isLeaving())
            snack = bar;
    QVERIFY(snack);
    QCOMPARE(snack->message(), told);
    QCOMPARE(snack->actionLabel(), u"Open"_s);
    if (back) {
        // The Employees item of the navigation, as a click on it does.
        auto *nav = h.frame->window.findChild<ShellNavigator *>();
        QVERIFY(nav);
        nav->goBranch(2);
    } else {
        snack->triggerAction();
    }
    QTRY_COMPARE(h.location(), opens);
    if (back) {
        // The employee the server made, read from it: no "Add employee" form.
        QTRY_VERIFY(g_page && g_page->isFilled() && !g_page->isNew());
        QCOMPARE(g_page->field(EmployeeForm::name)->text(), u"Devan Oruka"_s);
        QVERIFY(!g_page->isDirty());
    }
    if (!adding)
        return;
    if (!login) {
        h.frame->settle();
        QVERIFY(!h.frame->window.findChild<ConfirmDialog *>());
        return;
    }
    // The login's temporary password went with the lost answer: opening the
    // new employee asks to set one, and the one set is shown to hand over.
    ConfirmDialog *offer = nullptr;
    QTRY_VERIFY((offer = h.frame->window.findChild<ConfirmDialog *>()));
    QCOMPARE(offer->options().title, u"Set a temporary password?"_s);
    QVERIFY2(offer->options().message.startsWith(u"Devan Oruka was saved"_s), qPrintable(offer->options().message));
    offer->confirmButton()->click();
    QTRY_COMPARE(lastOf(h.server, "POST").path, u"/api/employees/e9/password"_s);
    if (page == u"kept"_s) {
        QTRY_COMPARE(g_page->passwordLineText(), u"n3w-pw · must be changed at first sign-in"_s);
    } else {
        QTRY_VERIFY(passwordDialog(&h.frame->window));
        QCOMPARE(passwordDialog(&h.frame->window)->findChild<QLabel *>(u"passwordText"_s)->text(), u"n3w-pw"_s);
    }
    QCOMPARE(h.server.requestCount("POST", u"/api/employees/e9/password"_s), 1);
}

// A new employee's save lost its answer; the person leaves and opens "Add
// employee" again. That page shows the addition still checked, the form as
// it was sent; a save there sends nothing. When the first is seen done the
// page says so and opens the employee the server made, listed once.
void tst_EmployeeProfile::addSentAgainWhileCheckedElsewhere()
{
    Harness h(Role::admin, record(), {responseLimitProvider.overrideWithValue(kShortClientLimit)});
    const QJsonObject made{
        {"id", "e9"}, {"code", "VUV-031"}, {"name", "Devan Oruka"}, {"active", true}, {"hasLogin", false}};
    h.server.onWrite(
        "POST", "/api/employees", lateWrite([&] {
            h.server.on("GET", "/api/employees", Reply::json(200, QJsonObject{{"employees", QJsonArray{made}}}));
            h.server.on("GET", "/api/employees/e9", Reply::json(200, detailAnswer(made)));
        }));
    QVERIFY(h.open(u"new"_s));
    ShownToasts shown;
    type(g_page->field(EmployeeForm::name), u"Devan Oruka"_s);
    g_page->loginSwitch()->click();
    g_page->saveButton()->click();
    QVERIFY(waitForLoss(h.server, "POST", "/api/employees"));
    h.frame->go(u"/hr/employees"_s);
    QTRY_VERIFY(!g_page);
    QVERIFY(h.open(u"new"_s));
    QTRY_VERIFY(g_page->isChecking());
    QCOMPARE(g_page->field(EmployeeForm::name)->text(), u"Devan Oruka"_s);
    QCOMPARE(g_page->barText()->text(), writeCheckingText());
    QVERIFY(g_page->saveButton()->isLoading());
    g_page->saveButton()->click();
    QVERIFY(checkUntil(h.stage.clock, [&] { return !g_page || !g_page->isChecking(); }));
    QTRY_COMPARE(h.location(), u"/hr/employees/e9"_s);
    QVERIFY(shown.texts.contains(u"Employee added · the server answered late"_s));
    QCOMPARE(h.server.requestCount("POST", u"/api/employees"_s), 1);
    QCOMPARE(h.server.applied("POST", "/api/employees"), 1);
    h.frame->go(u"/hr/employees"_s);
    QTRY_VERIFY(h.frame->window.findChild<EmployeesScreen *>());
    auto *directory = h.frame->window.findChild<EmployeesScreen *>();
    QTRY_VERIFY(directory->view() && directory->view()->shownIds() == QStringList{u"e9"_s});
}

// HR adds an employee and goes to Settings before the answer's limit
// passes: when the page starts checking, Settings says so at once, and then
// the outcome; nothing in between is silent, and nothing is sent twice.
void tst_EmployeeProfile::addCheckedWhileElsewhereIsSaid()
{
    Harness h(Role::admin, record(), {responseLimitProvider.overrideWithValue(kShortClientLimit)});
    h.server.on("GET", "/api/settings", settingsReply(settingsFixture()));
    h.server.on("GET", "/api/settings/logo", Reply::json(200, QJsonObject{{"dataUrl", QJsonValue()}}));
    const QJsonObject made{
        {"id", "e9"}, {"code", "VUV-031"}, {"name", "Devan Oruka"}, {"active", true}, {"hasLogin", false}};
    h.server.onWrite(
        "POST", "/api/employees", lateWrite([&] {
            h.server.on("GET", "/api/employees", Reply::json(200, QJsonObject{{"employees", QJsonArray{made}}}));
            h.server.on("GET", "/api/employees/e9", Reply::json(200, detailAnswer(made)));
        }));
    QVERIFY(h.open(u"new"_s));
    type(g_page->field(EmployeeForm::name), u"Devan Oruka"_s);
    g_page->loginSwitch()->click();
    ShownSnacks snacks;
    g_page->saveButton()->click();
    h.frame->go(u"/hr/settings"_s);
    QVERIFY(waitForLoss(h.server, "POST", "/api/employees"));
    QTRY_COMPARE(snacks.texts, QStringList{u"No answer yet. Checking whether Devan Oruka was added…"_s});
    QVERIFY(checkUntil(h.stage.clock, [&] { return snacks.texts.size() == 2; }));
    QCOMPARE(snacks.texts.last(), u"Employee added · Devan Oruka · the server answered\u00A0late"_s);
    QCOMPARE(h.location(), u"/hr/settings"_s);
    QCOMPARE(h.server.requestCount("POST", u"/api/employees"_s), 1);
}

// A profile save being checked when HR goes to Tools and exports the
// employees: the export names it and writes no file (one written then would
// hold the old designation); once the server's late finish is seen, the file
// holds what was saved.
void tst_EmployeeProfile::toolsExportDuringALateSave()
{
    ScriptedFileDialogs dialogs;
    Harness h(Role::admin, record(),
              {responseLimitProvider.overrideWithValue(kShortClientLimit),
               fileDialogsProvider.overrideWithValue(static_cast<FileDialogs *>(&dialogs))});
    h.server.on("GET", "/api/settings", settingsReply(settingsFixture()));
    h.server.on("GET", "/api/employees", Reply::json(200, QJsonObject{{"employees", QJsonArray{record()}}}));
    QJsonObject edited = record();
    edited.insert("designation", "Executive Lead");
    h.server.onWrite(
        "PATCH", "/api/employees/e7", lateWrite([&] {
            h.server.on("GET", "/api/employees/e7", Reply::json(200, detailAnswer(edited)));
            h.server.on("GET", "/api/employees", Reply::json(200, QJsonObject{{"employees", QJsonArray{edited}}}));
        }));
    QVERIFY(h.open(u"e7"_s));
    type(g_page->field(EmployeeForm::designation), u" Lead"_s);
    g_page->saveButton()->click();
    QVERIFY(waitForLoss(h.server, "PATCH", "/api/employees/e7"));
    QVERIFY(g_page->isChecking());

    h.frame->go(u"/hr/tools"_s);
    tools::ExportCards *cards = nullptr;
    QTRY_VERIFY((cards = h.frame->window.findChild<tools::ExportCards *>()) && cards->isVisible());
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Employees.xlsx"_s);
    dialogs.choose(path);
    QTest::mouseClick(cards->button(tools::ExportCards::Kind::employees), Qt::LeftButton);
    QTRY_COMPARE(toastText(&h.frame->window), u"Not exported: the profile of Asha Verma is still being saved."_s);
    QCOMPARE(dialogs.calls.size(), 0);
    QVERIFY(!QFile::exists(path));

    // The save is seen done (and said so where HR is); then the export runs.
    QVERIFY(checkUntil(h.stage.clock, [&] { return !WritesInFlight::of(cards)->inFlight(recordOfEmployee(u"e7"_s)); }));
    QCOMPARE(h.server.applied("PATCH", "/api/employees/e7"), 1);
    QTest::mouseClick(cards->button(tools::ExportCards::Kind::employees), Qt::LeftButton);
    QTRY_COMPARE(dialogs.calls.size(), 1);
    QTRY_VERIFY(toastText(&h.frame->window).startsWith(u"Exported Employees_"_s));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    XlsxParts book(file.readAll());
    QVERIFY(QString::fromUtf8(book.part(u"xl/sharedStrings.xml"_s)).contains(u"Executive Lead"_s));
    QCOMPARE(h.server.requestCount("PATCH", u"/api/employees/e7"_s), 1);
}

void tst_EmployeeProfile::typingDuringCheckStaysUnsaved_data()
{
    QTest::addColumn<bool>("adding");
    QTest::newRow("edit, typed on while checked") << false;
    QTest::newRow("add, typed on while checked") << true;
}

// The form stays open while a lost save is checked. When the check finds the
// save done, what was sent is saved and what was typed meanwhile is not: it
// stays on screen marked unsaved, and the page asks before it leaves over it.
void tst_EmployeeProfile::typingDuringCheckStaysUnsaved()
{
    QFETCH(bool, adding);
    Harness h(Role::admin, record(), {responseLimitProvider.overrideWithValue(kShortClientLimit)});
    const QByteArray method = adding ? "POST" : "PATCH";
    const QByteArray path = adding ? "/api/employees" : "/api/employees/e7";
    QJsonObject held = record();
    held.insert("designation", "Executive Lead");
    const QJsonObject made{
        {"id", "e9"}, {"code", "VUV-031"}, {"name", "Devan Oruka"}, {"active", true}, {"hasLogin", false}};
    h.server.onWrite(
        method, path, lateWrite([&] {
            if (adding)
                h.server.on("GET", "/api/employees", Reply::json(200, QJsonObject{{"employees", QJsonArray{made}}}));
            else
                h.server.on("GET", "/api/employees/e7", Reply::json(200, detailAnswer(held)));
        }));
    QVERIFY(h.open(adding ? u"new"_s : u"e7"_s));
    const QString from = h.location();
    if (adding) {
        type(g_page->field(EmployeeForm::name), u"Devan Oruka"_s);
        g_page->loginSwitch()->click();
    } else {
        type(g_page->field(EmployeeForm::designation), u" Lead"_s);
    }
    g_page->saveButton()->click();
    QVERIFY(waitForLoss(h.server, method, path));
    QVERIFY(g_page->isChecking());
    type(g_page->field(EmployeeForm::phone), u"98450"_s);
    QVERIFY(checkUntil(h.stage.clock, [&] { return !g_page || !g_page->isChecking(); }));
    QCOMPARE(h.server.applied(method, path), 1);
    // The server holds the body sent, without what was typed later.
    const QJsonObject sent = lastOf(h.server, method).json().toObject();
    QCOMPARE(sent.value("phone").toString(), QString());
    if (!adding)
        QCOMPARE(sent.value("designation").toString(), u"Executive Lead"_s);
    // The page asks, as before leaving any unsaved edit; kept, nothing is lost.
    QTRY_VERIFY(h.frame->window.findChild<ConfirmDialog *>());
    auto *ask = h.frame->window.findChild<ConfirmDialog *>();
    QCOMPARE(ask->options().title, u"Discard changes?"_s);
    ask->cancelButton()->click();
    h.frame->settle();
    QCOMPARE(h.location(), from);
    QVERIFY(g_page);
    QCOMPARE(g_page->field(EmployeeForm::phone)->text(), u"98450"_s);
    QVERIFY(g_page->isDirty());
    QCOMPARE(g_page->barText()->text(), u"Unsaved changes"_s);
    if (!adding) {
        // The part that was sent counts as saved: taking back the later
        // typing leaves nothing unsaved.
        g_page->field(EmployeeForm::phone)->lineEdit()->clear();
        QVERIFY(!g_page->isDirty());
    }
}

void tst_EmployeeProfile::secondSaveDuringTheCheck_data()
{
    QTest::addColumn<int>("lateMs");   // the first save's, after the client gave up on it
    QTest::addColumn<bool>("rebuilt"); // the profile left and opened again while the first is checked
    QTest::newRow("first done late") << kLateBy << false;
    QTest::newRow("first never done") << 400000 << false;
    QTest::newRow("page built again, first done late") << kLateBy << true;
}

// Typed on while a save is checked and saved again: Save takes the press and
// the bar says the save waits; the new form is never taken as the first save.
// It is sent once the first one's outcome is known, on its own, and only its
// own answer says "Profile saved": the server ends holding it.
void tst_EmployeeProfile::secondSaveDuringTheCheck()
{
    QFETCH(int, lateMs);
    QFETCH(bool, rebuilt);
    Harness h(Role::admin, record(), {responseLimitProvider.overrideWithValue(kShortClientLimit)});
    const QByteArray path = "/api/employees/e7";
    QJsonObject first = record();
    first.insert("designation", "Executive Lead");
    QJsonObject second = first;
    second.insert("phone", "98450");
    h.server.onWrite(
        "PATCH", path,
        lateWrite([&] { h.server.on("GET", "/api/employees/e7", Reply::json(200, detailAnswer(first))); }, lateMs));
    QVERIFY(h.open(u"e7"_s));
    ShownToasts shown;
    type(g_page->field(EmployeeForm::designation), u" Lead"_s);
    g_page->saveButton()->click();
    QVERIFY(waitForLoss(h.server, "PATCH", path));
    QVERIFY(g_page->isChecking());
    if (rebuilt) {
        h.frame->go(u"/hr/employees"_s);
        QTRY_VERIFY(!g_page);
        QVERIFY(h.open(u"e7"_s));
        QVERIFY(g_page->isChecking());
    }
    QVERIFY(g_page->saveButton()->isLoading());
    // The second save is answered at once, and the server then holds it.
    int secondDone = 0;
    h.server.onWrite("PATCH", path,
                     writeOnce(
                         [&] {
                             ++secondDone;
                             h.server.on("GET", "/api/employees/e7", Reply::json(200, detailAnswer(second)));
                         },
                         Reply::json(200, QJsonObject{{"employee", second}})));
    type(g_page->field(EmployeeForm::phone), u"98450"_s);
    // Typed on, Save is no longer busy: a press says what becomes of it.
    QVERIFY(!g_page->saveButton()->isLoading());
    QCOMPARE(g_page->barText()->text(), writeCheckingText());
    g_page->saveButton()->click();
    h.frame->settle();
    QCOMPARE(g_page->barText()->text(), writeWaitingText());
    QVERIFY(g_page->saveButton()->isLoading());
    QCOMPARE(h.server.requestCount("PATCH", QString::fromLatin1(path)), 1);
    // Pressed again, the form as it waits sends nothing more.
    g_page->saveButton()->click();

    QVERIFY(checkUntil(
        h.stage.clock, [&] { return h.location() == u"/hr/employees"_s; }, 120000));
    QCOMPARE(secondDone, 1);
    QList<QJsonObject> sent;
    for (const RecordedRequest &r : h.server.requests())
        if (r.method == "PATCH")
            sent << r.json().toObject();
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(0).value("designation").toString(), u"Executive Lead"_s);
    QCOMPARE(sent.at(0).value("phone").toString(), QString());
    QCOMPARE(sent.at(1).value("designation").toString(), u"Executive Lead"_s);
    QCOMPARE(sent.at(1).value("phone").toString(), u"98450"_s);
    // Said once, from the second save's own answer; nothing of the first.
    QCOMPARE(shown.texts.count(u"Profile saved"_s), 1);
    QVERIFY2(!shown.texts.contains(writeUnconfirmedText()), qPrintable(shown.texts.join(u'\n')));
    // Nothing more goes out for either.
    h.stage.clock.advance(120000);
    QVERIFY(waitForChecks());
    QCOMPARE(h.server.requestCount("PATCH", QString::fromLatin1(path)), 2);
}

// The person's create lost its answer and the server never made it; by the
// retry somebody else holds the employee ID. The read before sending and the
// one after the 409 find no employee of this name with it, so the refusal is
// shown as it is.
void tst_EmployeeProfile::lostCreateThenSomebodyElsesId()
{
    Harness h(Role::admin, record(), {responseLimitProvider.overrideWithValue(kShortClientLimit)});
    h.server.onWrite("POST", "/api/employees", lateWrite({}, 400000));
    QVERIFY(h.open(u"new"_s));
    type(g_page->field(EmployeeForm::name), u"Devan Oruka"_s);
    ShownToasts shown;
    g_page->saveButton()->click();
    QVERIFY(waitForLoss(h.server, "POST", "/api/employees"));
    QVERIFY(checkUntil(h.stage.clock, [&] { return !g_page->isChecking(); }));
    QCOMPARE(shown.lastText(), writeUnconfirmedText());
    const QJsonObject ravi{{"id", "e4"}, {"code", "VUV-031"}, {"name", "Ravi Kulkarni"}, {"active", true}};
    h.server.on("GET", "/api/employees", Reply::json(200, QJsonObject{{"employees", QJsonArray{ravi}}}));
    h.server.on("POST", "/api/employees",
                Reply::json(409, QJsonObject{{"error", "Employee ID VUV-031 is already used by Ravi Kulkarni"}}));
    h.stage.clock.advance(1000);
    g_page->saveButton()->click();
    QTRY_COMPARE(shown.lastText(), u"Employee ID VUV-031 is already used by Ravi Kulkarni"_s);
    QCOMPARE(h.server.requestCount("POST", u"/api/employees"_s), 2);
    QCOMPARE(h.location(), u"/hr/employees/new"_s);
    QVERIFY(!g_page->isChecking());
    QVERIFY(!g_page->saveButton()->isLoading());
}

// A new password cannot be read back: after a lost answer the page says one
// may be set already and that a new reset hands one over; nothing is checked.
void tst_EmployeeProfile::lostResetSaysWhatToDo()
{
    Harness h(Role::admin, record(), {responseLimitProvider.overrideWithValue(kShortClientLimit)});
    h.server.onWrite("POST", "/api/employees/e7/password", lateWrite({}, kLateBy));
    QVERIFY(h.open(u"e7"_s));
    g_page->resetButton()->click();
    QVERIFY(waitForLoss(h.server, "POST", "/api/employees/e7/password"));
    QTRY_COMPARE(toastText(&h.frame->window), EmployeeProfileScreen::lostResetText());
    QVERIFY(!g_page->isChecking());
    QCOMPARE(g_page->passwordLineText(), u"Set one to reset the login"_s);
}

// The employee ID is somebody else's: the server refuses the create at once
// (no answer of the person's was lost) and the page says so.
void tst_EmployeeProfile::takenIdIsShown()
{
    Harness h;
    h.server.on("POST", "/api/employees",
                Reply::json(409, QJsonObject{{"error", "Employee ID VUV-031 is already used by Ravi Kulkarni"}}));
    QVERIFY(h.open(u"new"_s));
    type(g_page->field(EmployeeForm::name), u"Devan Oruka"_s);
    g_page->saveButton()->click();
    QTRY_COMPARE(toastText(&h.frame->window), u"Employee ID VUV-031 is already used by Ravi Kulkarni"_s);
    QCOMPARE(h.location(), u"/hr/employees/new"_s);
    QVERIFY(!g_page->isChecking());
    QVERIFY(!g_page->saveButton()->isLoading());
    QVERIFY(g_page->isDirty());
}

// A device ID another employee holds, a leaver's too: said before the save,
// naming them; kept only when the person says so.
void tst_EmployeeProfile::biometricIdOfAnotherAsked()
{
    Harness h;
    QJsonObject leaver = record();
    leaver.insert("id", "e3");
    leaver.insert("name", "Ravi Kulkarni");
    leaver.insert("active", false);
    leaver.insert("leavingDate", "2025-01-31");
    leaver.insert("biometricId", "108");
    h.server.on("GET", "/api/employees", Reply::json(200, QJsonObject{{"employees", QJsonArray{leaver, record()}}}));
    h.server.on("PATCH", "/api/employees/e7", Reply::json(200, QJsonObject{{"employee", record()}}));
    QVERIFY(h.open(u"e7"_s));
    type(g_page->field(EmployeeForm::biometricId), u" 108"_s);
    g_page->saveButton()->click();
    QTRY_VERIFY(h.frame->window.findChild<ConfirmDialog *>());
    auto *ask = h.frame->window.findChild<ConfirmDialog *>();
    QCOMPARE(ask->options().title, u"Biometric ID already in use"_s);
    QCOMPARE(ask->options().message, u"Biometric ID 108 is already set for Ravi Kulkarni, who has left. Punches "
                                     u"under this ID will be imported for only one of them."_s);
    QVERIFY(VuvIcon::drawable(ask->options().icon));
    ask->cancelButton()->click();
    QTRY_VERIFY(!h.frame->window.findChild<ConfirmDialog *>());
    h.frame->settle();
    QCOMPARE(posts(h.server), 0);
    QVERIFY(lastOf(h.server, "PATCH").path.isEmpty());
    QVERIFY(g_page->isDirty());

    g_page->saveButton()->click();
    QTRY_VERIFY(h.frame->window.findChild<ConfirmDialog *>());
    h.frame->window.findChild<ConfirmDialog *>()->confirmButton()->click();
    QTRY_VERIFY(!lastOf(h.server, "PATCH").path.isEmpty());
    QCOMPARE(lastOf(h.server, "PATCH").json().toObject().value(u"biometricId"_s), QJsonValue(u"108"_s));
}

void tst_EmployeeProfile::fitsEveryWidth_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");
    for (bool dark : {false, true})
        for (int width : {360, 400, 600, 800, 1056, 1280, 1440, 1920})
            for (const QString &id : {u"new"_s, u"e7"_s})
                QTest::addRow("%s-%d-%s", qPrintable(id), width, dark ? "dark" : "light") << id << width << dark;
}

// The form of a new and of a stored employee, from a phone to a wide screen,
// in both themes: nothing past the window's edge, nothing cut without its
// "…", every text legible on its ground.
void tst_EmployeeProfile::fitsEveryWidth()
{
    QFETCH(QString, id);
    QFETCH(int, width);
    QFETCH(bool, dark);
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    Harness h;
    QVERIFY(h.open(id, width, dark ? 820 : 700));
    finishMotion();
    h.frame->settle();
    VUV_EXPECT_PAGE_FACTS(h.frame->window, g_page);
    theme().setAppearance(Appearance::light);
}

QStringList rowTexts(QWidget *in, const QString &part);

void tst_EmployeeProfile::longTextsShowWhole_data()
{
    QTest::addColumn<int>("tabIndex");
    QTest::addColumn<int>("width");
    const QList<std::pair<ProfileTab, const char *>> tabs{
        {ProfileTab::overview, "overview"}, {ProfileTab::reports, "reports"}, {ProfileTab::payslips, "payslips"}};
    for (const auto &[tab, name] : tabs)
        for (int width : {360, 800})
            QTest::addRow("%s-%d", name, width) << int(tab) << width;
}

// A long name beside the avatar and the tabs, the password title beside its
// button and the history titles of a phone-wide card wrap rather than being
// cut; only the history subtitles are cut with their "…".
void tst_EmployeeProfile::longTextsShowWhole()
{
    QFETCH(int, tabIndex);
    const auto tab = ProfileTab(tabIndex);
    QFETCH(int, width);
    QJsonObject employee = record();
    employee.insert("name", "Venkatesh Ramakrishnan");
    Harness h(Role::admin, employee);
    serveHistory(h.server, {}, someReports(),
                 QJsonArray{QJsonObject{{"yearMonth", "2025-09"},
                                        {"netPaise", 12345678},
                                        {"paidDays", 30},
                                        {"totalDays", 30},
                                        {"otMinutes", 0}},
                            QJsonObject{{"yearMonth", "2025-11"},
                                        {"netPaise", 12345678},
                                        {"paidDays", 30},
                                        {"totalDays", 30},
                                        {"otMinutes", 0}}});
    QVERIFY(h.open(u"e7"_s, width, 700));
    g_page->selectTab(tab);
    if (tab != ProfileTab::overview)
        QTRY_VERIFY(!rowTexts(g_page->tabContent(), u"title"_s).isEmpty());
    finishMotion();
    h.frame->settle();
    const QStringList cut = cutWhereNotMeant(h.frame->window, g_page);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    // The joining date shows whole on one line, never "1 Apr" over "2023".
    const QStringList lines = g_page->subtitleLabel()->shownLines();
    QVERIFY2(std::any_of(lines.begin(), lines.end(),
                         [](QString line) { return line.replace(QChar::Nbsp, u' ').contains(u"joined 1 Apr 2023"_s); }),
             qPrintable(lines.join(u" | "_s)));
}

void tst_EmployeeProfile::historyRowsAtLargerText_data()
{
    QTest::addColumn<int>("tabIndex");
    QTest::addColumn<int>("width");
    QTest::addColumn<qreal>("scale");
    const QList<std::pair<ProfileTab, const char *>> tabs{
        {ProfileTab::attendance, "attendance"}, {ProfileTab::reports, "reports"}, {ProfileTab::payslips, "payslips"}};
    for (const auto &[tab, name] : tabs)
        for (int width : {360, 800, 1280})
            for (qreal scale : {1.0, 1.5})
                QTest::addRow("%s-%d-%g", name, width, scale) << int(tab) << width << scale;
}

// The history cards at the desktop's text sizes, as first laid out: every
// tag, title and figure reads whole in a box as high as its lines; the tags
// keep one column and the figures another; where the titles and subtitles
// would not stand whole beside the figures, every row of the card puts its
// figure under them instead. A desktop keeps the figures in their column.
void tst_EmployeeProfile::historyRowsAtLargerText()
{
    QFETCH(int, tabIndex);
    QFETCH(int, width);
    QFETCH(qreal, scale);
    const DesktopText text(scale);
    Harness h;
    h.stage.clock.setNow(historyNow);
    serveHistory(h.server, marchDays(), someReports(),
                 QJsonArray{slip("2025-11", 12345678), slip("2025-09", 2345678), slip("2025-05", 99)});
    QVERIFY(h.open(u"e7"_s, width, 700));
    g_page->selectTab(ProfileTab(tabIndex));
    QTRY_VERIFY(!rowTexts(g_page->tabContent(), u"title"_s).isEmpty());
    finishMotion();
    h.frame->settle();
    const QStringList cut = cutWhereNotMeant(h.frame->window, g_page->tabContent());
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    const QList<QWidget *> rows = g_page->tabContent()->findChildren<QWidget *>(u"historyRow"_s);
    QVERIFY(rows.size() >= 3);
    const auto part = [](QWidget *row, const char *name) {
        VuvLabel *label = row->findChild<VuvLabel *>(QString::fromLatin1(name));
        return QRect(label->mapTo(row, QPoint()), label->size());
    };
    std::optional<bool> beside;
    for (QWidget *row : rows) {
        const QString name = row->findChild<VuvLabel *>(u"title"_s)->text();
        const QRect title = part(row, "title"), subtitle = part(row, "subtitle"), figure = part(row, "right");
        const bool hasFigure = !row->findChild<VuvLabel *>(u"right"_s)->text().isEmpty();
        QVERIFY2(row->rect().contains(part(row, "tag")) && row->rect().contains(title) &&
                     row->rect().contains(subtitle) && (!hasFigure || row->rect().contains(figure)),
                 qPrintable(name));
        QCOMPARE(title.left(), part(rows.first(), "title").left());
        const bool here = figure.top() < subtitle.bottom();
        if (!beside)
            beside = here;
        QVERIFY2(here == *beside, qPrintable(name + u": figure beside in one row, under in another"_s));
        if (here) {
            QVERIFY2(figure.left() > title.right() && figure.left() > subtitle.right(), qPrintable(name));
            QCOMPARE(figure.right(), part(rows.first(), "right").right());
            // Beside the figure, the subtitle is not cut.
            auto *sub = row->findChild<VuvLabel *>(u"subtitle"_s);
            QCOMPARE(sub->shownText(), sub->text());
        } else {
            QVERIFY2(figure.top() >= subtitle.bottom(), qPrintable(name));
        }
    }
    if (width >= 1280)
        QVERIFY(*beside);
}

void tst_EmployeeProfile::conflictsReadAgain_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<bool>("deleted"); // the server holds no employee afterwards
    QTest::newRow("save") << u"save"_s << false;
    QTest::newRow("login off") << u"login off"_s << false;
    QTest::newRow("password reset") << u"reset"_s << false;
    QTest::newRow("delete, still there") << u"delete"_s << false;
    QTest::newRow("delete, gone") << u"delete"_s << true;
}

// The server refuses a write as a conflict with what it holds now (no answer
// of the person's was lost): the page says so and reads the employee and the
// directory again, so that it shows what the server holds; the form keeps
// what was typed. An employee deleted meanwhile is gone.
void tst_EmployeeProfile::conflictsReadAgain()
{
    QFETCH(QString, write);
    QFETCH(bool, deleted);
    Harness h(Role::admin, record());
    const QJsonObject conflict{{"error", "Someone changed this employee meanwhile."}};
    const auto answer = [&](const QJsonObject &) { return Reply::json(409, conflict); };
    h.server.on("PATCH", "/api/employees/e7", answer(QJsonObject{{"employee", record()}}));
    h.server.on("POST", "/api/employees/e7/password", answer(QJsonObject{{"temporaryPassword", "lost-2"}}));
    h.server.on("GET", "/api/employees/e7/impact", Reply::json(500, QJsonObject{{"error", "boom"}}));
    h.server.on("DELETE", "/api/employees/e7", answer(QJsonObject{{"ok", true}}));
    QVERIFY(h.open(u"e7"_s));
    if (write == u"save"_s)
        type(g_page->field(EmployeeForm::designation), u" Lead"_s);
    const int employeeReads = reads(h.server, u"/api/employees/e7"_s);
    const int directoryReads = reads(h.server, u"/api/employees"_s);
    if (deleted)
        h.server.on("GET", "/api/employees/e7", Reply::json(404, QJsonObject{{"error", "Employee not found"}}));

    if (write == u"save"_s || write == u"login off"_s) {
        if (write == u"login off"_s)
            g_page->loginSwitch()->click();
        g_page->saveButton()->click();
    } else if (write == u"reset"_s) {
        g_page->resetButton()->click();
    } else {
        QTRY_VERIFY(g_page->deleteButton()->isEnabled());
        g_page->deleteButton()->click();
        QTRY_VERIFY(h.frame->window.findChild<HrConfirmDialog *>());
        auto *ask = h.frame->window.findChild<HrConfirmDialog *>();
        QTest::mouseClick(ask->tickRow(), Qt::LeftButton);
        ask->confirmButton()->click();
    }
    if (deleted) {
        QTRY_COMPARE(h.location(), u"/hr/employees"_s);
        QTRY_COMPARE(toastText(&h.frame->window), u"Employee deleted"_s);
        QTRY_VERIFY(reads(h.server, u"/api/employees"_s) > directoryReads);
        return;
    }
    QTRY_COMPARE(toastText(&h.frame->window), u"Someone changed this employee meanwhile."_s);
    QTRY_VERIFY(reads(h.server, u"/api/employees/e7"_s) > employeeReads);
    QCOMPARE(h.location(), u"/hr/employees/e7"_s);
    if (write == u"save"_s) {
        QCOMPARE(g_page->field(EmployeeForm::designation)->text(), u"Executive Lead"_s);
        QVERIFY(g_page->isDirty());
    }
    QVERIFY(!g_page->saveButton()->isLoading());
    // Left afterwards, the directory is read again too.
    const int before = reads(h.server, u"/api/employees"_s);
    // Escape closes a toast first; the page is left once none shows.
    toastsGone(h);
    QTest::keyClick(g_page, Qt::Key_Escape);
    if (auto *ask = h.frame->window.findChild<ConfirmDialog *>(); ask || g_page->isDirty()) {
        QTRY_VERIFY(h.frame->window.findChild<ConfirmDialog *>());
        h.frame->window.findChild<ConfirmDialog *>()->confirmButton()->click();
    }
    QTRY_COMPARE(h.location(), u"/hr/employees"_s);
    QTRY_VERIFY(reads(h.server, u"/api/employees"_s) > before);
}

void tst_EmployeeProfile::doubleClicks_data()
{
    QTest::addColumn<QString>("control"); // "save", "reset"
    QTest::addColumn<QString>("first");   // the first click's answer: "done", "refused", "slow"
    for (const char *control : {"save", "reset"})
        for (const char *first : {"done", "refused", "slow"})
            QTest::addRow("%s, %s", control, first) << QString::fromLatin1(control) << QString::fromLatin1(first);
}

// A person's double click on a write control of the profile: one request,
// whether the first click's answer came (done or refused) before the second
// click or not. The window fits the offscreen screen, so the second click
// lands on whatever stands there by then.
void tst_EmployeeProfile::doubleClicks()
{
    QFETCH(QString, control);
    QFETCH(QString, first);
    Harness h;
    const bool save = control == u"save"_s;
    const QByteArray method = save ? "PATCH" : "POST";
    const QByteArray path = save ? "/api/employees/e7" : "/api/employees/e7/password";
    Reply answer = first == u"refused"_s ? Reply::json(422, QJsonObject{{"error", "Not now"}})
                   : save                ? Reply::json(200, QJsonObject{{"employee", record()}})
                                         : Reply::json(200, QJsonObject{{"temporaryPassword", "tw1ce"}});
    if (first == u"slow"_s)
        answer.delayMs = 600;
    h.server.on(method, path, answer);
    QVERIFY(h.open(u"e7"_s, 780, 760));
    QWidget *target = save ? static_cast<QWidget *>(g_page->saveButton()) : g_page->resetButton();
    QVERIFY(target->isVisible());
    // In full view, as a person clicks it: the page does not scroll under the pointer.
    for (QWidget *w = target->parentWidget(); w; w = w->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(w))
            scroll->ensureWidgetVisible(target, 40, 120);
    h.frame->settle();
    doubleClickOn(target, target->rect().center(), 250, h.stage.clock, [&] {
        QTRY_COMPARE(h.server.requestCount(method, QString::fromLatin1(path)), 1);
        if (first != u"slow"_s)
            QTRY_VERIFY(!toastText(&h.frame->window).isEmpty() || h.location() == u"/hr/employees"_s ||
                        g_page->passwordLineText().startsWith(u"tw1ce"_s));
        h.frame->settle();
    });
    QTRY_VERIFY(!g_page || !g_page->saveButton()->isLoading());
    QTRY_VERIFY(!toastText(&h.frame->window).isEmpty() || h.location() == u"/hr/employees"_s ||
                (g_page && g_page->passwordLineText().startsWith(u"tw1ce"_s)));
    QVERIFY(noMoreRequests(h.server, method, QString::fromLatin1(path), 1));
}

void tst_EmployeeProfile::leaveKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("dirty");
    QTest::newRow("Escape, unchanged") << int(Qt::Key_Escape) << int(Qt::NoModifier) << false;
    QTest::newRow("Alt+Left, unchanged") << int(Qt::Key_Left) << int(Qt::AltModifier) << false;
    QTest::newRow("Escape, changed") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
    QTest::newRow("Alt+Left, changed") << int(Qt::Key_Left) << int(Qt::AltModifier) << true;
}

void tst_EmployeeProfile::leaveKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, dirty);
    Harness h;
    QVERIFY(h.open(u"e7"_s));
    HrField *designation = g_page->field(EmployeeForm::designation);
    if (dirty)
        type(designation, u"x"_s);
    else
        designation->lineEdit()->setFocus();
    QTRY_VERIFY(designation->lineEdit()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    if (!dirty) {
        QTRY_COMPARE(h.location(), u"/hr/employees"_s);
        return;
    }
    QTRY_VERIFY(h.frame->window.findChild<ConfirmDialog *>());
    auto *ask = h.frame->window.findChild<ConfirmDialog *>();
    QCOMPARE(ask->options().title, u"Discard changes?"_s);
    ask->confirmButton()->click();
    QTRY_COMPARE(h.location(), u"/hr/employees"_s);
}

void tst_EmployeeProfile::dateBoxes()
{
    Harness h;
    QVERIFY(h.open(u"e7"_s));
    DateField *joining = g_page->joiningField();
    DateField *leaving = g_page->leavingField();
    QCOMPARE(joining->valueText(), u"1 Apr 2023"_s);
    QCOMPARE(leaving->valueText(), u"Not set"_s);
    QVERIFY(!joining->clearButton());
    QVERIFY(leaving->clearButton()->isHidden());

    // Enter on the focused box opens the picker; Enter there takes the day.
    leaving->box()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(leaving->box(), Qt::Key_Return);
    QTRY_VERIFY(h.frame->window.findChild<DatePicker *>());
    auto *picker = h.frame->window.findChild<DatePicker *>();
    QCOMPARE(picker->selected(), Clock::instance().today());
    QCOMPARE(picker->first(), QDate(1990, 1, 1));
    QCOMPARE(picker->last(), QDate(Clock::instance().today().year() + 2, 12, 31));
    QTest::keyClick(picker, Qt::Key_Return);
    QTRY_COMPARE(g_page->form().leavingDate, std::optional(todayKey()));
    QCOMPARE(leaving->valueText(), dateShort(Clock::instance().today()));
    QVERIFY(!leaving->clearButton()->isHidden());
    QCOMPARE(leaving->clearButton()->toolTip(), u"Clear Leaving / termination date"_s);
    QVERIFY(g_page->isDirty());

    // Delete on the box empties a clearable field; the joining date stays.
    QTRY_VERIFY(leaving->box()->hasFocus());
    QTest::keyClick(leaving->box(), Qt::Key_Delete);
    QCOMPARE(g_page->form().leavingDate, std::nullopt);
    QCOMPARE(leaving->valueText(), u"Not set"_s);
    QVERIFY(!g_page->isDirty());
    joining->box()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(joining->box(), Qt::Key_Delete);
    QCOMPARE(g_page->form().joiningDate, std::optional(u"2023-04-01"_s));

    // A leaving day before joining is refused on the leaving box.
    leaving->box()->click();
    QTRY_VERIFY(h.frame->window.findChild<DatePicker *>());
    picker = h.frame->window.findChild<DatePicker *>();
    picker->select(QDate(2022, 12, 31));
    picker->okButton()->click();
    QTRY_COMPARE(g_page->form().leavingDate, std::optional(u"2022-12-31"_s));
    g_page->saveButton()->click();
    QCOMPARE(leaving->error(), std::optional(u"Leaving date is before the joining date."_s));
    QCOMPARE(leaving->errorLine()->text(), u"Leaving date is before the joining date."_s);
    QVERIFY(!leaving->errorLine()->isHidden());
    // The card makes room for the message under the box.
    QTRY_VERIFY(leaving->errorLine()->geometry().top() > leaving->box()->geometry().bottom());
    HrCard *card = nullptr;
    for (QWidget *w = leaving; w && !card; w = w->parentWidget())
        card = qobject_cast<HrCard *>(w);
    QTRY_VERIFY(
        card->rect().contains(QRect(leaving->errorLine()->mapTo(card, QPoint(0, 0)), leaving->errorLine()->size())));
    // The clear button empties it and, like any date choice, keeps the error
    // until the next save.
    leaving->clearButton()->click();
    QCOMPARE(g_page->form().leavingDate, std::nullopt);
    QVERIFY(leaving->clearButton()->isHidden());
    QCOMPARE(posts(h.server), 0);
}

// Tab through the form in a short window: every field it reaches is scrolled
// above the sticky action bar, "Phone" among them, never left under it.
void tst_EmployeeProfile::tabStaysClearOfTheActionBar()
{
    Harness h;
    QVERIFY(h.open(u"e7"_s, 1280, 560));
    auto *bar = h.frame->window.findChild<ProfileActionBar *>();
    QVERIFY(bar && bar->isVisible());
    auto *scroll = qobject_cast<QScrollArea *>(g_page->field(EmployeeForm::phone)->parentWidget());
    for (QWidget *w = g_page->field(EmployeeForm::phone); w && !scroll; w = w->parentWidget())
        scroll = qobject_cast<QScrollArea *>(w);
    QVERIFY(scroll);
    scroll->verticalScrollBar()->setValue(0);
    QCoreApplication::processEvents();
    const QRect barRect(bar->mapToGlobal(QPoint(0, 0)), bar->size());
    QLineEdit *phone = g_page->field(EmployeeForm::phone)->lineEdit();
    // Phone starts out under the bar (or below it), which is the case that matters.
    QVERIFY(phone->mapToGlobal(QPoint(0, phone->height())).y() > barRect.top());

    g_page->field(EmployeeForm::name)->lineEdit()->setFocus(Qt::TabFocusReason);
    bool reachedPhone = false;
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        if (!scroll->widget()->isAncestorOf(focus))
            continue;
        reachedPhone = reachedPhone || focus == phone;
        const QRect at(focus->mapToGlobal(QPoint(0, 0)), focus->size());
        QVERIFY2(at.bottom() < barRect.top(),
                 qPrintable(focus->objectName() + u" "_s + focus->metaObject()->className() + u" bottom "_s +
                            QString::number(at.bottom()) + u" bar "_s + QString::number(barRect.top())));
        QVERIFY(at.top() >= scroll->viewport()->mapToGlobal(QPoint(0, 0)).y());
    }
    QVERIFY(reachedPhone);
}

void tst_EmployeeProfile::narrowLayout_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("tabsBelow");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("tabsScroll");
    QTest::newRow("1280") << 1280 << false << 2 << false;
    QTest::newRow("760") << 760 << false << 2 << false;
    QTest::newRow("560") << 560 << true << 2 << false;
    QTest::newRow("360") << 360 << true << 1 << true;
}

void tst_EmployeeProfile::narrowLayout()
{
    QFETCH(int, width);
    QFETCH(bool, tabsBelow);
    QFETCH(int, columns);
    QFETCH(bool, tabsScroll);
    Harness h;
    QVERIFY(h.open(u"e7"_s, width, 900));
    QScrollArea *strip = g_page->tabStrip();
    auto top = [](QWidget *w) { return w->mapTo(g_page, QPoint(0, 0)).y(); };
    QTRY_COMPARE(top(strip) > top(g_page->titleLabel()) + g_page->titleLabel()->height(), tabsBelow);
    QTRY_COMPARE(strip->horizontalScrollBar()->maximum() > 0, tabsScroll);
    const auto grids = g_page->tabContent()->findChildren<FieldGrid *>();
    QCOMPARE(grids.size(), 5); // every card but the login card
    for (FieldGrid *grid : grids)
        QTRY_COMPARE(grid->columns(), columns);
    // Identity's first two fields share a row only in two columns.
    HrField *code = g_page->field(EmployeeForm::code);
    HrField *name = g_page->field(EmployeeForm::name);
    QTRY_COMPARE(top(code) == top(name), columns == 2);
    if (columns == 2)
        QCOMPARE(code->width(), name->width());
    else
        QCOMPARE(code->width(), code->parentWidget()->width());
    if (tabsScroll) {
        // The wheel moves the strip sideways (it shows no scroll bar)...
        QVERIFY(!strip->horizontalScrollBar()->isVisible());
        const QPointF at(10, 10);
        QWheelEvent wheel(at, strip->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(strip->viewport(), &wheel);
        QVERIFY(strip->horizontalScrollBar()->value() > 0);
        strip->horizontalScrollBar()->setValue(0);
        // ...and walking the tabs with the keyboard brings the last one into view.
        auto *tabs = static_cast<HrTabsBase *>(strip->widget());
        tabs->buttons().first()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(tabs->buttons().first()->hasFocus());
        QCOMPARE(strip->horizontalScrollBar()->value(), 0);
        for (int i = 1; i < tabs->buttons().size(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_VERIFY(tabs->buttons().last()->hasFocus());
        QVERIFY(strip->horizontalScrollBar()->value() > 0);
    }
}

void tst_EmployeeProfile::passwordOutlivesThePage_data()
{
    QTest::addColumn<bool>("reset");
    QTest::addColumn<QString>("named");
    QTest::newRow("created") << false << u"Devan Oruka signs in with employee ID VUV-031"_s;
    QTest::newRow("reset") << true << u"Asha Verma signs in with employee ID VUV-007"_s;
}

void tst_EmployeeProfile::passwordOutlivesThePage()
{
    QFETCH(bool, reset);
    QFETCH(QString, named);
    Harness h;
    Reply slow =
        reset ? Reply::json(200, QJsonObject{{"temporaryPassword", "late-77"}})
              : Reply::json(201, QJsonObject{{"employee",
                                              QJsonObject{{"id", "e9"}, {"code", "VUV-031"}, {"name", "Devan Oruka"}}},
                                             {"temporaryPassword", "late-77"}});
    slow.bodyDelayMs = 300;
    h.server.on("POST", reset ? "/api/employees/e7/password" : "/api/employees", slow);
    QVERIFY(h.open(reset ? u"e7"_s : u"new"_s));
    if (reset) {
        g_page->resetButton()->click();
    } else {
        type(g_page->field(EmployeeForm::name), u"Devan Oruka"_s);
        g_page->saveButton()->click();
    }
    QTRY_VERIFY(posts(h.server) == 1);
    h.frame->go(u"/hr/employees"_s);
    QTRY_VERIFY(!g_page);
    QTRY_VERIFY(passwordDialog(&h.frame->window));
    QWidget *dialog = passwordDialog(&h.frame->window);
    QCOMPARE(dialog->findChild<QLabel *>(u"passwordText"_s)->text(), u"late-77"_s);
    bool found = false;
    for (VuvLabel *l : dialog->findChildren<VuvLabel *>())
        found = found || l->text().startsWith(named);
    QVERIFY(found);
    buttonIn(dialog, u"Done"_s)->click();
    QTRY_VERIFY(!passwordDialog(&h.frame->window));
}

void tst_EmployeeProfile::resetTurnsTheLoginOnAndCopies()
{
    Harness h(Role::admin, record(false));
    h.server.on("POST", "/api/employees/e7/password", Reply::json(200, QJsonObject{{"temporaryPassword", "r3set"}}));
    QVERIFY(h.open(u"e7"_s));
    QVERIFY(!g_page->form().loginEnabled);
    QCOMPARE(g_page->passwordLineText(), u"Set one to reset the login"_s);
    g_page->resetButton()->click();
    QTRY_COMPARE(g_page->passwordLineText(), u"r3set · must be changed at first sign-in"_s);
    QVERIFY(g_page->form().loginEnabled);
    QVERIFY(g_page->loginSwitch()->value());
    QCOMPARE(g_page->barText()->text(), u"Unsaved changes"_s);
    QVERIFY(!passwordDialog(&h.frame->window));
    buttonIn(g_page, u"Copy"_s)->click();
    QCOMPARE(QGuiApplication::clipboard()->text(), u"r3set"_s);
    QTRY_COMPARE(toastText(&h.frame->window), u"Copied to clipboard"_s);
}

void tst_EmployeeProfile::deleteForAdminsOnly()
{
    {
        Harness hr(Role::hr);
        QVERIFY(hr.open(u"e7"_s));
        QTRY_VERIFY(!g_page->deleteButton()->isEnabled());
        QCOMPARE(g_page->deleteButton()->toolTip(), u"Only an Admin can delete employees"_s);
    }
    Harness h;
    h.server.on("GET", "/api/employees/e7/impact", Reply::json(500, QJsonObject{{"error", "boom"}}));
    h.server.on("DELETE", "/api/employees/e7", Reply::json(200, QJsonObject{{"ok", true}}));
    QVERIFY(h.open(u"e7"_s));
    type(g_page->field(EmployeeForm::designation), u"x"_s); // leaving must not ask after a delete
    QTRY_VERIFY(g_page->deleteButton()->isEnabled());
    g_page->deleteButton()->click();
    QTRY_VERIFY(h.frame->window.findChild<HrConfirmDialog *>());
    auto *ask = h.frame->window.findChild<HrConfirmDialog *>();
    QVERIFY(!ask->rowsPanel());
    QVERIFY(!ask->confirmButton()->isEnabled());
    QTest::mouseClick(ask->tickRow(), Qt::LeftButton);
    QVERIFY(ask->confirmButton()->isEnabled());
    ask->confirmButton()->click();
    QTRY_COMPARE(h.location(), u"/hr/employees"_s);
    QCOMPARE(lastOf(h.server, "DELETE").path, u"/api/employees/e7"_s);
    QTRY_COMPARE(toastText(&h.frame->window), u"Employee deleted"_s);
    QVERIFY(!h.frame->window.findChild<ConfirmDialog *>());
}

QStringList rowTexts(QWidget *in, const QString &part)
{
    QStringList texts;
    for (QWidget *row : in->findChildren<QWidget *>(u"historyRow"_s))
        texts << row->findChild<VuvLabel *>(part)->text();
    return texts;
}

void tst_EmployeeProfile::payslipsTabAndRetry()
{
    Harness h;
    h.server.on("GET", "/api/payslips", Reply::json(500, QJsonObject{{"error", "Payroll is busy"}}));
    QVERIFY(h.open(u"e7"_s));
    g_page->selectTab(ProfileTab::payslips);
    QWidget *tab = g_page->tabContent();
    QTRY_VERIFY(tab->findChild<StateCard *>());
    QVERIFY(rowTexts(tab, u"title"_s).isEmpty());
    const int reads = h.server.count();
    h.server.on("GET", "/api/payslips",
                Reply::json(200, QJsonObject{{"payslips", QJsonArray{QJsonObject{{"yearMonth", "2025-03"},
                                                                                 {"netPaise", 2345678},
                                                                                 {"paidDays", 31},
                                                                                 {"totalDays", 31},
                                                                                 {"otMinutes", 0}}}}}));
    tab->findChild<StateCard *>()->retryButton()->click();
    QTRY_COMPARE(rowTexts(tab, u"title"_s), QStringList{u"March 2025"_s});
    QCOMPARE(h.server.count(), reads + 1); // only the payslips were read again
    QCOMPARE(rowTexts(tab, u"tag"_s), QStringList{u"MAR"_s});
    QCOMPARE(rowTexts(tab, u"right"_s), QStringList{u"₹23,456.78"_s});
    QCOMPARE(rowTexts(tab, u"subtitle"_s), QStringList{u"Finalised · slip sent"_s});

    // A tap opens that month's slip for this employee.
    QTest::mouseClick(tab->findChild<QWidget *>(u"historyRow"_s), Qt::LeftButton);
    QTRY_VERIFY(h.frame->window.findChild<SlipOverlay *>());
    QTRY_VERIFY(std::any_of(h.server.requests().cbegin(), h.server.requests().cend(), [](const RecordedRequest &r) {
        return r.method == "GET" && r.path == u"/api/payroll/2025-03/payslips/e7"_s;
    }));
    h.frame->window.findChild<SlipOverlay *>()->closeButton()->click();
    QTRY_VERIFY(!h.frame->window.findChild<SlipOverlay *>());
}

QStringList labelTexts(QWidget *in)
{
    QStringList texts;
    for (VuvLabel *l : in->findChildren<VuvLabel *>())
        texts << l->text();
    return texts;
}

void tst_EmployeeProfile::emptyTabs()
{
    Harness h;
    h.stage.clock.setNow(historyNow);
    serveHistory(h.server, {}, {}, {});
    QVERIFY(h.open(u"e7"_s));
    g_page->selectTab(ProfileTab::attendance);
    QTRY_VERIFY(labelTexts(g_page->tabContent()).contains(u"No attendance marked yet"_s));
    QVERIFY(labelTexts(g_page->tabContent()).contains(u"Marked days from this month and last month appear here."_s));
    g_page->selectTab(ProfileTab::payslips);
    QTRY_VERIFY(labelTexts(g_page->tabContent()).contains(u"No payslips yet"_s));
    QVERIFY(labelTexts(g_page->tabContent()).contains(u"Slips appear here once a payroll month is finalised."_s));
    // The reports tab has no empty state: the last working days read "Miss".
    g_page->selectTab(ProfileTab::reports);
    QTRY_COMPARE(rowTexts(g_page->tabContent(), u"tag"_s).size(), 5);
}

void tst_EmployeeProfile::attendanceTab()
{
    Harness h;
    h.stage.clock.setNow(historyNow);
    serveHistory(h.server, marchDays(), {}, {});
    QVERIFY(h.open(u"e7"_s));
    g_page->selectTab(ProfileTab::attendance);
    QWidget *tab = g_page->tabContent();
    // The seven latest marked days, newest first; tomorrow's mark is not one.
    QTRY_COMPARE(rowTexts(tab, u"title"_s),
                 (QStringList{u"Thu, 20 Mar"_s, u"Wed, 19 Mar"_s, u"Tue, 18 Mar"_s, u"Mon, 17 Mar"_s, u"Fri, 14 Mar"_s,
                              u"Thu, 13 Mar"_s, u"Wed, 12 Mar"_s}));
    QCOMPARE(rowTexts(tab, u"tag"_s), (QStringList{u"P"_s, u"WFH½"_s, u"A"_s, u"P"_s, u"WFH"_s, u"HD"_s, u"P"_s}));
    QCOMPARE(rowTexts(tab, u"subtitle"_s),
             (QStringList{u"Present"_s, u"Work From Home (Half Paid)"_s, u"Absent"_s, u"Present"_s,
                          u"Work From Home (Full Paid)"_s, u"Half Day Leave"_s, u"Present"_s}));
    QCOMPARE(rowTexts(tab, u"right"_s),
             (QStringList{u"No out"_s, u"4h 00m"_s, u"—"_s, u"8h 15m"_s, u"8h 00m"_s, u"4h 05m"_s, u"8h 30m"_s}));
    // Read-only: no row reacts to a tap.
    QTest::mouseClick(tab->findChildren<QWidget *>(u"historyRow"_s).first(), Qt::LeftButton);
    QCOMPARE(h.location(), u"/hr/employees/e7"_s);
}

void tst_EmployeeProfile::reportsTabRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QString>("location");
    QTest::newRow("DPR, click") << 1 << false << u"/hr/inbox/50"_s;
    QTest::newRow("DPR, Enter") << 0 << true << u"/hr/inbox/51"_s;
    QTest::newRow("Miss, click") << 3 << false << u"/hr/employees/e7"_s;
    QTest::newRow("Miss, Enter") << 3 << true << u"/hr/employees/e7"_s;
}

void tst_EmployeeProfile::reportsTabRows()
{
    QFETCH(int, row);
    QFETCH(bool, byKey);
    QFETCH(QString, location);
    Harness h;
    h.stage.clock.setNow(QDateTime(QDate(2025, 3, 10), QTime(11, 0))); // a Monday
    serveHistory(h.server, {}, someReports(), {});
    QVERIFY(h.open(u"e7"_s));
    g_page->selectTab(ProfileTab::reports);
    QWidget *tab = g_page->tabContent();
    QTRY_COMPARE(rowTexts(tab, u"title"_s),
                 (QStringList{u"10 Mar 2025"_s, u"9 Mar 2025"_s, u"7 Mar 2025"_s, u"6 Mar 2025"_s, u"5 Mar 2025"_s}));
    QCOMPARE(rowTexts(tab, u"tag"_s), (QStringList{u"DPR"_s, u"DPR"_s, u"DPR"_s, u"Miss"_s, u"DPR"_s}));
    QCOMPARE(rowTexts(tab, u"subtitle"_s),
             (QStringList{u"1 task · unreviewed"_s, u"2 tasks · reviewed"_s, u"3 tasks · approved"_s, u"Not filed"_s,
                          u"1 task · unreviewed"_s}));
    // Filed at, in local time; an unreadable time leaves the column empty.
    QCOMPARE(rowTexts(tab, u"right"_s), (QStringList{u"10:00 AM"_s, u"6:35 PM"_s, u"6:15 PM"_s, QString(), QString()}));

    // A filed report's row opens it, by pointer or from the keyboard; a
    // missed day goes nowhere (and takes no focus).
    QWidget *target = tab->findChildren<QWidget *>(u"historyRow"_s).at(row);
    if (byKey) {
        QCOMPARE(bool(target->focusPolicy() & Qt::TabFocus), location != u"/hr/employees/e7"_s);
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, Qt::Key_Return);
    } else {
        QTest::mouseClick(target, Qt::LeftButton);
    }
    QTRY_COMPARE(h.location(), location);
}

void tst_EmployeeProfile::reportsTabFallsBackToWeekends()
{
    Harness h;
    h.stage.clock.setNow(QDateTime(QDate(2025, 3, 10), QTime(10, 0))); // a Monday
    h.server.on("GET", "/api/settings", Reply::json(500, QJsonObject{{"error", "down"}}));
    h.server.on("GET", "/api/reports", Reply::json(200, QJsonObject{{"reports", QJsonArray()}}));
    QVERIFY(h.open(u"e7"_s));
    g_page->selectTab(ProfileTab::reports);
    QWidget *tab = g_page->tabContent();
    QTRY_COMPARE(rowTexts(tab, u"title"_s),
                 (QStringList{u"10 Mar 2025"_s, u"7 Mar 2025"_s, u"6 Mar 2025"_s, u"5 Mar 2025"_s, u"4 Mar 2025"_s}));
    QCOMPARE(rowTexts(tab, u"tag"_s), QStringList(5, u"Miss"_s));
    QCOMPARE(rowTexts(tab, u"subtitle"_s), QStringList(5, u"Not filed"_s));
    QVERIFY(toastText(&h.frame->window).isEmpty());
    QVERIFY(!tab->findChild<StateCard *>());
}

void tst_EmployeeProfile::renders_data()
{
    QTest::addColumn<QString>("scene");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");
    const QStringList scenes{u"overview"_s, u"new"_s,      u"password"_s,         u"delete"_s,        u"attendance"_s,
                             u"reports"_s,  u"payslips"_s, u"attendance-empty"_s, u"payslips-empty"_s};
    for (bool dark : {false, true}) {
        const QString tone = dark ? u"dark"_s : u"light"_s;
        for (const QString &scene : scenes)
            QTest::newRow(qPrintable(scene + u"-1280-"_s + tone)) << scene << 1280 << dark;
        QTest::newRow(qPrintable(u"overview-560-"_s + tone)) << u"overview"_s << 560 << dark;
        QTest::newRow(qPrintable(u"overview-400-"_s + tone)) << u"overview"_s << 400 << dark;
    }
}

void tst_EmployeeProfile::renders()
{
    QFETCH(QString, scene);
    QFETCH(int, width);
    QFETCH(bool, dark);
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    Harness h;
    // The reports fixture is of the working week before 10 March.
    h.stage.clock.setNow(scene == u"reports"_s ? QDateTime(QDate(2025, 3, 10), QTime(11, 0)) : historyNow);
    const bool empty = scene.endsWith(u"-empty"_s);
    serveHistory(h.server, empty ? QJsonArray() : marchDays(), someReports(),
                 empty ? QJsonArray() : QJsonArray{slip("2025-02", 2345678), slip("2025-01", 2310000)});
    h.server.on("GET", "/api/employees/e7/impact",
                Reply::json(200, QJsonObject{{"reports", 212}, {"attendanceDays", 498}, {"payslips", 23}}));
    h.server.on("POST", "/api/employees/e7/password", Reply::json(200, QJsonObject{{"temporaryPassword", "K7m-p2Qx"}}));
    QVERIFY(h.open(scene == u"new"_s ? u"new"_s : u"e7"_s, width, 820));
    if (scene.startsWith(u"attendance"_s))
        g_page->selectTab(ProfileTab::attendance);
    else if (scene == u"reports"_s)
        g_page->selectTab(ProfileTab::reports);
    else if (scene.startsWith(u"payslips"_s))
        g_page->selectTab(ProfileTab::payslips);
    if (g_page->tab() != ProfileTab::overview)
        QTRY_VERIFY(!g_page->tabContent()->findChildren<QWidget *>(u"historyRow"_s).isEmpty() ||
                    labelTexts(g_page->tabContent()).join(u'|').contains(u" yet"_s));
    if (scene == u"password"_s) {
        QWidget *over = g_page;
        runDetached(over, EmployeeProfileScreen::showPassword(over, u"Asha Verma"_s, u"VUV-007"_s, u"K7m-p2Qx"_s));
        QTRY_VERIFY(passwordDialog(&h.frame->window));
    } else if (scene == u"delete"_s) {
        g_page->deleteButton()->click();
        QTRY_VERIFY(h.frame->window.findChild<HrConfirmDialog *>());
        QTRY_VERIFY(h.frame->window.findChild<HrConfirmDialog *>()->rowsPanel());
    }
    // Dialogs fade in even under reduced motion: picture them fully in.
    if (OverlayRoute *route = OverlayHost::of(&h.frame->window)->topRoute())
        QTRY_COMPARE(route->progress(), 1.0);
    h.frame->settle();
    finishMotion();
    h.frame->settle();
    // The overview at 1280 in both themes and on a phone are kept as
    // references; the other tabs, dialogs and widths get the layout's facts.
    const QString name = QString::fromLatin1(QTest::currentDataTag());
    if (name == u"overview-1280-light"_s || name == u"overview-1280-dark"_s || name == u"overview-400-light"_s)
        VUV_EXPECT_PICTURE(name, *g_page);
    VUV_VERIFY_NOTHING_SPILLS(g_page);
    if (OverlayRoute *route = OverlayHost::of(&h.frame->window)->topRoute()) {
        // A dialog stands whole within the window.
        QWidget *panel = route->panel();
        const QRect shown(panel->mapTo(&h.frame->window, QPoint()), panel->size());
        QVERIFY(h.frame->window.rect().contains(shown));
        VUV_VERIFY_NOTHING_SPILLS(panel);
    }
    if (QWidget *dialog = passwordDialog(&h.frame->window))
        buttonIn(dialog, u"Done"_s)->click();
    if (auto *ask = h.frame->window.findChild<HrConfirmDialog *>())
        ask->cancelButton()->click();
    QTRY_VERIFY(!passwordDialog(&h.frame->window) && !h.frame->window.findChild<HrConfirmDialog *>());
    theme().setAppearance(Appearance::light);
}

QTEST_MAIN(tst_EmployeeProfile)
#include "tst_employee_profile.moc"
