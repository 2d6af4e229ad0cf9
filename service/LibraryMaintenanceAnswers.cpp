/*
 * Reads the answer to an add, whose "data" lists refused drawings; null counts as an empty list,
 * and any other type but an array leaves listRead false.
 */
#include "service/LibraryMaintenanceAnswers.h"

#include "foundation/text/TextConvert.h"

DrawAddAnswer ReadDrawAddAnswer(const std::string& text) {
    DrawAddAnswer answer;
    answer.frame = ReadServiceAnswer(text);
    const Json::Value& data = JsonMember(answer.frame.root, "data");
    answer.listRead = answer.frame.succeeded && (data.isArray() || data.isNull());
    if (!answer.listRead || data.isNull()) {
        return answer;
    }
    // Counts elements skipped below too: three elements, one without "urlid", give 3 entries and 2
    // refusals.
    answer.entries = data.size();
    for (const Json::Value& entry : data) {
        std::optional<std::string> urlid = JsonStringMember(entry, "urlid");
        if (!urlid) {
            continue;
        }
        DrawAddRefusal refusal{std::move(*urlid), std::nullopt};
        if (std::optional<std::string> message = JsonStringMember(entry, "msg")) {
            refusal.message = Utf8ToUnicode(*message);
        }
        answer.refusals.push_back(std::move(refusal));
    }
    return answer;
}
