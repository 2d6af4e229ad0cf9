/*
 * Turns the JSON text of the two update answers into structs; the list reader takes its package
 * from the first object in "rows" and passes over elements of other types.
 */
#include "service/UpdateAnswers.h"

UpdateListAnswer ReadUpdateListAnswer(const std::string& text) {
    UpdateListAnswer answer;
    answer.frame = ReadServiceAnswer(text);
    const Json::Value& rows = JsonMember(answer.frame.root, "rows");
    answer.rowsArray = rows.isArray();  // a 200 without its rows is no "no update"
    if (!answer.rowsArray) {
        return answer;
    }
    // [] and [7] both leave objectFound false; this flag tells them apart.
    answer.rowsEmpty = rows.empty();
    for (const Json::Value& row : rows) {
        if (row.isObject()) {
            answer.objectFound = true;
            answer.fileName = JsonStringMember(row, "filename");
            answer.version = JsonStringMember(row, "version");
            break;
        }
    }
    return answer;
}

ServiceAnswer ReadUpdateAddAnswer(const std::string& text) {
    return ReadServiceAnswer(text);
}
