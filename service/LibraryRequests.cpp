/*
 * Asks the service about single library drawings and reports what the user does with them. A query
 * builds its URL, GETs it, hands the answer text to a reader and lets JudgeGetAnswer give the
 * verdict and settle the error text. The reports POST a small JSON body and return the verdict;
 * only the favourite one also takes a value from its answer. Nothing is kept between calls.
 */
#include "service/LibraryRequests.h"

#include "service/ServiceGet.h"
#include "service/ServiceSettings.h"

namespace {

// Picture attachments: their type and source.
constexpr const char* kPictureAttachType = "2";
constexpr const char* kPictureAttachSource = "1";

// POSTs the styled body; true when the answer says 200. Failed transfers leave the text.
bool PostRecord(const char* path, const Json::Value& body, std::wstring& errorText) {
    return PostServiceRequest(ServiceUrl(path), StyledJsonText(body), TransportFailure::Stop, errorText);
}

}  // namespace

bool RequestUrlGetInfo(const std::string& pdrawid, CProjectData& record, std::wstring& errorText,
                       LinkFetch thumbnailFetch) {
    if (pdrawid.empty()) {
        return false;
    }
    const GetOutcome outcome = GetServiceAnswer(ServiceUrl("url/getInfo?") + "pdrawid=" + QueryValue(pdrawid));
    const ServiceAnswer answer = ReadUrlGetInfoAnswer(outcome.answer, record, thumbnailFetch);
    // The verdict is not returned here, it only settles the text. Success is whether the reader
    // left a url in the record, which is why the record has to come in fresh.
    JudgeGetAnswer(outcome, answer, errorText);
    return !record.url.empty();
}

bool RequestUrlGetInfoUseStatus(const std::string& urlid, std::wstring& errorText) {
    if (urlid.empty()) {
        return false;
    }
    const GetOutcome outcome = GetServiceAnswer(ServiceUrl("url/getInfo?") + "&urlid=" + QueryValue(urlid));
    const UseStatusAnswer answer = ReadUrlGetInfoUseStatusAnswer(outcome.answer);
    // The published flag counts only in an answer that passed the judgement.
    return JudgeGetAnswer(outcome, answer.frame, errorText) && answer.published;
}

bool RequestDrawGetPubf(std::wstring& originalName, std::wstring& fileName, std::wstring& link, std::wstring& id,
                        std::wstring& md5, std::wstring& errorText) {
    const GetOutcome outcome = GetServiceAnswer(ServiceUrl("draw/getPubf"));
    const PubfAnswer answer = ReadDrawGetPubfAnswer(outcome.answer);
    if (!JudgeGetAnswer(outcome, answer.frame, errorText) || !answer.dataObject) {
        // Replaces whatever text the judgement set, so that every failure reads the same, also an
        // answer that passed but holds no data object.
        errorText = UnknownErrorText();
        return false;
    }
    const std::pair<const std::optional<std::wstring>&, std::wstring&> outputs[] = {
        {answer.originalName, originalName},
        {answer.fileName, fileName},
        {answer.link, link},
        {answer.id, id},
        {answer.md5, md5},
    };
    // A value the answer lacks leaves its output as the caller passed it, and the call still
    // succeeds: with only link and md5 present, the other three strings keep their old contents.
    for (const auto& [value, output] : outputs) {
        if (value) {
            output = *value;
        }
    }
    return true;
}

void RequestDrawSelectAttach(const std::string& urlid, std::vector<AttachmentRow>& rows, std::wstring& errorText) {
    const std::string url = ServiceUrl("draw/selectAttach?") + "&drawid=" + QueryValue(urlid) +
                            "&attachType=" + kPictureAttachType + "&attachSource=" + kPictureAttachSource;
    const GetOutcome outcome = GetServiceAnswer(url);
    SelectAttachAnswer answer = ReadDrawSelectAttachAnswer(outcome.answer);
    if (JudgeGetAnswer(outcome, answer.frame, errorText)) {
        // Rows already there stay in front, so a second call with the same vector adds to the
        // first one's rows.
        rows.insert(rows.end(), std::make_move_iterator(answer.rows.begin()),
                    std::make_move_iterator(answer.rows.end()));
    }
}

bool RequestRecordAdd(const std::string& drawUrlId, int kind, std::wstring& errorText) {
    Json::Value body(Json::objectValue);
    body["drawurlid"] = drawUrlId;
    body["type"] = kind;
    return PostRecord("record/add", body, errorText);
}

bool RequestApplyAddRecord(const std::string& tenantId, const std::string& urlid, std::wstring& errorText) {
    Json::Value body(Json::objectValue);
    body["tenantId"] = tenantId;
    body["urlid"] = urlid;
    return PostRecord("apply/addRecord", body, errorText);
}

bool RequestDrawFavourite(const std::string& urlid, bool add, int& favouriteCnt, std::wstring& errorText) {
    Json::Value body(Json::objectValue);
    body["urlid"] = urlid;
    body["type"] = add ? 1 : 0;
    const JsonPostOutcome outcome =
        PostServiceJson(ServiceUrl("draw/favourite"), AuthenticatedHeaders(), StyledJsonText(body));
    // PostRecord gives only a verdict, and the count has to be read from the answer itself, so its
    // steps are taken singly here.
    if (!AnswerArrived(outcome, TransportFailure::Stop, errorText)) {
        return false;
    }
    const FavouriteAnswer answer = ReadDrawFavouriteAnswer(outcome.answer);
    // The message is taken before the status is checked, so a refusal can still hand over its
    // text. A success without a count is a failure too, and favouriteCnt then keeps its value.
    if (!TakeAnswerMessage(answer.frame, errorText) || !AnswerSucceeded(answer.frame, outcome.exchange) ||
        !answer.favouriteCnt) {
        return false;
    }
    favouriteCnt = *answer.favouriteCnt;
    return true;
}
