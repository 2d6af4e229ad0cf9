/*
 * Packs the update job into enciphered JSON and writes it as one registry value.
 * StoreUpdateHandover derives both local paths from the program folder, and the length is checked
 * before anything is written.
 */
#include "app/shared/UpdateHandover.h"

#include "app/shared/ProgramFiles.h"
#include "foundation/cipher/CBm53AES.h"
#include "foundation/formats/StyledJsonText.h"
#include "foundation/system/PathHelpers.h"
#include "foundation/system/RegistryValues.h"

#include <json/json.h>

bool EncodeUpdateHandover(const std::string& packageUrl, const std::string& zipPath, const std::string& modulePath,
                          std::string& out) {
    Json::Value job(Json::objectValue);
    job["ZelFileName"] = packageUrl;
    // The key names do not describe their contents: this one carries the zip's path, and
    // ZelFileName the download address.
    job["ZelVersion"] = zipPath;
    job["ZelModulePath"] = modulePath;
    std::string cipher;
    AesEncryptUpdateData(StyledJsonText(job), cipher);
    // The limit applies to the cipher text, not the JSON: 999 characters pass, 1000 are refused.
    if (cipher.size() > kMaxUpdateHandoverLength) {
        out.clear();
        return false;
    }
    out = std::move(cipher);
    return true;
}

bool StoreUpdateHandover(HKEY key, const std::string& packageUrl, const std::string& programFolder) {
    const std::string zipPath = BackslashToSlashA(programFolder + "\\" + kUpdatePackageFileName);
    const std::string modulePath = BackslashToSlashA(programFolder + "\\" + kProgramFileName);
    std::string handover;
    if (!EncodeUpdateHandover(packageUrl, zipPath, modulePath, handover)) {
        return false;
    }
    return key != nullptr && RegWriteString(key, kUpdateHandoverValueName, handover);
}
