// libFuzzer target: a PLT text through the reader and the joining and nesting passes, at the
// shipped limits and at small ones that small inputs can pass.
#include "files/CDrawingImport.h"
#include "files/PltReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const ImportLimits& limits :
         {ImportLimits{}, ImportLimits{.fileBytes = 16 << 10, .points = 600, .contours = 20}}) {
        std::vector<ImportContour> contours;
        PltReader::FromText(text, limits).ReadContours(contours, 0.05);
        CDrawingImport().BuildImportLoops(contours, BoundBox());
    }
    return 0;
}
