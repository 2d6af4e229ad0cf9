#pragma once

#include "files/CProgress.h"
#include "files/ImportContour.h"
#include "files/ImportLimits.h"

#include "geometry/BoundBox.h"
#include "geometry/Position3D.h"

#include <string>
#include <vector>

class CGLCurveModel;
class CGLDrawView;

// One piece of an import: its outer curve and its holes, placed in the drawing.
struct ImportLoop {
    std::vector<Position3D> outer;
    std::vector<std::vector<Position3D>> inner;
};

// The import entry points of the design workspace. Stateless; one per import.
class CDrawingImport {
public:
    // Largest end gap that the joining pass closes, in millimetres.
    static constexpr double kJoinTolerance = 0.01;
    // Gap between an existing drawing's bottom and an import placed below it.
    static constexpr double kPlacementGap = 50.0;

    // The readers take at most what the limits allow from a file (the defaults unless a
    // caller lowers them).
    explicit CDrawingImport(const ImportLimits& readLimits = {}) : limits(readLimits) {}

    // Each entry point appends the file's contours. False, with the list as it was and
    // FailureText saying why, for an empty path, a file that cannot be read or refused,
    // and a file that yields no contour.
    bool ImportDxfFile(const std::wstring& path, std::vector<ImportContour>& contours,
                       CProgress::ProgressCallback progress = nullptr);
    bool ImportSvgFile(const std::wstring& path, std::vector<ImportContour>& contours);
    bool ImportPltFile(const std::wstring& path, std::vector<ImportContour>& contours);
    // Why the last import failed, for the user; empty after a success.
    const std::string& FailureText() const { return failureText; }
    // What the last import left out although it succeeded (for example DXF meshes).
    const std::string& NoticeText() const { return noticeText; }

    // Joins and nests the contours and turns the groups into loops, moved so that the
    // import is centred on the origin, or, when drawingBox is not empty, placed beside it:
    // on the film (when not empty) to its right, else below it (view/DrawingPlacement.h).
    // The contours are consumed. Empty for an empty list.
    std::vector<ImportLoop> BuildImportLoops(std::vector<ImportContour>& contours, const BoundBox& drawingBox,
                                             const BoundBox& film = BoundBox());
    // Puts the contours into a model editor as pieces, with one undo step; clear
    // empties the drawing first. False for an empty list.
    bool AddImportToModel(CGLCurveModel& model, std::vector<ImportContour>& contours, bool clear);
    // The same into a drawing view, on the view's thread; clear empties the view and its
    // history first. False for an empty list or a view without a drawing, both untouched.
    bool AddImportToView(CGLDrawView* view, std::vector<ImportContour>& contours, bool clear);

private:
    // Adds the loops of the contours as pieces, placed by drawingBox and the film, then drops
    // coinciding curves and records one whole-drawing undo step.
    void PlaceImport(CGLCurveModel& model, std::vector<ImportContour>& contours, const BoundBox& drawingBox,
                     const BoundBox& film);
    // Records the outcome of an entry point: false when it failed or added nothing.
    bool Finish(bool read, std::vector<ImportContour>& contours, size_t before, std::string why);

    ImportLimits limits;
    std::string failureText;
    std::string noticeText;
};
