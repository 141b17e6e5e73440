#pragma once

#include "data/api/AccountRecords.h"
#include "platform/providers/Providers.h"
#include "state/SessionState.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <chrono>

namespace vuv {

class ApiClient;

// How long the server is given to hear of a sign-out.
inline constexpr std::chrono::milliseconds kSignOutLimit{5000};

// What probing a typed server address found.
struct ServerProbe
{
    QUrl uri; // the normalised address
    ServerHealth health;
    std::chrono::microseconds latency{0}; // from the start of the probe until the answer was read
};

// The session: restored from the keychain at start, checked against the
// server, and changed by the sign-in screens. Each operation sets the state
// only when it ends, so a failure leaves the session as it was; failures reach
// the caller unchanged.
class SessionController : public AsyncNotifier<SessionState>
{
    Q_OBJECT
public:
    // The restore. Whatever its own steps meet (a keychain that fails or does
    // not answer in time, an answer to "/api/me" that cannot be read), it ends
    // with a session the router can act on and writes one debug line; it never
    // ends in an error.
    QCoro::Task<SessionState> build() override;

    // The restore once more, for a keyring the person declined to unlock at
    // start: the session it finds replaces the signed-out one, unless the
    // person connected or signed in meanwhile. Never ends in an error.
    QCoro::Task<void> readKeyringAgain();

    // Normalises and asks the server's health; changes nothing.
    QCoro::Task<ServerProbe> probe(QString typed);
    // Makes the probed server the one in use, dropping any earlier session.
    // Answers whether that server still needs its first administrator.
    QCoro::Task<bool> connect(ServerProbe probe);
    QCoro::Task<void> signInEmployee(QString code, QString password);
    QCoro::Task<void> signInStaff(QString username, QString password);
    QCoro::Task<void> setupFirstAdmin(QString name, QString username, QString password);
    // Tells the server the new password, then keeps the session without the
    // password-change flag. A failure leaves the session as it was; when it
    // is a lost answer (writeAnswerLost) the server may have changed the
    // password all the same.
    QCoro::Task<void> changePassword(QString currentPassword, QString newPassword);
    // The second half of changePassword, for a change seen done after its
    // answer was lost.
    QCoro::Task<void> passwordChanged();
    // Whether the server still asks this session for a new password (it
    // stops once a change is done): reads "/api/me".
    QCoro::Task<bool> serverAsksForNewPassword();
    // Ends the session as soon as the keychain forgot it, never waiting for
    // the server, which is told in the background (within kSignOutLimit;
    // its failure changes nothing). The writes of the session end with it.
    // A keychain failure reaches the caller and leaves the session as it was.
    QCoro::Task<void> signOut();

private:
    // A call made with `token` met a 401 (HttpClient::sessionRefused).
    void sessionRefused(const QString &token);
    // Ends the session the server refused, as a 401 at start does: the saved
    // token and account go, the server stays, and what waits on this computer
    // (drafts, the outbox) stays with the account for its next sign-in.
    QCoro::Task<void> endRefusedSession(QString token);
    // The session's writes (WriteLedger) belong to this account.
    void followWrites(const SessionState &session);
    // What a finished restore leaves behind besides the session itself.
    void adoptRestored(const SessionState &session, const std::optional<QString> &savedServer);
    SessionState current() const;
    ApiClient client(const SessionState &session) const;
    QCoro::Task<void> adopt(QCoro::Task<SessionResult> signIn, QUrl server);
};

extern const AsyncNotifierProvider<SessionController> sessionProvider;

} // namespace vuv
