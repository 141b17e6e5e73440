#pragma once

#include <QObject>

namespace vuv {

// What the API clients share to reach the server: the calls made with one
// client share its connections (their transport lives as its child), and
// deleting it ends whatever is still in flight.
class HttpClient final : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
};

} // namespace vuv
