#pragma once

#include "files/CProgress.h"
#include "files/DxfBlock.h"
#include "files/ImportContour.h"
#include "files/ImportLimits.h"

#include <dxflib/dl_dxf.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class DL_CreationInterface;
class DXFInterface;

// dxflib's reader with a progress hook; one per read.
class DxfReader : public DL_Dxf, public CProgress {
public:
    // Feeds the text to the interface group by group, reporting the share of
    // lineCount read after every group. False when dxflib gave up (an exception or
    // memory ran out); what was read until then stays with the interface. With a
    // budgeted interface, the read stops (true) once its budget is spent.
    bool Read(std::string_view text, size_t lineCount, DL_CreationInterface& creation,
              const DXFInterface* budgeted = nullptr);
};

// What a read left out, and why it failed when it did.
struct DxfImportNotes {
    std::string failure;
    size_t skippedMeshes = 0;
};

// The file's entities sorted into blocks, or null when it cannot be opened or read, or is
// refused: larger than the limits' bytes, or making more points, contours, blocks or
// references than they allow (counted while reading; the read stops there). Without a
// progress callback the read uses the one InitDxfReader set; it takes that one in any case.
std::unique_ptr<DxfBlockList> ReadDxfFile(const std::string& path, CProgress::ProgressCallback progress = nullptr,
                                          DxfImportNotes* notes = nullptr, const ImportLimits& limits = {});
// The same for a file already in memory (null when it is a binary DXF or dxflib gave up).
std::unique_ptr<DxfBlockList> ReadDxfText(std::string_view text, CProgress::ProgressCallback progress = nullptr,
                                          DxfImportNotes* notes = nullptr, const ImportLimits& limits = {});
// Each entity stops soon after the blocks pass the limits' points in all.
void DiscretizeDxfBlocks(DxfBlockList& blocks, const ImportLimits& limits = {});
// Appends every drawn contour: the entities outside block definitions, and every
// INSERT's block placed by it, each copy of an array. Contours equal to one already in
// out are left out. False, with out as it was, when the blocks hold or the placement makes
// more points or contours than the limits allow, or block references expand past a budget
// of visits, contours or points. The points of the entities outside blocks may be taken
// over: the blocks are spent.
bool CollectDxfContours(DxfBlockList& blocks, std::vector<ImportContour>& out, double tolerance = 0.0,
                        DxfImportNotes* notes = nullptr, const ImportLimits& limits = {});
// Block copies, and contours and points drawn through them, that the expansion of block
// references may make; blocks defined and references made in a file.
inline constexpr size_t kMaxDxfBlockVisits = 50'000;
inline constexpr size_t kMaxDxfCopiedContours = 100'000;
inline constexpr size_t kMaxDxfCopiedPoints = 2'000'000;
// The refusal of a file past kMaxDxfBlockVisits blocks and references.
std::string TooManyBlocksText();
// Non-empty lines of the file (a carriage return alone counts as content).
size_t CountDxfLines(const std::string& path);
size_t CountDxfTextLines(std::string_view text);
