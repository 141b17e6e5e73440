#include "data/api/CallFailure.h"

#include "data/api/ApiError.h"

namespace vuv {

CallFailure callFailure(const std::exception_ptr &error)
{
    if (!error)
        return {};
    // The one place a failed call is rethrown to be told apart.
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        // A gateway's answer (bad gateway, unavailable, timed out) says
        // nothing of the server behind it: a slow write goes on there and
        // may be done.
        if (e.status() == 502 || e.status() == 503 || e.status() == 504)
            return {CallFailureKind::answerLost, e.status(), e.status() == 504};
        return {CallFailureKind::refused, e.status()};
    } catch (const SecureConnectionError &) {
        return {CallFailureKind::secureConnection};
    } catch (const RequestNotSentError &) {
        return {CallFailureKind::notSent};
    } catch (const AnswerTimedOutError &) {
        return {CallFailureKind::answerLost, 0, true};
    } catch (const NetworkError &) {
        return {CallFailureKind::answerLost};
    } catch (...) {
        return {CallFailureKind::other};
    }
}

} // namespace vuv
