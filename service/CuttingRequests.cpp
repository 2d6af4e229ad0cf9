/*
 * Sends the requests for cutting machines and cut records, and turns each answer into a bool, an
 * error text and, for the two queries, filled data. The queries fetch with GetServiceAnswer, parse
 * with a reader of CuttingAnswers.h and let JudgeGetRecord decide. Machine changes go out through
 * PostServiceRequest. Drawing and thumbnail uploads share UploadCutPart and differ in "fileType",
 * the part's file name and the fields of "data". For a new cut the order matters: the drawing goes
 * first and decides the result, and the thumbnail follows once the drawing was accepted.
 */
#include "service/CuttingRequests.h"

#include "files/records/CProjectDataMess.h"
#include "foundation/cipher/Base64.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/FormatDouble.h"
#include "foundation/text/TextConvert.h"
#include "service/CuttingAnswers.h"
#include "service/ServiceGet.h"
#include "service/ServiceSettings.h"

namespace {

// What the service files an upload of "cut/add" as.
constexpr int kCutDrawingFileType = 3;
constexpr int kCutThumbnailFileType = 4;
constexpr const char* kCutDrawingFileName = "test.quorla";
constexpr const char* kCutThumbnailFileName = "NoName.kimg";

// The machine's non-empty fields as UTF-8, the id only for an edit.
std::string MachineBody(const CutMacParam& machine, bool withId) {
    // A null pointer means "do not send" and is tested before the text, so an add leaves out
    // "paramid" even when the machine carries one. An edit with an empty id sends none either.
    const std::pair<const char*, const std::wstring*> fields[] = {
        {"paramname", &machine.paramname},
        {"model", &machine.model},
        {"pid", &machine.pid},
        {"vid", &machine.vid},
        {"factoryname", &machine.factoryname},
        {"remark", &machine.remark},
        {"paramid", withId ? &machine.paramid : nullptr},
    };
    Json::Value body(Json::objectValue);
    for (const auto& [key, value] : fields) {
        if (value && !value->empty()) {
            body[key] = UnicodeToUtf8(*value);
        }
    }
    return StyledJsonText(body);
}

// One upload of "cut/add": the styled "data", the file part and "end".
CutAddAnswer UploadCutPart(const Json::Value& data, const char* fileName, const std::string& content,
                           std::wstring& errorText) {
    const TokenUploadTarget target = TokenUpload("cut/add");
    HttpExchange exchange = ServiceExchange();
    std::string text;
    const int result = HttpUploadNamedBuffer(target.url, fileName, content, {{"data", StyledJsonText(data)}}, text,
                                             target.headers, exchange);
    CutAddAnswer answer = ReadCutAddAnswer(text);
    // The judgement stands first so that it runs, with errorText in hand, even when the reader did
    // not accept the answer; with the operands swapped, && would skip it.
    answer.accepted = JudgeUnwatchedTransfer(result, exchange, answer.frame, errorText) && answer.accepted;
    return answer;
}

CutAddAnswer UploadCutThumbnail(const CutingLog& cut, std::wstring& errorText) {
    Json::Value data(Json::objectValue);
    data["filename"] = UnicodeToUtf8(cut.fileName);
    data["fileType"] = kCutThumbnailFileType;
    data["cutMac"] = UnicodeToUtf8(cut.cutMac);
    std::string content;
    // The upload below does not depend on this test: a cut without a thumbnail still sends its
    // part, with nothing in it.
    if (!cut.thumbnail.empty()) {
        const std::string base64 = Base64Encode(reinterpret_cast<const unsigned char*>(cut.thumbnail.data()),
                                                static_cast<unsigned int>(cut.thumbnail.size()));
        CProjectDataMess::OpenOneThumDataFileByString(base64, content);
    }
    return UploadCutPart(data, kCutThumbnailFileName, content, errorText);
}

}  // namespace

bool RequestCutMacParamList(std::vector<CutMacParam>& machines, std::wstring& errorText) {
    const GetOutcome outcome = GetServiceAnswer(ServiceUrl("cutmacparam/list"));
    CutMacParamListAnswer answer = ReadCutMacParamListAnswer(outcome.answer);
    // Cleared before the judgement, so a caller that overlooks a false return finds no machines
    // instead of those of an earlier call.
    machines.clear();
    if (!JudgeGetRecord(outcome, answer.frame, answer.rowsRead, errorText)) {
        return false;
    }
    machines = std::move(answer.machines);
    return true;
}

bool RequestCutMacParamAdd(const CutMacParam& machine, std::wstring& errorText) {
    return PostServiceRequest(ServiceUrl("cutmacparam/add"), MachineBody(machine, false), TransportFailure::StopOffline,
                              errorText);
}

bool RequestCutMacParamEdit(const CutMacParam& machine, std::wstring& errorText) {
    return PostServiceRequest(ServiceUrl("cutmacparam/edit"), MachineBody(machine, true), TransportFailure::StopOffline,
                              errorText);
}

bool RequestCutMacParamRemove(const std::vector<std::string>& paramIds, std::wstring& errorText) {
    // errorText is left as it was, so an empty list gives the caller no new text to show.
    if (paramIds.empty()) {
        return false;
    }
    return PostServiceRequest(ServiceUrl("cutmacparam/remove"), CommaJoined(paramIds), TransportFailure::StopFull,
                              errorText);
}

bool RequestCutDetail(const std::string& cutId, CutingLog& record, std::wstring& errorText) {
    const GetOutcome outcome = GetServiceAnswer(ServiceUrl("cut/detail?") + "id=" + QueryValue(cutId));
    // The reader works on a copy because it may have written fields by the time the answer is
    // judged a failure; the caller's record changes only by the move below. Copying the record,
    // not starting blank, keeps the values that the reader leaves alone.
    CutingLog filled = record;
    const CutDetailAnswer answer = ReadCutDetailAnswer(outcome.answer, filled);
    if (!JudgeGetRecord(outcome, answer.frame, answer.recordRead, errorText)) {
        return false;
    }
    record = std::move(filled);
    return true;
}

bool RequestCutAdd(const CutingLog& cut, std::wstring& errorText) {
    if (cut.fileName.empty()) {
        errorText = GetLanguageText(L"MainWndDesignFileNameEmpty");
        return false;
    }
    Json::Value data(Json::objectValue);
    data["cutarea"] = DoubleToString(cut.cutArea);
    data["filename"] = UnicodeToUtf8(cut.fileName);
    data["fileType"] = kCutDrawingFileType;
    data["cutMac"] = UnicodeToUtf8(cut.cutMac);
    // The cut drawing's link id and kind, which the log's open gives the drawing again.
    data["cutUrlId"] = UnicodeToUtf8(cut.cutUrlId);
    data["cutDrawType"] = cut.cutDrawType;
    if (!UploadCutPart(data, kCutDrawingFileName, cut.drawingText, errorText).accepted) {
        return false;
    }
    // The thumbnail never fails the cut; only its "msg" replaces the text.
    std::wstring thumbnailText;
    // thumbnailText takes the error text of this second upload and is then dropped, so a failed
    // thumbnail transfer without a "msg" leaves errorText as the drawing's upload left it.
    const CutAddAnswer thumbnail = UploadCutThumbnail(cut, thumbnailText);
    if (thumbnail.frame.message) {
        errorText = *thumbnail.frame.message;
    }
    return true;
}

bool RequestCutAddThumb(const CutingLog& cut, std::wstring& errorText) {
    // Unlike in RequestCutAdd, the thumbnail's own outcome is the result here and its error text
    // reaches the caller.
    return UploadCutThumbnail(cut, errorText).accepted;
}
