// The draft and outbox rows of the local store, whatever bytes a row holds
// (a damaged file, another version's payload). The first byte chooses the
// table; the rest up to the first zero byte is the payload (stored as raw
// bytes), and what follows is the outbox row's last error.

#include "FuzzInput.h"
#include "data/local/LocalStore.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

vuv::LocalStore &store()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/vuv_fuzz_store_XXXXXX"));
    static vuv::LocalStore s = [] {
        vuv::LocalStore opened = vuv::LocalStore::open(dir.path());
        // Durability is not under test here, and a sync per row would leave a
        // run a few hundred rows a second.
        opened.database().exec(QStringLiteral("PRAGMA synchronous=OFF"));
        return opened;
    }();
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace vuv;
    if (size < 1)
        return 0;
    const QByteArray rest = fuzz::bytes(data + 1, size - 1);
    const qsizetype zero = rest.indexOf('\0');
    const QByteArray payload = zero < 0 ? rest : rest.left(zero);
    const std::optional<QByteArray> lastError = zero < 0 ? std::nullopt : std::optional(rest.mid(zero + 1));
    const LocalAccount account{QStringLiteral("https://hr.example.com"), QStringLiteral("acc")};
    const QString day = QStringLiteral("2025-05-02");

    LocalStore &s = store();
    auto &db = s.database();
    if (data[0] & 1) {
        db.run(QStringLiteral("INSERT OR REPLACE INTO outbox(server, account_id, report_date, payload, queued_at, "
                              "last_error) VALUES(?,?,?,?,'now',?)"),
               account.server, account.id, day, payload, lastError);
        // A bad row is skipped, never thrown: one bad row may not hold back the others.
        const QList<OutboxItem> items = s.outbox(account);
        for (const OutboxItem &item : items)
            (void)DprInput::fromJson(item.input.toJson());
        db.run(QStringLiteral("DELETE FROM outbox"));
    } else {
        db.run(QStringLiteral("INSERT OR REPLACE INTO drafts VALUES(?,?,?,?,'now')"), account.server, account.id, day,
               payload);
        fuzz::expectOwnErrors([&] { (void)s.draft(account, day); });
        db.run(QStringLiteral("DELETE FROM drafts"));
    }
    return 0;
}
