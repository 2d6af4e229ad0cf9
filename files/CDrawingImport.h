#pragma once

#include "files/CProgress.h"
#include "files/ImportContour.h"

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

    // False for an empty path or a file that cannot be read; true otherwise, also when
    // no contour came out.
    bool ImportDxfFile(const std::wstring& path, std::vector<ImportContour>& contours,
                       CProgress::ProgressCallback progress = nullptr);
    // False for an empty path, a file that cannot be read or one without any shape.
    bool ImportSvgFile(const std::wstring& path, std::vector<ImportContour>& contours);
    // False for an empty path or when the file holds no stroke.
    bool ImportPltFile(const std::wstring& path, std::vector<ImportContour>& contours);

    // Joins and nests the contours and turns the groups into loops, moved so that the
    // import is centred on the origin, or, when drawingBox is not empty, placed below
    // it with left edges aligned. The contours are consumed. Empty for an empty list.
    std::vector<ImportLoop> BuildImportLoops(std::vector<ImportContour>& contours, const BoundBox& drawingBox);
    // Puts the contours into a model editor as pieces, with one undo step; clear
    // empties the drawing first. False for an empty list.
    bool AddImportToModel(CGLCurveModel& model, std::vector<ImportContour>& contours, bool clear);
    // The same into a drawing view, on the view's thread; clear empties the view and its
    // history first. False for an empty list or a view without a drawing, both untouched.
    bool AddImportToView(CGLDrawView* view, std::vector<ImportContour>& contours, bool clear);

private:
    // Adds the loops of the contours as pieces, placed by drawingBox, then drops
    // coinciding curves and records one whole-drawing undo step.
    void PlaceImport(CGLCurveModel& model, std::vector<ImportContour>& contours, const BoundBox& drawingBox);
};
