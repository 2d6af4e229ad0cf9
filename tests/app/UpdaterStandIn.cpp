// A stand-in for ArdenixDudODUpdate.exe in the program's tests: records in "ArdenixDudODUpdate.record"
// beside itself that it started and the hand-over it read and decrypted, and installs nothing.
#include "foundation/cipher/CBm53AES.h"
#include "foundation/system/PathHelpers.h"
#include "foundation/system/RegistryValues.h"

#include <fstream>
#include <string>

int main() {
    std::string handover;
    HKEY key = OpenOrCreateRegKey(HKEY_CURRENT_USER, "SOFTWARE\\QuorlaCutData");
    RegReadString(key, "QuorlaCutDataVersion", handover);
    CloseRegKey(key);
    std::ofstream record(GetModuleDir("ArdenixDudODUpdate.exe") + "/ArdenixDudODUpdate.record", std::ios::binary);
    record << "started\n";
    if (handover.empty()) {
        record << "no job\n";
        return 0;
    }
    const std::string json = AesDecryptUpdateData(handover);
    record << (json.empty() ? std::string("cannot decrypt\n") : json);
    return 0;
}
