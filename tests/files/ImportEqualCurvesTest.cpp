// The duplicate search of an import compared with the pairwise search it replaced, on the
// checked-in drawings, each imported once and twice over itself.
#include "drawframe/CGLDrawFrame.h"
#include "files/CDrawingImport.h"
#include "geometry/GeosRelate.h"
#include "model/CGLCurveModel.h"
#include "model/EqualCurveSearch.h"
#include "tests/files/ImportTestFiles.h"

#include <geos/geom/Geometry.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

// Loads each drawing, builds its curves in a model once and then twice over itself, and runs
// FindEqualCurves and a plain pairwise search on the same vector of curves. Both searches report
// positions in that vector, so their lists can be compared directly. The pairwise search covers
// closed curves only, so open curves are filtered out of the other result before the comparison.
// Counts at the end make sure that enough drawings were read and that some equal curves turned up.
constexpr double kSpeck = 0.0025;

// The pairwise search: every later closed curve of exactly the same area is compared.
EqualCurveList PairwiseEqualCurves(const std::vector<CGLCurve*>& curves) {
    EqualCurveList list;
    for (size_t i = 0; i < curves.size(); ++i) {
        CGLCurve& c = *curves[i];
        if (!c.IsClosed())
            continue;
        // A speck is set aside before any comparison. It cannot turn up later as a duplicate
        // either, because a match needs exactly the area of a curve that is above the limit.
        if (c.GetGoesGeom() && c.GetArea() <= kSpeck) {
            list.specks.push_back(i);
            continue;
        }
        // An index can be listed more than once: if curves 0, 1 and 2 all match, curve 0 adds 1
        // and 2, and curve 1 adds 2 again, giving 1, 2, 2.
        for (size_t j = i + 1; j < curves.size(); ++j) {
            CGLCurve& d = *curves[j];
            // Both geometries are tested for null here, before they are handed to the GEOS calls
            // below. A closed curve without geometry is thus neither a speck nor a duplicate.
            if (!d.IsClosed() || !c.GetGoesGeom() || !d.GetGoesGeom() || c.GetArea() != d.GetArea())
                continue;
            if (GeosCovers(c.GetGoesGeom(), d.GetGoesGeom()) && GeosEquals(c.GetGoesGeom(), d.GetGoesGeom()))
                list.equal.push_back(j);
        }
    }
    return list;
}

bool ReadDrawing(const std::filesystem::path& file, std::vector<ImportContour>& contours) {
    CDrawingImport import;
    std::string ext = file.extension().string();
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF, which a plain char may hold.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char ch) { return std::tolower(ch); });
    if (ext == ".dxf")
        return import.ImportDxfFile(file.wstring(), contours);
    if (ext == ".svg")
        return import.ImportSvgFile(file.wstring(), contours);
    if (ext == ".plt")
        return import.ImportPltFile(file.wstring(), contours);
    return false;
}

// The pieces of the loops as the import adds them, before any curve is dropped.
void AddLoops(CGLCurveModel& model, std::vector<ImportContour>& contours) {
    CDrawingImport import;
    for (const ImportLoop& loop : import.BuildImportLoops(contours, BoundBox())) {
        // A loop whose outer has fewer than two points is skipped together with its holes.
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
}

std::vector<CGLCurve*> CurvesOf(CGLCurveModel& model) {
    std::vector<CGLCurve*> curves;
    for (auto& [id, group] : model.GetGroupMap())
        group.GetAllCurve(curves);
    return curves;
}

std::vector<std::filesystem::path> Drawings() {
    std::vector<std::filesystem::path> files;
    for (const char* folder : {"drawings/dxf", "drawings/svg", "drawings/plt", "dxf", "svg", "plt"}) {
        const std::filesystem::path dir = TestDataDir() / folder;
        // The recursive iterator would throw on a folder that does not exist.
        if (!std::filesystem::is_directory(dir))
            continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".dxf" || ext == ".DXF" || ext == ".svg" || ext == ".plt"))
                files.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order; sorting makes runs repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

TEST(ImportEqualCurves, SameAsPairwiseSearchOnTheDrawings) {
    const std::vector<std::filesystem::path> files = Drawings();
    ASSERT_GE(files.size(), 20u);
    size_t compared = 0;
    size_t duplicates = 0;
    for (const std::filesystem::path& file : files) {
        for (int copies : {1, 2}) {
            std::vector<ImportContour> contours;
            if (!ReadDrawing(file, contours))
                continue;
            // The model is given the frame's address, so the frame is declared first and destroyed
            // last.
            CGLDrawFrame frame{nullptr};
            CGLCurveModel model{&frame};
            // Each copy is centred on the origin: the second lies on the first.
            for (int k = 0; k < copies; ++k) {
                // AddLoops takes its contours by non-const reference, so each round gets a fresh
                // copy of what was read.
                std::vector<ImportContour> copy = contours;
                AddLoops(model, copy);
            }
            const std::vector<CGLCurve*> curves = CurvesOf(model);
            const EqualCurveList expected = PairwiseEqualCurves(curves);
            const EqualCurveList found = FindEqualCurves(curves, kSpeck);
            // Open duplicates are found too; the pairwise search looked at closed curves only.
            std::vector<size_t> closedFound;
            for (size_t k : found.equal) {
                if (curves[k]->IsClosed())
                    closedFound.push_back(k);
            }
            EXPECT_EQ(found.specks, expected.specks) << file << " x" << copies;
            // The vectors are compared element by element, so order and repeated indices count as
            // well.
            EXPECT_EQ(closedFound, expected.equal) << file << " x" << copies;
            ++compared;
            duplicates += expected.equal.size();
        }
    }
    // Twenty files in two rounds make 40. With exactly twenty files, a single unreadable one would
    // already fail this.
    EXPECT_GE(compared, 40u);
    EXPECT_GT(duplicates, 0u);  // the doubled drawings hold equal curves
}
