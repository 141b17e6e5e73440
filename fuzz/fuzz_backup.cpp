// The backup tab's readers: the bytes of a chosen backup file, then the same
// bytes as the server's restore preview ("diff").
//
// What the file held is what goes to the server: a backup that reads must
// read back the same from the JSON the tab sends. A preview that reads has
// its title and its four rows.

#include "FuzzInput.h"
#include "features/staff/settings_screen/BackupReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace vuv::staff::settings;
    const std::optional<QJsonObject> backup = readBackupJson(vuv::fuzz::bytes(data, size));
    if (!backup)
        return 0;
    if (readBackupJson(QJsonDocument(*backup).toJson(QJsonDocument::Compact)) != backup)
        vuv::fuzz::broken("a backup is not sent as it was read");
    vuv::fuzz::expectOwnErrors([&] {
        const RestorePreview preview = restorePreview(*backup);
        if (preview.title.isEmpty() || preview.rows.size() != 4)
            vuv::fuzz::broken("a restore preview lacks its title or a row");
    });
    return 0;
}
