// The thumbnail uploads of saved and library drawings.
#pragma once

#include "service/RequestFrame.h"

#include <map>
#include <string>

// The picture's Base64 text, as thumbnails are sent.
std::string ThumbnailBase64(const std::string& picture);
// One upload to the path with the token: "data" lists one object {idKey: id} per entry in id
// order, then per entry a part "file" named "NoName.kimg" with its content and "end". The
// text takes the answer as the frame's unwatched transfers do; the answer is returned.
ServiceAnswer UploadThumbnailMap(const char* path, const char* idKey,
                                 const std::map<std::string, std::string>& thumbnails, std::wstring& errorText);
