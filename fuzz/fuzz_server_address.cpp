// normalizeServerUrl and the local-host rule over anything typed.

#include "FuzzInput.h"
#include "data/api/ServerAddress.h"

#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace vuv;
    const QString typed = fuzz::text(data, size);
    (void)isLocalHost(typed);
    fuzz::expectOwnErrors([&] {
        const QUrl url = normalizeServerUrl(typed);
        if (!url.isValid())
            fuzz::broken("an accepted address is not a valid URL");
        const QString scheme = url.scheme();
        if (scheme != u"https" && !(scheme == u"http" && isLocalHost(url.host())))
            fuzz::broken("plain http accepted for a host that is not local");
        // What the client stores is typed again on the next start.
        if (normalizeServerUrl(url.toString()) != url)
            fuzz::broken("a normalised address does not normalise to itself");
    });
    return 0;
}
