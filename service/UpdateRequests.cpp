/*
 * Asks the service for the newest update package of an edition and publishes a new one. The check
 * builds a query for one row, hands the answer to ReadUpdateListAnswer and turns each way it can
 * fail into a message. The publishing sends the package file together with a JSON form field that
 * describes it. Both return a bool and leave their text in the last argument.
 */
#include "service/UpdateRequests.h"

#include "foundation/language/LanguagePack.h"
#include "foundation/system/PathHelpers.h"
#include "foundation/text/TextConvert.h"
#include "service/ServiceGet.h"
#include "service/ServiceSettings.h"
#include "service/UpdateAnswers.h"

namespace {

// The newest entry is all the check needs.
constexpr const char* kUpdatePage = "1";
constexpr const char* kUpdatePageSize = "1";

// The package's file name without its folder; a name without extension stays as it is.
std::string UploadName(const std::string& packagePath) {
    const std::string extension = GetFileExtA(packagePath);
    return GetFileTitleA(packagePath) + (extension.empty() ? "" : "." + extension);
}

}  // namespace

bool RequestUpdateList(const std::string& remark, std::string& packageFileName, std::string& version,
                       std::wstring& message) {
    const std::string url = ServiceUrl("update/list") + "?pageNum=" + kUpdatePage + "&pageSize=" + kUpdatePageSize +
                            "&remark=" + QueryValue(remark);
    const GetOutcome outcome = GetServiceAnswer(url, {});
    if (std::optional<std::wstring> text = TransportFailureText(TransportFailure::UpdateList, outcome.result)) {
        message = std::move(*text);
        return false;
    }
    const UpdateListAnswer answer = ReadUpdateListAnswer(outcome.answer);
    // Taken first because the branches below overwrite it: the service's own text lasts only when
    // a package is found.
    if (answer.frame.message) {
        message = *answer.frame.message;
    }
    if (outcome.exchange.answerTooLarge || !AnswerSucceeded(answer.frame, outcome.exchange) || !answer.rowsArray) {
        message = UnknownErrorText();
        return false;
    }
    // The caller gets true here as well as for a found package, so only the untouched outputs and
    // the message tell the two apart.
    if (answer.rowsEmpty) {
        message = GetLanguageText(L"MainWndDesignNoUpdateVersion");
        return true;
    }
    if (!answer.objectFound || !answer.fileName || !answer.version) {
        message = UnknownErrorText();
        return false;
    }
    packageFileName = *answer.fileName;
    version = *answer.version;
    return true;
}

bool RequestUpdateAdd(const std::string& packagePath, const std::string& version, const std::string& remark,
                      std::wstring& errorText) {
    // The form field "data" is an array even for one package; JSON is UTF-8, hence the conversions
    // from ANSI.
    Json::Value package(Json::objectValue);
    package["version"] = AnsiToUtf8(version);
    package["filename"] = AnsiToUtf8(UploadName(packagePath));
    package["remark"] = AnsiToUtf8(remark);
    Json::Value data(Json::arrayValue);
    data.append(package);
    const TokenUploadTarget target = TokenUpload("update/add");
    HttpExchange exchange = ServiceExchange();
    std::string text;
    const int result =
        HttpUploadFile(target.url, packagePath, {{"data", StyledJsonText(data)}}, text, target.headers, exchange);
    return JudgeUnwatchedTransfer(result, exchange, ReadUpdateAddAnswer(text), errorText);
}
