#pragma once

#include "models/DprInput.h"

#include <QString>

#include <optional>

namespace vuv {

// One report waiting in the outbox, with the server's message from its last
// refusal (none while it may still be sent).
struct OutboxItem
{
    DprInput input;
    std::optional<QString> lastError;

    bool operator==(const OutboxItem &) const = default;
};

} // namespace vuv
