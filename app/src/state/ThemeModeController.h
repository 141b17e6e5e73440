#pragma once

#include "platform/providers/Providers.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace vuv {

enum class ThemeMode { system, light, dark };

// "system", "light", "dark": the names kept in the keychain.
QString themeModeName(ThemeMode mode);
// The mode whose name is exactly `name`; none for anything else.
std::optional<ThemeMode> themeModeFromName(const QString &name);

// The theme mode the root view applies and the account screen changes. It is
// "system" at every start and becomes the saved mode once the keychain
// answers; failures of the keychain are ignored both ways.
class ThemeModeController : public Notifier<ThemeMode>
{
    Q_OBJECT
public:
    ThemeMode build() override;
    // Applies at once; the keychain write happens in the background.
    void set(ThemeMode mode);

private:
    QCoro::Task<void> restore();
    // A choice made before the saved mode arrived wins over it.
    bool m_chosen = false;
};

extern const NotifierProvider<ThemeModeController> themeModeProvider;

} // namespace vuv
