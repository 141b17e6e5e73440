/*
 * Names the service kinds and keeps the registered services in one owning list, at most one per
 * kind, searched linearly by comparing kind().
 */
#include "platform/services/PlatformService.h"

namespace vuv {

const char *serviceKindName(ServiceKind kind)
{
    switch (kind) {
    case ServiceKind::FileDialogs:
        return "file dialogs";
    case ServiceKind::LocalNotifications:
        return "local notifications";
    case ServiceKind::SecureStorage:
        return "secure storage";
    case ServiceKind::TimeZone:
        return "time zone";
    case ServiceKind::BiometricAuth:
        return "biometric authentication";
    case ServiceKind::Printing:
        return "printing";
    case ServiceKind::Share:
        return "share";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "unknown";
}

void PlatformServices::registerService(std::unique_ptr<PlatformService> service)
{
    // A second registration of a kind replaces the first; the host registers each once.
    for (auto &s : m_services) {
        if (s->kind() == service->kind()) {
            // The move destroys the service held here, so a pointer obtained earlier from
            // service() or get() must not be used afterwards.
            s = std::move(service);
            return;
        }
    }
    m_services.push_back(std::move(service));
}

PlatformService *PlatformServices::service(ServiceKind kind) const
{
    for (const auto &s : m_services)
        if (s->kind() == kind)
            return s.get();
    return nullptr;
}

} // namespace vuv
