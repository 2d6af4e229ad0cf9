// The test service's cutting machines, cut records and update packages: the update list per
// edition and its publishing, the machine list with add, edit and remove, and the cuts with
// their uploaded drawings and thumbnails.
#include "tests/support/WebTestService.h"

#include "foundation/formats/ParseJson.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace {

// A member "file:<name>" links the stored file of that name.
constexpr const char* kThumbnailFilePrefix = "file:";
// "fileType" of the two uploads of a cut.
constexpr int kCutDrawing = 3;
// CutAdd takes the drawing first, which creates the cut record, and then the thumbnail, which is
// attached to that record.
constexpr int kCutThumbnail = 4;
// The members a machine must have; "remark" may be left out.
constexpr const char* kRequiredMachineMembers[] = {"paramname", "model", "pid", "vid", "factoryname"};
// "paramid" is not listed: the service assigns it, and CutMacParamEdit copies listed members only,
// so an edit can't change a machine's id.
constexpr const char* kMachineMembers[] = {"paramname", "model", "pid", "vid", "factoryname", "remark"};

// Gives "" for a non-object, a missing member or a value that is not a string, so callers treat
// all of these as empty.
std::string Text(const Json::Value& object, const char* key) {
    const Json::Value& value = object.isObject() ? object[key] : Json::Value::nullSingleton();
    return value.isString() ? value.asString() : "";
}

// One past the largest decimal id of the rows' member.
std::string NextId(const Json::Value& rows, const char* key, long long first) {
    // The start value is also the lowest id given: no rows and a first of 1 give "1", while rows
    // "3" and "7" give "8".
    long long next = first;
    for (const Json::Value& row : rows) {
        try {
            // std::stoll throws for text without a leading number or out of range; such a row is
            // skipped and does not affect the result.
            next = std::max(next, std::stoll(Text(row, key)) + 1);
        } catch (const std::exception&) {
        }
    }
    return std::to_string(next);
}

std::string Now(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct, so calls from several threads don't share a
    // buffer as they would with localtime.
    localtime_r(&now, &local);
    // The longest format used here, date and time, needs 19 characters and the terminator. A
    // format that outgrows the buffer would leave its contents undefined.
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

bool IsMachineMember(const std::string& name) {
    return std::any_of(std::begin(kMachineMembers), std::end(kMachineMembers),
                       [&](const char* member) { return name == member; });
}

// A machine body: an object of string members the service knows.
bool ReadMachineBody(const std::string& body, Json::Value& machine) {
    // An empty object passes, so the callers check for the members they need.
    if (!ParseJson(body, machine) || !machine.isObject()) {
        return false;
    }
    // Only the value types are checked here: {"paramid": "3"} passes and {"paramid": 3} does not.
    // Names are left to the callers, where CutMacParamAdd refuses unknown ones and CutMacParamEdit
    // skips them.
    for (const std::string& name : machine.getMemberNames()) {
        if (!machine[name].isString()) {
            return false;
        }
    }
    return true;
}

}  // namespace

// True if the token is given exactly once in the header and once in the URL, with the same text.
// It does not look up whose token it is; CutAdd asks TokenUser for that afterwards.
bool RecordedRequest::UrlTokenMatchesHeader() const {
    const std::vector<std::string> lines = HeaderLinesNamed("Blade-Auth");
    return lines.size() == 1 && params.count("Blade-Auth") == 1 &&
           lines.front().substr(lines.front().find(':') + 1) == Param("Blade-Auth");
}

// Takes the row by value, so the stored row keeps its "file:" text and only the answer carries
// links.
Json::Value WebTestService::WithFileLinks(Json::Value row) const {
    for (const char* member : {"thumbnail", "url", "cuturl", "link"}) {
        const std::string text = Text(row, member);
        // Searching backwards from position 0 can match only at the very start. "file:cut-7.kimg"
        // becomes the link of "cut-7.kimg", and other text stays as it is.
        if (text.rfind(kThumbnailFilePrefix, 0) == 0) {
            row[member] = FileLink(text.substr(std::strlen(kThumbnailFilePrefix)));
        }
    }
    return row;
}

WebTestService::Answer WebTestService::UpdateList(const RecordedRequest& request) {
    std::lock_guard<std::mutex> guard(lock_);
    // Newest first: the last published comes first.
    std::vector<Json::Value> kept;
    const Json::Value& updates = library_["updates"];
    // The index is unsigned, so it is tested before it is lowered: three updates are visited as 2,
    // 1, 0, and an empty list is never entered.
    for (Json::ArrayIndex index = updates.size(); index-- > 0;) {
        if (Text(updates[index], "remark") == request.Param("remark")) {
            kept.push_back(updates[index]);
            // A package the service keeps is offered by its address, which the updater fetches.
            if (!Text(kept.back(), "file").empty()) {
                // Changes the copy in kept, not the stored update. With signed links the counter
                // moves on for each package, so the same package gets a different address in every
                // answer; a counter at 4 gives "?expires=5&sig=x".
                kept.back()["filename"] =
                    FileUrl(Text(kept.back(), "file")) +
                    (signUpdateLinks_ ? "?expires=" + std::to_string(++updateLinkCounter_) + "&sig=x" : "");
            }
        }
    }
    int pageNum = 1;
    int pageSize = static_cast<int>(kept.size());
    try {
        // Page numbers below 1 count as 1 and negative sizes as 0. A missing or non-numeric value
        // makes std::stoi throw, and the request is refused.
        pageNum = std::max(std::stoi(request.Param("pageNum")), 1);
        pageSize = std::max(std::stoi(request.Param("pageSize")), 0);
    } catch (const std::exception&) {
        return Refusal(400, "分页参数错误");
    }
    Json::Value answer = Success();
    answer["msg"] = "查询成功";
    answer["rows"] = Json::Value(Json::arrayValue);
    // Pages count from 1: page 2 of size 10 starts at index 10, and with 13 kept updates it holds
    // the last three. A page past the end gives no rows.
    const std::size_t first = static_cast<std::size_t>(pageNum - 1) * static_cast<std::size_t>(pageSize);
    for (std::size_t index = first; index < kept.size() && index < first + pageSize; ++index) {
        answer["rows"].append(kept[index]);
    }
    // Counts all updates that match the remark, not just those on this page, so the client can
    // work out the number of pages.
    answer["total"] = static_cast<int>(kept.size());
    return JsonAnswer(answer);
}

WebTestService::Answer WebTestService::UpdateAdd(const RecordedRequest& request) {
    if (!request.UrlTokenMatchesHeader()) {
        return Refusal(401, "请求未授权", 401);
    }
    const Json::Value data = request.DataPart();
    const std::vector<const RecordedPart*> packages = request.PartsNamed("file");
    // The data is an array holding exactly one object, and exactly one package comes with it. The
    // checks run left to right, so data[0] is read only once it is known to exist.
    if (!data.isArray() || data.size() != 1 || !data[0].isObject() || packages.size() != 1) {
        return Refusal(400, "发布信息格式错误");
    }
    const Json::Value& package = data[0];
    for (const char* member : {"version", "filename", "remark"}) {
        if (!package[member].isString() || package[member].asString().empty()) {
            return Refusal(400, "发布信息格式错误");
        }
    }
    if (Text(package, "filename") != packages.front()->fileName) {
        return Refusal(400, "文件名与上传文件不一致");
    }
    std::lock_guard<std::mutex> guard(lock_);
    Json::Value row = package;
    // The number of updates before this one goes into the name, so publishing "setup.zip" twice in
    // a row keeps both: with two updates present it becomes "update-2-setup.zip".
    const std::string stored =
        "update-" + std::to_string(library_["updates"].size()) + "-" + packages.front()->fileName;
    files_[stored] = packages.front()->contents;
    // UpdateList looks for this member to tell that the service keeps the package and to build its
    // address.
    row["file"] = stored;
    row["url"] = FileLink(stored);
    library_["updates"].append(row);
    return JsonAnswer(Success());
}

WebTestService::Answer WebTestService::CutMacParamList(const RecordedRequest&) {
    std::lock_guard<std::mutex> guard(lock_);
    Json::Value answer = Success();
    answer["msg"] = "查询成功";
    // Before the first machine is added the member may be null; the client still gets an empty
    // array, and the total is then 0.
    answer["rows"] = library_["machines"].isArray() ? library_["machines"] : Json::Value(Json::arrayValue);
    answer["total"] = static_cast<int>(answer["rows"].size());
    return JsonAnswer(answer);
}

WebTestService::Answer WebTestService::CutMacParamAdd(const RecordedRequest& request) {
    Json::Value machine;
    if (!ReadMachineBody(request.body, machine)) {
        return Refusal(400, "请求参数错误");
    }
    // Checked ahead of the unknown names below, which would also refuse "paramid" but with a less
    // helpful message.
    if (machine.isMember("paramid")) {
        return Refusal(400, "新增的切割机不能带编号");
    }
    for (const char* member : kRequiredMachineMembers) {
        // A required member that is present but empty counts as missing.
        if (Text(machine, member).empty()) {
            return Refusal(400, std::string("缺少") + member);
        }
    }
    for (const std::string& name : machine.getMemberNames()) {
        if (!IsMachineMember(name)) {
            return Refusal(400, "未知字段 " + name);
        }
    }
    std::lock_guard<std::mutex> guard(lock_);
    // The id is chosen and the row appended under the same lock, so two requests at once can't get
    // the same id.
    machine["paramid"] = NextId(library_["machines"], "paramid", 1);
    library_["machines"].append(machine);
    return JsonAnswer(Success());
}

WebTestService::Answer WebTestService::CutMacParamEdit(const RecordedRequest& request) {
    Json::Value change;
    if (!ReadMachineBody(request.body, change) || Text(change, "paramid").empty()) {
        return Refusal(400, "请求参数错误");
    }
    std::lock_guard<std::mutex> guard(lock_);
    for (Json::Value& machine : library_["machines"]) {
        if (Text(machine, "paramid") == Text(change, "paramid")) {
            for (const std::string& name : change.getMemberNames()) {
                // Members absent from the change keep their old values. "paramid", which is there
                // only to find the machine, is passed over, as are unknown names.
                if (IsMachineMember(name)) {
                    machine[name] = change[name];
                }
            }
            return JsonAnswer(Success());
        }
    }
    return Refusal(400, "切割机不存在");
}

WebTestService::Answer WebTestService::CutMacParamRemove(const RecordedRequest& request) {
    return RemoveListedRows("machines", "paramid", request.body, "切割机不存在");
}

WebTestService::Answer WebTestService::CutDetail(const RecordedRequest& request) {
    std::lock_guard<std::mutex> guard(lock_);
    for (const Json::Value& cut : library_["cutLogs"]) {
        // An empty id is ruled out first, since a record without "cutid" would otherwise match it.
        if (!request.Param("id").empty() && Text(cut, "cutid") == request.Param("id")) {
            Json::Value answer = Success();
            answer["data"] = WithFileLinks(cut);
            return JsonAnswer(answer);
        }
    }
    return Refusal(400, "裁切记录不存在");
}

WebTestService::Answer WebTestService::CutAdd(const RecordedRequest& request) {
    if (!request.UrlTokenMatchesHeader()) {
        return Refusal(401, "请求未授权", 401);
    }
    const Json::Value data = request.DataPart();
    const std::vector<const RecordedPart*> files = request.PartsNamed("file");
    const std::vector<const RecordedPart*> ends = request.PartsNamed("end");
    // "fileType" must be a JSON integer, so 3 passes and "3" does not. The "end" part has to hold
    // the text "end", and a request without it is refused.
    if (!data.isObject() || !data["fileType"].isInt() || files.size() != 1 || ends.size() != 1 ||
        ends.front()->contents != "end" || Text(data, "filename").empty()) {
        return Refusal(400, "上传格式错误");
    }
    const int fileType = data["fileType"].asInt();
    std::lock_guard<std::mutex> guard(lock_);
    // The matching tokens above prove only that both texts agree; here the token must also belong
    // to a user, whose name and id go into the record.
    const Json::Value* user = TokenUser(request);
    if (!user) {
        return Refusal(401, "请求未授权", 401);
    }
    Json::Value& cuts = library_["cutLogs"];
    if (fileType == kCutDrawing) {
        double area = 0;
        try {
            // Parsed before anything is stored, so a bad area leaves neither a file nor a
            // half-filled record behind.
            area = std::stod(Text(data, "cutarea"));
        } catch (const std::exception&) {
            return Refusal(400, "面积格式错误");
        }
        const std::string cutId = NextId(cuts, "cutid", 1);
        // std::atoi gives 0 for an id that does not start with a number.
        const int userId = std::atoi(Text(*user, "userId").c_str());
        Json::Value cut;
        cut["cutid"] = cutId;
        cut["cutmanid"] = userId;
        cut["userid"] = userId;
        cut["cutman"] = Text(*user, "username");
        cut["filename"] = data["filename"];
        cut["cutarea"] = area;
        cut["cutMac"] = Text(data, "cutMac");
        // The drawing's link id and kind, as the client sends them (an unsaved drawing has none).
        cut["cutUrlId"] = Text(data, "cutUrlId");
        cut["cutDrawType"] = data["cutDrawType"].isInt() ? data["cutDrawType"].asInt() : 0;
        cut["createBy"] = Text(*user, "username");
        cut["cutdate"] = Now("%Y-%m-%d");
        cut["createTime"] = Now("%Y-%m-%d %H:%M:%S");
        // The id in the name keeps drawings of equal file names apart: cut 7 is stored as
        // "cut-7.quorla".
        const std::string stored = "cut-" + cutId + ".quorla";
        files_[stored] = files.front()->contents;
        // Stored with the prefix and turned into a link by WithFileLinks when CutDetail answers.
        cut["cuturl"] = kThumbnailFilePrefix + stored;
        cuts.append(cut);
        Json::Value answer = Success();
        answer["data"]["cutid"] = cutId;
        return JsonAnswer(answer);
    }
    if (fileType != kCutThumbnail) {
        return Refusal(400, "文件类型错误");
    }
    // The thumbnail belongs to the user's last cut of that name that has none yet.
    for (Json::ArrayIndex index = cuts.size(); index-- > 0;) {
        Json::Value& cut = cuts[index];
        // If cuts 7 and 8 have the same file name and no thumbnail, the first thumbnail goes to 8
        // and the next to 7, because setting the member below takes a cut out of the search.
        if (Text(cut, "createBy") == Text(*user, "username") && cut["filename"] == data["filename"] &&
            !cut.isMember("thumbnail")) {
            const std::string stored = "cut-" + Text(cut, "cutid") + ".kimg";
            files_[stored] = files.front()->contents;
            cut["thumbnail"] = kThumbnailFilePrefix + stored;
            return JsonAnswer(Success());
        }
    }
    return Refusal(400, "裁切记录不存在");
}
