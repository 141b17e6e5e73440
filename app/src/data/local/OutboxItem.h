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

    bool operator==(const OutboxItem &) const = default;
};

} // namespace vuv
