#pragma once

#include "models/DprInput.h"

#include <QString>

#include <optional>

namespace vuv {

// Whose rows: an account on one server. Account ids are only unique within a
// server, so a report queued for one company can never reach another that
// happens to reuse the id.
struct LocalAccount
{
    QString server; // the normalised server address
    QString id;

    bool operator==(const LocalAccount &) const = default;
};

// The server copy of a report queued by an earlier version, which noted none.
// Such a report was queued over whatever the server held then, and nothing
// tells what that was: it counts as written over the copy the server holds
// when the outbox first reads its day, which is noted then in its place.
inline const QString kServerCopyReadAtFirstSend = QStringLiteral("(read at first send)");

// One report waiting in the outbox, with the server's message from its last
// refusal (none while it may still be sent).
struct OutboxItem
{
    DprInput input;
    std::optional<QString> lastError;
    // What the server held for the day when the report was queued, as
    // serverCopyMark() gives it: empty when it held no report; none when that
    // was not known (queued offline); kServerCopyReadAtFirstSend when an
    // earlier version queued it without noting it. A send whose answer never
    // came may have been filed all the same, and the server's copy may have
    // moved on since (sent back, approved): the outbox reads the day before it
    // sends, and sends only over this copy.
    std::optional<QString> serverCopy;

    bool operator==(const OutboxItem &) const = default;
};

} // namespace vuv
