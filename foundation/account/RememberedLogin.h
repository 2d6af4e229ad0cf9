// The remembered login: the account and password of the last sign-in, kept for the login
// window to fill in next time. One registry value, "ArdenixDudODDataValue" under
// HKEY_CURRENT_USER "SOFTWARE\QuorlaCutData": a JSON record of the two texts between three
// fresh GUIDs, sealed with the per-user data protection (CryptProtectData) and stored as
// upper-case hexadecimal text. Records of the older form (the same JSON under the AES user-data
// key) are still read, never written. Neither the password nor the JSON is stored in clear.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Builds the record of account and password (UTF-8) with three new GUIDs, seals it and puts its
// hexadecimal text into out. 1; 0 with out empty when the sealing failed.
int EncodeRememberedLogin(const std::string& account, const std::string& password, std::string& out);
// Turns a stored text back into its record (the sealed form first, then the older form) and
// copies "Zelusername" and "Zelpassword" into account and password when the record has them;
// a missing member leaves its output untouched. Text that is no record answers true with
// nothing copied.
bool DecodeRememberedLogin(const std::string& stored, std::string& account, std::string& password);

// Read mode appends the stored account, then the password, and answers true when both were
// found and neither is empty (otherwise credentials stay as they were). Write mode stores
// credentials[0] and credentials[1] unless the stored record holds the same two texts, so an
// unchanged login leaves the value, GUIDs included, as it was; registry failures and a sealed
// record too long for the 1000-byte value leave the value unchanged (nothing is cut); true.
bool AccessRememberedLogin(std::vector<std::string>& credentials, bool read);

// Tests: every access goes to `hook` instead (none restores the default).
using RememberedLoginHook = std::function<bool(std::vector<std::string>& credentials, bool read)>;
void SetRememberedLoginHook(RememberedLoginHook hook);
