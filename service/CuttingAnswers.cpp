/*
 * Reads the service's answers about cutting machines and cutting jobs into structs.
 * ReadServiceAnswer supplies the common frame, and each reader then checks that its payload has
 * the expected shape. The flags rowsRead, recordRead and accepted tell a usable payload from a
 * bare 200, so callers need to test them besides the frame.
 */
#include "service/CuttingAnswers.h"

#include "foundation/text/TextConvert.h"

#include <algorithm>

namespace {

// "data" of an accepted upload: an object, or missing.
bool IsRecordData(const Json::Value& data) {
    // Null is let through because an upload can be accepted without a record being sent back; a
    // text, number or array is not.
    return data.isObject() || data.isNull();
}

}  // namespace

CutMacParamListAnswer ReadCutMacParamListAnswer(const std::string& text) {
    CutMacParamListAnswer answer;
    answer.frame = ReadServiceAnswer(text);
    const Json::Value& rows = JsonMember(answer.frame.root, "rows");
    // One row that is not an object rejects the whole list, so no partial list comes out. An empty
    // array passes, which gives rowsRead true and no machines.
    const bool machineRows =
        rows.isArray() && std::all_of(rows.begin(), rows.end(), [](const Json::Value& row) { return row.isObject(); });
    if (!answer.frame.succeeded || !machineRows) {
        return answer;
    }
    answer.rowsRead = true;
    for (const Json::Value& row : rows) {
        CutMacParam machine;
        // Pairs each JSON key with the member it fills, so a new field needs one more row here and
        // no further code.
        const std::pair<const char*, std::wstring CutMacParam::*> fields[] = {
            {"paramid", &CutMacParam::paramid}, {"paramname", &CutMacParam::paramname},
            {"model", &CutMacParam::model},     {"pid", &CutMacParam::pid},
            {"vid", &CutMacParam::vid},         {"factoryname", &CutMacParam::factoryname},
            {"remark", &CutMacParam::remark},
        };
        for (const auto& [key, field] : fields) {
            // A key without a text value leaves its field empty; the machine is still listed.
            if (std::optional<std::string> value = JsonStringMember(row, key)) {
                machine.*field = Utf8ToUnicode(*value);
            }
        }
        answer.machines.push_back(std::move(machine));
    }
    return answer;
}

ServiceAnswer ReadCutMacParamChangeAnswer(const std::string& text) {
    return ReadServiceAnswer(text);
}

CutDetailAnswer ReadCutDetailAnswer(const std::string& text, CutingLog& record, LinkFetch fetch) {
    CutDetailAnswer answer;
    answer.frame = ReadServiceAnswer(text);
    const Json::Value& data = JsonMember(answer.frame.root, "data");
    if (answer.frame.succeeded && data.isObject()) {  // a 200 without the cut reads nothing
        // Fills the caller's record in place; on a refusal or without an object it is not touched.
        ParseCutingLogJson(data, record, fetch);
        answer.recordRead = true;
    }
    return answer;
}

CutAddAnswer ReadCutAddAnswer(const std::string& text) {
    CutAddAnswer answer;
    answer.frame = ReadServiceAnswer(text);
    // Both conditions must hold: a 200 whose "data" is an array, for example, is not accepted.
    answer.accepted = answer.frame.succeeded && IsRecordData(JsonMember(answer.frame.root, "data"));
    return answer;
}
