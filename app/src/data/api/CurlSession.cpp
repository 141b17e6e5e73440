#include "data/api/CurlSession.h"

#include "data/api/ApiError.h"
#include "data/api/HttpClient.h"
#include "platform/clock/Clock.h"
#include "platform/libraries/LazyLibrary.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QSocketNotifier>

#include <curl/curl.h>

#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <limits>
#include <mutex>
#include <optional>

namespace vuv::detail {

namespace {

// The session's kernel send buffer. A small one means the upload progress seen
// here follows what the server has actually read, so a slow upload counts as
// progress rather than as a silent server.
constexpr int kSendBufferBytes = 256 * 1024;

bool isTlsFailure(CURLcode code)
{
    switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_ENGINE_INITFAILED:
        return true;
    default:
        return false;
    }
}

// libcurl's functions, from the library opened on the first transfer: linked,
// it and the two dozen libraries it needs (TLS, Kerberos, LDAP, …) would load
// on every start, long before anything reaches the server.
struct Curl
{
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_pause) easyPause = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_setopt) multiSetopt = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_assign) multiAssign = nullptr;
    decltype(&curl_multi_socket_action) multiSocketAction = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
};

// Throws NetworkError when libcurl cannot be loaded (a broken installation).
const Curl &curl()
{
    static const Curl loaded = [] {
        static LazyLibrary library(QStringLiteral("curl"), 4);
        Curl c;
        try {
            library.bind(c.globalInit, "curl_global_init");
            library.bind(c.easyInit, "curl_easy_init");
            library.bind(c.easySetopt, "curl_easy_setopt");
            library.bind(c.easyGetinfo, "curl_easy_getinfo");
            library.bind(c.easyCleanup, "curl_easy_cleanup");
            library.bind(c.easyPause, "curl_easy_pause");
            library.bind(c.slistAppend, "curl_slist_append");
            library.bind(c.slistFreeAll, "curl_slist_free_all");
            library.bind(c.multiInit, "curl_multi_init");
            library.bind(c.multiSetopt, "curl_multi_setopt");
            library.bind(c.multiAddHandle, "curl_multi_add_handle");
            library.bind(c.multiRemoveHandle, "curl_multi_remove_handle");
            library.bind(c.multiAssign, "curl_multi_assign");
            library.bind(c.multiSocketAction, "curl_multi_socket_action");
            library.bind(c.multiInfoRead, "curl_multi_info_read");
            library.bind(c.multiCleanup, "curl_multi_cleanup");
        } catch (const StateError &e) {
            throw NetworkError(QStringLiteral("Can't reach the server. %1.").arg(e.message()));
        }
        c.globalInit(CURL_GLOBAL_DEFAULT);
        return c;
    }();
    return loaded;
}

// Calls started and not yet handed back, over every session of the process.
std::atomic<int> callsOpen{0};

} // namespace

int CurlSession::openCalls()
{
    return callsOpen.load();
}

// How a paced sink on another thread finds its transfer again: the session
// and the transfer while it runs, cleared (on the session's thread) when it
// ends.
struct CurlSession::Pacer
{
    std::mutex mutex;
    CurlSession *session = nullptr;
    Transfer *transfer = nullptr;
};

struct CurlSession::Transfer
{
    CurlSession *session = nullptr;
    CURL *easy = nullptr;
    curl_slist *headers = nullptr;
    TransferRequest request;
    std::shared_ptr<TransferState> state = std::make_shared<TransferState>();
    QByteArray url;
    int requestsSent = 0;
    bool tooLarge = false;
    bool sinkFailed = false;
    // The body goes to the request's sink: decided on its first byte.
    std::optional<bool> sinking;
    qint64 sunk = 0;
    bool resent = false;
    curl_off_t uploaded = 0;
    qint64 answerBytes = 0; // status line, headers and body, as received
    qint64 moved = 0;       // bytes sent and received
    // Answer bytes taken in this turn of the event loop (see kTurnBytes).
    qint64 takenThisTurn = 0;
    QElapsedTimer sinceStart;
    QElapsedTimer sinceProgress;
    QTimer limits;
    std::shared_ptr<Pacer> pacer = std::make_shared<Pacer>();
    // Handed to a paced sink that is full: asks for the transfer to go on.
    std::function<void()> resume;
    bool paused = false;
    // The steady rate rule: a tick every tenth of the window, the bytes
    // moved in each counted one (the last window's worth), and how long
    // has been counted in all.
    ClockTimer *rateTick = nullptr;
    std::deque<qint64> rateSlots;
    qint64 movedAtTick = 0;
    qint64 countedMs = 0;

    void progressed(qint64 bytes)
    {
        moved += bytes;
        sinceProgress.restart();
    }

    ~Transfer()
    {
        {
            std::lock_guard lock(pacer->mutex);
            pacer->session = nullptr;
            pacer->transfer = nullptr;
        }
        if (easy)
            curl().easyCleanup(easy);
        curl().slistFreeAll(headers);
    }

    static size_t onBody(char *data, size_t size, size_t count, void *self)
    {
        auto *t = static_cast<Transfer *>(self);
        const size_t n = size * count;
        // libcurl reads on while the socket has more: a fast answer would
        // have a whole turn of the interface thread take megabytes (and what
        // the sink does with them). Past its share the transfer waits for
        // the next turn, as for a full sink; the window answers between.
        if (t->takenThisTurn >= kTurnBytes) {
            t->paused = true;
            t->resume();
            return CURL_WRITEFUNC_PAUSE;
        }
        t->takenThisTurn += qint64(n);
        if (t->request.sink && !t->sinking) {
            long status = 0;
            curl().easyGetinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            t->sinking = status >= 200 && status < 300;
            curl_off_t length = -1;
            if (*t->sinking && t->request.sinkLength &&
                curl().easyGetinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0)
                t->request.sinkLength(qint64(length));
        }
        if (t->sinking.value_or(false)) {
            if (t->sunk + qint64(n) > t->request.sinkLimit) {
                t->tooLarge = true;
                return 0;
            }
            // A piece the sink has no room for stays with libcurl, which
            // offers it again once the sink resumes the transfer: counted
            // only when taken.
            switch (t->request.sink(QByteArrayView(data, qsizetype(n)), t->resume)) {
            case SinkTake::full:
                t->paused = true;
                return CURL_WRITEFUNC_PAUSE;
            case SinkTake::failed:
                t->sinkFailed = true;
                return 0;
            case SinkTake::taken:
                break;
            }
            t->sunk += qint64(n);
            t->answerBytes += qint64(n);
            t->progressed(qint64(n));
            return n;
        }
        t->answerBytes += qint64(n);
        t->progressed(qint64(n));
        QByteArray &body = t->state->result.body;
        if (qint64(body.size()) + qint64(n) > t->request.answerLimit) {
            t->tooLarge = true;
            return 0; // ends the transfer before the answer can grow any further
        }
        if (body.isEmpty()) {
            curl_off_t length = -1;
            if (curl().easyGetinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0 &&
                length <= t->request.answerLimit)
                body.reserve(qsizetype(length));
        }
        body.append(data, qsizetype(n));
        return n;
    }

    static size_t onHeader(char *, size_t size, size_t count, void *self)
    {
        auto *t = static_cast<Transfer *>(self);
        t->answerBytes += qint64(size * count);
        t->progressed(qint64(size * count));
        return size * count;
    }

    static int onProgress(void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
    {
        auto *t = static_cast<Transfer *>(self);
        if (uploaded != t->uploaded) {
            t->progressed(qint64(uploaded - t->uploaded));
            t->uploaded = uploaded;
        }
        return 0;
    }

    // Called before every request the transfer would send: the first is this
    // call's request; a second is libcurl re-sending it on a new connection
    // because the kept-alive one closed before any byte of the answer. Only a
    // GET may go again, and only once: anything else could act twice.
    static int beforeRequest(void *self, char *, char *, int, int)
    {
        auto *t = static_cast<Transfer *>(self);
        ++t->requestsSent;
        if (t->requestsSent == 1)
            return CURL_PREREQFUNC_OK;
        if (t->requestsSent == 2 && t->request.method == "GET" && t->answerBytes == 0)
            return CURL_PREREQFUNC_OK;
        t->resent = true;
        return CURL_PREREQFUNC_ABORT;
    }

    static int onOpenSocket(void *, curl_socket_t fd, curlsocktype purpose)
    {
        if (purpose == CURLSOCKTYPE_IPCXN) {
            const int size = kSendBufferBytes;
            ::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size);
        }
        return CURL_SOCKOPT_OK;
    }
};

struct CurlSession::SocketWatch
{
    QSocketNotifier *read = nullptr;
    QSocketNotifier *write = nullptr;
};

CurlSession *CurlSession::of(HttpClient *owner)
{
    if (auto *existing = owner->findChild<CurlSession *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new CurlSession(owner);
}

CurlSession::CurlSession(QObject *parent) : QObject(parent)
{
    m_multi = curl().multiInit();
    curl().multiSetopt(m_multi, CURLMOPT_SOCKETFUNCTION, &CurlSession::onSocket);
    curl().multiSetopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl().multiSetopt(m_multi, CURLMOPT_TIMERFUNCTION, &CurlSession::onTimer);
    curl().multiSetopt(m_multi, CURLMOPT_TIMERDATA, this);
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { drive(CURL_SOCKET_TIMEOUT, 0); });
}

CurlSession::~CurlSession()
{
    // Every call still in flight ends now, as unreachable: an awaiting frame is
    // never left suspended with nothing to resume it.
    const QList<Transfer *> open = m_transfers.values();
    for (Transfer *t : open)
        finish(t, TransferResult::Outcome::Unreachable);
    curl().multiCleanup(m_multi);
    m_multi = nullptr;
    qDeleteAll(m_watches);
    m_watches.clear();
    const QList<std::shared_ptr<TransferState>> ended = std::exchange(m_finished, {});
    for (const auto &state : ended) {
        --callsOpen;
        if (auto waiter = std::exchange(state->waiter, {}))
            waiter.resume();
    }
}

std::shared_ptr<TransferState> CurlSession::start(TransferRequest request)
{
    auto *t = new Transfer;
    t->session = this;
    t->request = std::move(request);
    t->url = t->request.url.toEncoded();
    t->easy = curl().easyInit();
    CURL *e = t->easy;

    curl().easySetopt(e, CURLOPT_URL, t->url.constData());
    curl().easySetopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl().easySetopt(e, CURLOPT_NOSIGNAL, 1L);
    curl().easySetopt(e, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    // Redirects are the caller's to decide (same origin only).
    curl().easySetopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl().easySetopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl().easySetopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Plain http carries the password and the token in clear: never through a
    // proxy. https keeps the system's proxy, whose tunnel is end to end.
    if (t->request.url.scheme() == u"http")
        curl().easySetopt(e, CURLOPT_PROXY, "");
    if (t->request.method != "GET") {
        curl().easySetopt(e, CURLOPT_FRESH_CONNECT, 1L);
        curl().easySetopt(e, CURLOPT_FORBID_REUSE, 1L);
    }
    curl().easySetopt(e, CURLOPT_PREREQFUNCTION, &Transfer::beforeRequest);
    curl().easySetopt(e, CURLOPT_PREREQDATA, t);
    curl().easySetopt(e, CURLOPT_SOCKOPTFUNCTION, &Transfer::onOpenSocket);

    for (const QByteArray &h : std::as_const(t->request.headers))
        t->headers = curl().slistAppend(t->headers, h.constData());
    // No "Expect: 100-continue" pause before a large body.
    t->headers = curl().slistAppend(t->headers, "Expect:");
    curl().easySetopt(e, CURLOPT_HTTPHEADER, t->headers);

    if (t->request.method == "GET") {
        curl().easySetopt(e, CURLOPT_HTTPGET, 1L);
    } else {
        if (t->request.method == "POST")
            curl().easySetopt(e, CURLOPT_POST, 1L);
        else
            curl().easySetopt(e, CURLOPT_CUSTOMREQUEST, t->request.method.constData());
        if (t->request.hasBody || t->request.method == "POST") {
            curl().easySetopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t->request.body.size()));
            curl().easySetopt(e, CURLOPT_POSTFIELDS, t->request.body.constData());
        }
    }

    const qint64 largest =
        t->request.sink ? std::max(t->request.answerLimit, t->request.sinkLimit) : t->request.answerLimit;
    curl().easySetopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(largest));
    curl().easySetopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl().easySetopt(e, CURLOPT_WRITEDATA, t);
    curl().easySetopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl().easySetopt(e, CURLOPT_HEADERDATA, t);
    curl().easySetopt(e, CURLOPT_NOPROGRESS, 0L);
    curl().easySetopt(e, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    curl().easySetopt(e, CURLOPT_XFERINFODATA, t);
    curl().easySetopt(e, CURLOPT_PRIVATE, t);

    // No byte moving in either direction for the limit ends the transfer: a
    // long upload that keeps going never does, a silent server always does.
    // Nor may the whole transfer outlast its call limit plus what its bytes
    // earn at the minimum rate: a server that trickles ends too.
    t->limits.setSingleShot(true);
    connect(&t->limits, &QTimer::timeout, this, [this, t] { checkLimits(t); });
    {
        std::lock_guard lock(t->pacer->mutex);
        t->pacer->session = this;
        t->pacer->transfer = t;
    }
    // Called by a paced sink from its own thread: the transfer goes on from
    // this session's event loop, never from inside the sink or libcurl.
    t->resume = [pacer = std::weak_ptr<Pacer>(t->pacer)] {
        const std::shared_ptr<Pacer> p = pacer.lock();
        if (!p)
            return;
        std::lock_guard lock(p->mutex);
        if (!p->session)
            return;
        QMetaObject::invokeMethod(
            p->session,
            [p] {
                Transfer *transfer = nullptr;
                {
                    std::lock_guard lock(p->mutex);
                    transfer = p->transfer;
                }
                if (transfer)
                    transfer->session->unpause(transfer);
            },
            Qt::QueuedConnection);
    };
    // The transfer's own timer is the connection's context: the connection
    // goes with the transfer, whichever ends first.
    if (t->request.scope)
        connect(t->request.scope, &QObject::destroyed, &t->limits, [this, t] {
            if (m_transfers.contains(t->easy))
                finish(t, TransferResult::Outcome::Cancelled);
        });
    t->sinceStart.start();
    t->sinceProgress.start();
    t->limits.start(std::min(t->request.stallLimit, t->request.callLimit));
    if (t->request.steadyRate > 0 && t->request.rateWindow.count() >= 10) {
        // Owned by the transfer's timer, so it goes with the transfer.
        t->rateTick = Clock::instance().createTimer(&t->limits);
        connect(t->rateTick, &ClockTimer::timeout, this, [this, t] { checkRate(t); });
        t->rateTick->start(int(std::min<qint64>(t->request.rateWindow.count() / 10, 60000)));
    }

    m_transfers.insert(e, t);
    ++callsOpen;
    std::shared_ptr<TransferState> state = t->state;
    if (curl().multiAddHandle(m_multi, e) != CURLM_OK)
        finish(t, TransferResult::Outcome::Unreachable);
    return state;
}

void CurlSession::checkLimits(Transfer *t)
{
    if (!m_transfers.contains(t->easy))
        return;
    // A transfer paused for its sink is waiting on this side, not the server's.
    const qint64 quietLeft =
        t->request.stallLimit.count() - (t->paused ? qint64(0) : qint64(t->sinceProgress.elapsed()));
    const qint64 earned = t->request.minimumRate > 0 ? t->moved * 1000 / t->request.minimumRate : 0;
    const qint64 callLeft = t->request.callLimit.count() + earned - t->sinceStart.elapsed();
    const qint64 left = std::min(quietLeft, callLeft);
    if (left > 0) {
        t->limits.start(int(std::min<qint64>(left, std::numeric_limits<int>::max())));
        return;
    }
    finish(t, TransferResult::Outcome::TimedOut);
}

void CurlSession::checkRate(Transfer *t)
{
    if (!m_transfers.contains(t->easy))
        return;
    const qint64 slotMs = t->rateTick->interval();
    const qint64 movedNow = t->moved - std::exchange(t->movedAtTick, t->moved);
    // Not counted: a pause for the sink, and the server's work on a request
    // it has whole before its answer begins.
    const bool serverWorks = t->uploaded >= qint64(t->request.body.size()) && t->answerBytes == 0;
    if (t->paused || (serverWorks && movedNow == 0))
        return;
    t->countedMs += slotMs;
    t->rateSlots.push_back(movedNow);
    const std::size_t slotCount = std::size_t(std::max<qint64>(t->request.rateWindow.count() / slotMs, 1));
    while (t->rateSlots.size() > slotCount)
        t->rateSlots.pop_front();
    if (t->countedMs < t->request.rateGrace.count() || t->rateSlots.size() < slotCount)
        return;
    qint64 inWindow = 0;
    for (const qint64 bytes : t->rateSlots)
        inWindow += bytes;
    if (inWindow * 1000 < t->request.steadyRate * qint64(slotCount) * slotMs)
        finish(t, TransferResult::Outcome::TimedOut);
}

void CurlSession::unpause(Transfer *t)
{
    if (!t->paused || !m_transfers.contains(t->easy))
        return;
    t->paused = false;
    t->takenThisTurn = 0;
    // The wait was the sink's, not the server's.
    t->progressed(0);
    // The piece held back is offered again from inside this call; the sink
    // may pause the transfer once more.
    curl().easyPause(t->easy, CURLPAUSE_CONT);
    collectFinished();
}

int CurlSession::onSocket(void *, int fd, int what, void *self, void *watch)
{
    auto *session = static_cast<CurlSession *>(self);
    auto *w = static_cast<SocketWatch *>(watch);
    if (what == CURL_POLL_REMOVE) {
        if (w) {
            // The notifier may be the one whose signal is being delivered.
            for (QSocketNotifier *n : {w->read, w->write}) {
                n->setEnabled(false);
                n->deleteLater();
            }
            session->m_watches.removeOne(w);
            delete w;
            curl().multiAssign(session->m_multi, fd, nullptr);
        }
        return 0;
    }
    if (!w) {
        w = new SocketWatch;
        w->read = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, session);
        w->write = new QSocketNotifier(qintptr(fd), QSocketNotifier::Write, session);
        connect(w->read, &QSocketNotifier::activated, session, [session, fd] { session->drive(fd, CURL_CSELECT_IN); });
        connect(w->write, &QSocketNotifier::activated, session,
                [session, fd] { session->drive(fd, CURL_CSELECT_OUT); });
        session->m_watches.append(w);
        curl().multiAssign(session->m_multi, fd, w);
    }
    w->read->setEnabled(what == CURL_POLL_IN || what == CURL_POLL_INOUT);
    w->write->setEnabled(what == CURL_POLL_OUT || what == CURL_POLL_INOUT);
    return 0;
}

int CurlSession::onTimer(CURLM *, long timeoutMs, void *self)
{
    auto *session = static_cast<CurlSession *>(self);
    if (timeoutMs < 0)
        session->m_timer.stop();
    else
        session->m_timer.start(int(timeoutMs));
    return 0;
}

void CurlSession::drive(int fd, int events)
{
    if (!m_multi)
        return;
    for (Transfer *t : std::as_const(m_transfers))
        t->takenThisTurn = 0;
    int running = 0;
    curl().multiSocketAction(m_multi, fd, events, &running);
    collectFinished();
}

void CurlSession::collectFinished()
{
    int queued = 0;
    while (CURLMsg *msg = curl().multiInfoRead(m_multi, &queued)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        Transfer *t = m_transfers.value(msg->easy_handle);
        if (!t)
            continue;
        const CURLcode code = msg->data.result;
        TransferResult::Outcome outcome = TransferResult::Outcome::Unreachable;
        if (code == CURLE_OK) {
            outcome = TransferResult::Outcome::Answered;
            long status = 0;
            curl().easyGetinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            t->state->result.status = int(status);
            char *type = nullptr;
            if (curl().easyGetinfo(t->easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
                t->state->result.contentType = QByteArray(type);
            char *location = nullptr;
            if (curl().easyGetinfo(t->easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
                t->state->result.redirectUrl = QByteArray(location);
        } else if (t->sinkFailed) {
            outcome = TransferResult::Outcome::SinkFailed;
        } else if (t->tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            outcome = TransferResult::Outcome::TooLarge;
        } else if (isTlsFailure(code)) {
            outcome = TransferResult::Outcome::SecureConnectionFailed;
        }
        finish(t, outcome);
    }
}

void CurlSession::finish(Transfer *t, TransferResult::Outcome outcome)
{
    long requestBytes = 0;
    if (curl().easyGetinfo(t->easy, CURLINFO_REQUEST_SIZE, &requestBytes) == CURLE_OK)
        t->state->result.requestSent = requestBytes > 0;
    else
        t->state->result.requestSent = true; // when in doubt, it may have gone out
    m_transfers.remove(t->easy);
    curl().multiRemoveHandle(m_multi, t->easy);
    t->state->result.outcome = outcome;
    if (outcome != TransferResult::Outcome::Answered)
        t->state->result.body.clear();
    t->state->done = true;
    m_finished.append(t->state);
    delete t;
    // Resumed from the event loop, never from inside libcurl or a notifier.
    if (!m_resumeQueued) {
        m_resumeQueued = true;
        QMetaObject::invokeMethod(this, &CurlSession::resumeFinished, Qt::QueuedConnection);
    }
}

void CurlSession::resumeFinished()
{
    m_resumeQueued = false;
    // A resumed caller may destroy this session; the list is ours from here on.
    const QList<std::shared_ptr<TransferState>> ended = std::exchange(m_finished, {});
    for (const auto &state : ended) {
        --callsOpen;
        if (auto waiter = std::exchange(state->waiter, {}))
            waiter.resume();
    }
}

} // namespace vuv::detail
