#pragma once

#include "models/Account.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace vuv {

class SecureStorage;

// What survives a restart of the session: all of it lives in the secure store.
struct StoredSession
{
    std::optional<QString> serverUrl;
    std::optional<QString> token;
    std::optional<Account> account;
    bool mustChangePassword = false;

    bool operator==(const StoredSession &) const = default;
};

// The session, the server address and two local preferences in the system
// keychain, one text per "vuv." key. Failures of the store reach the caller
// unchanged; writes and deletes go one key at a time, in a fixed order.
class SessionStore
{
public:
    static inline const QString kServerUrl = QStringLiteral("vuv.server_url");
    static inline const QString kToken = QStringLiteral("vuv.token");
    static inline const QString kAccount = QStringLiteral("vuv.account");
    static inline const QString kMustChangePassword = QStringLiteral("vuv.must_change_password");
    static inline const QString kTheme = QStringLiteral("vuv.theme");
    static inline const QString kBiometric = QStringLiteral("vuv.biometric");

    // The storage must outlive the store (both live as long as the application).
    explicit SessionStore(SecureStorage &storage) : m_storage(storage) {}

    QCoro::Task<StoredSession> load();
    QCoro::Task<void> saveSession(QString token, Account account, bool mustChangePassword);
    QCoro::Task<void> saveServer(QString uri);
    // Drops token, account and flag; the server address and preferences stay.
    QCoro::Task<void> clearSession();

    QCoro::Task<std::optional<QString>> loadTheme();
    QCoro::Task<void> saveTheme(QString name);
    QCoro::Task<std::optional<QString>> loadBiometric();
    QCoro::Task<void> saveBiometric(QString value);

private:
    SecureStorage &m_storage;
};

} // namespace vuv
