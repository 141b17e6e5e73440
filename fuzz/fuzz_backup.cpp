// The backup tab's readers: the bytes of a chosen backup file as the check
// takes them, then the same bytes as the server's restore preview ("diff").
//
// The check says the same however the bytes are split into pieces, and it
// passes exactly what a strict reading of the grammar (StrictJson) takes for
// one object: neither more nor less. Qt's reader is lenient in places (a
// control character in a string, "1.", ".5"), so it is held to one direction
// only: what the check passes (lone surrogate escapes mended, as the tab
// sends it) is one JSON object to Qt's reader too, but for numbers too large
// for a double. A preview that reads has its title and its four rows.

#include "FuzzInput.h"
#include "StrictJson.h"
#include "features/staff/settings_screen/BackupReader.h"
#include "features/staff/settings_screen/JsonObjectCheck.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace vuv::staff::settings;
    QByteArray sent = vuv::fuzz::bytes(data, size);
    JsonObjectCheck whole([&sent](qint64 at) { std::memcpy(sent.data() + at, "\\ufffd", 6); });
    const bool passed = whole.take(vuv::fuzz::bytes(data, size)) && whole.whole();
    const QByteArrayView all(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = size > 0 ? qsizetype(data[0]) % qsizetype(size + 1) : 0;
    JsonObjectCheck pieces;
    const bool piecesPassed = pieces.take(all.first(split)) && pieces.take(all.sliced(split)) && pieces.whole();
    if (passed != piecesPassed)
        vuv::fuzz::broken("the check depends on how the bytes are split");
    if (passed != vuv::fuzz::StrictJson::isObject(all, JsonObjectCheck::kDepthLimit))
        vuv::fuzz::broken(passed ? "the check passed what a strict reader refuses"
                                 : "the check refused what a strict reader takes for one object");
    if (!passed)
        return 0;
    if (sent.startsWith("\xEF\xBB\xBF"))
        sent.remove(0, 3);
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(sent, &error);
    // A number beyond a double's range is JSON to the check (and to the
    // server's reader), not to Qt's.
    if (error.error == QJsonParseError::IllegalNumber)
        return 0;
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        vuv::fuzz::broken("the check passed what is not one JSON object");
    vuv::fuzz::expectOwnErrors([&] {
        const RestorePreview preview = restorePreview(doc.object());
        // The four rows every preview has, and one more for each other table
        // the dry run says would change.
        if (preview.title.isEmpty() || preview.rows.size() < 4)
            vuv::fuzz::broken("a restore preview lacks its title or a row");
    });
    return 0;
}
