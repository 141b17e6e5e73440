/*
 * Holds the current theme mode and keeps its name in the session store. build starts restore in
 * the background and returns system at once; a saved name replaces that later, unless set was
 * called first.
 */
#include "state/ThemeModeController.h"

#include "platform/async/RunDetached.h"
#include "state/CoreProviders.h"

#include <QPointer>

namespace vuv {

QString themeModeName(ThemeMode mode)
{
    switch (mode) {
    case ThemeMode::light:
        return QStringLiteral("light");
    case ThemeMode::dark:
        return QStringLiteral("dark");
    case ThemeMode::system:
        break;
    }
    return QStringLiteral("system");
}

std::optional<ThemeMode> themeModeFromName(const QString &name)
{
    // Searching through themeModeName keeps both directions in step, but a new mode must also join
    // this list or its saved name is not recognised.
    for (ThemeMode mode : {ThemeMode::system, ThemeMode::light, ThemeMode::dark})
        if (themeModeName(mode) == name)
            return mode;
    return std::nullopt;
}

namespace {
void ignore(std::exception_ptr) {}

// Takes the store and name by value, so the write needs nothing from the controller once started.
QCoro::Task<void> save(std::shared_ptr<SessionStore> store, QString name)
{
    co_await store->saveTheme(std::move(name));
}
} // namespace

ThemeMode ThemeModeController::build()
{
    runDetached(this, restore(), &ignore);
    return ThemeMode::system;
}

QCoro::Task<void> ThemeModeController::restore()
{
    QPointer<ThemeModeController> self(this);
    const std::shared_ptr<SessionStore> store = ref().read(sessionStoreProvider);
    const std::optional<QString> saved = co_await store->loadTheme();
    // The controller may be gone after the wait, so self is tested before m_chosen is read.
    if (!self || self->m_chosen || !saved)
        co_return;
    if (const std::optional<ThemeMode> mode = themeModeFromName(*saved))
        self->setState(*mode);
}

void ThemeModeController::set(ThemeMode mode)
{
    m_chosen = true;
    setState(mode);
    runGuarded(
        [this, mode] { runDetached(nullptr, save(ref().read(sessionStoreProvider), themeModeName(mode)), &ignore); },
        &ignore);
}

} // namespace vuv

namespace vuv {

const NotifierProvider<ThemeModeController> themeModeProvider{Lifetime::KeepAlive};

} // namespace vuv
