// libFuzzer target: SVG text through the reader and the joining and nesting passes.
#include "files/CDrawingImport.h"
#include "files/SvgReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<ImportContour> contours;
    SvgReader::FromText(std::string_view(reinterpret_cast<const char*>(data), size)).ReadContours(contours, 0.05);
    CDrawingImport().BuildImportLoops(contours, BoundBox());
    return 0;
}
