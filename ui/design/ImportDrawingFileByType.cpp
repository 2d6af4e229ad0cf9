#include "ui/design/ImportDrawingFileByType.h"

#include "app/DrawViews.h"
#include "files/CDrawingImport.h"
#include "files/InitDxfReader.h"

#include <vector>

bool ImportDrawingFileByType(const std::wstring& path, bool clear, int kind, std::string* failure) {
    if (path.empty())
        return false;
    CDrawingImport import;
    std::vector<ImportContour> contours;
    switch (kind) {
    case kImportKindDxf:
        InitDxfReader(ImportProgressNone);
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
    if (contours.empty()) {
        if (failure)
            *failure = import.FailureText();
        return false;
    }
    return import.AddImportToView(&GetDesignView(), contours, clear);
}

void ImportProgressNone(int) {}
