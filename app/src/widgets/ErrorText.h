#pragma once

#include <QString>

#include <exception>
#include <optional>

namespace vuv {

// The sentence the sign-in, first-administrator and password screens show for
// a failure: the server's message, the network failure's message or the text
// of something that did not parse. Anything else gets a generic sentence, so
// that an internal message never reaches the user. (describeError() is for
// the log, not for people.)
QString errorText(std::exception_ptr error);

// The sentence every staff surface (error cards, the bell's sheet, toasts)
// shows for a failure: the server's message of a refusal, the network
// failure's message, otherwise "Something went wrong. Try again.". Unlike
// errorText, a reader's format complaint is not shown to staff.
QString staffErrorText(std::exception_ptr error);

// The failure as an `E` when it is one, so that a screen can treat one kind
// differently without a `try` of its own:
//
//   if (const auto refusal = errorAs<ApiError>(failure); refusal && refusal->status() == 429)
template<typename E>
std::optional<E> errorAs(std::exception_ptr error)
{
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const E &e) {
        return e;
    } catch (...) {
        return std::nullopt;
    }
}

// The what() of a standard exception (the most derived one's), none for
// anything else; errorAs<std::exception> would keep only the base's text.
std::optional<QString> exceptionWhat(std::exception_ptr error);

} // namespace vuv
