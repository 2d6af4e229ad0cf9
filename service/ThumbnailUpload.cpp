/*
 * Encodes pictures as Base64 and uploads a set of thumbnails together with a JSON list of their
 * ids.
 */
#include "service/ThumbnailUpload.h"

#include "foundation/cipher/Base64.h"

std::string ThumbnailBase64(const std::string& picture) {
    return Base64Encode(reinterpret_cast<const unsigned char*>(picture.data()),
                        static_cast<unsigned int>(picture.size()));
}

ServiceAnswer UploadThumbnailMap(const char* path, const char* idKey,
                                 const std::map<std::string, std::string>& thumbnails, std::wstring& errorText) {
    Json::Value data(Json::arrayValue);
    // The ids "4" and "7" under the key "id" give [{"id":"4"},{"id":"7"}], in the map's key order.
    for (const auto& [id, content] : thumbnails) {
        Json::Value entry(Json::objectValue);
        entry[idKey] = id;
        data.append(entry);
    }
    const TokenUploadTarget target = TokenUpload(path);
    HttpExchange exchange = ServiceExchange();
    std::string text;
    const int result =
        HttpUploadThumbnails(target.url, thumbnails, StyledJsonText(data), text, target.headers, exchange);
    ServiceAnswer answer = ReadServiceAnswer(text);
    // Called for its error text; the verdict is dropped and the caller gets the parsed answer.
    JudgeUnwatchedTransfer(result, exchange, answer, errorText);
    return answer;
}
