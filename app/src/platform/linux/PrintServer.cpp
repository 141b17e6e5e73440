#include "platform/linux/PrintServer.h"

#include "Errors.h"
#include "platform/libraries/LazyLibrary.h"

#include <cups/cups.h>

#include <sys/socket.h>

namespace vuv {

namespace {

// The print library's functions, from the library opened on the first print:
// linked, it and what it needs (TLS, Kerberos, service discovery) would load
// on every start. It is the one the toolkit's printing uses, so what it keeps
// of the last exchange is the toolkit's too.
struct Cups
{
    decltype(&cupsServer) server = nullptr;
    decltype(&ippPort) port = nullptr;
    decltype(&cupsEncryption) encryption = nullptr;
    decltype(&httpConnect2) connect = nullptr;
    decltype(&httpClose) close = nullptr;
    decltype(&httpSetTimeout) setTimeout = nullptr;
    decltype(&cupsGetNamedDest) namedDest = nullptr;
    decltype(&cupsGetOption) option = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    decltype(&cupsLastError) lastError = nullptr;
    decltype(&cupsLastErrorString) lastErrorString = nullptr;
};

// None when the library cannot be loaded (then nothing was printed through it
// either).
const Cups *cups()
{
    static const std::optional<Cups> loaded = []() -> std::optional<Cups> {
        static LazyLibrary library(QStringLiteral("cups"), 2);
        Cups c;
        try {
            library.bind(c.server, "cupsServer");
            library.bind(c.port, "ippPort");
            library.bind(c.encryption, "cupsEncryption");
            library.bind(c.connect, "httpConnect2");
            library.bind(c.close, "httpClose");
            library.bind(c.setTimeout, "httpSetTimeout");
            library.bind(c.namedDest, "cupsGetNamedDest");
            library.bind(c.option, "cupsGetOption");
            library.bind(c.freeDests, "cupsFreeDests");
            library.bind(c.lastError, "cupsLastError");
            library.bind(c.lastErrorString, "cupsLastErrorString");
        } catch (const StateError &) {
            return std::nullopt;
        }
        return c;
    }();
    return loaded ? &*loaded : nullptr;
}

// Long enough for a server under load, short enough that a hung one does not
// keep the print's outcome waiting for long.
constexpr int kAnswerLimitMs = 5000;

} // namespace

QString notAcceptingText(const QString &queue)
{
    return QStringLiteral("The printer ") + queue + QStringLiteral(" is not accepting jobs");
}

std::optional<QueueState> askQueueState(const QString &queue)
{
    const QString name = queue.section(u'/', 0, 0);
    const QString instance = queue.section(u'/', 1);
    const Cups *c = cups();
    if (name.isEmpty() || !c)
        return std::nullopt;
    http_t *http = c->connect(c->server(), c->port(), nullptr, AF_UNSPEC, c->encryption(), 1, kAnswerLimitMs, nullptr);
    if (!http)
        return std::nullopt;
    // Without a callback, a request unanswered this long fails.
    c->setTimeout(http, kAnswerLimitMs / 1000.0, nullptr, nullptr);
    const QByteArray nameBytes = name.toUtf8();
    const QByteArray instanceBytes = instance.toUtf8();
    cups_dest_t *dest =
        c->namedDest(http, nameBytes.constData(), instance.isEmpty() ? nullptr : instanceBytes.constData());
    std::optional<QueueState> state;
    if (dest) {
        const char *accepting = c->option("printer-is-accepting-jobs", dest->num_options, dest->options);
        const char *printerState = c->option("printer-state", dest->num_options, dest->options);
        state = QueueState{
            .accepting = !accepting || qstrcmp(accepting, "false") != 0,
            .paused = printerState && QByteArray(printerState).toInt() == IPP_PSTATE_STOPPED,
        };
        c->freeDests(1, dest);
    }
    c->close(http);
    return state;
}

std::optional<QString> refusalOfLastPrint(const QString &queue)
{
    const Cups *c = cups();
    if (!c)
        return std::nullopt;
    const ipp_status_t status = c->lastError();
    if (status < IPP_STATUS_REDIRECTION_OTHER_SITE)
        return std::nullopt;
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return notAcceptingText(queue);
    case IPP_STATUS_ERROR_NOT_FOUND:
        return QStringLiteral("The printer ") + queue + QStringLiteral(" is no longer there");
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
        return QStringLiteral("The print server did not answer, so nothing was printed");
    default:
        break;
    }
    const QString reason = QString::fromUtf8(c->lastErrorString()).trimmed();
    return QStringLiteral("The printer ") + queue + QStringLiteral(" did not take the job") +
           (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason);
}

} // namespace vuv
