/*
 * Keeps the session between runs as text values in the secure storage, each under its own key.
 * Every method is a coroutine that awaits one storage call after another, so keys change singly
 * and not as a unit. The account is held as JSON, which saveSession writes and load turns back
 * into an Account through readAccount.
 */
#include "data/session/SessionStore.h"

#include "Errors.h"
#include "platform/services/SecureStorage.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace vuv {

namespace {

Account readAccount(const QString &text)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw FormatError(QStringLiteral("The saved account is not valid JSON: ") + error.errorString());
    // Valid JSON of another shape, such as `[]`, gets past the parse check and is refused here.
    if (!doc.isObject())
        throw FormatError(QStringLiteral("The saved account is not a JSON object."));
    return Account::fromJson(doc.object());
}

} // namespace

QCoro::Task<StoredSession> SessionStore::load()
{
    StoredSession s;
    s.serverUrl = co_await m_storage.read(kServerUrl);
    s.token = co_await m_storage.read(kToken);
    const std::optional<QString> account = co_await m_storage.read(kAccount);
    const std::optional<QString> flag = co_await m_storage.read(kMustChangePassword);
    // Parsed only after all four reads; a damaged account throws FormatError, and the caller then
    // gets no part of the session.
    if (account)
        s.account = readAccount(*account);
    // An absent flag compares unequal, so anything but exactly "true" loads as false.
    s.mustChangePassword = flag == QStringLiteral("true");
    co_return s;
}

// The arguments come by value so that they live in the coroutine's frame across each co_await.
QCoro::Task<void> SessionStore::saveSession(QString token, Account account, bool mustChangePassword)
{
    co_await m_storage.write(kToken, token);
    co_await m_storage.write(kAccount,
                             QString::fromUtf8(QJsonDocument(account.toJson()).toJson(QJsonDocument::Compact)));
    co_await m_storage.write(kMustChangePassword,
                             mustChangePassword ? QStringLiteral("true") : QStringLiteral("false"));
}

QCoro::Task<void> SessionStore::saveServer(QString uri)
{
    co_await m_storage.write(kServerUrl, uri);
}

QCoro::Task<void> SessionStore::clearSession()
{
    co_await m_storage.remove(kToken);
    co_await m_storage.remove(kAccount);
    co_await m_storage.remove(kMustChangePassword);
}

QCoro::Task<std::optional<QString>> SessionStore::loadTheme()
{
    co_return co_await m_storage.read(kTheme);
}

QCoro::Task<void> SessionStore::saveTheme(QString name)
{
    co_await m_storage.write(kTheme, name);
}

QCoro::Task<std::optional<QString>> SessionStore::loadBiometric()
{
    co_return co_await m_storage.read(kBiometric);
}

QCoro::Task<void> SessionStore::saveBiometric(QString value)
{
    co_await m_storage.write(kBiometric, value);
}

} // namespace vuv
