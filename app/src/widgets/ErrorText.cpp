#include "widgets/ErrorText.h"

#include "Errors.h"
#include "data/api/ApiError.h"
#include "platform/services/SecureStorage.h"

namespace vuv {

QString errorText(std::exception_ptr error)
{
    const QString fallback = QStringLiteral("Something went wrong. Please try again.");
    if (!error)
        return fallback;
    try {
        std::rethrow_exception(error);
    } catch (const ApiError &e) {
        return e.error();
    } catch (const NetworkError &e) {
        return e.message();
    } catch (const FormatError &e) {
        return e.message();
    } catch (const KeyringError &e) {
        return e.message();
    } catch (...) {
        return fallback;
    }
}

QString staffErrorText(std::exception_ptr error)
{
    const QString fallback = QStringLiteral("Something went wrong. Try again.");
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
    } catch (...) {
        return fallback;
    }
}

} // namespace vuv
