/*
 * Feeds the desktop's animation, text scale and colour scheme settings into the Accessibility
 * base. followDesktop() subscribes to change signals and then starts a coroutine that reads the
 * three keys one after another; both routes end in apply(), which checks the value and calls the
 * base's setters. ready() waits on the flag and signal that close the first reading, whether or
 * not each key could be read.
 */
#include "platform/accessibility/PortalAccessibility.h"

#include "platform/async/RunDetached.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDebug>
#include <QPointer>
#include <qcorodbus.h>

namespace vuv {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kInterfaceNs = QStringLiteral("org.gnome.desktop.interface");
const QString kAppearanceNs = QStringLiteral("org.freedesktop.appearance");
const QString kAnimations = QStringLiteral("enable-animations");
const QString kTextScale = QStringLiteral("text-scaling-factor");
const QString kColorScheme = QStringLiteral("color-scheme");

// The older Read method wraps the value in one more variant than ReadOne.
QVariant unwrap(QVariant v)
{
    // ReadOne's value takes one pass and Read's two; the limit of 4 keeps a deeply nested reply
    // from prolonging the loop.
    for (int depth = 0; depth < 4 && v.metaType() == QMetaType::fromType<QDBusVariant>(); ++depth)
        v = qvariant_cast<QDBusVariant>(v).variant();
    return v;
}

} // namespace

PortalAccessibility::PortalAccessibility(QObject *parent) : Accessibility(parent) {}

// The bus is stored before following starts, so followDesktop() keeps it and does not open the
// session bus.
PortalAccessibility::PortalAccessibility(const QDBusConnection &bus, QObject *parent)
    : Accessibility(parent), m_bus(bus)
{
    followDesktop();
}

void PortalAccessibility::followDesktop()
{
    // A second call would connect the signal twice and read everything again.
    if (m_following)
        return;
    m_following = true;
    if (!m_bus)
        m_bus = QDBusConnection::sessionBus();
    if (!m_bus->isConnected()) {
        m_ready = true;
        return;
    }
    // Subscribing comes before reading, so a change made during the first reading is not missed.
    // If it fails, the settings are still read once.
    const bool ok = m_bus->connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                                   SLOT(onSettingChanged(QDBusMessage)));
    if (!ok)
        qWarning("VUV: cannot follow changes of the desktop settings");
    runDetached(this, readAll(), [](std::exception_ptr e) { logError(e, "reading the desktop settings"); });
}

QCoro::Task<void> PortalAccessibility::ready()
{
    if (m_ready)
        co_return;
    co_await qCoro(this, &PortalAccessibility::settled);
}

QCoro::Task<void> PortalAccessibility::readAll()
{
    // The object may be destroyed while a reply is pending, so the guard is checked before its
    // members are used again.
    QPointer<PortalAccessibility> self(this);
    const std::pair<QString, QString> keys[] = {
        {kInterfaceNs, kAnimations}, {kInterfaceNs, kTextScale}, {kAppearanceNs, kColorScheme}};
    for (const auto &[ns, key] : keys) {
        const std::optional<QVariant> value = co_await readSetting(ns, key);
        if (!self)
            co_return;
        if (value)
            apply(ns, key, *value);
    }
    // Set before the signal, so a ready() called from a slot of settled() returns at once.
    m_ready = true;
    emit settled();
}

// The strings are taken by value because the coroutine frame must own them across its suspensions.
QCoro::Task<std::optional<QVariant>> PortalAccessibility::readSetting(QString ns, QString key)
{
    // ReadOne is the current method; portals older than version 2 only have Read.
    const QString methods[] = {QStringLiteral("ReadOne"), QStringLiteral("Read")};
    for (const QString &method : methods) {
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
        call << ns << key;
        const QDBusMessage reply = co_await m_bus->asyncCall(call, 5000);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            co_return unwrap(reply.arguments().constFirst());
        // Only an unknown method is worth trying under the older name. Other errors end here, so a
        // silent portal costs one timeout of 5000 ms, not two.
        if (reply.errorName() != QLatin1String("org.freedesktop.DBus.Error.UnknownMethod"))
            co_return std::nullopt;
    }
    co_return std::nullopt;
}

void PortalAccessibility::onSettingChanged(const QDBusMessage &message)
{
    const QVariantList args = message.arguments();
    if (args.size() != 3)
        return;
    apply(args.at(0).toString(), args.at(1).toString(), unwrap(args.at(2)));
}

void PortalAccessibility::apply(const QString &ns, const QString &key, const QVariant &value)
{
    // The desktop says whether animations are on, the opposite of reduced motion, hence the
    // negation. A value that is not a real bool is ignored.
    if (ns == kInterfaceNs && key == kAnimations && value.metaType() == QMetaType::fromType<bool>()) {
        setSystemReducedMotion(!value.toBool());
    } else if (ns == kInterfaceNs && key == kTextScale && value.canConvert<double>()) {
        bool ok = false;
        const double scale = value.toDouble(&ok);
        if (ok)
            setSystemTextScale(scale);
    } else if (ns == kAppearanceNs && key == kColorScheme) {
        // 1 is dark and 2 is light; other numbers mean no preference, and a value that is no
        // number changes nothing.
        bool ok = false;
        const uint scheme = value.toUInt(&ok);
        if (ok)
            setSystemColorScheme(scheme == 1   ? ColorScheme::Dark
                                 : scheme == 2 ? ColorScheme::Light
                                               : ColorScheme::NoPreference);
    }
}

} // namespace vuv
