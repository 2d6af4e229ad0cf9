/*
 * Deciphers a link, fetches it and appends the body to the caller's string, taking the append back
 * when the transfer fails or an error object came. The shorter overloads and
 * DownloadThumbnailBytes end in the four-argument one, where a limit of 0 means none of their own.
 * The error test sees just the bytes this download added, so text held before cannot sway it.
 */
#include "service/DownloadEncryptedLink.h"

#include "foundation/cipher/CBm53AES.h"
#include "foundation/formats/ParseJson.h"
#include "foundation/net/HttpTransport.h"
#include "foundation/text/TextConvert.h"
#include "service/ServiceSettings.h"

#include <algorithm>

bool IsServiceErrorObject(std::string_view body) {
    const std::size_t first = body.find_first_not_of(" \t\r\n");
    // Size and first character are tested before the parse, so a large file, or one that does not
    // open with a brace, is not copied and parsed.
    if (body.size() > kMaxErrorObjectBytes || first == std::string_view::npos || body[first] != '{') {
        return false;
    }
    Json::Value root;
    return ParseJson(std::string(body), root) && root.isObject() && root.isMember("message");
}

bool DownloadEncryptedLink(const std::string& encryptedLink, std::string& content, unsigned timeoutSeconds,
                           std::size_t answerLimitBytes) {
    std::string plainLink;
    AesDecryptUserData(encryptedLink, plainLink);
    const std::string url = UnicodeToUtf8(AnsiToUnicode(plainLink));
    if (url.empty()) {
        return false;  // no cipher text (e.g. a thumbnail already fetched): nothing to ask for
    }
    const std::size_t heldBefore = content.size();
    HttpExchange exchange;
    exchange.answerLimitBytes =
        answerLimitBytes == 0 ? LinkAnswerLimitBytes() : std::min(answerLimitBytes, LinkAnswerLimitBytes());
    exchange.timeoutSeconds = timeoutSeconds;
    if (!HttpGet(url, content, exchange) || IsServiceErrorObject(std::string_view(content).substr(heldBefore))) {
        content.resize(heldBefore);  // no half a file, no error object
        return false;
    }
    return true;
}

bool DownloadEncryptedLink(const std::string& encryptedLink, std::string& content, unsigned timeoutSeconds) {
    return DownloadEncryptedLink(encryptedLink, content, timeoutSeconds, 0);
}

bool DownloadEncryptedLink(const std::string& encryptedLink, std::string& content) {
    return DownloadEncryptedLink(encryptedLink, content, 0, 0);
}

bool DownloadThumbnailBytes(const std::string& encryptedLink, std::string& content) {
    return DownloadEncryptedLink(encryptedLink, content, 0, kThumbnailAnswerLimitBytes);
}
