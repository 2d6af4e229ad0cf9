// The test service's user drawings: saves with their files and thumbnails, the autosave
// history, fetches and removals, and the shares by number and password.
#include "tests/support/WebTestService.h"

#include "foundation/formats/ParseJson.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <sstream>

namespace {

// Keeps the saved drawings, the autosave history and the shares as rows of `library_`, with their
// file contents in `files_`. UserDrawSave makes or updates a row and answers with its id and
// userUrlid, by which later requests find it. A share is recorded twice, as a row of "shares" and
// as a number and password on the drawing it names, so sharing and cancelling have to change both.
// Handlers take `lock_` before touching the library; the helpers here take no lock and work on
// what they are passed.
constexpr const char* kThumbnailFilePrefix = "file:";
// A save named Door must upload its file as Door.quorla; the stored names of saves and history
// files end in this too.
constexpr const char* kDrawingExtension = ".quorla";
// Source types of a share: a library drawing file, a saved drawing.
constexpr int kLibrarySource = 0;

// Absent members and members that are no string read as empty, so an empty search text equals a
// missing member; the callers guard against that where it matters.
std::string Text(const Json::Value& object, const char* key) {
    const Json::Value& value = object.isObject() ? object[key] : Json::Value::nullSingleton();
    return value.isString() ? value.asString() : "";
}

// The text part of that name; none when it is missing or sent twice.
std::optional<std::string> Field(const RecordedRequest& request, const std::string& name) {
    const std::vector<const RecordedPart*> parts = request.PartsNamed(name);
    // A part with a file name is an upload and not a text field, so it counts as none.
    if (parts.size() != 1 || !parts.front()->fileName.empty()) {
        return std::nullopt;
    }
    return parts.front()->contents;
}

// One file part followed by "end" = "end", and nothing else but the text fields.
const RecordedPart* SingleFile(const RecordedRequest& request) {
    const std::vector<const RecordedPart*> files = request.PartsNamed("file");
    const std::optional<std::string> end = Field(request, "end");
    // A missing "end" compares unequal to the text, so it fails without a check of its own.
    // Finding one file first proves that there are parts for `back()` to read. The result points
    // into the request and lives no longer than it.
    return files.size() == 1 && end == "end" && request.parts.back().name == "end" ? files.front() : nullptr;
}

// One past the highest numeric id, but at least `first`: with 700 first, no rows give 700, and
// rows 700 and 705 give 706.
std::string NextId(const Json::Value& rows, const char* key, long long first) {
    long long next = first;
    for (const Json::Value& row : rows) {
        try {
            // stoll throws on an absent or non-numeric id, and the empty catch passes over that
            // row.
            next = std::max(next, std::stoll(Text(row, key)) + 1);
        } catch (const std::exception&) {
        }
    }
    return std::to_string(next);
}

std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct, where localtime would share one buffer among the
    // server's threads.
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// A saved drawing is named by its id or by its userUrlid (which the saved-files page sends).
bool NamesUserDraw(const Json::Value& row, const std::string& name) {
    // Without the test for an empty name, a row lacking either member would match it.
    return !name.empty() && (Text(row, "id") == name || Text(row, "userUrlid") == name);
}

// A share body: "sourcetype" an integer and every text member a string.
bool ReadShareBody(const std::string& text, const std::vector<const char*>& members, Json::Value& body) {
    if (!ParseJson(text, body) || !body.isObject() || !body["sourcetype"].isInt()) {
        return false;
    }
    // The number of members is left to the callers, which compare `body.size()`. Looking up an
    // absent key adds it as null, but that also makes this fail, so after a success the size is
    // the client's own count.
    return std::all_of(members.begin(), members.end(), [&](const char* member) { return body[member].isString(); });
}

}  // namespace

// With a userUrlid the save replaces that drawing, without one it adds a new one. Both ways then
// share the code that stores the file and sets the texts.
WebTestService::Answer WebTestService::UserDrawSave(const RecordedRequest& request) {
    if (!request.UrlTokenMatchesHeader()) {
        return Refusal(401, "请求未授权", 401);
    }
    const std::optional<std::string> fileName = Field(request, "filename");
    const std::optional<std::string> area = Field(request, "pdrawarea");
    const std::optional<std::string> urlid = Field(request, "urlid");
    const std::optional<std::string> userDrawId = Field(request, "userDrawId");
    const std::optional<std::string> userUrlid = Field(request, "userUrlid");
    const RecordedPart* file = SingleFile(request);
    // urlid and userDrawId must be sent but may be empty; userUrlid may be left out, but not sent
    // empty.
    if (!fileName || fileName->empty() || !area || !urlid || !userDrawId || !file ||
        (userUrlid && userUrlid->empty())) {
        return Refusal(400, "上传格式错误");
    }
    if (file->fileName != *fileName + kDrawingExtension) {
        return Refusal(400, "文件名与上传文件不一致");
    }
    double drawArea = 0;
    try {
        // Parsed before the lock and before any change, so a bad area leaves the library as it
        // was.
        drawArea = std::stod(*area);
    } catch (const std::exception&) {
        return Refusal(400, "面积格式错误");
    }
    std::lock_guard<std::mutex> guard(lock_);
    // Matching tokens in the address and header do not prove that the token has a user, so a null
    // result is refused as well.
    const Json::Value* user = TokenUser(request);
    if (!user) {
        return Refusal(401, "请求未授权", 401);
    }
    Json::Value& rows = library_["userDraws"];
    Json::Value* row = nullptr;
    if (userUrlid) {
        for (Json::Value& saved : rows) {
            if (Text(saved, "userUrlid") == *userUrlid) {
                row = &saved;
            }
        }
        if (!row) {
            return Refusal(400, "图纸不存在");
        }
    } else {
        Json::Value added;
        // The first saved drawing gets the id 700 and from it the userUrlid w700.
        added["id"] = NextId(rows, "id", 700);
        // A char, not "w": GCC 12 at -O3 reports a bogus overlap (-Wrestrict) for a one-letter
        // literal put before a string.
        added["userUrlid"] = 'w' + added["id"].asString();
        // Stored as an integer although the user's own userId is read as a text; atoi gives 0 when
        // that is empty.
        added["userid"] = std::atoi(Text(*user, "userId").c_str());
        added["usestatus"] = 0;
        added["type"] = "1";
        // append returns the stored row. A pointer to `added`, a copy local to this block, would
        // dangle in the code below.
        row = &rows.append(added);
    }
    // Named by the row's id, not by the file name, so a later save overwrites its own file even
    // under a new name, and two drawings of one name stay apart.
    const std::string stored = "userdraw-" + Text(*row, "id") + kDrawingExtension;
    files_[stored] = file->contents;
    (*row)["filename"] = *fileName;
    (*row)["pdrawarea"] = drawArea;
    (*row)["urlid"] = *urlid;
    (*row)["userDrawId"] = *userDrawId;
    (*row)["url"] = FileLink(stored);
    (*row)["updateTime"] = Today();
    Json::Value answer = Success();
    // The client needs userUrlid from here to save the same drawing again rather than add another.
    answer["data"]["id"] = (*row)["id"];
    answer["data"]["userUrlid"] = (*row)["userUrlid"];
    answer["data"]["filename"] = *fileName;
    return JsonAnswer(answer);
}

WebTestService::Answer WebTestService::UserDrawUploadThumb(const RecordedRequest& request) {
    if (!request.UrlTokenMatchesHeader()) {
        return Refusal(401, "请求未授权", 401);
    }
    const Json::Value data = request.DataPart();
    const std::vector<const RecordedPart*> files = request.PartsNamed("file");
    const std::vector<const RecordedPart*> ends = request.PartsNamed("end");
    // Equal counts let the loop pair element k with file part k without a range check.
    if (!data.isArray() || data.size() != files.size() || ends.size() != files.size()) {
        return Refusal(400, "上传格式错误");
    }
    std::lock_guard<std::mutex> guard(lock_);
    for (Json::ArrayIndex index = 0; index < data.size(); ++index) {
        // The value sent as userUrlid is compared with the row's id alone: 700 finds the first
        // saved drawing here, w700 does not.
        const std::string id = Text(data[index], "userUrlid");
        Json::Value* row = nullptr;
        for (Json::Value& saved : library_["userDraws"]) {
            if (!id.empty() && Text(saved, "id") == id) {
                row = &saved;
            }
        }
        if (!row || files[index]->fileName != "NoName.kimg") {
            return Refusal(400, "缩略图无对应图纸");
        }
        const std::string stored = "userdraw-" + id + ".kimg";
        files_[stored] = files[index]->contents;
        (*row)["thumbnail"] = kThumbnailFilePrefix + stored;
    }
    return JsonAnswer(Success());
}

WebTestService::Answer WebTestService::DrawRecordUpload(const RecordedRequest& request) {
    if (!request.UrlTokenMatchesHeader()) {
        return Refusal(401, "请求未授权", 401);
    }
    const RecordedPart* file = SingleFile(request);
    // The two parts are the file and its "end"; any text field beside them is refused.
    if (!file || request.parts.size() != 2 || file->fileName.empty()) {
        return Refusal(400, "上传格式错误");
    }
    std::lock_guard<std::mutex> guard(lock_);
    Json::Value& history = library_["history"];
    Json::Value row;
    // Each upload gets a new row and a file of its own, counted from 800, so history entries do
    // not replace one another.
    row["id"] = NextId(history, "id", 800);
    const std::string stored = "history-" + row["id"].asString() + kDrawingExtension;
    files_[stored] = file->contents;
    row["filename"] = file->fileName;
    row["url"] = FileLink(stored);
    row["type"] = "0";
    row["updateTime"] = Today();
    history.append(row);
    return JsonAnswer(Success());
}

WebTestService::Answer WebTestService::UserDrawGetInfo(const RecordedRequest& request) {
    std::lock_guard<std::mutex> guard(lock_);
    for (const Json::Value& row : library_["userDraws"]) {
        if (NamesUserDraw(row, request.Param("drawId"))) {
            Json::Value answer = Success();
            // The row itself is left alone: the links go into the answer's copy.
            answer["data"] = WithFileLinks(row);
            return JsonAnswer(answer);
        }
    }
    return Refusal(400, "图纸不存在");
}

// The body is a bare comma-separated list in which ids and userUrlids may be mixed, such as
// "700,w701".
WebTestService::Answer WebTestService::UserDrawRemove(const RecordedRequest& request) {
    std::vector<std::string> names;
    std::istringstream list(request.body);
    // A comma at the end adds no name, while one at the start or doubled gives an empty name,
    // refused below.
    for (std::string name; std::getline(list, name, ',');) {
        names.push_back(name);
    }
    if (names.empty() || std::any_of(names.begin(), names.end(), [](const std::string& one) { return one.empty(); })) {
        return Refusal(400, "请求参数错误");
    }
    std::lock_guard<std::mutex> guard(lock_);
    Json::Value kept(Json::arrayValue);
    for (const Json::Value& row : library_["userDraws"]) {
        if (std::none_of(names.begin(), names.end(),
                         [&](const std::string& name) { return NamesUserDraw(row, name); })) {
            kept.append(row);
        }
    }
    // Nothing matched when the sizes are equal; one match is enough for success, even if other
    // names found no row.
    if (kept.size() == library_["userDraws"].size()) {
        return Refusal(400, "图纸不存在");
    }
    library_["userDraws"] = kept;
    return JsonAnswer(Success());
}

WebTestService::Answer WebTestService::ShareShare(const RecordedRequest& request) {
    Json::Value body;
    // The five members are the four texts and sourcetype. The number and password must not be
    // empty, while phone may be.
    if (!ReadShareBody(request.body, {"sourceid", "sharenum", "sharepwd", "phone"}, body) || body.size() != 5 ||
        Text(body, "sharenum").empty() || Text(body, "sharepwd").empty()) {
        return Refusal(400, "请求参数错误");
    }
    std::lock_guard<std::mutex> guard(lock_);
    // Every sourcetype other than `kLibrarySource` is treated as a saved drawing.
    const bool library = body["sourcetype"].asInt() == kLibrarySource;
    Json::Value* source = nullptr;
    for (Json::Value& row : library_[library ? "drawings" : "userDraws"]) {
        if (library ? Text(row, "urlid") == Text(body, "sourceid") : NamesUserDraw(row, Text(body, "sourceid"))) {
            source = &row;
        }
    }
    if (!source) {
        return Refusal(400, "图纸不存在");
    }
    // The number must be free among shares of both source types, because ShareGetShare is given no
    // type to tell them apart.
    for (const Json::Value& share : library_["shares"]) {
        if (Text(share, "sharenum") == Text(body, "sharenum")) {
            return Refusal(400, "分享码已存在");
        }
    }
    // The checked body becomes the share row as it is; cancelling and fetching read its members by
    // these names.
    library_["shares"].append(body);
    // The two kinds of drawing use different members: shareNum and sharePwd on a library drawing,
    // sharenum and password on a saved one. ShareCancelShare must remove the same ones.
    if (library) {
        (*source)["shareNum"] = body["sharenum"];
        (*source)["sharePwd"] = body["sharepwd"];
    } else {
        (*source)["sharenum"] = body["sharenum"];
        (*source)["password"] = body["sharepwd"];
    }
    return JsonAnswer(Success());
}

WebTestService::Answer WebTestService::ShareCancelShare(const RecordedRequest& request) {
    Json::Value body;
    // The three texts and sourcetype make four members; phone, which sharing demands, is refused
    // here.
    if (!ReadShareBody(request.body, {"sourceid", "sharenum", "sharepwd"}, body) || body.size() != 4) {
        return Refusal(400, "请求参数错误");
    }
    std::lock_guard<std::mutex> guard(lock_);
    Json::Value kept(Json::arrayValue);
    for (const Json::Value& share : library_["shares"]) {
        // A share is one of a saved drawing or of a library drawing: the source type tells.
        const bool same = share["sourcetype"].asInt() == body["sourcetype"].asInt() &&
                          Text(share, "sourceid") == Text(body, "sourceid") &&
                          Text(share, "sharenum") == Text(body, "sharenum") &&
                          Text(share, "sharepwd") == Text(body, "sharepwd");
        if (!same) {
            kept.append(share);
        }
    }
    if (kept.size() == library_["shares"].size()) {
        return Refusal(400, "分享不存在");
    }
    library_["shares"] = kept;
    for (Json::Value& row : library_["drawings"]) {
        // Comparing the number keeps a newer share's marks: a drawing shared as 11 and then as 22
        // carries 22, and cancelling 11 leaves that in place.
        if (body["sourcetype"].asInt() == kLibrarySource && Text(row, "urlid") == Text(body, "sourceid") &&
            Text(row, "shareNum") == Text(body, "sharenum")) {
            row.removeMember("shareNum");
            row.removeMember("sharePwd");
        }
    }
    for (Json::Value& row : library_["userDraws"]) {
        if (NamesUserDraw(row, Text(body, "sourceid")) && Text(row, "sharenum") == Text(body, "sharenum")) {
            row.removeMember("sharenum");
            row.removeMember("password");
        }
    }
    return JsonAnswer(Success());
}

WebTestService::Answer WebTestService::ShareGetShare(const RecordedRequest& request) {
    std::lock_guard<std::mutex> guard(lock_);
    for (const Json::Value& share : library_["shares"]) {
        // A wrong number and a wrong password both end in the same refusal, so the answer does not
        // tell which was wrong.
        if (Text(share, "sharenum") != request.Param("sharenum") ||
            Text(share, "sharepwd") != request.Param("password")) {
            continue;
        }
        const bool library = share["sourcetype"].asInt() == kLibrarySource;
        // Found as the share named it: a saved drawing by its id or its userUrlid.
        for (const Json::Value& row : library_[library ? "drawings" : "userDraws"]) {
            if (library ? Text(row, "urlid") == Text(share, "sourceid") : NamesUserDraw(row, Text(share, "sourceid"))) {
                Json::Value answer = Success();
                answer["data"] = WithFileLinks(row);
                // Set under these names for both kinds of drawing, so the client need not know
                // that a library drawing keeps them as shareNum and sharePwd.
                answer["data"]["sharenum"] = share["sharenum"];
                answer["data"]["password"] = share["sharepwd"];
                return JsonAnswer(answer);
            }
        }
    }
    // Also reached when the share is there but its drawing has been removed since.
    return Refusal(400, "分享码或密码错误");
}
