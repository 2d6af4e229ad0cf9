// The updater's reading of the hand-over value: any stored text (first byte 0), or any text
// enciphered as the program would store it (first byte 1), decoded and checked against an
// installation folder. A refused decoding leaves nothing behind, and a job that passes the
// check names only the installation's own files over http or https. The same text read as the
// record of an offered or failed update names its package without a query, reads back as
// written, and stops the offer it records.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/shared/UpdateAttempt.h"
#include "foundation/cipher/CBm53AES.h"
#include "tests/fuzz/FuzzInput.h"
#include "updater/DecodeUpdateHandover.h"
#include "updater/UpdateJobCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput input(data, size);
    const bool encipher = input.Byte() % 2 == 1;
    std::string stored = input.Rest();
    if (encipher) {
        std::string cipher;
        AesEncryptUpdateData(stored, cipher);
        stored = cipher;
    }
    const UpdateAttempt attempt = DecodeUpdateAttempt(stored);
    const UpdateAttempt back = DecodeUpdateAttempt(EncodeUpdateAttempt(attempt));
    if (attempt.package.find_first_of("?#") != std::string::npos || back.version != attempt.version ||
        back.package != attempt.package ||
        (!attempt.package.empty() && !FailedUpdateStopsOffer(attempt, attempt.version, attempt.package))) {
        std::abort();
    }
    std::string url, zipPath, modulePath;
    const bool decoded = DecodeUpdateHandover(stored, url, zipPath, modulePath);
    if (!decoded && !(url.empty() && zipPath.empty() && modulePath.empty())) {
        std::abort();
    }
    const std::string install = fuzz::ScratchFolder().string() + "/Film";
    if (CheckUpdateJob(url, zipPath, modulePath, install) == UpdateJobFault::None) {
        std::string scheme = url.substr(0, url.find("://"));
        std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if ((scheme != "http" && scheme != "https") || !SameFilePath(modulePath, install + "/ArdenixDudOD.exe") ||
            !SameFilePath(zipPath, install + "/ArdenixDudOD.zip")) {
            std::abort();
        }
    }
    return 0;
}
