/*
 * Builds the world an inbox test runs in and the JSON its local server answers with. The JSON
 * builders make single objects, the reply builders wrap them in the 200 envelopes, and a test
 * registers those on the harness's server before it shows a widget. The session handed to the
 * provider container carries that server's address, so the widgets' requests arrive there and are
 * recorded. Tests then read the outcome from the recorded requests or from the toast in the
 * window's overlay host.
 */
#pragma once

// What the inbox tests share: a staff session on a real local server, the
// fake clock and reduced motion, counted haptics, a scripted save dialog, a
// window with its overlay host, and report fixtures as the server sends them.

#include "AsyncTest.h"
#include "FixedSession.h"
#include "QuietStage.h"
#include "ScriptedFileDialogs.h"
#include "TestServer.h"
#include "data/api/ApiClient.h"
#include "data/api/HttpClient.h"
#include "features/staff/providers/StaffProviders.h"
#include "features/staff/widgets/Toast.h"
#include "platform/haptics/Haptics.h"
#include "platform/services/HostServiceProviders.h"
#include "state/ApiProviders.h"
#include "state/SessionController.h"
#include "theme/Fonts.h"
#include "theme/Theme.h"
#include "ui/OverlayHost.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QTest>
#include <QTimeZone>
#include <QWidget>

#include <chrono>
#include <memory>

namespace vuv::test {

// Without a server the token and account are still filled in, so a disconnected session differs
// only in its address.
inline SessionState inboxSession(const std::optional<QUrl> &server)
{
    SessionState s;
    s.server = server;
    s.token = QStringLiteral("tok-staff");
    s.account = Account{QStringLiteral("a1"), QStringLiteral("meera"), QStringLiteral("Meera Iyer"), Role::hr, {}};
    return s;
}

// "Today" is Wednesday 5 March 2025, 11:00 local time.
inline QDateTime inboxNow()
{
    // No time zone is given, so Qt takes this as local time and the day matches the fixtures'
    // default report date on any machine.
    return QDateTime(QDate(2025, 3, 5), QTime(11, 0));
}

// Filled by position, so the field order matters: {"Ship it", "completed"} sets name and status
// and leaves the description at its default.
struct Task
{
    QString name;
    QString status; // wire text
    QString description = QStringLiteral("Details");
};

// The employee's id and code derive from the report id: 5 gives "e5" and "E-005", while 1234 keeps
// all its digits. `createdAt` also fills `updatedAt`, so the report reads as unedited.
inline QJsonObject reportJson(qint64 id, const QString &name, const QString &status = QStringLiteral("submitted"),
                              const QList<Task> &tasks = {{QStringLiteral("Ship it"), QStringLiteral("completed")}},
                              const QString &department = QStringLiteral("Web Development"),
                              const QString &date = QStringLiteral("2025-03-05"),
                              const QString &createdAt = QStringLiteral("2025-03-05T18:42:00"))
{
    QJsonArray t;
    for (const Task &task : tasks)
        t.append(QJsonObject{{"name", task.name}, {"description", task.description}, {"status", task.status}});
    return QJsonObject{{"id", id},
                       {"employeeId", QStringLiteral("e%1").arg(id)},
                       {"employeeCode", QStringLiteral("E-%1").arg(id, 3, 10, QLatin1Char('0'))},
                       {"employeeName", name},
                       {"department", department},
                       {"reportDate", date},
                       {"tasks", t},
                       {"roadblocks", ""},
                       {"planTomorrow", "Finish the review notes"},
                       {"createdAt", createdAt},
                       {"updatedAt", createdAt},
                       {"status", status},
                       {"comments", QJsonArray()}};
}

// The default time is 23 minutes after the default report's 18:42, so the comment follows the
// filing.
inline QJsonObject commentJson(qint64 id, const QString &author, const QString &body,
                               const QString &kind = QStringLiteral("staff"),
                               const QString &createdAt = QStringLiteral("2025-03-05T19:05:00"))
{
    return QJsonObject{
        {"id", id}, {"authorName", author}, {"authorKind", kind}, {"body", body}, {"createdAt", createdAt}};
}

inline Reply reportReply(const QJsonObject &report)
{
    return Reply::json(200, QJsonObject{{"report", report}});
}

inline Reply reportsReply(const QJsonArray &reports)
{
    return Reply::json(200, QJsonObject{{"reports", reports}});
}

// `unreviewed` fills both the day's count and `unreviewedAll`, so the two are equal in this reply.
inline Reply countsReply(int filed, int unreviewed, int missing, const QString &date = QStringLiteral("2025-03-05"))
{
    return Reply::json(200, QJsonObject{{"date", date},
                                        {"filed", filed},
                                        {"unreviewed", unreviewed},
                                        {"missing", missing},
                                        {"unreviewedAll", unreviewed}});
}

// The id shapes the employee code: "007" gives "E-007".
inline QJsonObject missingJson(const QString &id, const QString &name, const QJsonValue &code = QJsonValue(),
                               const QJsonValue &reminded = QJsonValue(), const QString &department = "Sales")
{
    QJsonObject o{
        {"employee", QJsonObject{{"id", id}, {"code", "E-" + id}, {"name", name}, {"department", department}}},
        {"lastFiledDate", "2025-03-03"},
        {"lastFiledAt", "2025-03-03T18:42:00"}};
    // A null value leaves the key out of the object instead of sending JSON null; an empty string
    // is not null and is sent.
    if (!code.isNull())
        o.insert("attendanceCode", code);
    if (!reminded.isNull())
        o.insert("reminderSentAt", reminded);
    return o;
}

inline Reply missingReply(const QJsonArray &rows)
{
    return Reply::json(200, QJsonObject{{"rows", rows}});
}

// The body of the latest POST (reloads that follow it are GETs).
inline QJsonValue lastPostBody(const TestServer &server)
{
    // The index is signed, so an empty list starts at -1 and the loop is skipped. For POST, GET,
    // GET it passes 2 and 1 and returns the body at 0.
    for (qsizetype i = server.requests().size() - 1; i >= 0; --i) {
        if (server.requests()[i].method == "POST")
            return server.requests()[i].json();
    }
    // A null value, when no POST has arrived.
    return {};
}

// The tail brings its own slash: 5 with "/approve" gives "/api/reports/5/approve".
inline QByteArray reportPath(qint64 id, const QString &tail = {})
{
    return ("/api/reports/" + QString::number(id) + tail).toUtf8();
}

// Member order matters: members are destroyed in reverse, so the server, HTTP client and dialogs
// outlive the container that holds pointers to them.
struct InboxHarness
{
    QuietStage stage;
    TestServer server;
    HttpClient http;
    Haptics haptics;
    ScopedHaptics useHaptics{haptics};
    ScriptedFileDialogs dialogs;
    std::unique_ptr<ProviderContainer> container;
    QWidget window;

    // With `answerWithin`, the client gives up on a server that has not
    // begun to answer by then (its usual limit is 20 s): a server that
    // answers late is one whose reply is delayed past it.
    explicit InboxHarness(bool connected = true, std::optional<std::chrono::milliseconds> answerWithin = std::nullopt)
    {
        // Set before the container exists, so nothing it creates can read another time.
        stage.clock.setNow(inboxNow());
        const SessionState session = inboxSession(connected ? std::optional<QUrl>(server.url()) : std::nullopt);
        ScriptedFileDialogs *files = &dialogs;
        // The session is captured by value because the factory may run after this constructor has
        // returned. The dialogs are lent as a plain pointer and stay owned by the harness.
        QList<Override> overrides{
            sessionProvider.overrideWith([session] { return std::make_unique<FixedSessionController>(session); }),
            fileDialogsProvider.overrideWithValue(files)};
        // The token can be dereferenced because `inboxSession` sets it in both cases. The address
        // comes from the server itself, whatever `connected` says.
        if (answerWithin) {
            overrides.append(apiProvider.overrideWithValue(
                std::make_shared<const ApiClient>(server.url(), *session.token, &http, *answerWithin)));
        }
        container = std::make_unique<ProviderContainer>(overrides);
        container->attachTo(&window);
        server.onAny(Reply::json(200, QJsonObject()));
        // Quiet defaults for what a screen loads beside the request under test.
        server.on("GET", "/api/dashboard", Reply::json(500, QJsonObject{{"error", "not in this test"}}));
    }
    ~InboxHarness()
    {
        // Hiding and draining events first lets pending work run while the container still exists;
        // the window and its children are destroyed after it.
        window.hide();
        QCoreApplication::processEvents();
        container.reset();
    }

    // Shows `w` alone in the window at the given size.
    void show(QWidget *w, int width, int height = 800)
    {
        // `setParent` hides the widget, hence the `show` further down, and gives its ownership to
        // the window.
        w->setParent(&window);
        QPalette palette = window.palette();
        palette.setColor(QPalette::Window, theme().colors().surface);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        window.resize(width, height);
        w->setGeometry(0, 0, width, height);
        window.show();
        // On failure this leaves only `show`, so `w` stays hidden and the calling test goes on.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        w->show();
        settle();
    }
    void settle()
    {
        // Handling one event can post others, so several rounds run. `processEvents` alone can
        // leave `deleteLater` objects waiting, so their deletion is sent explicitly.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // The toast on show, or "" when none.
    QString toastText() const
    {
        // The host's bar may be another kind of widget; the cast then gives null and the result is
        // empty, as with no host.
        OverlayHost *host = OverlayHost::of(const_cast<QWidget *>(&window));
        auto *t = host ? qobject_cast<staff::Toast *>(host->bar()) : nullptr;
        return t ? t->text() : QString();
    }
    bool toastIsError() const
    {
        // False also means that no toast is up, so check `toastText` as well.
        OverlayHost *host = OverlayHost::of(const_cast<QWidget *>(&window));
        auto *t = host ? qobject_cast<staff::Toast *>(host->bar()) : nullptr;
        return t && t->isError();
    }
    int countOf(const QByteArray &method, const QString &path) const
    {
        int n = 0;
        // Counts exact matches since the harness was built: a POST to "/api/reports/5/approve"
        // does not count for "/api/reports/5".
        for (const RecordedRequest &r : server.requests())
            n += r.method == method && r.path == path ? 1 : 0;
        return n;
    }
};

inline void useDark(bool dark)
{
    // The theme is one shared instance, so the choice outlasts the test that made it until it is
    // set again.
    Theme::instance().setAppearance(dark ? Appearance::dark : Appearance::light);
}

} // namespace vuv::test
