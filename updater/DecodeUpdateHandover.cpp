/*
 * Turns the stored hand-over text into the package URL, the zip path and the module path:
 * decipher, parse, copy three members.
 */
#include "updater/DecodeUpdateHandover.h"

#include "foundation/cipher/CBm53AES.h"
#include "foundation/formats/ParseJson.h"

#include <json/json.h>

namespace {

// Without a string of that name `out` keeps the caller's value.
void CopyStringMember(const Json::Value& root, const char* name, std::string& out) {
    const Json::Value& member = root[name];
    if (member.isString()) {
        out = member.asString();
    }
}

}  // namespace

bool DecodeUpdateHandover(const std::string& stored, std::string& url, std::string& zipPath, std::string& modulePath) {
    Json::Value root;
    ParseJson(AesDecryptUpdateData(stored), root);  // a failed parse leaves no members
    // jsoncpp looks up names in an object or null, so an array or number must stop here.
    if (!root.isNull() && !root.isObject()) {
        return false;
    }
    CopyStringMember(root, "ZelFileName", url);
    CopyStringMember(root, "ZelVersion", zipPath);
    CopyStringMember(root, "ZelModulePath", modulePath);
    return true;
}
