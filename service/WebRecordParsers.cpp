/*
 * Copies the members of one JSON object into customer, cutting-log, library and user-drawing
 * records. The small Read helpers test the type, write the field only on a match and, where a
 * caller needs it, report the match, so a record can be filled over earlier values. The parsers
 * are largely lists of such calls, but the order matters where one key serves as a fallback or
 * overrides another. Pictures go through FetchThumbnail and ThumbnailFromLink, with the download
 * passed in as a function pointer.
 */
#include "service/WebRecordParsers.h"

#include "files/records/CProjectDataMess.h"
#include "foundation/cipher/Base64.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/net/HttpTransport.h"
#include "foundation/text/TextConvert.h"
#include "service/RequestFrame.h"

#include <climits>

namespace {

// The end year the service sends for a model still built.
constexpr const char* kEndYearOpen = "9999";
constexpr const wchar_t* kEndYearCurrent = L"Current";
// What an empty release version is shown as.
constexpr const wchar_t* kNoUseType = L"无";

// Language keys of the review states 0 to 5; the others have no text here.
constexpr const wchar_t* kUseStatusKeys[] = {
    L"MainWndDesignWaitingDesignId", L"MainWndDesignWaitingCheckId", L"MainWndDesignCheckPassedId",
    L"MainWndDesignCheckNoPassedId", L"MainWndDesignWaitingTestId",  L"MainWndDesignShareDataId",
};
constexpr int kUseStatusTexts = static_cast<int>(std::size(kUseStatusKeys));

std::optional<std::string> Text(const Json::Value& object, const char* key) {
    return JsonStringMember(object, key);
}

// True means the key held a text, even an empty one. Callers build their fallbacks on that, so ""
// counts as given.
bool ReadWide(const Json::Value& object, const char* key, std::wstring& field) {
    if (std::optional<std::string> text = Text(object, key)) {
        field = Utf8ToUnicode(*text);
        return true;
    }
    return false;
}

bool ReadNarrow(const Json::Value& object, const char* key, std::string& field) {
    if (std::optional<std::string> text = Text(object, key)) {
        field = std::move(*text);
        return true;
    }
    return false;
}

bool ReadInteger(const Json::Value& object, const char* key, int& field) {
    const Json::Value& value = JsonMember(object, key);
    // The range is tested first because asInt throws on a number that does not fit an int.
    if (!IsJsonInt32(value)) {
        return false;
    }
    field = value.asInt();
    return true;
}

// A count: negative values are stored as 0.
void ReadCount(const Json::Value& object, const char* key, int& field) {
    // ReadInteger comes first in the test: a missing count leaves the field alone even if it is
    // negative already, while a received -3 becomes 0.
    if (ReadInteger(object, key, field) && field < 0) {
        field = 0;
    }
}

void ReadReal(const Json::Value& object, const char* key, double& field) {
    const Json::Value& value = JsonMember(object, key);
    // 12.5 and 12.0 are taken, but 12 is parsed as an integer and leaves the field unchanged.
    if (value.type() == Json::realValue) {
        field = value.asDouble();
    }
}

// The enciphered "thumbnail" link, kept in `link`, and the picture behind it; a failed fetch
// keeps the picture field.
void FetchThumbnail(const Json::Value& object, std::string& thumbnail, std::string& link, LinkFetch fetch) {
    if (const std::optional<std::string> text = Text(object, "thumbnail")) {
        // Stored before the fetch, so after a failed download the record holds the new link beside
        // its earlier picture.
        link = *text;
        ThumbnailFromLink(*text, fetch, thumbnail);
    }
}

// A cut file name arrives percent-escaped from the ANSI code page, or plain UTF-8.
void ReadCutFileName(const Json::Value& object, std::wstring& field) {
    const std::optional<std::string> received = Text(object, "filename");
    if (!received) {
        return;
    }
    std::string decoded = *received;
    UrlUnescape(decoded);
    // If unescaping changed nothing the text was plain and is read as UTF-8; if it did, as with
    // %41bc becoming Abc, the bytes are taken as ANSI.
    field = decoded == *received ? Utf8ToUnicode(decoded) : AnsiToUnicode(decoded);
}

// The review state as a number: an integer, or a text that writes one plainly; -1 otherwise.
int UseStatusNumber(const Json::Value& value) {
    if (IsJsonInt32(value)) {
        return value.asInt();
    }
    if (value.isString()) {
        const std::string text = value.asString();
        // Runs from 0 to 6, one past the last state with a text. The whole text must match: "3"
        // gives 3, while "03" and "7" give -1. An integer value skips this test, so 7 as a number
        // stays 7.
        for (int state = 0; state < kUseStatusTexts + 1; ++state) {
            if (text == std::to_string(state)) {
                return state;
            }
        }
    }
    return -1;
}

void ReadUseStatus(const Json::Value& object, CProjectData& record) {
    const Json::Value& value = JsonMember(object, "usestatus");
    // The number is overwritten on every call and becomes -1 without a usable value, whereas the
    // text useStatus is replaced only for the states 0 to 5.
    record.useStatusNumber = UseStatusNumber(value);
    if (!value.isString() && !IsJsonInt32(value)) {
        return;
    }
    const int state = record.useStatusNumber;
    if (state >= 0 && state < kUseStatusTexts) {
        record.useStatus = GetLanguageText(kUseStatusKeys[state]);
    }
}

// A name that also fills its English field, which an English key may then replace.
void ReadName(const Json::Value& object, const char* key, std::wstring& field, std::wstring& englishField) {
    // Must run before the English keys are read, or this copy would overwrite them.
    if (ReadWide(object, key, field)) {
        englishField = field;
    }
}

}  // namespace

bool IsJsonInt32(const Json::Value& value) {
    // The type test has to come first, as asLargestInt throws for an object or array. The
    // comparison is made in 64 bits, so 2147483648 is refused instead of being cut to an int.
    return IsJsonInteger(value) && value.asLargestInt() >= INT_MIN && value.asLargestInt() <= INT_MAX;
}

void ParseCustomerManageJson(const Json::Value& object, CustomerManage& record) {
    ReadWide(object, "userId", record.userId);
    ReadWide(object, "deptId", record.deptId);
    ReadWide(object, "autoUsername", record.autoUsername);
    ReadWide(object, "userType", record.userType);
    ReadWide(object, "userName", record.userName);
    ReadWide(object, "email", record.email);
    ReadWide(object, "roleName", record.roleName);
    ReadWide(object, "roleId", record.roleId);
    ReadWide(object, "phonenumber", record.phonenumber);
    if (const std::optional<std::string> status = Text(object, "status")) {
        // Any other text, such as "2", keeps the status the record had.
        if (*status == "0" || *status == "1") {
            record.status = *status == "1";
        }
    }
    ReadWide(object, "createTime", record.createTime);
    ReadWide(object, "storername", record.storername);
    ReadWide(object, "address", record.address);
    ReadWide(object, "remark", record.remark);
    ReadWide(object, "nickName", record.nickName);
}

bool ThumbnailFromLink(const std::string& link, LinkFetch fetch, std::string& thumbnail) {
    std::string content;
    std::string base64;
    // The download and the file reading both work on locals, so `thumbnail` is written only after
    // both succeed.
    if (!fetch(link, content) || !CProjectDataMess::OpenOneThumDataFileByString(content, base64)) {
        return false;
    }
    int decodedCount = 0;
    thumbnail = Base64Decode(base64, static_cast<int>(base64.size()), decodedCount);
    return true;
}

bool ParseCutingLogJson(const Json::Value& object, CutingLog& record, LinkFetch fetch) {
    ReadWide(object, "createBy", record.createBy);
    ReadWide(object, "createTime", record.createTime);
    ReadReal(object, "cutarea", record.cutArea);
    ReadWide(object, "cutdate", record.cutDate);
    ReadWide(object, "cutdrawid", record.cutDrawId);
    ReadWide(object, "cutid", record.cutId);
    ReadWide(object, "cutman", record.cutMan);
    ReadInteger(object, "cutmanid", record.cutManId);
    ReadWide(object, "cuturl", record.cutUrl);
    ReadWide(object, "cutype", record.cutType);
    ReadCutFileName(object, record.fileName);
    ReadWide(object, "params", record.params);
    ReadWide(object, "remark", record.remark);
    ReadWide(object, "searchValue", record.searchValue);
    FetchThumbnail(object, record.thumbnail, record.thumbnailLink, fetch);
    ReadWide(object, "updateBy", record.updateBy);
    ReadWide(object, "updateTime", record.updateTime);
    ReadWide(object, "cutMac", record.cutMac);
    ReadWide(object, "cutUrlId", record.cutUrlId);
    ReadInteger(object, "cutDrawType", record.cutDrawType);
    return true;
}

bool ParseProjectDataJson(const Json::Value& object, CProjectData& record, bool requireFileName, bool downloadThumbnail,
                          bool readEnglishNames, LinkFetch fetch) {
    const bool fileNameRead = ReadWide(object, "filename", record.fileName);
    ReadName(object, "typename", record.typeName, record.typeNameEn);
    // Only a received empty text gets the placeholder; without the key the field keeps its value.
    if (ReadWide(object, "useType", record.useType) && record.useType.empty()) {
        record.useType = kNoUseType;
    }
    ReadName(object, "brand", record.brand, record.brandEn);
    ReadWide(object, "scope", record.scope);
    ReadName(object, "carsys", record.carSys, record.carSysEn);
    ReadName(object, "cartype", record.carType, record.carTypeEn);
    ReadName(object, "cartypechild", record.carTypeChild, record.carTypeChildEn);
    // Placed after the ReadName calls, whose copies stand in where an English key is missing: a
    // "brand" without "branden" fills both fields.
    if (readEnglishNames) {
        ReadWide(object, "typenameen", record.typeNameEn);
        ReadWide(object, "branden", record.brandEn);
        ReadWide(object, "carsysen", record.carSysEn);
        ReadWide(object, "cartypeen", record.carTypeEn);
        ReadWide(object, "cartypechilden", record.carTypeChildEn);
    }
    ReadWide(object, "year", record.year);
    ReadWide(object, "startYear", record.startYear);
    if (const std::optional<std::string> endYear = Text(object, "endYear")) {
        // "9999" becomes "Current"; "2018" is copied as it is.
        record.endYear = *endYear == kEndYearOpen ? kEndYearCurrent : Utf8ToUnicode(*endYear);
    }
    if (downloadThumbnail) {
        FetchThumbnail(object, record.thumbnail, record.thumbnailLink, fetch);
    } else {
        // Without the download this field holds the received link text, not picture bytes, and
        // thumbnailLink is not touched.
        ReadNarrow(object, "thumbnail", record.thumbnail);
    }
    ReadReal(object, "pdrawarea", record.area);
    ReadUseStatus(object, record);
    ReadInteger(object, "isuse", record.isuse);
    ReadNarrow(object, "credate", record.credate);
    ReadNarrow(object, "url", record.url);
    ReadNarrow(object, "urlid", record.urlid);
    int pdrawid = 0;
    // The id may come as text or as a number: 57 is stored as "57". The text is tried first, and
    // the number is read only when there is none.
    if (!ReadNarrow(object, "pdrawid", record.pdrawid) && ReadInteger(object, "pdrawid", pdrawid)) {
        record.pdrawid = std::to_string(pdrawid);
    }
    if (record.area < 0) {
        record.area = 0;
    }
    // Unlike a field such as remark, both share texts are emptied when their key is missing, so a
    // reused record does not show an earlier drawing's share.
    if (!ReadNarrow(object, "shareNum", record.shareNum)) {
        record.shareNum.clear();
    }
    if (!ReadNarrow(object, "sharePwd", record.sharePwd)) {
        record.sharePwd.clear();
    }
    ReadWide(object, "remark", record.remark);
    ReadCount(object, "favouriteCnt", record.favouriteCnt);
    ReadCount(object, "viewCount", record.viewCount);
    ReadCount(object, "cutCnt", record.cutCnt);
    ReadWide(object, "createUserName", record.createUserName);
    ReadWide(object, "shareUserName", record.shareUserName);
    ReadInteger(object, "isCert", record.isCert);
    ReadInteger(object, "favourite", record.favourite);
    ReadInteger(object, "isAuth", record.isAuth);
    return fileNameRead || !requireFileName;
}

bool ParseUserDrawJson(const Json::Value& object, UserDraw& record, LinkFetch fetch) {
    ReadWide(object, "id", record.drawId);
    // A "userUrlid" that is present but empty still counts as read, so "urlid" is then not tried.
    if (!ReadWide(object, "userUrlid", record.userUrlId)) {
        ReadWide(object, "urlid", record.userUrlId);
    }
    ReadWide(object, "url", record.fileUrl);
    ReadInteger(object, "pdrawid", record.pdrawId);
    ReadWide(object, "filename", record.userFileName);
    FetchThumbnail(object, record.projectData.thumbnail, record.projectData.thumbnailLink, fetch);
    ReadReal(object, "pdrawarea", record.drawArea);
    // Goes to UserDraw's own number; a state sent as text, such as "3", leaves it unchanged here,
    // whereas UseStatusNumber would take it.
    ReadInteger(object, "usestatus", record.useStatus);
    ReadInteger(object, "approveid", record.approveId);
    ReadWide(object, "approvereason", record.approveReason);
    ReadWide(object, "approvedate", record.approveDate);
    ReadWide(object, "type", record.type);
    ReadInteger(object, "delflag", record.delFlag);
    ReadWide(object, "credate", record.createDate);
    // Tests the field rather than the read: a date left from before the parse also keeps
    // "updateTime" out.
    if (record.createDate.empty()) {
        ReadWide(object, "updateTime", record.createDate);
    }
    ReadInteger(object, "userid", record.userId);
    // The password decides for both: without one, a received "sharenum" is ignored and both fields
    // are emptied.
    if (ReadWide(object, "password", record.sharePassword)) {
        ReadWide(object, "sharenum", record.shareNumber);
    } else {
        record.sharePassword.clear();
        record.shareNumber.clear();
    }
    return true;
}

// Library names go to projectData and the user drawing's values to the record itself. The names
// are read without ReadName, so a missing English key leaves the English field alone, and
// "endYear" is copied as received: "9999" is not turned into "Current".
bool ParseFavouriteUserDrawJson(const Json::Value& object, UserDraw& record, LinkFetch fetch) {
    CProjectData& drawing = record.projectData;
    ReadWide(object, "urlid", record.userUrlId);
    ReadWide(object, "url", record.fileUrl);
    ReadWide(object, "filename", record.userFileName);
    FetchThumbnail(object, drawing.thumbnail, drawing.thumbnailLink, fetch);
    ReadReal(object, "pdrawarea", record.drawArea);
    ReadWide(object, "typename", drawing.typeName);
    ReadWide(object, "typenameen", drawing.typeNameEn);
    ReadWide(object, "brand", drawing.brand);
    ReadWide(object, "branden", drawing.brandEn);
    ReadWide(object, "carsys", drawing.carSys);
    ReadWide(object, "carsysen", drawing.carSysEn);
    ReadWide(object, "cartype", drawing.carType);
    ReadWide(object, "cartypeen", drawing.carTypeEn);
    ReadWide(object, "startYear", drawing.startYear);
    ReadWide(object, "endYear", drawing.endYear);
    ReadWide(object, "scope", drawing.scope);
    ReadInteger(object, "isAuth", drawing.isAuth);
    return true;
}
