// The message boxes a test driver recorded since the last look, as "caption: text".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/ui/UITestDriver.h"

class NewMessageBoxes {
public:
    std::vector<std::wstring> Since(const CUITestDriver& driver) {
        const auto boxes = driver.MessageBoxes();
        std::vector<std::wstring> texts;
        for (std::size_t i = seen_; i < boxes.size(); ++i) {
            texts.push_back(boxes[i].caption + L": " + boxes[i].text);
        }
        seen_ = boxes.size();
        return texts;
    }

private:
    std::size_t seen_ = 0;
};
