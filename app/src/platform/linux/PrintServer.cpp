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
    decltype(&cupsAddOption) addOption = nullptr;
    decltype(&cupsFreeOptions) freeOptions = nullptr;
    decltype(&cupsEncodeOptions2) encodeOptions = nullptr;
    decltype(&cupsUser) user = nullptr;
    decltype(&cupsStartDocument) startDocument = nullptr;
    decltype(&cupsWriteRequestData) writeRequestData = nullptr;
    decltype(&cupsFinishDocument) finishDocument = nullptr;
    decltype(&cupsCancelJob2) cancelJob = nullptr;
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
            library.bind(c.addOption, "cupsAddOption");
            library.bind(c.freeOptions, "cupsFreeOptions");
            library.bind(c.encodeOptions, "cupsEncodeOptions2");
            library.bind(c.user, "cupsUser");
            library.bind(c.startDocument, "cupsStartDocument");
            library.bind(c.writeRequestData, "cupsWriteRequestData");
            library.bind(c.finishDocument, "cupsFinishDocument");
            library.bind(c.cancelJob, "cupsCancelJob2");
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

std::optional<QString> sendJob(const PrintServerAddress &address, const PrintJob &job,
                               const std::atomic<bool> &abandoned)
{
    const QString unanswered = QStringLiteral("The print server did not answer, so nothing was printed");
    // An instance is the client's own set of options for a queue; the job
    // goes to the queue.
    const QByteArray name = job.queue.section(u'/', 0, 0).toUtf8();
    const Cups *c = cups();
    if (name.isEmpty() || !c)
        return unanswered;
    http_t *http = connectTo(*c, address);
    if (!http)
        return unanswered;
    int count = 0;
    cups_option_t *options = nullptr;
    for (const auto &[option, value] : job.options)
        count = c->addOption(option.constData(), value.constData(), count, &options);
    const QByteArray title = job.title.toUtf8();
    // A queue that refuses jobs answers the job's creation with an error and
    // keeps nothing; one that takes it holds the job until its document came
    // whole.
    // Asked of the queue itself, as the queue's state is (the print library's
    // own creation looks the queue up first and may be pointed elsewhere).
    const QByteArray uri = "ipp://localhost/printers/" + QUrl::toPercentEncoding(QString::fromUtf8(name));
    ipp_t *request = c->newRequest(IPP_OP_CREATE_JOB);
    c->addString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    c->addString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, c->user());
    c->addString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.constData());
    c->encodeOptions(request, count, options, IPP_TAG_OPERATION);
    c->encodeOptions(request, count, options, IPP_TAG_JOB);
    c->freeOptions(count, options);
    const QByteArray resource = "/printers/" + QUrl::toPercentEncoding(QString::fromUtf8(name));
    int id = 0;
    if (ipp_t *answer = c->doRequest(http, request, resource.constData())) {
        if (ipp_attribute_t *a = c->findAttribute(answer, "job-id", IPP_TAG_INTEGER);
            a && c->lastError() < IPP_STATUS_REDIRECTION_OTHER_SITE)
            id = c->getInteger(a, 0);
        c->deleteIpp(answer);
    }
    bool sent = false;
    if (id > 0 &&
        c->startDocument(http, name.constData(), id, title.constData(), CUPS_FORMAT_PDF, 1) == HTTP_STATUS_CONTINUE) {
        sent = true;
        constexpr qsizetype kPiece = 64 * 1024;
        for (qsizetype at = 0; sent && at < job.pdf.size(); at += kPiece)
            sent = c->writeRequestData(http, job.pdf.constData() + at, size_t(qMin(kPiece, job.pdf.size() - at))) ==
                   HTTP_STATUS_CONTINUE;
        // Ends the request even when a piece failed, so that its answer says why.
        sent = c->finishDocument(http, name.constData()) < IPP_STATUS_REDIRECTION_OTHER_SITE && sent;
    }
    const ipp_status_t status = c->lastError();
    const QString reason = QString::fromUtf8(c->lastErrorString()).trimmed();
    // Half a job, or one the person was told was not printed, is not left to
    // come out later.
    if (id > 0 && (!sent || abandoned))
        c->cancelJob(http, name.constData(), id, 0);
    c->close(http);
    if (sent)
        return std::nullopt;
    switch (status) {
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
        return notAcceptingText(job.queue);
    case IPP_STATUS_ERROR_NOT_FOUND:
        return QStringLiteral("The printer ") + job.queue + QStringLiteral(" is no longer there");
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_INTERNAL:
        return unanswered;
    default:
        break;
    }
    return QStringLiteral("The printer ") + job.queue + QStringLiteral(" did not take the job") +
           (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason);
}

} // namespace vuv
