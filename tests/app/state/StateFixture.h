#pragma once

// What the state tests share: a container over the in-memory keychain, a
// local store in a temporary folder, a stepping clock and a real HTTP server.

#include "FakeClock.h"
#include "FixedSession.h"
#include "MemorySecureStorage.h"
#include "Settle.h"
#include "TestServer.h"

#include "data/api/CurlSession.h"
#include "data/local/LocalStore.h"
#include "platform/providers/Providers.h"
#include "state/CoreProviders.h"
#include "state/SessionController.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QtGlobal>

#include <memory>
#include <optional>

#include <sqlite3.h>

namespace vuv::test {

// The store as a full disk leaves it: capped at the pages it has, and every
// table's room taken by rows of another account ('full'), so that each write
// of a report fails with SQLITE_FULL ("database or disk is full") while reads
// go on working.
inline void fillLocalStore(LocalStore &store)
{
    sqlite::Database &db = store.database();
    db.exec(QStringLiteral("PRAGMA max_page_count = ") + *db.queryText(QStringLiteral("PRAGMA page_count")));
    int row = 0;
    for (const QString &table : {QStringLiteral("drafts"), QStringLiteral("outbox")}) {
        const QString extra = table == u"drafts" ? QStringLiteral("''") : QStringLiteral("'', NULL, NULL");
        for (int size = 2048; size > 0;) {
            try {
                db.exec(QStringLiteral("INSERT INTO %1 VALUES(printf('%%.*c', %2, 's'), 'full', '%3', "
                                       "printf('%%.*c', %2, 'x'), %4)")
                            .arg(table)
                            .arg(size)
                            .arg(++row)
                            .arg(extra));
            } catch (const SqliteError &e) {
                if (e.code() != SQLITE_FULL)
                    throw;
                size /= 2;
            }
        }
    }
}

// On a full disk even a removal fails: its journal needs room the disk does
// not have. A capped file frees pages when rows go, so each removal of an
// outbox row here first writes a row there is no room for, and fails with
// SQLITE_FULL as the disk would. Until roomAgain().
inline void refuseOutboxRemovals(LocalStore &store)
{
    store.database().exec(QStringLiteral("CREATE TEMP TRIGGER outbox_needs_room BEFORE DELETE ON main.outbox BEGIN "
                                         "INSERT INTO drafts VALUES('room', 'room', old.report_date, "
                                         "printf('%.*c', 65536, 'r'), ''); END"));
}

inline void roomAgain(LocalStore &store)
{
    store.database().exec(QStringLiteral("DROP TRIGGER IF EXISTS temp.outbox_needs_room"));
    store.database().exec(QStringLiteral("DELETE FROM drafts WHERE account_id = 'full'"));
}

inline const QString kToken = QStringLiteral("tok-5ecret-77");

inline Account employeeAccount(const QString &id = QStringLiteral("e1"),
                               const QString &name = QStringLiteral("Asha Rao"))
{
    return Account{id, QStringLiteral("EMP001"), name, Role::employee, QStringLiteral("Site")};
}

inline Account staffAccount()
{
    return Account{QStringLiteral("s1"), QStringLiteral("meera"), QStringLiteral("Meera Iyer"), Role::hr, {}};
}

inline QByteArray accountAnswer(const Account &account, bool mustChange)
{
    return QJsonDocument(QJsonObject{{"account", account.toJson()}, {"mustChangePassword", mustChange}})
        .toJson(QJsonDocument::Compact);
}

inline QByteArray sessionAnswer(const QString &token, const Account &account, bool mustChange)
{
    return QJsonDocument(
               QJsonObject{{"token", token}, {"account", account.toJson()}, {"mustChangePassword", mustChange}})
        .toJson(QJsonDocument::Compact);
}

inline Reply jsonReply(int status, const QByteArray &body)
{
    return Reply::raw(status, "application/json", body);
}

// Collects the warning and debug lines written while it lives.
class LogCapture
{
public:
    LogCapture() : m_previous(qInstallMessageHandler(&LogCapture::handle)) { s_current = this; }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    QStringList lines;

private:
    static void handle(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (s_current)
            s_current->lines << message;
    }
    static inline LogCapture *s_current = nullptr;
    QtMessageHandler m_previous;
};

struct StateHarness
{
    FakeClock clock;
    ScopedClock useClock{clock};
    TestServer server;
    MemorySecureStorage storage;
    QTemporaryDir dir;
    std::optional<LocalStore> local;
    std::unique_ptr<ProviderContainer> container;

    StateHarness() { local.emplace(LocalStore::open(dir.path())); }

    ProviderContainer &start(QList<Override> extra = {})
    {
        QList<Override> overrides{secureStorageProvider.overrideWithValue(&storage),
                                  localStoreProvider.overrideWithValue(&*local)};
        overrides += extra;
        container = std::make_unique<ProviderContainer>(overrides);
        return *container;
    }

    static Override fixedSession(SessionState session)
    {
        return sessionProvider.overrideWith([session]() -> std::unique_ptr<SessionController> {
            return std::make_unique<FixedSessionController>(session);
        });
    }

    // Delivers what is queued, and what the server answers meanwhile, until
    // nothing more arrives for a few rounds. Quiet only once no request came
    // and every answer has reached its page: on a loaded machine an answer
    // can take many rounds to arrive.
    void settle()
    {
        int quiet = 0;
        for (int round = 0; round < 200 && quiet < 3; ++round) {
            const int before = server.count();
            deliverQueued();
            clock.advance(50);
            QTest::qWait(5);
            deliverQueued();
            quiet = server.count() == before && detail::CurlSession::openCalls() == 0 ? quiet + 1 : 0;
        }
    }

    static Override noDefaultServer() { return defaultServerProvider.overrideWithValue(std::nullopt); }

    // An account's rows in the local store, as kept for this harness's server.
    LocalAccount here(const QString &id) const { return LocalAccount{server.url().toString(), id}; }

    SessionState signedInAs(const Account &account) const { return SessionState{server.url(), kToken, account, false}; }
};

} // namespace vuv::test
