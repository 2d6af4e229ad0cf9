// An update handed to the updater, remembered by its version and its package address without
// the query (a service that signs expiring download links names the same package with a new
// query at every start). The program stores the offer beside the hand-over; the updater keeps
// it as the failed update when the download or the installation fails, and the program hands
// that version over again only when a newer one is offered.
#pragma once

#include "platform/win32/Registry.h"

#include <string>

// The offer the program handed over, written by the program beside the hand-over.
inline constexpr const char* kOfferedUpdateValueName = "QuorlaCutDataOfferedUpdate";
// The update whose download or installation failed, written by the updater.
inline constexpr const char* kFailedUpdateValueName = "QuorlaCutDataFailedPackage";

struct UpdateAttempt {
    std::string version;  // empty when not known (a record of the package address alone)
    std::string package;  // the package address without its query and fragment
};

// The address up to its first '?' or '#'.
std::string PackageAddressWithoutQuery(const std::string& packageUrl);
// The stored text: the version, a line feed, the package address.
std::string EncodeUpdateAttempt(const UpdateAttempt& attempt);
// The record of a stored text; a text without a line feed is a package address alone, whose
// query is dropped. The empty text gives the empty record.
UpdateAttempt DecodeUpdateAttempt(const std::string& text);
// Whether the failed update stops the hand-over of this offer: a failed version stops every
// offer of the same or an older version, whatever its address; a record without a version
// stops the offers of its package address.
bool FailedUpdateStopsOffer(const UpdateAttempt& failed, const std::string& version, const std::string& packageUrl);
// Writes the offer into the open key. False when it cannot be stored; then no updater may
// start, since its failure could not be remembered.
bool StoreOfferedUpdate(HKEY key, const std::string& version, const std::string& packageUrl);
// The failed update of the hand-over's package: the stored offer when it names that package,
// else the package address alone.
UpdateAttempt FailedUpdateOf(const std::string& storedOffer, const std::string& packageUrl);
