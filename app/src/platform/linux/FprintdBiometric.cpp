/*
 * Verifies a fingerprint by talking to fprintd over D-Bus without blocking the calling thread.
 * verify() finds a device with an enrolled finger, claims it, listens for its status, starts the
 * scan, waits, then stops and releases in that order. Its FprintVerify session is where status
 * signals, the timeout and cancel() meet: whichever finishes it first sets the outcome. The
 * coroutine checks the session between steps, since it may be finished during any of the calls.
 */
#include "platform/linux/FprintdBiometric.h"

#include "platform/clock/Clock.h"

#include <QCoroDBusPendingCall>
#include <QCoroSignal>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>

#include <pwd.h>
#include <unistd.h>

#include <memory>

namespace vuv {

namespace {

const QString kFprintService = QStringLiteral("net.reactivated.Fprint");
const QString kFprintManagerPath = QStringLiteral("/net/reactivated/Fprint/Manager");
const QString kFprintManager = QStringLiteral("net.reactivated.Fprint.Manager");
const QString kFprintDevice = QStringLiteral("net.reactivated.Fprint.Device");

// Takes the bus by value: a verification may outlive the service object.
QCoro::Task<QDBusMessage> callFprintd(QDBusConnection bus, QString path, QString interface, QString method,
                                      QVariantList args = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(kFprintService, path, interface, method);
    message.setArguments(args);
    // A call that times out comes back as an error reply, which failed() recognises, so callers
    // need no separate timeout handling.
    QDBusPendingCall pending = bus.asyncCall(message, FprintdBiometric::callTimeoutMs);
    co_return co_await qCoro(pending).waitForFinished();
}

// Covers error replies and also a default-constructed message, whose type is invalid; verify()
// relies on that when it skips VerifyStart.
bool failed(const QDBusMessage &reply)
{
    return reply.type() != QDBusMessage::ReplyMessage;
}

QList<QDBusObjectPath> objectPaths(const QDBusMessage &reply)
{
    if (reply.arguments().isEmpty())
        return {};
    const QVariant first = reply.arguments().constFirst();
    // QtDBus can deliver an array still wrapped in a QDBusArgument, which has to be demarshalled
    // by the cast; an already converted list is read directly below.
    if (first.canConvert<QDBusArgument>())
        return qdbus_cast<QList<QDBusObjectPath>>(first.value<QDBusArgument>());
    return first.value<QList<QDBusObjectPath>>();
}

QStringList strings(const QDBusMessage &reply)
{
    if (reply.arguments().isEmpty())
        return {};
    const QVariant first = reply.arguments().constFirst();
    if (first.canConvert<QDBusArgument>())
        return qdbus_cast<QStringList>(first.value<QDBusArgument>());
    return first.toStringList();
}

// The first device that holds a finger of `user`. fprintd answers
// ListEnrolledFingers with an error when there is none.
QCoro::Task<std::optional<QString>> enrolledDevice(QDBusConnection bus, QString user)
{
    const QDBusMessage devices =
        co_await callFprintd(bus, kFprintManagerPath, kFprintManager, QStringLiteral("GetDevices"));
    if (failed(devices))
        co_return std::nullopt;
    // (Arguments are built outside the co_await expressions: g++ 12 miscompiles
    // braced lists inside them.)
    const QList<QDBusObjectPath> paths = objectPaths(devices);
    const QVariantList byUser{user};
    for (const QDBusObjectPath &device : paths) {
        // Devices are asked one after another. An error or an empty list only rules out this
        // device, and the search goes on with the next.
        const QDBusMessage fingers =
            co_await callFprintd(bus, device.path(), kFprintDevice, QStringLiteral("ListEnrolledFingers"), byUser);
        if (!failed(fingers) && !strings(fingers).isEmpty())
            co_return device.path();
    }
    co_return std::nullopt;
}

} // namespace

namespace detail {

void FprintVerify::finish(BiometricOutcome outcome)
{
    // The first outcome stands and finished() is emitted once: a timeout that follows a match
    // changes nothing.
    if (m_done)
        return;
    m_done = true;
    m_outcome = outcome;
    emit finished();
}

void FprintVerify::onStatus(const QString &result, bool done)
{
    // A match succeeds whatever `done` says. An unlisted result fails only when `done` is set:
    // "verify-retry-scan" with false keeps waiting, with true it ends in failure.
    if (result == QLatin1String("verify-match"))
        finish(BiometricOutcome::Success);
    else if (result == QLatin1String("verify-no-match") || result == QLatin1String("verify-disconnected") ||
             result == QLatin1String("verify-unknown-error") || done)
        finish(BiometricOutcome::Failure);
    // Anything else (retry-scan, swipe-too-short, finger-not-centered,
    // remove-and-retry) asks the user for another touch: keep waiting.
}

} // namespace detail

FprintdBiometric::FprintdBiometric(std::optional<QDBusConnection> bus, QString userName, QObject *parent)
    : BiometricAuth(parent), m_bus(std::move(bus)), m_user(userName.isEmpty() ? currentUserName() : userName)
{}

FprintdBiometric::~FprintdBiometric()
{
    // A verification still waiting is resumed as cancelled. After its first co_await it uses only
    // its own copies of the bus and user and its own session, so it can stop and release the
    // device without this object.
    cancel();
}

QString FprintdBiometric::currentUserName()
{
    // The account entry of the real user id comes first; the environment is only the fallback.
    if (const passwd *entry = getpwuid(getuid()); entry && entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::fromLocal8Bit(qgetenv("USER"));
}

QDBusConnection FprintdBiometric::bus()
{
    if (!m_bus)
        m_bus = QDBusConnection::systemBus();
    return *m_bus;
}

QCoro::Task<bool> FprintdBiometric::isAvailable()
{
    const QDBusConnection system = bus();
    if (!system.isConnected())
        co_return false;
    const auto device = co_await enrolledDevice(system, m_user);
    co_return device.has_value();
}

QCoro::Task<BiometricOutcome> FprintdBiometric::verify(QString)
{
    // fprintd shows no prompt of its own; the reason is for the screen that asked.
    const QDBusConnection bus = this->bus();
    // A second request fails at once and leaves the running one undisturbed.
    if (m_running || !bus.isConnected())
        co_return BiometricOutcome::Failure;
    const QString user = m_user;
    // Claimed before the first co_await so that a second request in the meantime is refused.
    auto session = std::make_unique<detail::FprintVerify>();
    // m_running is a QPointer, so it clears itself when the session is destroyed at whichever
    // co_return ends this coroutine, and the next request is accepted.
    m_running = session.get();

    const auto device = co_await enrolledDevice(bus, user);
    // Nothing is claimed yet, so leaving here needs no Release. A cancel during the lookup reports
    // its own outcome rather than Failure.
    if (!device || session->isDone())
        co_return session->isDone() ? session->outcome() : BiometricOutcome::Failure;

    const QVariantList byUser{user};
    if (failed(co_await callFprintd(bus, *device, kFprintDevice, QStringLiteral("Claim"), byUser)))
        co_return BiometricOutcome::Failure;

    // Subscribed before VerifyStart, so a status sent right after the scan begins is not lost.
    QDBusConnection(bus).connect(kFprintService, *device, kFprintDevice, QStringLiteral("VerifyStatus"), session.get(),
                                 SLOT(onStatus(QString, bool)));
    QDBusMessage started;
    const QVariantList anyFinger{QStringLiteral("any")};
    if (!session->isDone()) // cancelled while claiming
        started = co_await callFprintd(bus, *device, kFprintDevice, QStringLiteral("VerifyStart"), anyFinger);
    // A cancel during VerifyStart whose reply is a success does not come here: the scan is
    // running, so it takes the last branch, skips the wait and sends VerifyStop.
    if (session->isDone() && failed(started)) {
        // cancelled before the scan started: nothing to stop
    } else if (failed(started)) {
        session->finish(BiometricOutcome::Failure);
    } else {
        detail::FprintVerify *raw = session.get();
        // The session is the timer's context, so a scan that ends early takes the pending timeout
        // with it and `raw` is never used after deletion.
        Clock::instance().singleShot(verifyTimeoutMs, raw, [raw] { raw->finish(BiometricOutcome::Cancelled); });
        // The final status may have arrived while the VerifyStart reply was awaited. finished()
        // would then already be past, and waiting for it would never end.
        if (!session->isDone())
            co_await qCoro(raw, &detail::FprintVerify::finished);
        co_await callFprintd(bus, *device, kFprintDevice, QStringLiteral("VerifyStop"));
    }
    QDBusConnection(bus).disconnect(kFprintService, *device, kFprintDevice, QStringLiteral("VerifyStatus"),
                                    session.get(), SLOT(onStatus(QString, bool)));
    // Reached by each path that claimed the device, including a failed start. The reply is not
    // examined, as the outcome is already settled.
    co_await callFprintd(bus, *device, kFprintDevice, QStringLiteral("Release"));
    co_return session->outcome();
}

void FprintdBiometric::cancel()
{
    // Only marks the session. The coroutine in verify() does the stopping and releasing when it
    // next resumes, so the device may stay claimed for a moment after this returns.
    if (m_running)
        m_running->finish(BiometricOutcome::Cancelled);
}

} // namespace vuv
