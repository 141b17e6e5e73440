#pragma once

#include "data/api/ApiError.h"

#include <exception>

namespace vuv::staff {

// Whether a write whose answer never came may still have been done: the
// request went out and then the call timed out or the connection went. A
// failed secure connection sent nothing.
inline bool writeAnswerLost(const std::exception_ptr &error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const SecureConnectionError &) {
        return false;
    } catch (const NetworkError &) {
        return true;
    } catch (...) {
        return false;
    }
}

// Whether what the page shows may no longer be what the server holds after a
// failed write: its answer was lost, or the server refused it as a conflict
// with its present state (409). The page then reads again what it shows.
inline bool writeLeftStateUnknown(const std::exception_ptr &error)
{
    if (writeAnswerLost(error))
        return true;
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        return e.status() == 409;
    } catch (...) {
        return false;
    }
}

} // namespace vuv::staff
