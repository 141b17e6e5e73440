#include "data/api/ServerAddress.h"

#include "Errors.h"

#include <QRegularExpression>

#include <array>
#include <optional>

namespace vuv {

namespace {

// Exactly four decimal octets; shorthand forms such as "127.1" are not accepted.
std::optional<std::array<int, 4>> parseDottedIpv4(const QString &text)
{
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4)
        return std::nullopt;
    std::array<int, 4> octets{};
    for (int i = 0; i < 4; ++i) {
        const QString &part = parts.at(i);
        if (part.isEmpty() || part.size() > 3)
            return std::nullopt;
        for (QChar ch : part)
            if (ch < u'0' || ch > u'9')
                return std::nullopt;
        octets[i] = part.toInt();
        if (octets[i] > 255)
            return std::nullopt;
    }
    return octets;
}

// The host part of an address typed without a scheme: everything before the
// first ":" or "/".
QString leadingHost(const QString &typed)
{
    static const QRegularExpression separator(QStringLiteral("[:/]"));
    return typed.section(separator, 0, 0);
}

} // namespace

bool isLocalHost(const QString &host)
{
    if (host == u"localhost" || (host.endsWith(u".local") && host.size() > 6))
        return true;
    const auto ip = parseDottedIpv4(host);
    if (!ip)
        return false;
    const auto [a, b, c, d] = *ip;
    Q_UNUSED(c);
    Q_UNUSED(d);
    return a == 127 || a == 10 || (a == 192 && b == 168) || (a == 172 && b >= 16 && b <= 31);
}

QUrl normalizeServerUrl(const QString &typed)
{
    QString text = typed.trimmed();
    if (text.isEmpty())
        throw FormatError(QStringLiteral("Enter the server address."));
    if (!text.contains(u"://"))
        text.prepend(isLocalHost(leadingHost(text)) ? u"http://" : u"https://");

    const QString notAnAddress = QStringLiteral("That does not look like a server address.");
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        throw FormatError(notAnAddress);
    const QString scheme = url.scheme();
    if (scheme != u"https" && scheme != u"http")
        throw FormatError(notAnAddress);
    if (scheme == u"http" && !isLocalHost(url.host()))
        throw FormatError(QStringLiteral("Use https:// for servers outside your local network."));

    // The address is saved in its readable form, where an encoded space is a
    // space, and typed in again on the next start, where trimming would drop
    // white space at its end: such spaces go now, with the trailing slashes,
    // so that the saved address names the same server path.
    QString path = url.path(QUrl::PrettyDecoded);
    while (!path.isEmpty() && (path.back() == u'/' || path.back().isSpace()))
        path.chop(1);
    url.setPath(path, QUrl::TolerantMode);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

QString serverAddressText(const QUrl &server)
{
    QString host = server.host();
    if (host.contains(u':'))
        host = u'[' + host + u']';
    return server.port() == -1 ? host : host + u':' + QString::number(server.port());
}

} // namespace vuv
