#pragma once

// What the payroll page's tests share: registers to serve, a container whose
// API client talks to a real local server, the session's role, the save
// dialog double, and the page in a window of a chosen width.

#include "FakeClock.h"
#include "FixedSession.h"
#include "QuietStage.h"
#include "ScriptedFileDialogs.h"
#include "TestServer.h"

#include "data/api/ApiClient.h"
#include "data/api/HttpClient.h"
#include "features/shell/StaffNavBadges.h"
#include "features/staff/payroll_screen/PayrollScreen.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/widgets/Toast.h"
#include "platform/providers/Providers.h"
#include "platform/services/HostServiceProviders.h"
#include "state/ApiProviders.h"
#include "state/CoreProviders.h"
#include "state/SessionController.h"
#include "ui/OverlayHost.h"
#include "ui/VuvLabel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace vuv::test {

using namespace Qt::StringLiterals;

inline PayrollLine payLine(const QString &id, const QString &name, qint64 netBase = 2000000)
{
    PayrollLine l;
    l.employeeId = id;
    l.employeeCode = u"VUV-"_s + id;
    l.employeeName = name;
    l.department = u"Operations"_s;
    l.monthlySalaryPaise = 2500000;
    l.totalDays = 31;
    l.present = 20;
    l.wfhFull = 2;
    l.wfhHalf = 1;
    l.halfDay = 2;
    l.paidDays = 24.5;
    l.earnedPaise = netBase;
    l.otMinutes = 90;
    l.otRatePaise = 15000;
    return l;
}

// March 2025: 31 days, 25 working; three lines, one adjusted, statutory on.
inline PayrollRegister marchRegister()
{
    PayrollRegister r;
    r.yearMonth = u"2025-03"_s;
    r.constants = {31, 1, 5, 25};
    PayrollLine a = payLine(u"e1"_s, u"Asha Verma"_s);
    a.pfPaise = 180000;
    a.esiPaise = 18500;
    a.statutory = true;
    PayrollLine b = payLine(u"e2"_s, u"Ravi Kumar"_s, 1850000);
    b.bonusPaise = 250000;
    b.oneTimeDeductionPaise = 10000;
    b.adjusted = true;
    b.note = u"Diwali incentive"_s;
    PayrollLine c = payLine(u"e3"_s, u"Meena Pillai"_s, 2200000);
    c.absent = 1;
    r.lines = {a, b, c};
    r.totals.employees = 3;
    for (const PayrollLine &l : r.lines) {
        r.totals.earnedPaise += l.earnedPaise;
        r.totals.otPayPaise += l.otPayPaise;
        r.totals.bonusPaise += l.bonusPaise;
        r.totals.deductionsPaise += l.deductionsPaise();
        r.totals.grossPaise += l.grossPaise();
        r.totals.netPaise += l.netPaise();
    }
    r.totals.adjustedRows = 1;
    return r;
}

// December 2026, with the names and figures a real month has: long names,
// five-digit overtime, PF and ESI. Venkatesh earns ₹18,000 a month: gross
// ₹17,028.27, PF ₹1,800, ESI at 0.75 % of the gross ₹127.71.
inline PayrollRegister decemberRegister()
{
    PayrollRegister r;
    r.yearMonth = u"2026-12"_s;
    r.constants = {31, 1, 4, 26};
    PayrollLine v = payLine(u"e1"_s, u"Venkatesh Ramakrishnan"_s, 1612827);
    v.monthlySalaryPaise = 1800000;
    v.otMinutes = 360;
    v.otRatePaise = 15000;
    v.otPayPaise = 90000;
    v.pfPaise = 180000;
    v.esiPaise = 12771;
    v.statutory = true;
    PayrollLine l = payLine(u"e2"_s, u"Lakshmi Subramanian"_s, 8250000);
    l.monthlySalaryPaise = 8500000;
    l.otMinutes = 4980;
    l.otRatePaise = 15000;
    l.otPayPaise = 1245000;
    l.bonusPaise = 1000000;
    l.adjusted = true;
    l.note = u"Year-end incentive"_s;
    l.pfPaise = 180000;
    l.statutory = true;
    PayrollLine m = payLine(u"e3"_s, u"Meena Pillai"_s, 2200000);
    m.absent = 1;
    m.statutory = true;
    r.lines = {v, l, m};
    r.totals.employees = 3;
    for (const PayrollLine &line : r.lines) {
        r.totals.earnedPaise += line.earnedPaise;
        r.totals.otPayPaise += line.otPayPaise;
        r.totals.bonusPaise += line.bonusPaise;
        r.totals.deductionsPaise += line.deductionsPaise();
        r.totals.grossPaise += line.grossPaise();
        r.totals.netPaise += line.netPaise();
    }
    r.totals.adjustedRows = 1;
    return r;
}

// The company's settings with PF and ESI deducted at the usual rates.
inline Reply statutorySettingsReply()
{
    return Reply::json(200,
                       QJsonObject{{u"settings"_s, QJsonObject{{u"payroll"_s, QJsonObject{
                                                                                  {u"statutoryDeductions"_s, true},
                                                                                  {u"pfRateBp"_s, 1200},
                                                                                  {u"pfWageCeilingPaise"_s, 1500000},
                                                                                  {u"esiRateBp"_s, 75},
                                                                                  {u"esiWageLimitPaise"_s, 2100000},
                                                                                  {u"otAutoRateBp"_s, 80},
                                                                              }}}}});
}

inline PayrollRegister withUnmarked(PayrollRegister r)
{
    r.unmarkedDays = 2;
    r.unmarkedEmployees = 1;
    r.unmarked = {UnmarkedEmployee{u"e3"_s, u"VUV-e3"_s, u"Meena Pillai"_s, {u"2025-03-12"_s, u"2025-03-04"_s}}};
    return r;
}

inline PayrollRegister finalised(PayrollRegister r, std::optional<QString> by = u"Meera Iyer"_s,
                                 std::optional<QString> at = u"2025-04-03T10:35:00Z"_s)
{
    r.status = PayrollStatus::finalised;
    r.finalisedBy = by;
    r.finalisedAt = at;
    return r;
}

inline Reply registerReply(const PayrollRegister &r, int delayMs = 0)
{
    Reply reply = Reply::json(200, QJsonObject{{u"register"_s, r.toJson()}});
    reply.delayMs = delayMs;
    return reply;
}

inline int g_badgeLoads = 0;
inline QCoro::Task<StaffNavBadges> countedBadges(Ref)
{
    ++g_badgeLoads;
    co_return StaffNavBadges{true, 0};
}

struct PayrollHarness
{
    QuietStage stage;
    TestServer server;
    vuv::HttpClient http;
    ScriptedFileDialogs dialogs;
    std::unique_ptr<ProviderContainer> container;
    QWidget window;
    staff::payroll::PayrollScreen *screen = nullptr;
    QStringList went;

    // The client the container hands out; disconnect() empties it.
    std::shared_ptr<std::shared_ptr<const ApiClient>> api = std::make_shared<std::shared_ptr<const ApiClient>>();

    // A signed-in account of `role`; none signs nobody in.
    // realBadges: the shell's tags load as in the program (from the server)
    // instead of from a counted stand-in.
    explicit PayrollHarness(QDate today = QDate(2025, 3, 13), std::optional<Role> role = Role::admin,
                            bool realBadges = false)
    {
        g_badgeLoads = 0;
        stage.clock.setNow(QDateTime(today, QTime(9, 0)));
        *api = std::make_shared<const ApiClient>(server.url(), u"tok-staff"_s, &http);
        SessionState session;
        session.server = server.url();
        session.token = u"tok-staff"_s;
        if (role)
            session.account = Account{u"a1"_s, u"meera"_s, u"Meera Iyer"_s, *role, {}};
        auto holder = api;
        QList<Override> overrides{
            apiProvider.overrideWith([holder](Ref) { return *holder; }),
            httpClientProvider.overrideWithValue(&http),
            sessionProvider.overrideWith([session] { return std::make_unique<FixedSessionController>(session); }),
            fileDialogsProvider.overrideWithValue(static_cast<FileDialogs *>(&dialogs)),
        };
        if (!realBadges)
            overrides.append(staffNavBadgesProvider.overrideWith(&countedBadges));
        container = std::make_unique<ProviderContainer>(overrides);
        container->attachTo(&window);
        server.on("GET", "/api/dashboard", Reply::json(500, QJsonObject{{u"error"_s, u"not in this test"_s}}));
        // The shell's badges stay watched, as the shell watches them.
        container->watch(&window, staffNavBadgesProvider, [](const AsyncValue<StaffNavBadges> &) {});
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    ~PayrollHarness()
    {
        delete screen;
        window.hide();
        container.reset();
    }

    // The client gives up on a call when no answer has begun within `limit`,
    // as it does after 20 s in the program.
    void answerWithin(std::chrono::milliseconds limit)
    {
        *api = std::make_shared<const ApiClient>(server.url(), u"tok-staff"_s, &http, limit);
        container->invalidate(apiProvider);
    }

    // No server from now on; the register on screen stays (a failed reload keeps it).
    void disconnect()
    {
        api->reset();
        container->invalidate(apiProvider);
    }

    void serve(const PayrollRegister &r, int delayMs = 0)
    {
        server.on("GET", "/api/payroll/" + r.yearMonth.toLatin1(), registerReply(r, delayMs));
    }

    // The page in a window `width` wide, once its first register is shown.
    bool open(int width = 1280, int height = 860)
    {
        screen = new staff::payroll::PayrollScreen(container.get());
        screen->setNavigation({.go = [this](const QString &to) { went << to; }});
        window.layout()->addWidget(screen);
        window.resize(width, height);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        if (!QTest::qWaitFor([this] { return screen->shownRegister().has_value(); }, 5000))
            return false;
        settle();
        return true;
    }
    // Lets posted layout requests run, as the next frame would.
    void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    int requests(const QByteArray &method, const QString &path) const
    {
        int n = 0;
        for (const RecordedRequest &r : server.requests())
            n += r.method == method && r.path == path;
        return n;
    }

    // Whether any plain label of the page shows `text`.
    bool shows(const QString &text) const
    {
        for (const VuvLabel *label : window.findChildren<VuvLabel *>()) {
            if (label->isVisible() && label->text() == text)
                return true;
        }
        return false;
    }

    // The toast showing now ("" when none).
    QString toastText() const
    {
        auto *bar = qobject_cast<staff::Toast *>(OverlayHost::of(const_cast<QWidget *>(&window))->bar());
        return bar ? bar->text() : QString();
    }
    bool toastIsError() const
    {
        auto *bar = qobject_cast<staff::Toast *>(OverlayHost::of(const_cast<QWidget *>(&window))->bar());
        return bar && bar->isError();
    }
    OverlayRoute *topRoute() const { return OverlayHost::of(const_cast<QWidget *>(&window))->topRoute(); }
    template<typename T>
    T *topPanel() const
    {
        OverlayRoute *route = topRoute();
        return route && !route->isClosing() ? qobject_cast<T *>(route->panel()) : nullptr;
    }
};

} // namespace vuv::test
