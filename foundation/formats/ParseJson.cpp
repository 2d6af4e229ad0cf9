/*
 * Wraps the jsoncpp reader so that bad input shows as false, whether the reader reports it or
 * throws; the error text is dropped.
 */
#include "foundation/formats/ParseJson.h"

#include <exception>
#include <memory>

bool ParseJson(const std::string& text, Json::Value& value) {
    try {
        Json::CharReaderBuilder builder;
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        std::string errors;
        return reader->parse(text.data(), text.data() + text.size(), &value, &errors);
    } catch (const std::exception&) {
        return false;  // e.g. nesting deeper than the reader's limit
    }
}
