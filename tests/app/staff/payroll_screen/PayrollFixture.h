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
#include "money/Money.h"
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

#include <algorithm>
#include <memory>

namespace vuv::test {

using namespace Qt::StringLiterals;

// One employee's line as the server computes it for a month of `month`'s
// days: every working day marked (two from home, one half day from home, two
// half days, `absent` absences, present on the rest), weekly offs and holidays
// paid, so the paid days are the month's days less the unpaid ones. Earned pay
// is the monthly salary × the paid days ÷ the month's days (the salaries here
// are whole rupees a day, so the slip's daily rate × paid days gives the same
// amount); 90 minutes of overtime at ₹150 an hour.
inline PayrollLine payLine(const QString &id, const QString &name, qint64 salaryPaise, const MonthConstants &month,
                           qint64 absent = 0)
{
    PayrollLine l;
    l.employeeId = id;
    l.employeeCode = u"VUV-"_s + id;
    l.employeeName = name;
    l.department = u"Operations"_s;
    l.monthlySalaryPaise = salaryPaise;
    l.totalDays = month.totalDays;
    l.employedDays = month.totalDays;
    l.weeklyOffs = month.weeklyOffs;
    l.holidays = month.holidays;
    l.wfhFull = 2;
    l.wfhHalf = 1;
    l.halfDay = 2;
    l.absent = absent;
    l.present = month.workingDays - l.wfhFull - l.wfhHalf - l.halfDay - l.absent;
    const qint64 paidHalves = 2 * (month.totalDays - l.absent) - l.halfDay - l.wfhHalf;
    l.paidDays = double(paidHalves) / 2;
    l.earnedPaise = divRound(salaryPaise * paidHalves, 2 * month.totalDays);
    l.otMinutes = 90;
    l.otRatePaise = 15000;
    l.otPayPaise = divRound(l.otMinutes * l.otRatePaise, 60);
    return l;
}

// PF and ESI at the rates of statutorySettingsReply(): PF 12 % of the salary
// up to ₹15,000; ESI 0.75 % of the gross for a salary up to ₹21,000, none above.
inline PayrollLine withStatutory(PayrollLine l)
{
    l.statutory = true;
    l.pfPaise = divRound(std::min<qint64>(l.monthlySalaryPaise, 1500000) * 1200, 10000);
    l.esiPaise = l.monthlySalaryPaise <= 2100000 ? *PayrollLine::esiOn(l.grossPaise(), 75) : 0;
    return l;
}

inline void addUpTotals(PayrollRegister &r)
{
    r.totals = {};
    r.totals.employees = r.lines.size();
    for (const PayrollLine &l : r.lines) {
        r.totals.earnedPaise += l.earnedPaise;
        r.totals.otPayPaise += l.otPayPaise;
        r.totals.bonusPaise += l.bonusPaise;
        r.totals.deductionsPaise += l.deductionsPaise();
        r.totals.grossPaise += l.grossPaise();
        r.totals.netPaise += l.netPaise();
        r.totals.adjustedRows += l.adjusted;
    }
}

// March 2025: 31 days, 5 Sundays off, Holi, 25 working days; three lines, one
// adjusted, one with PF and ESI.
// - Asha Verma, ₹18,600 a month, 29.5 paid days: earned ₹17,700, OT ₹225,
//   gross ₹17,925; PF ₹1,800, ESI ₹134.44 (0.75 % of ₹17,925 is ₹134.4375);
//   net ₹15,990.56.
// - Ravi Kumar, ₹24,800 a month, 29.5 paid days: earned ₹23,600, OT ₹225, a
//   bonus of ₹2,500 and a one-time deduction of ₹100; net ₹26,225.
// - Meena Pillai, ₹21,700 a month, absent a day, 28.5 paid days: earned
//   ₹19,950, OT ₹225; net ₹20,175.
// Totals: earned ₹61,250, gross ₹64,425, deductions ₹2,034.44, net ₹62,390.56.
inline PayrollRegister marchRegister()
{
    PayrollRegister r;
    r.yearMonth = u"2025-03"_s;
    r.constants = {31, 1, 5, 25};
    PayrollLine a = withStatutory(payLine(u"e1"_s, u"Asha Verma"_s, 1860000, r.constants));
    PayrollLine b = payLine(u"e2"_s, u"Ravi Kumar"_s, 2480000, r.constants);
    b.bonusPaise = 250000;
    b.oneTimeDeductionPaise = 10000;
    b.adjusted = true;
    b.note = u"Holi incentive"_s;
    PayrollLine c = payLine(u"e3"_s, u"Meena Pillai"_s, 2170000, r.constants, 1);
    r.lines = {a, b, c};
    addUpTotals(r);
    return r;
}

// December 2026, with the names and figures a real month has: long names,
// five-digit overtime, PF and ESI; 4 Sundays off, Christmas, 26 working days.
// - Venkatesh Ramakrishnan, ₹18,600 a month, 29.5 paid days: earned ₹17,700,
//   375 minutes of OT ₹937.50, gross ₹18,637.50; PF ₹1,800, ESI ₹139.78
//   (0.75 % of the gross is ₹139.78125); net ₹16,697.72.
// - Lakshmi Subramanian, ₹86,800 a month: earned ₹82,600, 83 hours of OT
//   ₹12,450, a bonus of ₹10,000; PF ₹1,800 and no ESI (above the wage limit).
// - Meena Pillai, ₹21,700 a month, absent a day: earned ₹19,950, OT ₹225; PF
//   ₹1,800 and no ESI.
inline PayrollRegister decemberRegister()
{
    PayrollRegister r;
    r.yearMonth = u"2026-12"_s;
    r.constants = {31, 1, 4, 26};
    PayrollLine v = payLine(u"e1"_s, u"Venkatesh Ramakrishnan"_s, 1860000, r.constants);
    v.otMinutes = 375;
    v.otPayPaise = 93750;
    v = withStatutory(v);
    PayrollLine l = payLine(u"e2"_s, u"Lakshmi Subramanian"_s, 8680000, r.constants);
    l.otMinutes = 4980;
    l.otPayPaise = 1245000;
    l.bonusPaise = 1000000;
    l.adjusted = true;
    l.note = u"Year-end incentive"_s;
    l = withStatutory(l);
    PayrollLine m = withStatutory(payLine(u"e3"_s, u"Meena Pillai"_s, 2170000, r.constants, 1));
    r.lines = {v, l, m};
    addUpTotals(r);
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

// March as the server drafts it on 13 March: the 14 working days from 14 March
// on (Holi and three Sundays left out) are projected as present for everyone,
// and so are Meena's 2 unmarked days (her present days are 3 marked and 16
// projected).
inline PayrollRegister projectedOn13March(PayrollRegister r)
{
    r.totals.projectedDays = 0;
    for (PayrollLine &l : r.lines) {
        l.projectedDays = l.employeeId == u"e3"_s ? 16 : 14;
        r.totals.projectedDays += l.projectedDays;
    }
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
