#include "main/AppEntry.h"

#include "features/device/biometric/BiometricService.h"
#include "features/employee/reminders/ReminderService.h"
#include "features/root/AppStart.h"
#include "platform/accessibility/Accessibility.h"
#include "platform/services/BiometricAuth.h"
#include "platform/services/FileDialogs.h"
#include "platform/services/HostServiceProviders.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/PlatformService.h"
#include "platform/services/Printing.h"
#include "platform/services/SecureStorage.h"
#include "platform/services/Share.h"
#include "platform/services/TimeZoneQuery.h"

#include <QMainWindow>

namespace vuv {

int runApp(QMainWindow &window, PlatformServices &services, std::shared_ptr<std::future<LocalStore>> storeOpening)
{
    // (Fonts are registered family by family as the pages first ask for them.)
    // A store that cannot be opened is explained in the window, and the
    // program then ends with a failure status when it is closed.
    startApp(window, services.get<SecureStorage>(),
             {{},
              {biometricAuthProvider.overrideWithValue(services.get<BiometricAuth>()),
               printingProvider.overrideWithValue(services.get<Printing>()),
               fileDialogsProvider.overrideWithValue(services.get<FileDialogs>()),
               shareProvider.overrideWithValue(services.get<Share>()),
               localNotificationsProvider.overrideWithValue(services.get<LocalNotifications>()),
               employee::timeZoneQueryProvider.overrideWithValue(services.get<TimeZoneQuery>())},
              std::move(storeOpening)});
    return 0;
}

void followDesktop()
{
    Accessibility::instance().followDesktop();
}

} // namespace vuv
