#include "service/cache/DownloadCarDataList.h"

#include "foundation/ParseJson.h"
#include "foundation/TextConvert.h"
#include "service/DownloadEncryptedLink.h"
#include "service/LibraryRequests.h"
#include "service/WebRecordParsers.h"
#include "service/cache/CarDataText.h"

bool DownloadCarDataList(std::vector<CProjectData>& items) {
    std::wstring originalName, fileName, link, id, md5, errorText;
    if (!RequestDrawGetPubf(originalName, fileName, link, id, md5, errorText)) {
        return false;
    }
    std::string body;
    if (!DownloadEncryptedLink(UnicodeToUtf8(link), body) || body.empty()) {
        return false;
    }
    return ReadCarDataList(body, items);
}

bool ReadCarDataList(const std::string& body, std::vector<CProjectData>& items) {
    Json::Value document;
    if (!ParseJson(body, document) || !(document.isArray() || document.isNull())) {
        return false;
    }
    items.clear();
    for (const Json::Value& element : document) {
        if (!element.isObject() && !element.isNull()) {
            continue;
        }
        CProjectData record;
        ParseProjectDataJson(element, record, false, false, false);
        for (std::wstring* name :
             {&record.typeName, &record.brand, &record.carSys, &record.carType, &record.carTypeChild,
              &record.typeNameEn, &record.brandEn, &record.carSysEn, &record.carTypeEn, &record.carTypeChildEn}) {
            *name = AsciiUpper(std::move(*name));
        }
        items.push_back(std::move(record));
    }
    return true;
}
