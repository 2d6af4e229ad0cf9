#include "service/DownloadEncryptedLink.h"

#include "foundation/CBm53AES.h"
#include "foundation/HttpTransport.h"
#include "foundation/TextConvert.h"
#include "service/ServiceSettings.h"

bool DownloadEncryptedLink(const std::string& encryptedLink, std::string& content) {
    std::string plainLink;
    AesDecryptUserData(encryptedLink, plainLink);
    const std::string url = UnicodeToUtf8(AnsiToUnicode(plainLink));
    const std::size_t heldBefore = content.size();
    HttpExchange exchange;
    exchange.answerLimitBytes = LinkAnswerLimitBytes();
    if (!HttpGet(url, content, exchange)) {
        content.resize(heldBefore);  // no half a file
        return false;
    }
    return content.find("message") == std::string::npos;
}
