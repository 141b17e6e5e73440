// The answer handling of every API call: the body decoded by its content
// type, then a status of 400 or more read as a refusal (the synchronous part
// of ApiClient's sendCall, in its order).
//
// Input: two bytes of status (big-endian, modulo 600), the content type up to
// the first LF, the body after it.

#include "FuzzInput.h"
#include "data/api/ApiError.h"
#include "data/api/HttpExchange.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace vuv;
    if (size < 2)
        return 0;
    HttpAnswer answer;
    answer.status = ((data[0] << 8) | data[1]) % 600;
    const QByteArray rest = fuzz::bytes(data + 2, size - 2);
    const qsizetype lf = rest.indexOf('\n');
    answer.contentType = lf < 0 ? rest : rest.left(lf);
    answer.body = lf < 0 ? QByteArray() : rest.mid(lf + 1);
    fuzz::expectOwnErrors([&] {
        const QJsonObject object = decodeAnswerObject(answer);
        if (answer.status >= 400) {
            const ApiError refusal = ApiError::fromRefusal(answer.status, object);
            if (refusal.status() != answer.status || refusal.error().isEmpty())
                fuzz::broken("a refusal lost its status or its message");
        }
    });
    return 0;
}
