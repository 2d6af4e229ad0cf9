/*
 * Sends a user's drawings to the service, reads them back and manages their shares. Saves and
 * history records go up as named buffers built from the project string in memory, and their
 * answers pass through JudgeUnwatchedTransfer; the two readers share GetUserDraw; the removing and
 * sharing requests post a body through PostServiceRequest. A save has two steps: the drawing
 * first, then its thumbnail under the id the answer gave. No state is kept here between calls.
 */
#include "service/UserDrawRequests.h"

#include "files/records/CProjectDataMess.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/FormatDouble.h"
#include "foundation/text/TextConvert.h"
#include "service/RequestFrame.h"
#include "service/ServiceGet.h"
#include "service/ServiceSettings.h"
#include "service/ThumbnailRenderer.h"
#include "service/ThumbnailUpload.h"
#include "service/UserDrawAnswers.h"

namespace {

constexpr const char* kUserDrawingFileExtension = ".quorla";
constexpr const char* kHistoryFileName = "New";
constexpr const char* kUserDrawThumbnailPath = "userdraw/uploadThumb";
constexpr const char* kUserDrawThumbnailKey = "userUrlid";

struct UploadOutcome {
    int result = 0;
    HttpExchange exchange = ServiceExchange();
    std::string answer;
};

// Collects result, exchange and answer text in one value, because JudgeUnwatchedTransfer needs all
// three: the first two directly, the answer once a reader has turned it into a frame.
UploadOutcome UploadDrawingText(const char* path, const std::string& fileName, const std::string& drawingText,
                                const HttpFormFields& fields) {
    const TokenUploadTarget target = TokenUpload(path);
    UploadOutcome outcome;
    outcome.result = HttpUploadNamedBuffer(target.url, fileName, drawingText, fields, outcome.answer, target.headers,
                                           outcome.exchange);
    return outcome;
}

// The rendered JPEG as the thumbnail content: Base64 text, empty without a picture.
std::string ThumbnailContent(const std::string& picture) {
    std::string content;
    if (!picture.empty()) {
        // Called here with Base64 in and the file content out; ThumbnailFromLink uses the same
        // function the other way round.
        CProjectDataMess::OpenOneThumDataFileByString(ThumbnailBase64(picture), content);
    }
    return content;
}

bool GetUserDraw(const std::string& url, UserDraw& record, std::wstring& errorText) {
    const GetOutcome outcome = GetServiceAnswer(url);
    // ReadUserDrawRecordAnswer already spares its record when nothing is read; this further copy
    // keeps `record` unchanged when the drawing was read but the transfer is then judged a
    // failure.
    UserDraw filled = record;
    const UserDrawRecordAnswer answer = ReadUserDrawRecordAnswer(outcome.answer, filled);
    if (!JudgeGetRecord(outcome, answer.frame, answer.recordRead, errorText)) {
        return false;
    }
    record = std::move(filled);
    return true;
}

Json::Value ShareBody(int sourceType, const std::wstring& sourceId, const std::wstring& shareNumber,
                      const std::wstring& sharePassword) {
    Json::Value body(Json::objectValue);
    body["sourcetype"] = sourceType;
    body["sourceid"] = UnicodeToUtf8(sourceId);
    body["sharenum"] = UnicodeToUtf8(shareNumber);
    body["sharepwd"] = UnicodeToUtf8(sharePassword);
    return body;
}

}  // namespace

bool RequestUserDrawSave(const UserDraw& draw, std::wstring& errorText) {
    if (draw.userFileName.empty()) {
        errorText = GetLanguageText(L"MainWndDesignFileNameEmpty");
        return false;
    }
    double area = 0.0;
    std::string picture;
    // Without a renderer the save still goes out, with area 0 and no thumbnail step. The
    // shared_ptr keeps the renderer alive until the rendering returns.
    if (const std::shared_ptr<ThumbnailRenderer> renderer = CurrentThumbnailRenderer()) {
        renderer->RenderThumbnailInDesignView(draw.drawingText, area, picture, false);
    }
    const std::string thumbnail = ThumbnailContent(picture);

    const std::string fileName = UnicodeToUtf8(draw.userFileName);
    // A userFileName of Door travels as "Door" in this field and as "Door.quorla" for the uploaded
    // buffer. The earlier user drawing's id is taken from projectData.extraText2.
    HttpFormFields fields = {
        {"filename", fileName},
        {"pdrawarea", DoubleToString(area)},
        {"urlid", draw.projectData.urlid},
        {"userDrawId", draw.projectData.extraText2},
    };
    if (!draw.userUrlId.empty()) {
        fields["userUrlid"] = UnicodeToUtf8(draw.userUrlId);
    }
    const UploadOutcome outcome =
        UploadDrawingText("userdraw/save", fileName + kUserDrawingFileExtension, draw.drawingText, fields);
    const UserDrawSaveAnswer answer = ReadUserDrawSaveAnswer(outcome.answer);
    // The judging runs first since it fills errorText; after it, a 200 whose "data" is, say, an
    // array still counts as not saved.
    if (!JudgeUnwatchedTransfer(outcome.result, outcome.exchange, answer.frame, errorText) || !answer.accepted) {
        return false;
    }
    if (!thumbnail.empty()) {
        // The thumbnail never fails the save; only its "msg" replaces the text.
        std::wstring thumbnailText;
        // The id is known only once the save is answered, so the thumbnail cannot go first. Its
        // own text stays in thumbnailText, so a transport failure here leaves errorText as the
        // save set it.
        const ServiceAnswer uploaded = UploadThumbnailMap(kUserDrawThumbnailPath, kUserDrawThumbnailKey,
                                                          {{UnicodeToUtf8(answer.drawId), thumbnail}}, thumbnailText);
        if (uploaded.message) {
            errorText = *uploaded.message;
        }
    }
    return true;
}

bool RequestUserDrawUploadThumb(const std::map<std::string, std::string>& thumbnails, std::wstring& errorText) {
    UploadThumbnailMap(kUserDrawThumbnailPath, kUserDrawThumbnailKey, thumbnails, errorText);
    return true;
}

bool RequestDrawRecordUpload(const std::string& drawingText, std::wstring& errorText) {
    // All history records go up under the one name "New.quorla" and without form fields.
    const UploadOutcome outcome = UploadDrawingText(
        "drawRecord/upload", std::string(kHistoryFileName) + kUserDrawingFileExtension, drawingText, {});
    const ServiceAnswer answer = ReadServiceAnswer(outcome.answer);
    return JudgeUnwatchedTransfer(outcome.result, outcome.exchange, answer, errorText);
}

bool RequestUserDrawGetInfo(const std::string& drawId, UserDraw& record, std::wstring& errorText) {
    // errorText is not set for an empty id, so the caller cannot count on a text with this false.
    if (drawId.empty()) {
        return false;
    }
    return GetUserDraw(ServiceUrl("userdraw/getInfo?") + "drawId=" + QueryValue(drawId), record, errorText);
}

bool RequestUserDrawRemove(const std::vector<std::string>& drawIds, std::wstring& errorText) {
    if (drawIds.empty()) {
        return false;
    }
    // The body is the joined id list itself, not JSON as in the share requests.
    return PostServiceRequest(ServiceUrl("userdraw/remove"), CommaJoined(drawIds), TransportFailure::Stop, errorText);
}

bool RequestShareShare(int sourceType, const std::wstring& sourceId, const std::wstring& shareNumber,
                       const std::wstring& sharePassword, const std::wstring& phone, std::wstring& errorText) {
    Json::Value body = ShareBody(sourceType, sourceId, shareNumber, sharePassword);
    body["phone"] = UnicodeToUtf8(phone);
    return PostServiceRequest(ServiceUrl("share/share"), StyledJsonText(body), TransportFailure::Stop, errorText);
}

bool RequestShareCancelShare(int sourceType, const std::wstring& sourceId, const std::wstring& shareNumber,
                             const std::wstring& sharePassword, std::wstring& errorText) {
    return PostServiceRequest(ServiceUrl("share/cancelshare"),
                              StyledJsonText(ShareBody(sourceType, sourceId, shareNumber, sharePassword)),
                              TransportFailure::Stop, errorText);
}

bool RequestShareGetShare(const std::string& shareNumber, const std::string& sharePassword, UserDraw& record,
                          std::wstring& errorText) {
    // The password is named "password" in this query but "sharepwd" in the bodies ShareBody
    // builds.
    return GetUserDraw(ServiceUrl("share/getShare?") + "sharenum=" + QueryValue(shareNumber) +
                           "&password=" + QueryValue(sharePassword),
                       record, errorText);
}
