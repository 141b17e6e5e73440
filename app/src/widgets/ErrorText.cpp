#include "widgets/ErrorText.h"

#include "Errors.h"
#include "data/api/ApiError.h"
#include "platform/services/SecureStorage.h"

namespace vuv {

namespace {

// The message a person may read for a failure, or `fallback`: a refusal's own
// text, a network or keyring failure's message, and a reader's complaint only
// where `showFormat` says so.
QString readableText(std::exception_ptr error, const QString &fallback, bool showFormat)
{
    if (!error)
        return fallback;
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        return e.error();
    } catch (const NetworkError &e) {
        return e.message();
    } catch (const KeyringError &e) {
        return e.message();
    } catch (const FormatError &e) {
        return showFormat ? e.message() : fallback;
    } catch (...) {
        return fallback;
    }
}

} // namespace

QString errorText(std::exception_ptr error)
{
    return readableText(error, QStringLiteral("Something went wrong. Please try again."), true);
}

QString staffErrorText(std::exception_ptr error)
{
    return readableText(error, QStringLiteral("Something went wrong. Try again."), false);
}

std::optional<QString> exceptionWhat(std::exception_ptr error)
{
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace vuv
