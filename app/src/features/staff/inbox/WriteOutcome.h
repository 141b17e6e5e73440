#pragma once

#include "data/api/ApiError.h"
#include "widgets/ErrorText.h"

#include <exception>

namespace vuv::staff {

// A write that failed this way may have been done all the same, or the
// server holds something other than what the page shows: a call that timed
// out or lost its connection after it left (the server may have done it), and
// a conflict (409: someone changed it first). The page then reads again what
// it shows; the typed text stays where it was.
inline bool serverMayDiffer(std::exception_ptr failure)
{
    if (errorAs<NetworkError>(failure))
        return true;
    const std::optional<ApiError> refusal = errorAs<ApiError>(failure);
    return refusal && refusal->status() == 409;
}

} // namespace vuv::staff
