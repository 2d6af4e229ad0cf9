#include "ui/design/UploadOpenDrawing.h"

#include "app/DrawViews.h"
#include "service/UserDrawRequests.h"
#include "service/cache/AppGlobalData.h"

namespace {

constexpr int kCarTypeGroupsAdded = 2;  // SaveProject2String put the saved car-type groups in

}  // namespace

void SetSaveDrawingIds(const CProjectData& project, UserDraw& record) {
    // The project record keeps its user drawing id in `extraText2` and the saved drawing it
    // was opened from in `userDrawUrlId`; the request sends `extraText2` as "userDrawId".
    if (!project.extraText2.empty()) {
        if (project.isCert != 0)
            record.projectData.extraText2 = project.extraText2;
        else
            record.projectData.urlid = project.extraText2;
    } else if (!project.userDrawUrlId.empty()) {
        record.projectData.extraText2 = project.userDrawUrlId;
    } else if (!project.urlid.empty()) {
        record.projectData.urlid = project.urlid;
    }
}

DrawingUpload UploadOpenDrawing(const CProjectData& project, const std::wstring& fileName,
                                const std::wstring& replacedId, bool saveCarType, std::wstring& message) {
    CGLDrawView& view = GetDesignView();
    UserDraw record;
    const int written = view.SaveProject2String(record.drawingText, false, saveCarType);
    const auto takeOutCarTypes = [&] {
        if (written == kCarTypeGroupsAdded)
            view.ClearCarTypeCurvePt();
    };
    if (record.drawingText.empty()) {
        takeOutCarTypes();
        return DrawingUpload::EmptyDrawing;
    }
    record.userFileName = fileName;
    SetSaveDrawingIds(project, record);
    record.userUrlId = replacedId;
    const bool saved = RequestUserDrawSave(record, message);
    takeOutCarTypes();
    return saved ? DrawingUpload::Saved : DrawingUpload::Refused;
}

bool ReloadSavedDrawingLists(std::wstring& errorText) {
    AppGlobalData& global = GetAppGlobalData();
    std::wstring first;
    std::wstring second;
    const bool userCentre = global.userDrawCache.LoadFirstPage(first, L"", 0);
    // The overwrite dialog's list is reloaded too when the first failed: it must not go on
    // listing the drawings as they were before the save.
    const bool overwriteList = global.saveConverCache.LoadFirstPage(second, L"", 0);
    if (!userCentre)
        errorText = first;
    else if (!overwriteList)
        errorText = second;
    return userCentre && overwriteList;
}
