// Readers of the library maintenance answers: functions of the answer text that never throw.
#pragma once

#include "service/RequestFrame.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// One drawing the service refused to add.
struct DrawAddRefusal {
    std::string urlid;
    std::optional<std::wstring> message;  // the entry's "msg", when a string
};

struct DrawAddAnswer {
    ServiceAnswer frame;
    bool listRead = false;    // a 200 whose "data" is an array or missing
    std::size_t entries = 0;  // the elements of that array
    // The entries of that array that are objects with a string "urlid", in order.
    std::vector<DrawAddRefusal> refusals;
};
DrawAddAnswer ReadDrawAddAnswer(const std::string& text);
