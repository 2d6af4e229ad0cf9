// The read side of the update hand-over: the registry value "QuorlaCutDataVersion" holds the
// update-key cipher (hex) of a JSON object {"ZelFileName": package URL, "ZelVersion": local zip
// path, "ZelModulePath": the program's path}, written by the program's EncodeUpdateHandover.
#pragma once

#include <string>

// Deciphers and reads the three members; a member that is missing or is not a string leaves
// its output empty, and a text that is not JSON yields three empty members. False when the
// text is JSON but not an object.
bool DecodeUpdateHandover(const std::string& stored, std::string& url, std::string& zipPath, std::string& modulePath);
