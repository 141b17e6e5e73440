#pragma once

#include "TestServer.h"

#include <QTest>

namespace vuv::test {

// Whether no more than `count` requests reached the route within `ms`: a
// request a second activation would have started reaches a local server in a
// few milliseconds. A slow machine can only hide such a request, never make
// this fail by itself.
inline bool noMoreRequests(TestServer &server, const QByteArray &method, const QString &path, int count, int ms = 400)
{
    return !QTest::qWaitFor([&] { return server.requestCount(method, path) > count; }, ms);
}

} // namespace vuv::test
