#pragma once

// A project record as the list files store it: the record and UTF-8 copies of its eight
// wide texts.

#include <string>

#include "files/records/CProjectData.h"

struct ProjectDataRecord : CProjectData {
    ProjectDataRecord() = default;
    // Takes only the fields the list files carry; the UTF-8 texts stay empty.
    explicit ProjectDataRecord(const CProjectData& data);

    // The UTF-8 texts from the wide ones, and back.
    void ComputeUtf8Texts();
    void RestoreWideTexts();

    std::string fileNameUtf8;
    std::string typeNameUtf8;
    std::string brandUtf8;
    std::string yearUtf8;
    std::string carSysUtf8;
    std::string carTypeUtf8;
    std::string carTypeChildUtf8;
    std::string remarkUtf8;
};
