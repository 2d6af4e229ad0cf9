/*
 * Fetches the published record list and replaces the caller's only when every step succeeds.
 * DownloadCarDataList gets the link, downloads within a byte limit and compares the digest;
 * ReadCarDataList then counts the values, parses them and builds the records.
 */
#include "service/cache/DownloadCarDataList.h"

#include "foundation/cipher/MD5.h"
#include "foundation/formats/JsonValueCount.h"
#include "foundation/formats/ParseJson.h"
#include "foundation/text/TextConvert.h"
#include "service/DownloadEncryptedLink.h"
#include "service/LibraryRequests.h"
#include "service/WebRecordParsers.h"
#include "service/cache/CarDataText.h"

#include <new>

bool DownloadCarDataList(std::vector<CProjectData>& items) {
    std::wstring originalName, fileName, link, id, md5, errorText;
    if (!RequestDrawGetPubf(originalName, fileName, link, id, md5, errorText)) {
        return false;
    }
    std::string body;
    if (!DownloadEncryptedLink(UnicodeToUtf8(link), body, 0, kMaxCarDataFileBytes) || body.empty()) {
        return false;
    }
    // Both digests are upper-cased because hex digits may come in either case; an empty `md5`
    // skips the comparison.
    if (!md5.empty() && AsciiUpper(Utf8ToUnicode(MD5(body).ToString())) != AsciiUpper(md5)) {
        return false;  // not the file the service published
    }
    return ReadCarDataList(body, items);
}

bool ReadCarDataList(const std::string& body, std::vector<CProjectData>& items) {
    constexpr std::size_t kValueBudget = kMaxCarDataRecords * kMaxCarDataValuesPerRecord;
    // 60000 records of 48 values allow 2,880,000. Counting first keeps an oversized body from
    // being expanded into a far larger Json::Value tree.
    if (CountJsonValues(body, kValueBudget) > kValueBudget) {
        return false;
    }
    try {
        Json::Value document;
        // A null document passes as an empty list: `items` is emptied and the answer is true.
        if (!ParseJson(body, document) || !(document.isArray() || document.isNull())) {
            return false;
        }
        std::vector<CProjectData> read;
        for (const Json::Value& element : document) {
            if (!element.isObject() || element.empty()) {
                continue;
            }
            // Only kept records count towards the limit, so 60000 pass and one more object with
            // members refuses the whole file.
            if (read.size() == kMaxCarDataRecords) {
                return false;
            }
            CProjectData record;
            ParseProjectDataJson(element, record, false, false, false);
            // CarDataNode matches names exactly, so without one common case "Abc" and "ABC" would
            // become two choices.
            for (std::wstring* name :
                 {&record.typeName, &record.brand, &record.carSys, &record.carType, &record.carTypeChild,
                  &record.typeNameEn, &record.brandEn, &record.carSysEn, &record.carTypeEn, &record.carTypeChildEn}) {
                *name = AsciiUpper(std::move(*name));
            }
            read.push_back(std::move(record));
        }
        items = std::move(read);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
