#include "../StaffFixture.h"

#include "Png.h"
#include "QuietStage.h"
#include "features/staff/employee_profile_screen/EmployeeProfileScreen.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/widgets/AsyncPane.h"
#include "features/staff/widgets/HrConfirm.h"
#include "features/staff/widgets/HrField.h"
#include "features/staff/widgets/HrSwitch.h"
#include "features/staff/widgets/HrTextButton.h"
#include "features/staff/widgets/Toast.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/ConfirmDialog.h"
#include "ui/OverlayHost.h"
#include "ui/StateCard.h"
#include "ui/VuvButton.h"
#include "ui/VuvLabel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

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

    explicit Harness(Role role = Role::admin, const QJsonObject &employee = record())
    {
        server.on("GET", "/api/me/notifications",
                  Reply::json(200, QJsonObject{{"unread", 0}, {"notifications", QJsonArray()}}));
        server.on("GET", "/api/employees", Reply::json(200, QJsonObject{{"employees", QJsonArray()}}));
        server.on("GET", "/api/employees/next-code", Reply::json(200, QJsonObject{{"code", "VUV-031"}}));
        server.on("GET", "/api/employees/e7", Reply::json(200, detail(employee)));
        frame = std::make_unique<StaffFrame>(server.url(), u"/unused"_s, &recorded, QList<Override>{}, role);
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

} // namespace

class tst_EmployeeProfile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { registerFonts(); }
    void newEmployeeCreatesWithLogin();
    void existingSavesAndRefusalKeepsEdits();
    void passwordOutlivesThePage();
    void resetTurnsTheLoginOnAndCopies();
    void deleteForAdminsOnly();
    void payslipsTabAndRetry();
    void reportsTabFallsBackToWeekends();
    void renders_data();
    void renders();
};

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
    QCOMPARE(g_page->passwordLine()->text(), u"One is created when you save"_s);
    QVERIFY(!g_page->deleteButton());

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
    QCOMPARE(g_page->barText()->text(), u"Last edited by Meera Iyer · 1 Mar 2025"_s);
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
    ask->cancelButton()->click();
    QTRY_VERIFY(!h.frame->window.findChild<ConfirmDialog *>());
    QCOMPARE(h.location(), u"/hr/employees/e7"_s);

    h.server.on("PATCH", "/api/employees/e7", Reply::json(200, QJsonObject{{"employee", record()}}));
    g_page->saveButton()->click();
    QTRY_COMPARE(h.location(), u"/hr/employees"_s);
    QTRY_COMPARE(toastText(&h.frame->window), u"Profile saved"_s);
}

void tst_EmployeeProfile::passwordOutlivesThePage()
{
    Harness h;
    Reply slow = Reply::json(
        201, QJsonObject{{"employee", QJsonObject{{"id", "e9"}, {"code", "VUV-031"}, {"name", "Devan Oruka"}}},
                         {"temporaryPassword", "late-77"}});
    slow.bodyDelayMs = 300;
    h.server.on("POST", "/api/employees", slow);
    QVERIFY(h.open(u"new"_s));
    type(g_page->field(EmployeeForm::name), u"Devan Oruka"_s);
    g_page->saveButton()->click();
    QTRY_VERIFY(posts(h.server) == 1);
    h.frame->go(u"/hr/employees"_s);
    QTRY_VERIFY(!g_page);
    QTRY_VERIFY(passwordDialog(&h.frame->window));
    QCOMPARE(passwordDialog(&h.frame->window)->findChild<QLabel *>(u"passwordText"_s)->text(), u"late-77"_s);
    bool named = false;
    for (VuvLabel *l : passwordDialog(&h.frame->window)->findChildren<VuvLabel *>())
        named = named || l->text().startsWith(u"Devan Oruka signs in with employee ID VUV-031"_s);
    QVERIFY(named);
}

void tst_EmployeeProfile::resetTurnsTheLoginOnAndCopies()
{
    Harness h(Role::admin, record(false));
    h.server.on("POST", "/api/employees/e7/password", Reply::json(200, QJsonObject{{"temporaryPassword", "r3set"}}));
    QVERIFY(h.open(u"e7"_s));
    QVERIFY(!g_page->form().loginEnabled);
    QCOMPARE(g_page->passwordLine()->text(), u"Set one to reset the login"_s);
    g_page->resetButton()->click();
    QTRY_COMPARE(g_page->passwordLine()->text(), u"r3set · must be changed at first sign-in"_s);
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
    QVERIFY(!savePng(h.frame->window, u"employee-profile-payslips-1280-light"_s).isEmpty());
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
    QVERIFY(!savePng(h.frame->window, u"employee-profile-reports-1280-light"_s).isEmpty());
}

void tst_EmployeeProfile::renders_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("dark");
    for (bool dark : {false, true}) {
        const QString tone = dark ? u"dark"_s : u"light"_s;
        QTest::newRow(qPrintable(u"overview-1280-"_s + tone)) << u"e7"_s << 1280 << dark;
        QTest::newRow(qPrintable(u"overview-560-"_s + tone)) << u"e7"_s << 560 << dark;
        QTest::newRow(qPrintable(u"new-1280-"_s + tone)) << u"new"_s << 1280 << dark;
    }
}

void tst_EmployeeProfile::renders()
{
    QFETCH(QString, id);
    QFETCH(int, width);
    QFETCH(bool, dark);
    theme().setAppearance(dark ? Appearance::dark : Appearance::light);
    Harness h;
    QVERIFY(h.open(id, width, 1000));
    QVERIFY(!savePng(h.frame->window, u"employee-profile-"_s + QString::fromLatin1(QTest::currentDataTag())).isEmpty());
    theme().setAppearance(Appearance::light);
}

QTEST_MAIN(tst_EmployeeProfile)
#include "tst_employee_profile.moc"
