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

// One report waiting in the outbox, with the server's message from its last
// refusal (none while it may still be sent).
struct OutboxItem
{
    DprInput input;
    std::optional<QString> lastError;
    // What the server held for the day when the report was queued, as
    // serverCopyMark() gives it: empty when it held no report; none when that
    // was not known (queued offline, or by an earlier version). A send whose
    // answer never came may have been filed all the same, and the server's
    // copy may have moved on since (sent back, approved): the outbox reads the
    // day before it sends, and sends only over this copy.
    std::optional<QString> serverCopy;

    bool operator==(const OutboxItem &) const = default;
};

} // namespace vuv
