#pragma once

#include "features/employee/garden/GardenPrefs.h"
#include "features/employee/garden/GardenPrefsStore.h"
#include "platform/providers/Providers.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vuv::employee {

namespace detail {
QCoro::Task<std::shared_ptr<GardenPrefsStore>> openGardenStore(Ref ref);
std::optional<QString> signedInAccountId(Ref ref);
} // namespace detail

// The garden database, opened once on first use and kept for the whole run
// (an in-memory one when the file cannot be used; opening never fails).
extern const FutureProvider<std::shared_ptr<GardenPrefsStore>> gardenStoreProvider;

// The id of the account signed in now, kept while the session reloads or
// after a failed reload; none while it restores or when nobody is signed in.
// Only a change of account tells its watchers, not a new token.
extern const Provider<std::optional<QString>> signedInAccountIdProvider;

// The signed-in account's garden preferences. The defaults while the store
// opens and while nobody is signed in; rebuilt from the store when the
// account changes or the store opens.
class GardenPrefsController : public Notifier<GardenPrefs>
{
    Q_OBJECT
public:
    GardenPrefs build() override;

    // Applies `change` at once and saves the result for the signed-in
    // account. Without an open store or an account the change lives in memory
    // until the next rebuild. A failed save throws SqliteError after the state
    // has changed; the stored rows stay as they were.
    void update(const std::function<GardenPrefs(const GardenPrefs &)> &change);
};

extern const NotifierProvider<GardenPrefsController> gardenPrefsProvider;

} // namespace vuv::employee
