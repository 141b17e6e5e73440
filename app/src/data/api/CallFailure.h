#pragma once

#include <exception>

namespace vuv {

// What became of a call that failed, told once for every caller: the shared
// layer of late writes and the screens alike read a failure through here
// rather than each rethrowing it.
enum class CallFailureKind {
    none,             // no failure
    refused,          // the server answered with a refusal (ApiError; its status below)
    answerLost,       // the request went out and its answer never came, or a gateway answered for the
                      // server (502, 503, 504: its status below)
    notSent,          // no byte of the request went out: the server cannot have acted
    secureConnection, // the secure connection failed before anything was sent
    other,            // anything else: an answer that did not read, a state of the client
};

struct CallFailure
{
    CallFailureKind kind = CallFailureKind::none;
    int status = 0; // the refusal's status, or the gateway's; 0 otherwise
    // With answerLost: the answer did not come in time (the client's limit
    // passed, or a gateway said the server timed out). Otherwise the
    // connection was cut (closed, reset, a gateway that lost the server).
    bool late = false;

    bool refusedWith(int s) const { return kind == CallFailureKind::refused && status == s; }
};

CallFailure callFailure(const std::exception_ptr &error);

} // namespace vuv
