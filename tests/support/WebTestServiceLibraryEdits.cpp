// The test service's library drawing maintenance: drawings added with their files, their
// thumbnails, texts, files, review states, scope and in-use flag, removals, and picture
// attachments. Every change shows in the next list and query.
#include "tests/support/WebTestService.h"

#include "foundation/formats/ParseJson.h"

#include <algorithm>
#include <sstream>

namespace {

// Changes the drawings and attachments held in `library_` and the file contents held in `files_`.
// Each handler checks the form of its request first and answers a mismatch with a refusal, then
// takes `lock_` and does its look-ups and changes under it. Drawings are found by urlid through
// LibraryDrawing, while drawings and attachments are removed through the shared RemoveListedRows.
// Contents are stored under names built from the urlid or the attachment id, and the row keeps
// just a link or a prefixed name, so a new upload for the same drawing replaces the earlier
// contents.
constexpr const char* kThumbnailFilePrefix = "file:";
// Ends the stored name of a drawing file and also the file name UrlEditDraw demands: urlid D1 is
// stored as draw-D1.quorla and must be uploaded as D1.quorla.
constexpr const char* kDrawingExtension = ".quorla";
// The texts a drawing record may have changed.
constexpr const char* kDrawingTexts[] = {
    "filename", "typename",  "brand",          "year",    "carsys",  "cartype", "cartypechild", "typenameen", "branden",
    "carsysen", "cartypeen", "cartypechilden", "useType", "pdrawid", "remark",  "startYear",    "endYear"};

// A value that is no object, an absent member and a member that is no string all read as an empty
// text, so a caller that must tell them apart has to check the type itself.
std::string Text(const Json::Value& object, const char* key) {
    // The const look-up returns the null value for an absent key; on a non-const object it would
    // insert the key.
    const Json::Value& value = object.isObject() ? object[key] : Json::Value::nullSingleton();
    return value.isString() ? value.asString() : "";
}

// A JSON body object whose members are all strings but those named in `integers`.
bool ReadBody(const std::string& text, Json::Value& body, std::initializer_list<const char*> strings,
              std::initializer_list<const char*> integers = {}) {
    // The size must be compared before the look-ups below, because `body[key]` on a non-const
    // object adds a null member for an absent key. With the count equal and each wanted key
    // present, no other member can be there: {"urlid", "other"} passes the count for usestatus and
    // urlid, then fails on the null usestatus.
    if (!ParseJson(text, body) || !body.isObject() || body.size() != strings.size() + integers.size()) {
        return false;
    }
    return std::all_of(strings.begin(), strings.end(), [&](const char* key) { return body[key].isString(); }) &&
           std::all_of(integers.begin(), integers.end(), [&](const char* key) { return body[key].isInt(); });
}

// Pairs of a part "file" named `fileName` and a part "end" = "end" after the part "data".
bool FileEndPairs(const RecordedRequest& request, const char* fileName, std::size_t count) {
    // Checking the size first keeps the indexes below in range. A count of 0 accepts a request
    // with the "data" part alone.
    if (request.parts.size() != 1 + 2 * count || request.parts[0].name != "data") {
        return false;
    }
    // For a count of 2 the parts are data, file, end, file, end: pair 0 is parts 1 and 2, pair 1
    // is parts 3 and 4.
    for (std::size_t index = 0; index < count; ++index) {
        const RecordedPart& file = request.parts[1 + 2 * index];
        const RecordedPart& end = request.parts[2 + 2 * index];
        if (file.name != "file" || file.fileName != fileName || end.name != "end" || end.contents != "end") {
            return false;
        }
    }
    return true;
}

}  // namespace

// The caller must hold `lock_`, and may use the pointer only while the row stays in the array,
// which RemoveListedRows replaces. An empty urlid finds nothing, so callers can pass on the result
// of Text unchecked and treat a missing urlid as an unknown drawing.
Json::Value* WebTestService::LibraryDrawing(const std::string& urlid) {
    for (Json::Value& drawing : library_["drawings"]) {
        if (!urlid.empty() && Text(drawing, "urlid") == urlid) {
            return &drawing;
        }
    }
    return nullptr;
}

// Removes the rows whose `key` is in the comma-separated `text`. Ids without a row are passed over
// as long as one row goes: "D1,D9" succeeds when only D1 exists, and "D9" alone is refused with
// `missing`.
WebTestService::Answer WebTestService::RemoveListedRows(const char* collection, const char* key,
                                                        const std::string& text, const char* missing) {
    std::vector<std::string> ids;
    std::istringstream list(text);
    std::string id;
    // An empty text gives no id and "a,,b" gives an empty one, both refused below; a comma at the
    // very end, as in "a,", adds nothing.
    while (std::getline(list, id, ',')) {
        ids.push_back(id);
    }
    // An empty id must not get through: Text reads an absent key as empty too, so it would remove
    // rows that lack the key.
    if (ids.empty() || std::any_of(ids.begin(), ids.end(), [](const std::string& one) { return one.empty(); })) {
        return Refusal(400, "请求参数错误");
    }
    // The mutex is taken here, so UrlRemove and DrawRemoveAttach must call without holding it.
    std::lock_guard<std::mutex> guard(lock_);
    Json::Value kept(Json::arrayValue);
    for (const Json::Value& row : library_[collection]) {
        if (std::find(ids.begin(), ids.end(), Text(row, key)) == ids.end()) {
            kept.append(row);
        }
    }
    // Equal sizes mean that no row matched; the collection is then left as it is.
    if (kept.size() == library_[collection].size()) {
        return Refusal(400, missing);
    }
    library_[collection] = kept;
    return JsonAnswer(Success());
}

// A request of the wrong form is refused as a whole, but a drawing without a urlid or with one
// already in use is only listed in the answer, and the other drawings are still added.
WebTestService::Answer WebTestService::DrawAdd(const RecordedRequest& request) {
    const Json::Value data = request.DataPart();
    const std::vector<const RecordedPart*> files = request.PartsNamed("file");
    // Only one part may stand beside the files, so the "end" parts that the other uploads carry
    // are refused here.
    if (!data.isArray() || request.parts.size() != 1 + files.size()) {
        return Refusal(400, "上传格式错误");
    }
    // Element k describes file k; the elements after the files are null.
    for (Json::ArrayIndex index = 0; index < data.size(); ++index) {
        // With two files and three elements, elements 0 and 1 must be objects with a numeric
        // pdrawarea and element 2 must be null.
        if (index < files.size() ? !data[index].isObject() || !data[index]["pdrawarea"].isNumeric()
                                 : !data[index].isNull()) {
            return Refusal(400, "图纸信息与文件不一致");
        }
    }
    // The loop saw only the elements that exist, so files beyond the last element need this check;
    // without it the loop below would read past the data.
    if (files.size() > data.size()) {
        return Refusal(400, "图纸信息与文件不一致");
    }
    std::lock_guard<std::mutex> guard(lock_);
    Json::Value refused(Json::arrayValue);
    for (std::size_t index = 0; index < files.size(); ++index) {
        const Json::Value& element = data[static_cast<Json::ArrayIndex>(index)];
        const std::string urlid = Text(element, "urlid");
        // The look-up sees drawings appended earlier in this loop, so a urlid sent twice in one
        // request is added once and refused the second time.
        const char* reason = urlid.empty() ? "缺少文件编号" : LibraryDrawing(urlid) ? "图纸已存在" : nullptr;
        if (reason) {
            Json::Value entry;
            entry["urlid"] = urlid;
            entry["msg"] = reason;
            refused.append(entry);
            continue;
        }
        Json::Value drawing = element;
        const std::string stored = "draw-" + urlid + kDrawingExtension;
        files_[stored] = files[index]->contents;
        drawing["url"] = FileLink(stored);
        drawing["sourceFileName"] = files[index]->fileName;
        // Set after the copy of the element, so values the client sent for these members are
        // overwritten. The first two are texts and isuse is an integer, the types DrawApprove,
        // DrawModifyScope and DrawModifyIsUse store as well.
        drawing["usestatus"] = "0";
        drawing["scope"] = "0";
        drawing["isuse"] = 1;
        library_["drawings"].append(drawing);
    }
    Json::Value answer = Success();
    answer["data"] = refused;
    return JsonAnswer(answer);
}

WebTestService::Answer WebTestService::DrawUploadThumb(const RecordedRequest& request) {
    if (!request.UrlTokenMatchesHeader()) {
        return Refusal(401, "请求未授权", 401);
    }
    const Json::Value data = request.DataPart();
    // One pair per element keeps `parts[1 + 2 * index]` below in range and ties thumbnail k to
    // element k.
    if (!data.isArray() || !FileEndPairs(request, "NoName.kimg", data.size())) {
        return Refusal(400, "上传格式错误");
    }
    std::lock_guard<std::mutex> guard(lock_);
    for (Json::ArrayIndex index = 0; index < data.size(); ++index) {
        const std::string urlid = Text(data[index], "urlid");
        Json::Value* drawing = LibraryDrawing(urlid);
        if (!drawing) {
            return Refusal(400, "缩略图无对应图纸");
        }
        // Shares the stem of the drawing file but not its extension, so neither overwrites the
        // other.
        const std::string stored = "draw-" + urlid + ".kimg";
        files_[stored] = request.parts[1 + 2 * index].contents;
        (*drawing)["thumbnail"] = kThumbnailFilePrefix + stored;
    }
    return JsonAnswer(Success());
}

// Copies only the members listed in `kDrawingTexts`. Others, such as usestatus, change nothing,
// yet they must still be non-empty strings to pass the check.
WebTestService::Answer WebTestService::DrawModify(const RecordedRequest& request) {
    Json::Value body;
    if (!ParseJson(request.body, body) || !body.isObject()) {
        return Refusal(400, "请求参数错误");
    }
    for (const std::string& name : body.getMemberNames()) {
        // An empty remark clears the drawing's remark; no other text may be empty.
        if (!body[name].isString() || (body[name].asString().empty() && name != "remark")) {
            return Refusal(400, "字段 " + name + " 不能为空");
        }
    }
    std::lock_guard<std::mutex> guard(lock_);
    Json::Value* drawing = LibraryDrawing(Text(body, "urlid"));
    if (!drawing) {
        return Refusal(400, "图纸不存在");
    }
    for (const char* key : kDrawingTexts) {
        if (body.isMember(key)) {
            (*drawing)[key] = body[key];
        }
    }
    return JsonAnswer(Success());
}

// Replaces the file and the area of a drawing that already exists; its other members stay.
WebTestService::Answer WebTestService::UrlEditDraw(const RecordedRequest& request) {
    if (!request.UrlTokenMatchesHeader()) {
        return Refusal(401, "请求未授权", 401);
    }
    const Json::Value data = request.DataPart();
    const std::vector<const RecordedPart*> names = request.PartsNamed("filename");
    const std::vector<const RecordedPart*> files = request.PartsNamed("file");
    // Testing for an object comes first because the look-ups after it need one. The parts are
    // data, filename, file and end; only the place of "end", the last, is fixed.
    if (!data.isObject() || data.size() != 3 || !data["pdrawarea"].isNumeric() || names.size() != 1 ||
        files.size() != 1 || request.parts.size() != 4 || request.parts.back().name != "end" ||
        request.parts.back().contents != "end") {
        return Refusal(400, "上传格式错误");
    }
    const std::string urlid = Text(data, "urlid");
    // For urlid D1 the "filename" part holds D1, while the data's filename and the uploaded file's
    // name are both D1.quorla.
    if (names.front()->contents != urlid || Text(data, "filename") != urlid + kDrawingExtension ||
        files.front()->fileName != urlid + kDrawingExtension) {
        return Refusal(400, "文件名与上传文件不一致");
    }
    std::lock_guard<std::mutex> guard(lock_);
    Json::Value* drawing = LibraryDrawing(urlid);
    if (!drawing) {
        return Refusal(400, "图纸不存在");
    }
    // The same name as in DrawAdd, so the new contents take the place of the old.
    const std::string stored = "draw-" + urlid + kDrawingExtension;
    files_[stored] = files.front()->contents;
    (*drawing)["url"] = FileLink(stored);
    (*drawing)["pdrawarea"] = data["pdrawarea"];
    return JsonAnswer(Success());
}

// The body is the bare list of urlids, such as "D1,D2", not JSON.
WebTestService::Answer WebTestService::UrlRemove(const RecordedRequest& request) {
    return RemoveListedRows("drawings", "urlid", request.body, "图纸不存在");
}

WebTestService::Answer WebTestService::DrawApprove(const RecordedRequest& request) {
    Json::Value body;
    if (!ReadBody(request.body, body, {"usestatus", "urlid"})) {
        return Refusal(400, "请求参数错误");
    }
    const std::string state = Text(body, "usestatus");
    // The length test refuses "10", whose first character alone would pass.
    if (state.size() != 1 || state[0] < '0' || state[0] > '6') {
        return Refusal(400, "审批状态错误");
    }
    std::lock_guard<std::mutex> guard(lock_);
    Json::Value* drawing = LibraryDrawing(Text(body, "urlid"));
    if (!drawing) {
        return Refusal(400, "图纸不存在");
    }
    (*drawing)["usestatus"] = state;
    return JsonAnswer(Success());
}

WebTestService::Answer WebTestService::DrawModifyScope(const RecordedRequest& request) {
    Json::Value body;
    if (!ReadBody(request.body, body, {"scope", "urlid"}) ||
        (Text(body, "scope") != "0" && Text(body, "scope") != "1")) {
        return Refusal(400, "请求参数错误");
    }
    std::lock_guard<std::mutex> guard(lock_);
    Json::Value* drawing = LibraryDrawing(Text(body, "urlid"));
    if (!drawing) {
        return Refusal(400, "图纸不存在");
    }
    (*drawing)["scope"] = body["scope"];
    return JsonAnswer(Success());
}

WebTestService::Answer WebTestService::DrawModifyIsUse(const RecordedRequest& request) {
    Json::Value body;
    // The range is tested after ReadBody has proved isuse an integer, since asInt throws on a
    // text.
    if (!ReadBody(request.body, body, {"urlid"}, {"isuse"}) || body["isuse"].asInt() < 0 || body["isuse"].asInt() > 1) {
        return Refusal(400, "请求参数错误");
    }
    std::lock_guard<std::mutex> guard(lock_);
    Json::Value* drawing = LibraryDrawing(Text(body, "urlid"));
    if (!drawing) {
        return Refusal(400, "图纸不存在");
    }
    (*drawing)["isuse"] = body["isuse"];
    return JsonAnswer(Success());
}

WebTestService::Answer WebTestService::DrawRemoveAttach(const RecordedRequest& request) {
    Json::Value body;
    if (!ReadBody(request.body, body, {"ids"})) {
        return Refusal(400, "请求参数错误");
    }
    return RemoveListedRows("attachments", "id", Text(body, "ids"), "附件不存在");
}

WebTestService::Answer WebTestService::DrawUploadAttach(const RecordedRequest& request) {
    if (!request.UrlTokenMatchesHeader()) {
        return Refusal(401, "请求未授权", 401);
    }
    const Json::Value data = request.DataPart();
    // One picture serves all the elements, so a single pair is expected however many drawings are
    // named.
    if (!data.isArray() || data.empty() || !FileEndPairs(request, "NoName.limg", 1)) {
        return Refusal(400, "上传格式错误");
    }
    for (const Json::Value& entry : data) {
        if (Text(entry, "attachType") != "2" || Text(entry, "attachSource") != "1") {
            return Refusal(400, "附件类型错误");
        }
    }
    std::lock_guard<std::mutex> guard(lock_);
    // The picture is filed under every drawing the data names.
    for (const Json::Value& entry : data) {
        // Every drawing is looked up before anything is stored, so one unknown drawid refuses the
        // request without filing the picture under the others.
        if (!LibraryDrawing(Text(entry, "drawid"))) {
            return Refusal(400, "图纸不存在");
        }
    }
    for (const Json::Value& entry : data) {
        // The size grows with each append: on an empty list, entries for D1 and D2 get the ids
        // a1-D1 and a2-D2.
        Json::Value& attachments = library_["attachments"];
        // A char, not "a": GCC 12 at -O3 reports a bogus overlap (-Wrestrict) for a one-letter literal
        // put before a string.
        const std::string id = 'a' + std::to_string(attachments.size() + 1) + "-" + Text(entry, "drawid");
        const std::string stored = "attach-" + id + ".limg";
        files_[stored] = request.parts[1].contents;
        Json::Value attachment;
        attachment["drawid"] = entry["drawid"];
        attachment["fileName"] = "NoName.limg";
        attachment["id"] = id;
        attachment["link"] = FileLink(stored);
        attachments.append(attachment);
    }
    return JsonAnswer(Success());
}
