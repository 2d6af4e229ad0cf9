/*
 * Sends the requests that add, change, approve and remove library drawings, and uploads their
 * thumbnails and pictures. Plain changes build a body and leave sending and judging to
 * PostServiceRequest, while uploads of drawing files are judged by JudgeUnwatchedTransfer. Adding
 * or replacing a drawing takes two steps in a fixed order: the file first, then the thumbnails,
 * once the service has answered with success. The outcome of a thumbnail upload does not change
 * the returned bool, only the error text. A replaced drawing's picture also goes to the sink of
 * DrawingThumbnailSink.
 */
#include "service/LibraryMaintenanceRequests.h"

#include "foundation/language/LanguagePack.h"
#include "foundation/system/PathHelpers.h"
#include "foundation/text/TextConvert.h"
#include "service/DrawingThumbnailSink.h"
#include "service/LibraryMaintenanceAnswers.h"
#include "service/RequestFrame.h"
#include "service/ServiceSettings.h"
#include "service/ThumbnailRenderer.h"
#include "service/ThumbnailUpload.h"

#include <string_view>
#include <utility>

namespace {

constexpr const char* kDrawingFileExtension = ".quorla";
constexpr const char* kMaintenancePictureAttachType = "2";
constexpr const char* kMaintenancePictureAttachSource = "1";
constexpr const wchar_t* kRefusalEnd = L";\n";
constexpr const char* kThumbnailPath = "draw/uploadthumb";
constexpr const char* kThumbnailKey = "urlid";

using RecordTexts = std::vector<std::pair<const char*, std::string>>;

// The record's texts under their keys, UTF-8, in the order the service's forms list them.
RecordTexts TextsOf(const CProjectData& record, bool withPdrawidAndRemark) {
    RecordTexts texts = {
        {"urlid", record.urlid},
        {"filename", UnicodeToUtf8(record.fileName)},
        {"typename", UnicodeToUtf8(record.typeName)},
        {"brand", UnicodeToUtf8(record.brand)},
        {"year", UnicodeToUtf8(record.year)},
        {"carsys", UnicodeToUtf8(record.carSys)},
        {"cartype", UnicodeToUtf8(record.carType)},
        {"cartypechild", UnicodeToUtf8(record.carTypeChild)},
        {"typenameen", UnicodeToUtf8(record.typeNameEn)},
        {"branden", UnicodeToUtf8(record.brandEn)},
        {"carsysen", UnicodeToUtf8(record.carSysEn)},
        {"cartypeen", UnicodeToUtf8(record.carTypeEn)},
        {"cartypechilden", UnicodeToUtf8(record.carTypeChildEn)},
        {"useType", UnicodeToUtf8(record.useType)},
        {"startYear", UnicodeToUtf8(record.startYear)},
        {"endYear", UnicodeToUtf8(record.endYear)},
    };
    // RequestDrawModify asks for these two and RequestDrawAdd does not, so the object of a new
    // drawing carries neither.
    if (withPdrawidAndRemark) {
        texts.emplace_back("pdrawid", record.pdrawid);
        texts.emplace_back("remark", UnicodeToUtf8(record.remark));
    }
    return texts;
}

bool PostState(const char* path, const char* key, int value, const std::string& urlid, TransportFailure variant,
               std::wstring& errorText) {
    Json::Value body(Json::objectValue);
    // The number goes out as text: a state of 6 is sent as "6".
    body[key] = std::to_string(value);
    body["urlid"] = urlid;
    return PostServiceRequest(ServiceUrl(path), StyledJsonText(body), variant, errorText);
}

}  // namespace

bool RequestDrawAdd(const LibraryDrawingRecords& records, std::wstring& errorText,
                    std::vector<std::string>& refusedIds) {
    Json::Value data(Json::arrayValue);
    data.resize(static_cast<Json::ArrayIndex>(records.size()));
    std::vector<std::string> paths;
    std::map<std::string, std::string> thumbnails;
    std::wstring refusalText;
    Json::ArrayIndex next = 0;
    // Taken once and held for the whole loop, so the renderer stays alive even if another one is
    // set meanwhile. Without a renderer the drawings are still added, with area 0 and no
    // thumbnails.
    const std::shared_ptr<ThumbnailRenderer> renderer = CurrentThumbnailRenderer();
    for (const auto& [key, record] : records) {
        // For an add, extraText must hold the path of the drawing's local file.
        const std::string& localPath = record.extraText;
        // A record without its file is refused before the request, and the others still go. Its
        // line in refusalText makes allAdded false later, even when the service takes everything
        // it was sent.
        if (!FileExistsA(localPath)) {
            refusedIds.push_back(record.urlid);
            refusalText += Utf8ToUnicode(record.urlid) + GetLanguageText(L"MainWndDesignNoFilePath") + kRefusalEnd;
            continue;
        }
        double area = 0.0;
        std::string picture;
        if (renderer) {
            renderer->RenderProjectFileThumbnail(localPath, area, picture);
        }
        paths.push_back(localPath);
        Json::Value object(Json::objectValue);
        // Empty texts are sent as well, unlike in RequestDrawModify.
        for (const auto& [name, value] : TextsOf(record, false)) {
            object[name] = value;
        }
        // Kept under the urlid, so that a refusal in the answer can take the thumbnail out again.
        if (!picture.empty()) {
            thumbnails[record.urlid] = ThumbnailBase64(picture);
        }
        object["pdrawarea"] = area;
        // The index advances only along with a push to paths, so data[n] describes paths[n]. If
        // the first of three records has no file, the second record's object lands in data[0].
        data[next++] = std::move(object);
    }
    if (paths.empty()) {
        // Nothing to add: no request.
        if (!refusalText.empty()) {
            errorText = refusalText;
        }
        return false;
    }

    HttpExchange exchange = ServiceExchange();
    std::string text;
    const int result =
        HttpUploadFiles(ServiceUrl("draw/add"), paths, AuthenticatedHeaders(), StyledJsonText(data), text, exchange);
    const DrawAddAnswer answer = ReadDrawAddAnswer(text);
    if (!JudgeUnwatchedTransfer(result, exchange, answer.frame, errorText) || !answer.listRead) {
        return false;  // no thumbnails: nothing is known to be added
    }
    // A refused drawing loses its thumbnail before the upload below. refusedIds ends up with the
    // ids refused here for a missing file, followed by those the service refused.
    for (const DrawAddRefusal& refusal : answer.refusals) {
        thumbnails.erase(refusal.urlid);
        refusedIds.push_back(refusal.urlid);
        refusalText += Utf8ToUnicode(refusal.urlid) + refusal.message.value_or(L"") + kRefusalEnd;
    }
    // The entry count is tested too, because an entry without a string "urlid" yields no refusal
    // and no text: one such entry alone leaves refusalText empty, yet not all was added.
    const bool allAdded = refusalText.empty() && answer.entries == 0;
    if (!allAdded) {
        errorText = refusalText;
    }
    if (!thumbnails.empty()) {
        std::wstring thumbnailText;
        const ServiceAnswer uploaded = UploadThumbnailMap(kThumbnailPath, kThumbnailKey, thumbnails, thumbnailText);
        if (uploaded.message) {
            // After a full add the thumbnail message replaces the text; after refusals it is
            // appended, so that their lines are kept.
            errorText = allAdded ? *uploaded.message : errorText + *uploaded.message;
        }
    }
    return allAdded;
}

// The map goes from urlid to thumbnail text, passed on unconverted, so the values must already
// have the form that ThumbnailBase64 returns. The answer is dropped, which leaves errorText as the
// caller's only sign of the outcome.
void RequestDrawUploadThumb(const std::map<std::string, std::string>& thumbnails, std::wstring& errorText) {
    UploadThumbnailMap(kThumbnailPath, kThumbnailKey, thumbnails, errorText);
}

bool RequestDrawModify(const LibraryDrawingRecords& records, std::wstring& errorText, bool sendEmptyRemark) {
    for (const auto& [key, record] : records) {
        Json::Value body(Json::objectValue);
        for (const auto& [name, value] : TextsOf(record, true)) {
            // An empty text is left out of the body, except for the remark when the caller wants
            // it sent empty. The string_view makes this a comparison of characters; == on two
            // const char* would compare addresses.
            if (!value.empty() || (sendEmptyRemark && std::string_view(name) == "remark")) {
                body[name] = value;
            }
        }
        const JsonPostOutcome outcome =
            PostServiceJson(ServiceUrl("draw/modify"), AuthenticatedHeaders(), StyledJsonText(body));
        if (!AnswerArrived(outcome, TransportFailure::Stop, errorText)) {
            continue;
        }
        const ServiceAnswer answer = ReadServiceAnswer(outcome.answer);
        if (TakeAnswerMessage(answer, errorText) && AnswerSucceeded(answer, outcome.exchange)) {
            return true;
        }
    }
    return false;
}

bool RequestUrlEditDraw(const std::string& drawingText, const std::string& picture, double area,
                        const std::string& urlid, std::wstring& errorText) {
    // The urlid names the uploaded file and is the key of the thumbnail, so without one nothing is
    // sent.
    if (urlid.empty()) {
        errorText = GetLanguageText(L"MainWndDesignFileNameEmpty");
        return false;
    }
    // For the urlid "12", the part and the "filename" inside "data" read "12.quorla", while the
    // form field "filename" carries the bare "12".
    const std::string fileName = urlid + kDrawingFileExtension;
    Json::Value data(Json::objectValue);
    data["pdrawarea"] = area;
    data["urlid"] = urlid;
    data["filename"] = fileName;
    const TokenUploadTarget target = TokenUpload("url/editdraw");
    HttpExchange exchange = ServiceExchange();
    std::string text;
    const int result =
        HttpUploadNamedBuffer(target.url, fileName, drawingText, {{"data", StyledJsonText(data)}, {"filename", urlid}},
                              text, target.headers, exchange);
    const ServiceAnswer answer = ReadServiceAnswer(text);
    if (!JudgeUnwatchedTransfer(result, exchange, answer, errorText)) {
        return false;
    }
    if (!picture.empty()) {
        // The service has taken the changed file by now, so the sink is told without waiting for
        // the thumbnail upload, and a failure there does not undo it. The sink gets the picture
        // itself, the service what ThumbnailBase64 makes of it.
        UpdateDrawingThumbnail(urlid, picture);
        // The thumbnail never fails the change; only its "msg" replaces the text.
        std::wstring thumbnailText;
        const ServiceAnswer uploaded =
            UploadThumbnailMap(kThumbnailPath, kThumbnailKey, {{urlid, ThumbnailBase64(picture)}}, thumbnailText);
        if (uploaded.message) {
            errorText = *uploaded.message;
        }
    }
    return true;
}

bool RequestUrlRemove(const std::vector<std::string>& urlids, std::wstring& errorText) {
    if (urlids.empty()) {
        return false;
    }
    return PostServiceRequest(ServiceUrl("url/remove"), CommaJoined(urlids), TransportFailure::StopFull, errorText);
}

bool RequestDrawApprove(int useStatus, const std::string& urlid, std::wstring& errorText) {
    return PostState("draw/approve", "usestatus", useStatus, urlid, TransportFailure::Stop, errorText);
}

bool RequestDrawRollbackApprove(int useStatus, const std::string& urlid, std::wstring& errorText) {
    // Passes StopOffline where RequestDrawApprove, with the same key, passes Stop; body and
    // sending are otherwise shared through PostState.
    return PostState("draw/rollbackapprove", "usestatus", useStatus, urlid, TransportFailure::StopOffline, errorText);
}

bool RequestDrawModifyScope(int scope, const std::string& urlid, std::wstring& errorText) {
    return PostState("draw/modifyScope", "scope", scope, urlid, TransportFailure::Stop, errorText);
}

bool RequestDrawModifyIsUse(const std::string& urlid, int isUse, std::wstring& errorText) {
    Json::Value body(Json::objectValue);
    body["urlid"] = urlid;
    // Sent as a JSON number, unlike the values of PostState, so this request builds its own body.
    body["isuse"] = isUse;
    return PostServiceRequest(ServiceUrl("draw/modifyisuse"), StyledJsonText(body), TransportFailure::Stop, errorText);
}

bool RequestDrawRemoveAttach(const std::vector<AttachmentRow>& rows, std::wstring& errorText) {
    std::vector<std::string> ids;
    for (const AttachmentRow& row : rows) {
        // Index 1 of an AttachmentRow is the attachment id. The size test keeps a shorter row from
        // being read past its end; such a row adds an empty id.
        ids.push_back(row.size() > 1 ? UnicodeToUtf8(row[1]) : std::string());
    }
    Json::Value body(Json::objectValue);
    body["ids"] = CommaJoined(ids);
    return PostServiceRequest(ServiceUrl("draw/removeAttach"), StyledJsonText(body), TransportFailure::Stop, errorText);
}

// Each picture is a transfer of its own. Results and answers are dropped, so one failure does not
// stop the pictures after it, and the caller learns nothing of it.
void RequestDrawUploadAttach(const std::map<std::string, std::vector<std::string>>& pictures, std::wstring&) {
    const TokenUploadTarget target = TokenUpload("draw/uploadAttach");
    for (const auto& [drawId, files] : pictures) {
        // Only this drawing's object: the service files each picture under the data it is sent with.
        Json::Value entry(Json::objectValue);
        entry["drawid"] = drawId;
        entry["attachType"] = kMaintenancePictureAttachType;
        entry["attachSource"] = kMaintenancePictureAttachSource;
        Json::Value data(Json::arrayValue);
        data.append(entry);
        const std::string dataText = StyledJsonText(data);
        for (const std::string& picture : files) {
            // Exchange and answer are new for each transfer, so nothing the previous picture left
            // in them carries over.
            HttpExchange exchange = ServiceExchange();
            std::string answer;
            HttpUploadAttachments(target.url, {{drawId, picture}}, dataText, answer, target.headers, exchange);
        }
    }
}
