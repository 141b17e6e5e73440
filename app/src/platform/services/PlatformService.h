#pragma once

#include <QObject>

#include <memory>
#include <vector>

namespace vuv {

// The seven kinds of system service the host hands to the application, in the
// order the host registers them.
enum class ServiceKind {
    FileDialogs,
    LocalNotifications,
    SecureStorage,
    TimeZone,
    BiometricAuth,
    Printing,
    Share,
};

const char *serviceKindName(ServiceKind kind);

// One system service. Implementations live in platform/linux/ (the real ones)
// and in the tests (doubles).
class PlatformService : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual ServiceKind kind() const = 0;
};

// What the host registers the services with.
class PlatformRegistry
{
public:
    virtual ~PlatformRegistry() = default;
    virtual void registerService(std::unique_ptr<PlatformService> service) = 0;
};

// The registry the application reads its services from.
class PlatformServices final : public PlatformRegistry
{
public:
    void registerService(std::unique_ptr<PlatformService> service) override;

    PlatformService *service(ServiceKind kind) const;
    template<typename T>
    T *get() const
    {
        for (const auto &s : m_services)
            if (auto *t = qobject_cast<T *>(s.get()))
                return t;
        return nullptr;
    }

private:
    std::vector<std::unique_ptr<PlatformService>> m_services;
};

} // namespace vuv
