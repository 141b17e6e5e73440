#pragma once

#include <QObject>
#include <QString>

namespace vuv {

// What the API clients share to reach the server: the calls made with one
// client share its connections (their transport lives as its child), and
// deleting it ends whatever is still in flight.
class HttpClient final : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // A call made with `token` was answered 401: the server no longer accepts
    // that session. Every call passes here, so the session can end in one
    // place whichever page or action met the refusal.
    void sessionRefused(const QString &token);
};

} // namespace vuv
