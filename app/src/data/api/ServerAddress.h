#pragma once

#include <QString>
#include <QUrl>

namespace vuv {

// Turns what a user typed as a server address into the base address of an API
// client: trimmed, "http://" or "https://" added when no scheme was typed,
// trailing slashes, query and fragment dropped. Throws FormatError with one of
// "Enter the server address.", "That does not look like a server address." or
// "Use https:// for servers outside your local network.".
QUrl normalizeServerUrl(const QString &typed);

// Whether plain http may be used: "localhost", a name ending in ".local", or a
// literal dotted IPv4 address in 127/8, 10/8, 172.16/12 or 192.168/16. The
// bearer token and passwords travel in every request, so a DNS name that only
// starts with such digits ("10.example.com") is not local.
bool isLocalHost(const QString &host);

// The server's host, with its port when the address names one: two servers
// on one host are told apart.
QString serverAddressText(const QUrl &server);

} // namespace vuv
