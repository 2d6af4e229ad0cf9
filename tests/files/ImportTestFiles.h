// Paths and DXF snippets for the import tests.
#pragma once

#include "files/DxfReader.h"

#include <filesystem>
#include <string>
#include <vector>

inline std::filesystem::path TestDataDir() {
    return std::filesystem::path(ARDENIX_SOURCE_DIR) / "tests" / "data";
}

// A DXF of an ENTITIES section holding the given groups ("code\nvalue\n" text).
inline std::string EntitiesDxf(const std::string& groups) {
    return "0\nSECTION\n2\nENTITIES\n" + groups + "0\nENDSEC\n0\nEOF\n";
}

inline std::vector<ImportContour> ContoursOfText(const std::string& text) {
    std::vector<ImportContour> out;
    auto blocks = ReadDxfText(text);
    if (!blocks)
        return out;
    DiscretizeDxfBlocks(*blocks);
    CollectDxfContours(*blocks, out);
    return out;
}
