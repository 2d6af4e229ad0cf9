/*
 * Turns a drawing file into contours and puts those into the design view. Reading and placing are
 * separate steps that share only the contour vector, so a caller can do the reading elsewhere and
 * come back with the result.
 */
#include "ui/design/ImportDrawingFileByType.h"

#include "app/DrawViews.h"
#include "files/CDrawingImport.h"
#include "files/InitDxfReader.h"

bool ReadDrawingFileByType(const std::wstring& path, int kind, std::vector<ImportContour>& contours,
                           CProgress::ProgressCallback progress, std::string* failure) {
    if (path.empty())
        return false;
    CDrawingImport import;
    switch (kind) {
    case kImportKindDxf:
        // The progress callback is handed over ahead of the DXF read; the SVG and PLT branches
        // leave it unused.
        InitDxfReader(progress);
        import.ImportDxfFile(path, contours);
        break;
    case kImportKindSvg:
        import.ImportSvgFile(path, contours);
        break;
    case kImportKindPlt:
        import.ImportPltFile(path, contours);
        break;
    default:
        // Nothing read: handing the view an empty import with clear set would empty the drawing.
        return false;
    }
    // An empty result still returns true here, and the refusal then comes from
    // PlaceImportedDrawing, which returns false for empty contours.
    if (contours.empty() && failure != nullptr)
        *failure = import.FailureText();
    return true;
}

bool PlaceImportedDrawing(std::vector<ImportContour>& contours, bool clear) {
    if (contours.empty())
        return false;
    CDrawingImport import;
    return import.AddImportToView(&GetDesignView(), contours, clear);
}

bool ImportDrawingFileByType(const std::wstring& path, bool clear, int kind, std::string* failure) {
    std::vector<ImportContour> contours;
    return ReadDrawingFileByType(path, kind, contours, ImportProgressNone, failure) &&
           PlaceImportedDrawing(contours, clear);
}

void ImportProgressNone(int) {}
