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
        return {CallFailureKind::refused, e.status()};
    } catch (const SecureConnectionError &) {
        return {CallFailureKind::secureConnection};
    } catch (const RequestNotSentError &) {
        return {CallFailureKind::notSent};
    } catch (const NetworkError &) {
        return {CallFailureKind::answerLost};
    } catch (...) {
        return {CallFailureKind::other};
    }
}

} // namespace vuv
