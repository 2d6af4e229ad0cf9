/*
 * Turns an update offer into one registry text and back, and judges later offers against the one
 * that failed. Addresses lose their query before they are stored or compared, so a freshly signed
 * link still matches its package.
 */
#include "app/shared/UpdateAttempt.h"

#include "app/shared/VersionCheck.h"
#include "foundation/system/RegistryValues.h"

std::string PackageAddressWithoutQuery(const std::string& packageUrl) {
    // With neither mark present the search gives npos, and substr then keeps the whole address.
    return packageUrl.substr(0, packageUrl.find_first_of("?#"));
}

std::string EncodeUpdateAttempt(const UpdateAttempt& attempt) {
    return attempt.version + "\n" + attempt.package;
}

UpdateAttempt DecodeUpdateAttempt(const std::string& text) {
    const std::size_t lineFeed = text.find('\n');
    if (lineFeed == std::string::npos) {
        return {"", PackageAddressWithoutQuery(text)};
    }
    return {text.substr(0, lineFeed), PackageAddressWithoutQuery(text.substr(lineFeed + 1))};
}

bool FailedUpdateStopsOffer(const UpdateAttempt& failed, const std::string& version, const std::string& packageUrl) {
    if (!failed.version.empty()) {
        // A failed V1.1.08 stops V1.1.08 and V1.1.07 but lets V1.1.09 through. If either version
        // cannot be parsed, the package address decides below.
        if (const auto order = CompareVersions(version, failed.version)) {
            return *order <= 0;
        }
    }
    return !failed.package.empty() && failed.package == PackageAddressWithoutQuery(packageUrl);
}

bool StoreOfferedUpdate(HKEY key, const std::string& version, const std::string& packageUrl) {
    // A version holds no line feed, else the record would not read back.
    if (key == nullptr || version.find('\n') != std::string::npos) {
        return false;
    }
    return RegWriteString(key, kOfferedUpdateValueName,
                          EncodeUpdateAttempt({version, PackageAddressWithoutQuery(packageUrl)}));
}

UpdateAttempt FailedUpdateOf(const std::string& storedOffer, const std::string& packageUrl) {
    UpdateAttempt failed = DecodeUpdateAttempt(storedOffer);
    const std::string package = PackageAddressWithoutQuery(packageUrl);
    // An offer stored for another package must not lend its version to this failure.
    if (failed.package != package) {
        failed = {"", package};
    }
    return failed;
}
