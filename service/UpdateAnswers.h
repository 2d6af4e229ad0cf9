// Readers of the update list and update publishing answers: functions of the answer text
// alone, which never throw, whatever the text.
#pragma once

#include "service/RequestFrame.h"

#include <optional>
#include <string>

struct UpdateListAnswer {
    ServiceAnswer frame;
    bool rowsArray = false;    // "rows" is an array
    bool rowsEmpty = true;     // it has no elements
    bool objectFound = false;  // one of them is an object
    // "filename" and "version" of the first object element, each when a string; a row without
    // both names no package.
    std::optional<std::string> fileName, version;
};
UpdateListAnswer ReadUpdateListAnswer(const std::string& text);

ServiceAnswer ReadUpdateAddAnswer(const std::string& text);
