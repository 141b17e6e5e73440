#pragma once

#include "platform/accessibility/Accessibility.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include <optional>

namespace vuv {

// Follows the freedesktop settings portal (org.freedesktop.portal.Settings on
// the session bus): org.gnome.desktop.interface "enable-animations" and
// "text-scaling-factor", org.freedesktop.appearance "color-scheme", read once
// followDesktop() is called and kept current through SettingChanged. Without a
// portal (no bus, no service, a key it does not know) the defaults stay: motion
// on, scale 1.0, no preference.
class PortalAccessibility final : public Accessibility
{
    Q_OBJECT
public:
    // Reaches the session bus only once followDesktop() is called.
    explicit PortalAccessibility(QObject *parent = nullptr);
    // Follows the portal on `bus` (tests use a private one) from the start.
    explicit PortalAccessibility(const QDBusConnection &bus, QObject *parent = nullptr);

    void followDesktop() override;

    // Finishes when the first reading of all three settings is done.
    QCoro::Task<void> ready();

signals:
    void settled();

private slots:
    void onSettingChanged(const QDBusMessage &message);

private:
    QCoro::Task<void> readAll();
    QCoro::Task<std::optional<QVariant>> readSetting(QString ns, QString key);
    void apply(const QString &ns, const QString &key, const QVariant &value);

    std::optional<QDBusConnection> m_bus;
    bool m_following = false;
    bool m_ready = false;
};

} // namespace vuv
