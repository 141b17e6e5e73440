#pragma once

// A provider container whose API client talks to a real local server, with
// a stepping clock. The session itself is not involved: apiProvider is given.

#include "FakeClock.h"
#include "TestServer.h"

#include "data/api/ApiClient.h"
#include "data/api/HttpClient.h"
#include "platform/providers/Providers.h"
#include "state/ApiProviders.h"
#include "state/CoreProviders.h"

#include <QJsonDocument>

#include <memory>
#include <optional>

namespace vuv::test {

inline const QString kStaffToken = QStringLiteral("tok-hr-5ecret");

struct StaffHarness
{
    FakeClock clock;
    ScopedClock useClock{clock};
    TestServer server;
    vuv::HttpClient http;
    std::unique_ptr<ProviderContainer> container;

    // A container signed in at `server` (with `token`), or with no server at all.
    ProviderContainer &start(std::optional<QString> token = kStaffToken, bool connected = true,
                             const QString &basePath = {})
    {
        std::shared_ptr<const ApiClient> api;
        if (connected)
            api = std::make_shared<const ApiClient>(server.url(basePath), token, &http);
        container = std::make_unique<ProviderContainer>(
            QList<Override>{apiProvider.overrideWithValue(api), httpClientProvider.overrideWithValue(&http)});
        return *container;
    }
};

inline Reply jsonText(int status, const char *json)
{
    return Reply::raw(status, "application/json", QByteArray(json));
}

} // namespace vuv::test
