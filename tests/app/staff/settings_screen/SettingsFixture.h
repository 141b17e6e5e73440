#pragma once

// What the settings page's tests share: a stage with the fake clock and
// reduced motion, a real local server, a container whose API client talks to
// it, the scripted file dialogs, a staff session, and a window to hold the
// page so that dialogs and toasts have somewhere to appear.

#include "FixedSession.h"
#include "MemorySecureStorage.h"
#include "ParkedCoroutines.h"
#include "QuietStage.h"
#include "ScriptedFileDialogs.h"
#include "TestServer.h"

#include "data/api/ApiClient.h"
#include "data/api/HttpClient.h"
#include "features/staff/widgets/Toast.h"
#include "platform/providers/Providers.h"
#include "platform/services/HostServiceProviders.h"
#include "state/ApiProviders.h"
#include "state/CoreProviders.h"
#include "state/SessionController.h"
#include "ui/OverlayHost.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>

namespace vuv::test {

inline QJsonObject settingsFixture()
{
    return QJsonDocument::fromJson(R"({
      "company": {"name": "Brellcourt Interiors", "branch": "Head office", "city": "Pune",
                  "address": "2nd floor, Lotus Court, Station Road, Pune 411001", "gstin": "27ABCDE1234F1Z5",
                  "phone": "+91 20 4000 1234", "email": "hr@brellcourt.in", "reportingManagerEmployeeId": "e2"},
      "attendance": {"defaultIn": "09:30", "defaultOut": "18:30", "halfDayOut": "13:30",
                     "lateGraceMinutes": 15, "otAfterMinutes": 510, "weeklyOffs": [7]},
      "dpr": {"reminderTime": "18:30", "editCutoffTime": "23:59", "editGraceDays": 1, "backfillDays": 3,
              "maxTasks": 12},
      "payroll": {"statutoryDeductions": true, "pfRateBp": 1200, "pfWageCeilingPaise": 1500000, "esiRateBp": 75,
                  "esiWageLimitPaise": 2100000, "otAutoRateBp": 80},
      "leave": {"perMonth": 1.5, "minAttendancePct": 70, "carryOver": true, "carryOverCap": 30},
      "hasLogo": false
    })")
        .object();
}

// The server's answer carrying settings.
inline Reply settingsReply(const QJsonObject &settings, int delayMs = 0)
{
    Reply reply = Reply::json(200, QJsonObject{{"settings", settings}});
    reply.delayMs = delayMs;
    return reply;
}

inline QJsonArray employeesFixture()
{
    return QJsonDocument::fromJson(R"([
      {"id": "e1", "code": "BC001", "name": "Asha Kulkarni", "active": true},
      {"id": "e2", "code": "BC002", "name": "Rohan Mehta", "active": true, "designation": "Sales executive",
       "department": "Sales", "joiningDate": "2023-08-14", "bloodGroup": "O+"},
      {"id": "e3", "code": "BC003", "name": "Vikram Joshi", "active": true, "leavingDate": "2025-01-31"}
    ])")
        .array();
}

struct SettingsHarness
{
    QuietStage stage;
    TestServer server;
    vuv::HttpClient http;
    ScriptedFileDialogs dialogs;
    // The keyring a sign-out clears.
    MemorySecureStorage storage;
    std::unique_ptr<ProviderContainer> container;
    std::unique_ptr<QWidget> window;

    // With `answerWithin`, the client gives up on a server that has not begun
    // to answer by then (its usual limit is 20 s): a late server is one whose
    // reply is delayed past it.
    explicit SettingsHarness(Role role = Role::admin, bool connected = true, bool sessionKnown = true,
                             std::chrono::milliseconds answerWithin = kResponseStartLimit)
    {
        std::shared_ptr<const ApiClient> api;
        if (connected)
            api = std::make_shared<const ApiClient>(server.url(), QStringLiteral("tok-staff"), &http, answerWithin);
        SessionState session;
        session.server = server.url();
        session.token = QStringLiteral("tok-staff");
        session.account =
            Account{QStringLiteral("a1"), QStringLiteral("meera"), QStringLiteral("Meera Iyer"), role, {}};
        QList<Override> overrides{apiProvider.overrideWithValue(api), httpClientProvider.overrideWithValue(&http),
                                  fileDialogsProvider.overrideWithValue(&dialogs),
                                  secureStorageProvider.overrideWithValue(&storage)};
        if (sessionKnown)
            overrides.append(
                sessionProvider.overrideWith([session] { return std::make_unique<FixedSessionController>(session); }));
        else
            overrides.append(
                sessionProvider.overrideWith([this] { return std::make_unique<NeverSession>(&parkedSessions); }));
        container = std::make_unique<ProviderContainer>(overrides);
        server.on("GET", "/api/settings", settingsReply(settingsFixture()));
        server.on("GET", "/api/employees", Reply::json(200, QJsonObject{{"employees", employeesFixture()}}));
        server.on("GET", "/api/settings/logo", Reply::json(200, QJsonObject{{"dataUrl", QJsonValue()}}));
        server.on("GET", "/api/dashboard", Reply::json(200, QJsonObject{}));
    }
    ~SettingsHarness()
    {
        window.reset();
        parkedSessions.resumeAll();
        container.reset();
    }

    // A window of `width` × `height` holding `page`.
    void show(QWidget *page, int width = 1280, int height = 900)
    {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        window->resize(width, height);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        settle();
    }
    void settle()
    {
        for (int i = 0; i < 12; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // The newest toast's text, "" when none was shown.
    QString lastToast() const
    {
        if (!window)
            return {};
        const auto toasts = window->findChildren<staff::Toast *>();
        return toasts.isEmpty() ? QString() : toasts.last()->text();
    }
    bool lastToastIsError() const
    {
        const auto toasts = window->findChildren<staff::Toast *>();
        return !toasts.isEmpty() && toasts.last()->isError();
    }
    int requestsTo(const QByteArray &method, const QString &path) const
    {
        int n = 0;
        for (const RecordedRequest &r : server.requests())
            if (r.method == method && r.path == path)
                ++n;
        return n;
    }
    // The panel of the dialog on top of the overlay host, as a `T`.
    template<typename T>
    T *dialog() const
    {
        OverlayHost *host = window ? OverlayHost::of(window.get()) : nullptr;
        OverlayRoute *top = host ? host->topRoute() : nullptr;
        if (!top)
            return nullptr;
        if (auto *panel = qobject_cast<T *>(top->panel()))
            return panel;
        return top->panel()->findChild<T *>();
    }

    // A session still restoring until the harness goes.
    class NeverSession : public SessionController
    {
    public:
        explicit NeverSession(ParkedCoroutines *parked) : m_parked(parked) {}
        QCoro::Task<SessionState> build() override
        {
            co_await m_parked->park();
            co_return SessionState{};
        }

    private:
        ParkedCoroutines *m_parked;
    };
    ParkedCoroutines parkedSessions;
};

} // namespace vuv::test
