// libFuzzer target: a DXF text through the reader, the discretisation, the collection
// and the joining and nesting passes.
#include "files/CDrawingImport.h"
#include "files/ContourJoiner.h"
#include "files/DxfReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto blocks = ReadDxfText(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!blocks)
        return 0;
    DiscretizeDxfBlocks(*blocks);
    std::vector<ImportContour> contours;
    CollectDxfContours(*blocks, contours);
    CDrawingImport().BuildImportLoops(contours, BoundBox());
    return 0;
}
