/*
 * Reads the answers that carry one user drawing: the save reader keeps only the new id, the record
 * reader fills a whole UserDraw. Both check the frame and the type of "data" before
 * ParseUserDrawJson runs.
 */
#include "service/UserDrawAnswers.h"

namespace {

// Null counts as accepted because JsonMember yields it for a missing key; the drawId then stays
// empty.
bool IsUserDrawRecordData(const Json::Value& data) {
    return data.isObject() || data.isNull();
}

bool FetchNothing(const std::string&, std::string&) {
    return false;
}

}  // namespace

UserDrawSaveAnswer ReadUserDrawSaveAnswer(const std::string& text) {
    UserDrawSaveAnswer answer;
    answer.frame = ReadServiceAnswer(text);
    const Json::Value& data = JsonMember(answer.frame.root, "data");
    answer.accepted = answer.frame.succeeded && IsUserDrawRecordData(data);
    if (answer.accepted) {
        UserDraw saved;
        ParseUserDrawJson(data, saved, FetchNothing);
        answer.drawId = std::move(saved.drawId);
    }
    return answer;
}

UserDrawRecordAnswer ReadUserDrawRecordAnswer(const std::string& text, UserDraw& record, LinkFetch fetch) {
    UserDrawRecordAnswer answer;
    answer.frame = ReadServiceAnswer(text);
    const Json::Value& data = JsonMember(answer.frame.root, "data");
    if (answer.frame.succeeded && data.isObject()) {  // a 200 without the drawing reads nothing
        // The parser writes field by field, so it works on a copy that starts from `record`;
        // fields it leaves alone keep their earlier values.
        UserDraw filled = record;
        ParseUserDrawJson(data, filled, fetch);
        record = std::move(filled);
        answer.recordRead = true;
    }
    return answer;
}
