#pragma once

// What the employee area's tests share.

#include "Errors.h"
#include "data/api/ApiError.h"

#include <QString>

#include <exception>

namespace vuv::test {

// A provider's failure as a test compares it: "<status> <error>" for a server
// refusal, else the error's message.
inline QString failureText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        return QStringLiteral("%1 %2").arg(e.status()).arg(e.error());
    } catch (const VuvError &e) {
        return e.message();
    }
}

} // namespace vuv::test
