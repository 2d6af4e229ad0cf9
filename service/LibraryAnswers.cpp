/*
 * Turns the texts of library answers into a frame plus the values found under "data". Each reader
 * parses the frame first and gives out values only after a success. A value that is absent or of
 * the wrong type is left unset, and an incomplete list entry is skipped, without failing the
 * answer as a whole. ReadUrlGetInfoAnswer differs in filling a record of the caller's and adding
 * further files to its items.
 */
#include "service/LibraryAnswers.h"

#include "foundation/text/TextConvert.h"

namespace {

// The review state of a published drawing file.
constexpr int kPublished = 6;
// A further file of this release is not offered.
constexpr const wchar_t* kHiddenUseType = L"2";

// Integers compare by value, texts as a whole ("06" and "6.0" are not "6").
bool StateIs(const Json::Value& value, int state) {
    // The type is tested before each conversion because asString and asInt throw on values they
    // cannot convert, such as an object.
    return (value.isString() && value.asString() == std::to_string(state)) ||
           (IsJsonInt32(value) && value.asInt() == state);
}

std::optional<std::wstring> WideMember(const Json::Value& object, const char* key) {
    if (std::optional<std::string> text = JsonStringMember(object, key)) {
        return Utf8ToUnicode(*text);
    }
    return std::nullopt;
}

void ReadLibraryFile(const Json::Value& entry, CProjectData& record, LinkFetch fetch) {
    ParseProjectDataJson(entry, record, false, true, false, fetch);
}

}  // namespace

ServiceAnswer ReadUrlGetInfoAnswer(const std::string& text, CProjectData& record, LinkFetch fetch) {
    ServiceAnswer answer = ReadServiceAnswer(text);
    if (!answer.succeeded) {
        return answer;
    }
    const Json::Value& data = JsonMember(answer.root, "data");
    // A single object, or a null "data", goes straight to the record parser; "usestatus" is tested
    // for array entries only.
    if (data.isObject() || data.isNull()) {
        ReadLibraryFile(data, record, fetch);
        return answer;
    }
    if (!data.isArray()) {
        return answer;
    }
    for (Json::ArrayIndex position = 0; position < data.size(); ++position) {
        const Json::Value& entry = data[position];
        if (!entry.isObject()) {
            continue;
        }
        const Json::Value& state = JsonMember(entry, "usestatus");
        // Only a string or integer state other than 6 drops the entry: "5" and 7 are skipped,
        // while 6, "6" and an entry without "usestatus" go on.
        if ((state.isString() || IsJsonInt32(state)) && !StateIs(state, kPublished)) {
            continue;
        }
        if (position == 0) {
            ReadLibraryFile(entry, record, fetch);
            continue;
        }
        CProjectData further;
        ReadLibraryFile(entry, further, fetch);
        // The release is known only after the parse, so a hidden file is read in full and then
        // dropped.
        if (further.useType != kHiddenUseType) {
            record.items.push_back(std::move(further));
        }
    }
    return answer;
}

UseStatusAnswer ReadUrlGetInfoUseStatusAnswer(const std::string& text) {
    UseStatusAnswer answer;
    answer.frame = ReadServiceAnswer(text);
    const Json::Value& data = JsonMember(answer.frame.root, "data");
    // False also covers a failed answer and "data" that is no object; the frame tells a failed
    // request from an unpublished file.
    answer.published = answer.frame.succeeded && data.isObject() && StateIs(JsonMember(data, "usestatus"), kPublished);
    return answer;
}

PubfAnswer ReadDrawGetPubfAnswer(const std::string& text) {
    PubfAnswer answer;
    answer.frame = ReadServiceAnswer(text);
    const Json::Value& data = JsonMember(answer.frame.root, "data");
    if (!answer.frame.succeeded || !data.isObject()) {
        return answer;
    }
    // Set even if none of the five texts follows, so a caller can tell an object without them from
    // no object at all.
    answer.dataObject = true;
    answer.originalName = WideMember(data, "originalName");
    answer.fileName = WideMember(data, "fileName");
    answer.link = WideMember(data, "link");
    answer.id = WideMember(data, "id");
    answer.md5 = WideMember(data, "md5");
    return answer;
}

SelectAttachAnswer ReadDrawSelectAttachAnswer(const std::string& text) {
    SelectAttachAnswer answer;
    answer.frame = ReadServiceAnswer(text);
    const Json::Value& data = JsonMember(answer.frame.root, "data");
    if (!answer.frame.succeeded || !data.isArray()) {
        return answer;
    }
    for (const Json::Value& entry : data) {
        std::optional<std::wstring> fileName = WideMember(entry, "fileName");
        std::optional<std::wstring> id = WideMember(entry, "id");
        std::optional<std::wstring> link = WideMember(entry, "link");
        // Rows are read by position, with the id at index 1, so an entry lacking one of the texts
        // is left out whole.
        if (fileName && id && link) {
            answer.rows.push_back({std::move(*fileName), std::move(*id), std::move(*link)});
        }
    }
    return answer;
}

FavouriteAnswer ReadDrawFavouriteAnswer(const std::string& text) {
    FavouriteAnswer answer;
    answer.frame = ReadServiceAnswer(text);
    const Json::Value& count = JsonMember(JsonMember(answer.frame.root, "data"), "favouriteCnt");
    // A count sent as text, such as "12", leaves the value unset, so a 0 here is one the service
    // sent.
    if (answer.frame.succeeded && IsJsonInt32(count)) {
        answer.favouriteCnt = count.asInt();
    }
    return answer;
}
