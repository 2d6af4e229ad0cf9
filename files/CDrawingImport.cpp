/*
 * Reads a DXF, SVG or PLT file into contours, then turns those contours into placed pieces of a
 * drawing. An Import method appends to the caller's list and passes its outcome through Finish; an
 * Add method then hands the same list to PlaceImport. There BuildImportLoops joins, nests and
 * shifts the contours, and the resulting loops become curves with holes in the model. The list
 * carries the data between the two halves and comes back empty from a successful Add. The failure
 * and notice texts describe the latest Import call alone, as each call clears them first.
 */
#include "files/CDrawingImport.h"

#include "drawframe/CGLDrawFrame.h"
#include "files/ContourJoiner.h"
#include "files/DxfReader.h"
#include "files/PltReader.h"
#include "files/SvgReader.h"
#include "foundation/text/TextConvert.h"
#include "geometry/BoundBox.h"
#include "geometry/GeomCurve.h"
#include "model/CGLCurve.h"
#include "model/CGLCurveModel.h"
#include "platform/ui/WinUser.h"
#include "view/CGLDrawView.h"
#include "view/DrawingPlacement.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The tolerance handed to the PLT reader (which does not use it).
constexpr double kPltTolerance = 0.05;
// Largest distance of a flattened SVG curve from its chords, millimetres.
constexpr double kSvgTolerance = 0.05;
// Converted points closer than this on every axis to the last kept one are left out.
constexpr double kPointMergeDistance = 0.0001;

constexpr const char* kNoFile = "No file was chosen.";
constexpr const char* kUnreadable = "The file cannot be opened or read.";
// Also the fallback in Finish when a reader fails without giving a reason.
constexpr const char* kNothingToImport = "The file holds no lines that can be imported.";

// Shifts a contour by minus (dx, dy) and lays it flat at z 0. The subtraction is done in double
// before narrowing to float, so a drawing far from the origin loses less detail.
std::vector<Position3D> PlacedPoints(const ImportContour& contour, double dx, double dy) {
    std::vector<Position3D> out;
    out.reserve(contour.GetPoints().size());
    for (const ImportPoint& p : contour.GetPoints()) {
        const Position3D q(static_cast<float>(p.x - dx), static_cast<float>(p.y - dy), 0.0f, 1.0f);
        // The comparison is with the last point kept, not the last one read, so tiny steps cannot
        // add up unnoticed: for x of 0, 0.00006 and 0.00012 the second is left out and the third,
        // 0.00012 from the first, is kept.
        if (!out.empty()) {
            const Position3D& last = out.back();
            if (std::fabs(q.X() - last.X()) < kPointMergeDistance &&
                std::fabs(q.Y() - last.Y()) < kPointMergeDistance && std::fabs(q.Z() - last.Z()) < kPointMergeDistance)
                continue;
        }
        out.push_back(q);
    }
    return out;
}

}  // namespace

// The argument before is the list's length ahead of the read, so everything from there on belongs
// to this import. Success needs both a good read and at least one new contour that is not empty.
// Otherwise all the new ones are erased, even those of a read that broke off halfway, and contours
// of earlier imports stay.
bool CDrawingImport::Finish(bool read, std::vector<ImportContour>& contours, size_t before, std::string why) {
    const bool added = std::any_of(contours.begin() + static_cast<std::ptrdiff_t>(before), contours.end(),
                                   [](const ImportContour& c) { return !c.IsEmpty(); });
    if (read && added)
        return true;
    contours.erase(contours.begin() + static_cast<std::ptrdiff_t>(before), contours.end());
    failureText = !read && !why.empty() ? std::move(why) : kNothingToImport;
    return false;
}

bool CDrawingImport::ImportDxfFile(const std::wstring& path, std::vector<ImportContour>& contours,
                                   CProgress::ProgressCallback progress) {
    failureText.clear();
    noticeText.clear();
    if (path.empty()) {
        failureText = kNoFile;
        return false;
    }
    const size_t before = contours.size();
    DxfImportNotes notes;
    std::unique_ptr<DxfBlockList> blocks = ReadDxfFile(WStringToString(path), progress, &notes, limits);
    bool read = blocks != nullptr;
    // A null block list means that the read failed, and discretising and collecting are skipped.
    // Otherwise the answer of the collecting step decides.
    if (blocks) {
        DiscretizeDxfBlocks(*blocks, limits);
        read = CollectDxfContours(*blocks, contours, 0.0, &notes, limits);
    }
    // Written whatever the outcome, so a notice can accompany a failure too. One mesh gives "1
    // polygon or polyface mesh was left out", three give "3 polygon or polyface meshes were left
    // out".
    if (notes.skippedMeshes > 0)
        noticeText = std::to_string(notes.skippedMeshes) + " polygon or polyface mesh" +
                     (notes.skippedMeshes == 1 ? " was" : "es were") + " left out: meshes are surfaces, not cut lines.";
    return Finish(read, contours, before, notes.failure);
}

bool CDrawingImport::ImportSvgFile(const std::wstring& path, std::vector<ImportContour>& contours) {
    failureText.clear();
    noticeText.clear();
    if (path.empty()) {
        failureText = kNoFile;
        return false;
    }
    const size_t before = contours.size();
    SvgReader reader(WStringToString(path), limits);
    const bool read = reader.ReadContours(contours, kSvgTolerance);
    // The reader's own reason comes first; a file that was not loaded gets the general text;
    // otherwise why stays empty.
    const std::string why = !reader.Failure().empty() ? reader.Failure()
                            : !reader.Loaded()        ? std::string(kUnreadable)
                                                      : std::string();
    noticeText = reader.Notice();
    // A false answer from the reader still counts as success when contours were appended and there
    // is no reason against it, so what could be read is kept.
    return Finish(read || (contours.size() > before && why.empty()), contours, before, why);
}

bool CDrawingImport::ImportPltFile(const std::wstring& path, std::vector<ImportContour>& contours) {
    failureText.clear();
    noticeText.clear();
    if (path.empty()) {
        failureText = kNoFile;
        return false;
    }
    const size_t before = contours.size();
    PltReader reader(WStringToString(path), limits);
    const bool read = reader.ReadContours(contours, kPltTolerance);
    // A failure text outweighs a true answer from the reader: the import then fails and its
    // contours are taken out again.
    return Finish(read && reader.Failure().empty(), contours, before,
                  !reader.Failure().empty() ? reader.Failure()
                  : reader.Empty()          ? std::string(kUnreadable)
                                            : std::string());
}

std::vector<ImportLoop> CDrawingImport::BuildImportLoops(std::vector<ImportContour>& contours,
                                                         const BoundBox& drawingBox, const BoundBox& film) {
    std::vector<ImportLoop> loops;
    JoinImportContours(contours, kJoinTolerance);
    if (contours.empty())
        return loops;

    BoundBox importBox;
    for (const ImportContour& c : contours) {
        // Contours dropped as too short must not widen the box, or a stray speck would shift the
        // whole import.
        if (c.GetStatus() == ImportContour::kDropped)
            continue;
        importBox += BoundBox(c.GetBoxMin().x, c.GetBoxMin().y, c.GetBoxMax().x, c.GetBoxMax().y);
    }
    const Position3D centre = importBox.getCenterPt();
    // With no drawing to stand beside, subtracting the centre puts the middle of the import on the
    // origin.
    double dx = centre.X();
    double dy = centre.Y();
    if (!drawingBox.isEmpty()) {
        // The points are moved by minus (dx, dy).
        const Vector3D move = PlacementBeside(drawingBox, importBox, film, static_cast<float>(kPlacementGap));
        // PlacedPoints subtracts, so the move is negated: a move of 30 in x gives dx = -30, and a
        // point at x = 2 lands at 32.
        dx = -move.X();
        dy = -move.Y();
    }

    std::vector<ImportGroup> groups;
    NestImportContours(contours, groups);
    for (const ImportGroup& group : groups) {
        ImportLoop loop;
        bool first = true;
        for (const int32_t index : group) {
            if (index < 0 || static_cast<size_t>(index) >= contours.size())
                continue;
            const ImportContour& c = contours[static_cast<size_t>(index)];
            if (c.GetStatus() == ImportContour::kDropped || c.GetPoints().size() < 2)
                continue;
            std::vector<Position3D> pts = PlacedPoints(c, dx, dy);
            // Nesting puts a group's outer contour ahead of its holes, so the first one used here
            // is the outer.
            if (first)
                loop.outer = std::move(pts);
            else
                loop.inner.push_back(std::move(pts));
            first = false;
        }
        // A group whose contours were all skipped yields no loop.
        if (!first)
            loops.push_back(std::move(loop));
    }
    for (ImportContour& c : contours)
        c.Reset();
    contours.clear();
    return loops;
}

bool CDrawingImport::AddImportToModel(CGLCurveModel& model, std::vector<ImportContour>& contours, bool clear) {
    // Checked before the clearing, so that an import with nothing in it cannot wipe the drawing.
    if (contours.empty())
        return false;
    if (clear)
        model.ClearModel();
    // The model's box is taken before anything is added, so it covers just the old drawing. After
    // a clear, the empty box asks for centring on the origin.
    PlaceImport(model, contours, clear ? BoundBox() : model.GetModelMinBox(), BoundBox());
    return true;
}

bool CDrawingImport::AddImportToView(CGLDrawView* view, std::vector<ImportContour>& contours, bool clear) {
    if (contours.empty() || !view || !view->GetModel())
        return false;
    if (clear)
        view->ClearScreen();
    std::vector<Position3D> film;
    view->GetCarFilmPt(film);
    PlaceImport(*view->GetModel(), contours, clear ? BoundBox() : view->GetModelMinBox(), BoundBox(film));
    // This only marks the window for repainting; FALSE leaves out erasing the background first.
    if (CGLDrawFrame* frame = view->getGLDrawFrame())
        InvalidateRect(frame->window, nullptr, FALSE);
    return true;
}

void CDrawingImport::PlaceImport(CGLCurveModel& model, std::vector<ImportContour>& contours, const BoundBox& drawingBox,
                                 const BoundBox& film) {
    const std::vector<ImportLoop> loops = BuildImportLoops(contours, drawingBox, film);
    for (const ImportLoop& loop : loops) {
        // The merging in PlacedPoints can shrink a tiny contour to a single point, which makes no
        // curve. A hole that shrinks this way is left out below without losing its outer.
        if (loop.outer.size() < 2)
            continue;
        CGLCurve outer{GeomCurve(loop.outer)};
        std::vector<CGLCurve> holes;
        for (const std::vector<Position3D>& inner : loop.inner) {
            if (inner.size() >= 2)
                holes.emplace_back(GeomCurve(inner));
        }
        model.AddCurveAsDomain(outer, holes, false, false);
    }
    // Equal curves go before the history entry is made, so that the undo step holds the final
    // state. One entry after the loop makes the whole import a single step.
    model.delAllEqualGLCurveData();
    model.AddHistory(0);
}
