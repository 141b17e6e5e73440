#pragma once

#include <QString>

#include <exception>

namespace vuv {

// The sentence the sign-in, first-administrator and password screens show for
// a failure: the server's message, the network failure's message or the text
// of something that did not parse. Anything else gets a generic sentence, so
// that an internal message never reaches the user.
QString errorText(std::exception_ptr error);

// The sentence every staff surface (error cards, the bell's sheet, toasts)
// shows for a failure: the server's message of a refusal, the network
// failure's message, otherwise "Something went wrong. Try again.". Unlike
// errorText, a reader's format complaint is not shown to staff.
QString staffErrorText(std::exception_ptr error);

} // namespace vuv
