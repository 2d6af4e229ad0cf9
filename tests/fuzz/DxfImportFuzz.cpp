// libFuzzer target: a DXF text through the reader, the discretisation, the collection
// and the joining and nesting passes, at the shipped limits and at small ones that small
// inputs can pass.
#include "files/CDrawingImport.h"
#include "files/ContourJoiner.h"
#include "files/DxfReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void Import(std::string_view text, const ImportLimits& limits) {
    auto blocks = ReadDxfText(text, nullptr, nullptr, limits);
    if (!blocks)
        return;
    DiscretizeDxfBlocks(*blocks, limits);
    std::vector<ImportContour> contours;
    CollectDxfContours(*blocks, contours, 0.0, nullptr, limits);
    CDrawingImport().BuildImportLoops(contours, BoundBox());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Import(text, ImportLimits{});
    Import(text, ImportLimits{.fileBytes = 16 << 10, .points = 600, .contours = 20});
    return 0;
}
