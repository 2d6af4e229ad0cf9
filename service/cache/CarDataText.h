// The text rules of the car-data catalogue: ASCII-only case mapping (other characters stay
// as they are) and the name fields of a record in the language in force.
#pragma once

#include "files/records/CProjectData.h"

#include <string>

std::wstring AsciiLower(std::wstring text);
std::wstring AsciiUpper(std::wstring text);

// The name of each level of a record, in the program's language.
struct CarDataNames {
    const std::wstring& type;
    const std::wstring& brand;
    const std::wstring& series;
    const std::wstring& model;
    const std::wstring& subModel;
};

CarDataNames NamesOf(const CProjectData& record, bool english);
