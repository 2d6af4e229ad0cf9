// Readers of one JSON object into one record. A key is taken only with the type its row
// names (text, a 32-bit integer, or a real written with a fraction or exponent); any other
// value leaves the field as it was, and nothing is read before its type is tested.
// Thumbnails are fetched while parsing: one download per record that carries one; the link
// itself is kept in the record's thumbnailLink (the list readers fetch nothing, and the page
// fetches the links once it shows).
#pragma once

#include "files/records/CProjectData.h"
#include "service/CustomerManage.h"
#include "service/CutingLog.h"
#include "service/DownloadEncryptedLink.h"
#include "service/UserDraw.h"

#include <json/json.h>

#include <string>

// Fetches an enciphered link into `content`; DownloadThumbnailBytes in use, a stand-in for
// tests and fuzzing.
using LinkFetch = bool (*)(const std::string& encryptedLink, std::string& content);

// The picture behind an enciphered thumbnail link: fetched, read as a thumbnail file, Base64
// decoded. False, with `thumbnail` untouched, when the fetch or the file fails.
bool ThumbnailFromLink(const std::string& link, LinkFetch fetch, std::string& thumbnail);

void ParseCustomerManageJson(const Json::Value& object, CustomerManage& record);
bool ParseCutingLogJson(const Json::Value& object, CutingLog& record, LinkFetch fetch = DownloadThumbnailBytes);
// False only when `requireFileName` is set and "filename" is no text; the rest is read anyway.
bool ParseProjectDataJson(const Json::Value& object, CProjectData& record, bool requireFileName, bool downloadThumbnail,
                          bool readEnglishNames, LinkFetch fetch = DownloadThumbnailBytes);
bool ParseUserDrawJson(const Json::Value& object, UserDraw& record, LinkFetch fetch = DownloadThumbnailBytes);
bool ParseFavouriteUserDrawJson(const Json::Value& object, UserDraw& record, LinkFetch fetch = DownloadThumbnailBytes);

// A 32-bit integer written without fraction or exponent.
bool IsJsonInt32(const Json::Value& value);
