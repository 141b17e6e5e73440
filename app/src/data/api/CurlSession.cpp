#include "data/api/CurlSession.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QSocketNotifier>

#include <curl/curl.h>

#include <mutex>

#include <sys/socket.h>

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

} // namespace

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
    bool resent = false;
    curl_off_t uploaded = 0;
    QElapsedTimer sinceProgress;
    QTimer stall;

    void progressed() { sinceProgress.restart(); }

    ~Transfer()
    {
        if (easy)
            curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    static size_t onBody(char *data, size_t size, size_t count, void *self)
    {
        auto *t = static_cast<Transfer *>(self);
        const size_t n = size * count;
        t->progressed();
        QByteArray &body = t->state->result.body;
        if (qint64(body.size()) + qint64(n) > t->request.answerLimit) {
            t->tooLarge = true;
            return 0; // ends the transfer before the answer can grow any further
        }
        if (body.isEmpty()) {
            curl_off_t length = -1;
            if (curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0 &&
                length <= t->request.answerLimit)
                body.reserve(qsizetype(length));
        }
        body.append(data, qsizetype(n));
        return n;
    }

    static size_t onHeader(char *, size_t size, size_t count, void *self)
    {
        static_cast<Transfer *>(self)->progressed();
        return size * count;
    }

    static int onProgress(void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t uploaded)
    {
        auto *t = static_cast<Transfer *>(self);
        if (uploaded != t->uploaded) {
            t->uploaded = uploaded;
            t->progressed();
        }
        return 0;
    }

    // Called before every request the transfer would send: the first is this
    // call's request; a second would be libcurl re-sending it on a new
    // connection after the kept-alive one closed without an answer.
    static int beforeRequest(void *self, char *, char *, int, int)
    {
        auto *t = static_cast<Transfer *>(self);
        if (++t->requestsSent > 1) {
            t->resent = true;
            return CURL_PREREQFUNC_ABORT;
        }
        return CURL_PREREQFUNC_OK;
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

CurlSession *CurlSession::of(QNetworkAccessManager *owner)
{
    if (auto *existing = owner->findChild<CurlSession *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new CurlSession(owner);
}

CurlSession::CurlSession(QObject *parent) : QObject(parent)
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    m_multi = curl_multi_init();
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETFUNCTION, &CurlSession::onSocket);
    curl_multi_setopt(m_multi, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERFUNCTION, &CurlSession::onTimer);
    curl_multi_setopt(m_multi, CURLMOPT_TIMERDATA, this);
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
    curl_multi_cleanup(m_multi);
    m_multi = nullptr;
    qDeleteAll(m_watches);
    m_watches.clear();
    const QList<std::shared_ptr<TransferState>> ended = std::exchange(m_finished, {});
    for (const auto &state : ended)
        if (auto waiter = std::exchange(state->waiter, {}))
            waiter.resume();
}

std::shared_ptr<TransferState> CurlSession::start(TransferRequest request)
{
    auto *t = new Transfer;
    t->session = this;
    t->request = std::move(request);
    t->url = t->request.url.toEncoded();
    t->easy = curl_easy_init();
    CURL *e = t->easy;

    curl_easy_setopt(e, CURLOPT_URL, t->url.constData());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_1));
    // Redirects are the caller's to decide (same origin only).
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Plain http carries the password and the token in clear: never through a
    // proxy. https keeps the system's proxy, whose tunnel is end to end.
    if (t->request.url.scheme() == u"http")
        curl_easy_setopt(e, CURLOPT_PROXY, "");
    if (t->request.method != "GET") {
        curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    }
    curl_easy_setopt(e, CURLOPT_PREREQFUNCTION, &Transfer::beforeRequest);
    curl_easy_setopt(e, CURLOPT_PREREQDATA, t);
    curl_easy_setopt(e, CURLOPT_SOCKOPTFUNCTION, &Transfer::onOpenSocket);

    for (const QByteArray &h : std::as_const(t->request.headers))
        t->headers = curl_slist_append(t->headers, h.constData());
    // No "Expect: 100-continue" pause before a large body.
    t->headers = curl_slist_append(t->headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

    if (t->request.method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else {
        if (t->request.method == "POST")
            curl_easy_setopt(e, CURLOPT_POST, 1L);
        else
            curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, t->request.method.constData());
        if (t->request.hasBody || t->request.method == "POST") {
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(t->request.body.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->request.body.constData());
        }
    }

    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t->request.answerLimit));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, t);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t);

    // No byte moving in either direction for the limit ends the transfer: a
    // long upload that keeps going never does, a silent server always does.
    t->stall.setSingleShot(true);
    connect(&t->stall, &QTimer::timeout, this, [this, t] { checkStall(t); });
    t->sinceProgress.start();
    t->stall.start(t->request.stallLimit);

    m_transfers.insert(e, t);
    std::shared_ptr<TransferState> state = t->state;
    if (curl_multi_add_handle(m_multi, e) != CURLM_OK)
        finish(t, TransferResult::Outcome::Unreachable);
    return state;
}

void CurlSession::checkStall(Transfer *t)
{
    if (!m_transfers.contains(t->easy))
        return;
    const qint64 quiet = t->sinceProgress.elapsed();
    const qint64 limit = t->request.stallLimit.count();
    if (quiet < limit) {
        t->stall.start(int(limit - quiet));
        return;
    }
    finish(t, TransferResult::Outcome::TimedOut);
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
            curl_multi_assign(session->m_multi, fd, nullptr);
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
        curl_multi_assign(session->m_multi, fd, w);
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
    int running = 0;
    curl_multi_socket_action(m_multi, fd, events, &running);
    collectFinished();
}

void CurlSession::collectFinished()
{
    int queued = 0;
    while (CURLMsg *msg = curl_multi_info_read(m_multi, &queued)) {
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
            curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
            t->state->result.status = int(status);
            char *type = nullptr;
            if (curl_easy_getinfo(t->easy, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
                t->state->result.contentType = QByteArray(type);
            char *location = nullptr;
            if (curl_easy_getinfo(t->easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
                t->state->result.redirectUrl = QByteArray(location);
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
    m_transfers.remove(t->easy);
    curl_multi_remove_handle(m_multi, t->easy);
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
    for (const auto &state : ended)
        if (auto waiter = std::exchange(state->waiter, {}))
            waiter.resume();
}

} // namespace vuv::detail
