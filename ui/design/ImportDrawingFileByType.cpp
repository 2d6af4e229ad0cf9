#include "ui/design/ImportDrawingFileByType.h"

#include "app/DrawViews.h"
#include "files/CDrawingImport.h"
#include "files/InitDxfReader.h"

bool ReadDrawingFileByType(const std::wstring& path, int kind, std::vector<ImportContour>& contours,
                           CProgress::ProgressCallback progress) {
    if (path.empty())
        return false;
    CDrawingImport import;
    switch (kind) {
    case kImportKindDxf:
        InitDxfReader(progress);
        import.ImportDxfFile(path, contours);
        return true;
    case kImportKindSvg:
        import.ImportSvgFile(path, contours);
        return true;
    case kImportKindPlt:
        import.ImportPltFile(path, contours);
        return true;
    default:
        // Nothing read: handing the view an empty import with clear set would empty the drawing.
        return false;
    }
}

bool PlaceImportedDrawing(std::vector<ImportContour>& contours, bool clear) {
    if (contours.empty())
        return false;
    CDrawingImport import;
    return import.AddImportToView(&GetDesignView(), contours, clear);
}

bool ImportDrawingFileByType(const std::wstring& path, bool clear, int kind) {
    std::vector<ImportContour> contours;
    return ReadDrawingFileByType(path, kind, contours, ImportProgressNone) && PlaceImportedDrawing(contours, clear);
}

void ImportProgressNone(int) {}
