#include "platform/linux/PrintServer.h"

#include "Errors.h"
#include "platform/libraries/LazyLibrary.h"

#include <QUrl>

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
    decltype(&cupsGetDests2) dests = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    decltype(&cupsLastError) lastError = nullptr;
    decltype(&cupsLastErrorString) lastErrorString = nullptr;
    decltype(&ippNewRequest) newRequest = nullptr;
    decltype(&ippAddString) addString = nullptr;
    decltype(&ippAddStrings) addStrings = nullptr;
    decltype(&cupsDoRequest) doRequest = nullptr;
    decltype(&ippFindAttribute) findAttribute = nullptr;
    decltype(&ippGetInteger) getInteger = nullptr;
    decltype(&ippGetBoolean) getBoolean = nullptr;
    decltype(&ippGetString) getString = nullptr;
    decltype(&ippGetCount) getCount = nullptr;
    decltype(&ippDelete) deleteIpp = nullptr;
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
            library.bind(c.dests, "cupsGetDests2");
            library.bind(c.freeDests, "cupsFreeDests");
            library.bind(c.lastError, "cupsLastError");
            library.bind(c.lastErrorString, "cupsLastErrorString");
            library.bind(c.newRequest, "ippNewRequest");
            library.bind(c.addString, "ippAddString");
            library.bind(c.addStrings, "ippAddStrings");
            library.bind(c.doRequest, "cupsDoRequest");
            library.bind(c.findAttribute, "ippFindAttribute");
            library.bind(c.getInteger, "ippGetInteger");
            library.bind(c.getBoolean, "ippGetBoolean");
            library.bind(c.getString, "ippGetString");
            library.bind(c.getCount, "ippGetCount");
            library.bind(c.deleteIpp, "ippDelete");
        } catch (const StateError &) {
            return std::nullopt;
        }
        return c;
    }();
    return loaded ? &*loaded : nullptr;
}

// A connection to the server whose every wait (connecting, each answer) ends
// within the program's limit; null when nothing listens there.
http_t *connectTo(const Cups &c, const PrintServerAddress &address)
{
    http_t *http = c.connect(address.host.constData(), address.port, nullptr, AF_UNSPEC,
                             http_encryption_t(address.encryption), 1, kPrintServerLimitMs, nullptr);
    // Without a callback, a request unanswered this long fails.
    if (http)
        c.setTimeout(http, kPrintServerLimitMs / 1000.0, nullptr, nullptr);
    return http;
}

} // namespace

QString notAcceptingText(const QString &queue)
{
    return QStringLiteral("The printer ") + queue + QStringLiteral(" is not accepting jobs");
}

std::optional<PrintServerAddress> printServerAddress()
{
    const Cups *c = cups();
    if (!c)
        return std::nullopt;
    return PrintServerAddress{QByteArray(c->server()), c->port(), int(c->encryption())};
}

PrintServerAnswer askDestinations(const PrintServerAddress &address)
{
    const Cups *c = cups();
    if (!c)
        return PrintServerAnswer::absent;
    http_t *http = connectTo(*c, address);
    if (!http)
        return PrintServerAnswer::absent;
    cups_dest_t *dests = nullptr;
    const int count = c->dests(http, &dests);
    c->freeDests(count, dests);
    c->close(http);
    // A server that answered, even with an error of its own, does not hold
    // the toolkit; one whose answer never came does.
    const ipp_status_t status = c->lastError();
    return status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL
               ? PrintServerAnswer::silent
               : PrintServerAnswer::answered;
}

std::optional<QueueState> askQueueState(const PrintServerAddress &address, const QString &queue)
{
    // An instance is the client's own set of options for a queue; the server
    // knows only the queue.
    const QString name = queue.section(u'/', 0, 0);
    const Cups *c = cups();
    if (name.isEmpty() || !c)
        return std::nullopt;
    http_t *http = connectTo(*c, address);
    if (!http)
        return std::nullopt;
    const QByteArray uri = "ipp://localhost/printers/" + QUrl::toPercentEncoding(name);
    ipp_t *request = c->newRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    c->addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    static const char *const wanted[] = {"printer-is-accepting-jobs", "printer-state", "printer-state-message",
                                         "printer-state-reasons"};
    c->addStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(wanted)), nullptr,
                  wanted);
    // The library takes the request whatever comes of it.
    ipp_t *answer = c->doRequest(http, request, "/");
    c->close(http);
    if (!answer)
        return std::nullopt;
    std::optional<QueueState> state;
    if (c->lastError() < IPP_STATUS_REDIRECTION_OTHER_SITE) {
        state = QueueState{};
        if (ipp_attribute_t *a = c->findAttribute(answer, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
            state->accepting = c->getBoolean(a, 0);
        if (ipp_attribute_t *a = c->findAttribute(answer, "printer-state", IPP_TAG_ENUM))
            state->paused = c->getInteger(a, 0) == IPP_PSTATE_STOPPED;
        // A queue paused by hand without a word carries the server's bare
        // "Paused"; one stopped after an error, what its device reported.
        if (ipp_attribute_t *a = c->findAttribute(answer, "printer-state-message", IPP_TAG_ZERO)) {
            const QString message = QString::fromUtf8(c->getString(a, 0, nullptr)).trimmed();
            if (state->paused && message.compare(QStringLiteral("Paused"), Qt::CaseInsensitive) != 0)
                state->message = message;
        }
    }
    c->deleteIpp(answer);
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
