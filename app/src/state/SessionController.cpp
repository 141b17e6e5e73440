#include "state/SessionController.h"

#include "Errors.h"
#include "data/api/ApiClient.h"
#include "platform/async/RunDetached.h"
#include "platform/clock/Clock.h"
#include "platform/services/SecureStorage.h"
#include "state/CoreProviders.h"
#include "state/SessionCheck.h"
#include "state/TimeLimit.h"
#include "widgets/Attempt.h"
#include "widgets/WriteLedger.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>

namespace vuv {

namespace {

const QString kStoreTimedOut = QStringLiteral("The keychain did not answer in time");

void logRestoreFailure(const QString &why)
{
    qWarning().noquote() << QStringLiteral("VUV: could not read saved session: ") + why;
}

// What the restore needs, taken before its first suspension: the controller
// may be gone by the time the keychain or the server answers.
struct RestoreInputs
{
    std::shared_ptr<SessionStore> store;
    QPointer<HttpClient> http;
    std::optional<QUrl> defaultServer;
    SessionLimits limits;
    std::chrono::milliseconds responseLimit = kResponseStartLimit;
};

// `savedServer` receives the normalised address of the saved session, when it
// names a usable one.
QCoro::Task<SessionState> restore(RestoreInputs in, std::optional<QString> *savedServer)
{
    StoredSession saved;
    QString problem;
    bool refused = false;
    try {
        saved = co_await withinLimit(in.store->load(), in.limits.storeRead, kStoreTimedOut);
    } catch (const KeyringRefused &e) {
        problem = e.message();
        refused = true;
        saved = StoredSession{};
    } catch (...) {
        problem = describeError(std::current_exception());
        saved = StoredSession{};
    }

    // A saved token is only ever paired with the address it was saved with:
    // the built-in default (or anything else) must never receive it.
    std::optional<QUrl> server = in.defaultServer;
    bool tokenUsable = false;
    if (saved.serverUrl) {
        try {
            server = normalizeServerUrl(*saved.serverUrl);
            tokenUsable = true;
            *savedServer = server->toString();
        } catch (const FormatError &e) {
            problem = QStringLiteral("the saved server address is not usable: ") + e.message();
        }
    }
    const SessionState signedOut{server, std::nullopt, std::nullopt, false, refused};
    SessionState session =
        tokenUsable ? SessionState{server, saved.token, saved.account, saved.mustChangePassword} : signedOut;

    if (session.server && session.token) {
        auto checked = checkSession(ApiClient(*server, saved.token, in.http.data(), in.responseLimit));
        const SessionCheck check = co_await std::move(checked);
        const auto outcome = check.outcome;
        const std::optional<CurrentAccount> &fresh = check.fresh;
        if (outcome == SessionCheck::Outcome::Fresh) {
            try {
                co_await withinLimit(in.store->saveSession(*saved.token, fresh->account, fresh->mustChangePassword),
                                     in.limits.storeWrite, kStoreTimedOut);
                session = SessionState{server, saved.token, fresh->account, fresh->mustChangePassword};
            } catch (...) {
                problem = describeError(std::current_exception());
                session = signedOut;
            }
        } else if (outcome == SessionCheck::Outcome::Unauthorised) {
            session = signedOut;
            session.endedByServer = true;
            try {
                co_await withinLimit(in.store->clearSession(), in.limits.storeWrite, kStoreTimedOut);
            } catch (...) {
                problem = describeError(std::current_exception());
            }
        } else if (outcome == SessionCheck::Outcome::Unreadable) {
            problem = describeError(check.failure);
            session = signedOut;
        }
        // KeepSaved: offline, or a refusal other than 401; the saved session
        // stays so that the app still opens without the server.
    }

    if (!problem.isEmpty())
        logRestoreFailure(problem);
    co_return session;
}

// Fills `in` in order, so that what was read before a failure stays.
void readRestoreInputs(const Ref &r, RestoreInputs &in)
{
    in.defaultServer = r.read(defaultServerProvider);
    in.limits = r.read(sessionLimitsProvider);
    in.responseLimit = r.read(responseLimitProvider);
    in.http = r.read(httpClientProvider);
    in.store = r.read(sessionStoreProvider);
}

} // namespace

QCoro::Task<SessionState> SessionController::build()
{
    RestoreInputs in;
    try {
        readRestoreInputs(ref(), in);
    } catch (...) {
        // Without a keychain nothing was saved that could be read.
        logRestoreFailure(describeError(std::current_exception()));
        co_return SessionState{in.defaultServer, std::nullopt, std::nullopt, false};
    }
    // Any call of this session refused with 401, whichever page or action
    // made it, ends the session here. Queued: the refusal is still on its way
    // to its caller when it is heard.
    if (in.http)
        QObject::connect(in.http.data(), &HttpClient::sessionRefused, this, &SessionController::sessionRefused,
                         Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    QPointer<SessionController> self(this);
    std::optional<QString> savedServer;
    SessionState session = co_await restore(std::move(in), &savedServer);
    if (self)
        self->adoptRestored(session, savedServer);
    co_return session;
}

void SessionController::sessionRefused(const QString &token)
{
    const SessionState now = current();
    // A refusal of an earlier session (a sign-out told late, a call still
    // out when the person signed in again) says nothing of this one.
    if (!now.signedIn() || now.token != token)
        return;
    runDetached(this, endRefusedSession(token));
}

QCoro::Task<void> SessionController::endRefusedSession(QString token)
{
    QPointer<SessionController> self(this);
    const std::shared_ptr<SessionStore> store = ref().read(sessionStoreProvider);
    const SessionLimits limits = ref().read(sessionLimitsProvider);
    // The saved token is forgotten first, so that the next start does not
    // offer it again; a keychain that fails only leaves that for the next
    // start's own check, the session ends all the same.
    auto clearing =
        attempt([store, limits] { return withinLimit(store->clearSession(), limits.storeWrite, kStoreTimedOut); });
    const Attempt<bool> cleared = co_await std::move(clearing);
    if (cleared.error)
        logError(cleared.error, "forgetting a session the server ended");
    if (!self)
        co_return;
    const SessionState now = self->current();
    // Signed out or in again meanwhile: that is newer than this refusal.
    if (!now.signedIn() || now.token != token)
        co_return;
    // The writes still on their way can no longer be confirmed by this
    // session; the outbox and drafts are rows of the local store and stay.
    self->ref().read(writeLedgerProvider)->endAll();
    self->followWrites(SessionState{});
    SessionState ended{now.server, std::nullopt, std::nullopt, false};
    ended.endedByServer = true;
    self->setData(std::move(ended));
}

QCoro::Task<void> SessionController::readKeyringAgain()
{
    RestoreInputs in;
    try {
        readRestoreInputs(ref(), in);
    } catch (...) {
        logRestoreFailure(describeError(std::current_exception()));
        co_return;
    }
    QPointer<SessionController> self(this);
    std::optional<QString> savedServer;
    SessionState session = co_await restore(std::move(in), &savedServer);
    // Whatever the person did meanwhile (connected, signed in) is newer than
    // what this read found.
    if (!self || !self->current().keyringRefused)
        co_return;
    self->adoptRestored(session, savedServer);
    self->setData(std::move(session));
}

void SessionController::adoptRestored(const SessionState &session, const std::optional<QString> &savedServer)
{
    followWrites(session);
    if (!savedServer)
        return;
    // Drafts and queued reports saved before they were keyed by server
    // were written under the saved session's server.
    try {
        ref().read(localStoreProvider)->adoptUnkeyedRows(*savedServer);
    } catch (const StateError &) {
        // No local store in this run.
    } catch (...) {
        logRestoreFailure(describeError(std::current_exception()));
    }
}

SessionState SessionController::current() const
{
    try {
        if (const SessionState *value = state().valueOrNull())
            return *value;
    } catch (const StateError &) {
    }
    return SessionState{};
}

ApiClient SessionController::client(const SessionState &session) const
{
    if (!session.server)
        throw StateError(QStringLiteral("Not connected to a server"));
    return ApiClient(*session.server, session.token, ref().read(httpClientProvider), ref().read(responseLimitProvider));
}

QCoro::Task<ServerProbe> SessionController::probe(QString typed)
{
    const QUrl uri = normalizeServerUrl(typed);
    const ApiClient api(uri, std::nullopt, ref().read(httpClientProvider), ref().read(responseLimitProvider));
    Clock &clock = Clock::instance();
    const qint64 started = clock.monotonicMicros();
    ServerHealth health = co_await api.health();
    co_return ServerProbe{uri, std::move(health), std::chrono::microseconds(clock.monotonicMicros() - started)};
}

QCoro::Task<bool> SessionController::connect(ServerProbe probe)
{
    QPointer<SessionController> self(this);
    const std::shared_ptr<SessionStore> store = ref().read(sessionStoreProvider);
    co_await store->clearSession();
    co_await store->saveServer(probe.uri.toString());
    if (self) {
        self->followWrites(SessionState{});
        self->setData(SessionState{probe.uri, std::nullopt, std::nullopt, false});
    }
    co_return probe.health.setupRequired;
}

QCoro::Task<void> SessionController::adopt(QCoro::Task<SessionResult> signIn, QUrl server)
{
    QPointer<SessionController> self(this);
    const std::shared_ptr<SessionStore> store = ref().read(sessionStoreProvider);
    SessionResult result = co_await std::move(signIn);
    if (!self)
        co_return;
    // A token belongs to the server that issued it: if another server was
    // chosen meanwhile, the two must never be paired.
    if (self->current().server != server)
        throw StateError(QStringLiteral("The server changed while signing in. Please sign in again."));
    co_await store->saveSession(result.token, result.account, result.mustChangePassword);
    if (!self)
        co_return;
    const SessionState now = self->current();
    if (now.server != server)
        throw StateError(QStringLiteral("The server changed while signing in. Please sign in again."));
    const SessionState adopted{server, result.token, result.account, result.mustChangePassword};
    self->followWrites(adopted);
    self->setData(adopted);
}

QCoro::Task<void> SessionController::signInEmployee(QString code, QString password)
{
    const SessionState now = current();
    const ApiClient api = client(now);
    co_await adopt(api.employeeLogin(code.trimmed(), password), *now.server);
}

QCoro::Task<void> SessionController::signInStaff(QString username, QString password)
{
    const SessionState now = current();
    const ApiClient api = client(now);
    co_await adopt(api.staffLogin(username.trimmed(), password), *now.server);
}

QCoro::Task<void> SessionController::setupFirstAdmin(QString name, QString username, QString password)
{
    const SessionState now = current();
    const ApiClient api = client(now);
    co_await adopt(api.setupFirstAdmin(name.trimmed(), username.trimmed(), password), *now.server);
}

QCoro::Task<void> SessionController::changePassword(QString currentPassword, QString newPassword)
{
    QPointer<SessionController> self(this);
    const ApiClient api = client(current());
    co_await api.changePassword(currentPassword, newPassword);
    if (!self)
        co_return;
    co_await self->passwordChanged();
}

QCoro::Task<void> SessionController::passwordChanged()
{
    QPointer<SessionController> self(this);
    const std::shared_ptr<SessionStore> store = ref().read(sessionStoreProvider);
    const SessionState now = current();
    if (!now.signedIn())
        throw StateError(QStringLiteral("Not signed in"));
    co_await store->saveSession(*now.token, *now.account, false);
    if (!self)
        co_return;
    SessionState changed = self->current();
    if (changed.token != now.token || changed.account != now.account)
        co_return; // another operation replaced the session meanwhile; it wins
    changed.mustChangePassword = false;
    self->setData(changed);
}

QCoro::Task<bool> SessionController::serverAsksForNewPassword()
{
    const ApiClient api = client(current());
    const CurrentAccount fresh = co_await api.me();
    co_return fresh.mustChangePassword;
}

void SessionController::followWrites(const SessionState &session)
{
    QString account;
    if (session.server && session.account)
        account = session.server->toString() + QLatin1Char(' ') + session.account->id;
    ref().read(writeLedgerProvider)->follow(account);
}

QCoro::Task<void> SessionController::signOut()
{
    QPointer<SessionController> self(this);
    const std::shared_ptr<SessionStore> store = ref().read(sessionStoreProvider);
    const SessionState before = current();
    co_await store->clearSession();
    if (!self)
        co_return;
    // The session ends here, whatever the server does: the writes still on
    // their way or being checked end with it, unsaid.
    self->ref().read(writeLedgerProvider)->endAll();
    self->followWrites(SessionState{});
    self->setData(SessionState{self->current().server, std::nullopt, std::nullopt, false});
    if (!before.server || !before.token)
        co_return;
    // The server is told in the background, briefly; signing out works
    // offline and against a server that refuses or is slow all the same.
    const ApiClient api(*before.server, before.token, self->ref().read(httpClientProvider),
                        std::min(self->ref().read(responseLimitProvider), kSignOutLimit));
    auto tell = [](ApiClient api) -> QCoro::Task<void> {
        try {
            auto telling = api.logout();
            co_await std::move(telling);
        } catch (...) {
        }
    };
    tell(api);
}

} // namespace vuv

namespace vuv {

const AsyncNotifierProvider<SessionController> sessionProvider{Lifetime::KeepAlive};

} // namespace vuv
