/*
 * Keeps the garden preferences of the signed-in account. The controller watches two sources, the
 * account id taken from the session and the store once it is open, and builds its state again when
 * either changes. update() goes the other way: it changes the state first and then writes it to
 * the store.
 */
#include "features/employee/providers/GardenProviders.h"

#include "data/sqlite/Sqlite.h"
#include "state/SessionController.h"
#include "widgets/Attempt.h"
#include "widgets/ErrorText.h"

#include <QtDebug>

namespace vuv::employee {

namespace detail {

QCoro::Task<std::shared_ptr<GardenPrefsStore>> openGardenStore(Ref)
{
    co_return std::make_shared<GardenPrefsStore>(GardenPrefsStore::open());
}

std::optional<QString> signedInAccountId(Ref ref)
{
    const AsyncValue<SessionState> session = ref.watch(sessionProvider);
    const SessionState *value = session.valueOrNull();
    // No session value yet and a session without an account both count as nobody signed in.
    if (!value || !value->account)
        return std::nullopt;
    return value->account->id;
}

} // namespace detail

namespace {

std::shared_ptr<GardenPrefsStore> openStore(const AsyncValue<std::shared_ptr<GardenPrefsStore>> &store)
{
    // Null while the store has no value, so callers need a single check.
    return store.hasValue() ? store.value() : nullptr;
}

} // namespace

GardenPrefs GardenPrefsController::build()
{
    const std::optional<QString> account = ref().watch(signedInAccountIdProvider);
    const std::shared_ptr<GardenPrefsStore> store = openStore(ref().watch(gardenStoreProvider));
    // Default preferences stand in until both are there; as both are watched, their arrival runs
    // build() again and loads the saved ones.
    if (!account || !store)
        return {};
    Attempt<GardenPrefs> loaded = attemptNow([&] { return store->load(*account); });
    if (!loaded.error)
        return std::move(*loaded.value);
    // An unreadable table costs the employee their garden settings for now,
    // not the screens that show them.
    const std::optional<SqliteError> unreadable = errorAs<SqliteError>(loaded.error);
    // Only a database error falls back to the defaults; any other failure is passed on.
    if (!unreadable)
        std::rethrow_exception(loaded.error);
    qWarning().noquote() << "Garden preferences could not be read:" << unreadable->message();
    return {};
}

void GardenPrefsController::update(const std::function<GardenPrefs(const GardenPrefs &)> &change)
{
    const GardenPrefs next = change(state());
    setState(next);
    // Read, not watched: this is a single action and must not subscribe to anything. Without a
    // store or an account the change stays in the state and is not saved.
    const std::shared_ptr<GardenPrefsStore> store = openStore(ref().read(gardenStoreProvider));
    const std::optional<QString> account = ref().read(signedInAccountIdProvider);
    if (store && account)
        store->save(*account, next);
}

} // namespace vuv::employee

namespace vuv::employee {

const FutureProvider<std::shared_ptr<GardenPrefsStore>> gardenStoreProvider{&detail::openGardenStore,
                                                                            Lifetime::KeepAlive};
const Provider<std::optional<QString>> signedInAccountIdProvider{&detail::signedInAccountId};
const NotifierProvider<GardenPrefsController> gardenPrefsProvider{Lifetime::KeepAlive};

} // namespace vuv::employee
