// The design platform's commands on the drawing as a whole: opening a shared drawing, sending
// the drawing to the cutter and saving it back to where it came from.
#include "ui/design/DesignPlatformWnd.h"

#include "app/DrawViews.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/TextConvert.h"
#include "model/CGLCurveModel.h"
#include "platform/win32/MessageBox.h"
#include "service/LibraryMaintenanceRequests.h"
#include "service/cache/AppGlobalData.h"
#include "service/tasks/SavedDrawingOpenTasks.h"
#include "service/tasks/TaskFrame.h"
#include "thumbnail/DrawingThumbnails.h"
#include "ui/design/DesignDialogLaunchers.h"

#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Shown as they stand in every language.
constexpr const wchar_t* kNoThumbnailOutlines = L"版型图不存在或者画布内图块不存在无法生成缩略图";
constexpr const wchar_t* kZeroArea = L"画布内图形面积为0";
constexpr const wchar_t* kNoThumbnail = L"不存在版型图无法生成缩略图";

// The modified marks of the pieces and of their curves (by piece key and curve order), so
// that a save the service did not take leaves them as they were.
class ModifiedMarks {
public:
    // Copies the marks while holding the group mutex, so the map cannot change under the loop for
    // others who take the same lock. Without a model the copy stays empty. It must be built before
    // the drawing is turned into its string, because that step clears the marks.
    explicit ModifiedMarks(CGLDrawView& view) {
        CGLCurveModel* model = view.GetModel();
        if (model == nullptr)
            return;
        std::lock_guard<std::mutex> lock(model->GetGroupMutex());
        for (auto& [key, group] : model->GetGroupMap()) {
            std::vector<CGLCurve*> curves;
            group.GetAllCurve(curves);
            std::vector<bool> curveMarks;
            // Empty curves are recorded too, so that position i here and in Restore means the same
            // curve.
            for (CGLCurve* curve : curves)
                curveMarks.push_back(curve->IsCurveModify());
            pieces.emplace(key, std::make_pair(group.IsModifyGroup(), std::move(curveMarks)));
        }
    }

    void Restore(CGLDrawView& view) const {
        CGLCurveModel* model = view.GetModel();
        if (model == nullptr)
            return;
        std::lock_guard<std::mutex> lock(model->GetGroupMutex());
        for (auto& [key, group] : model->GetGroupMap()) {
            const auto marks = pieces.find(key);
            // A piece that was not there when the marks were copied keeps the mark it has now.
            if (marks == pieces.end())
                continue;
            group.SetModifyGroup(marks->second.first);
            std::vector<CGLCurve*> curves;
            group.GetAllCurve(curves);
            // Curves are matched by position, and both lengths limit the loop: with 5 curves now
            // and 4 recorded marks, curves 0 to 3 are restored and the last keeps its mark.
            for (std::size_t i = 0; i < curves.size() && i < marks->second.second.size(); ++i)
                if (!curves[i]->IsEmpty())
                    curves[i]->SetCurveModify(marks->second.second[i]);
        }
    }

private:
    // Piece key to the piece's own mark and the marks of its curves, in the order GetAllCurve
    // lists them.
    std::unordered_map<std::string, std::pair<bool, std::vector<bool>>> pieces;
};

HWND MainHandle(CMainWnd* owner) {
    return owner != nullptr ? owner->GetHWND() : nullptr;
}

// Returns the button pressed, so a question is compared with IDYES; Tell uses the same box and
// ignores the answer.
int Ask(CMainWnd* owner, const std::wstring& text, UINT buttons) {
    return MessageBoxW(MainHandle(owner), text.c_str(), GetLanguageText(L"MainWndDesignPromptTips").c_str(), buttons);
}

void Tell(CMainWnd* owner, const std::wstring& text) {
    Ask(owner, text, MB_OK);
}

// Ends the pending operation and the drawing tool and deselects everything.
void EndOperation(DesignPlatformWnd& platform) {
    if (CControlUI* prompt = platform.Control(L"OperatingPromptLabel"))
        prompt->SetText(GetLanguageText(L"CSM_THETIPS").c_str());
    GetDesignView().InitModelOperation(false, true);
    GetAppGlobalData().designPickState.activeToolState = 0;
}

// The save of a design-list drawing, which the library's editors change in place.
bool SaveDesignListDrawing(CMainWnd* owner, const std::wstring& name, const std::string& urlId) {
    // Both are needed: the id names the drawing to the service, and the name appears in the
    // question and goes to the view.
    if (name.empty() || urlId.empty()) {
        Tell(owner, GetLanguageText(L"MainWndDesignProjectFileError"));
        return false;
    }
    if (Ask(owner, GetLanguageText(L"MainWndDesignIsSaveDesignData") + name + L" ?", MB_YESNO) != IDYES)
        return false;
    CGLDrawView& view = GetDesignView();
    // Set before SaveProject2String, so the view already holds this id and name when the drawing
    // is written out. It stays set even if the save fails later.
    view.SetDrawMess({Utf8ToUnicode(urlId), name});
    // The string goes out unmarked; the view keeps its marks until the service took it.
    const ModifiedMarks marks(view);
    std::string drawing;
    view.SaveProject2String(drawing, true, false);
    // The failures below leave through this, which puts the marks back before telling the user. A
    // new exit added without it would make an unsaved drawing look unmodified.
    const auto refuse = [&](const std::wstring& text) {
        marks.Restore(view);
        Tell(owner, text);
        return false;
    };
    if (drawing.empty())
        return refuse(GetLanguageText(L"MainWndDesignNoDataCannotSave"));

    BlockLoopWireMap outlines;
    double area = 0;
    // The outlines of the car-type pattern are preferred for the thumbnail; the canvas's own
    // groups are used when there are none. The same calls fill in the area that is sent along, so
    // outlines and area belong together.
    view.GetCarTypeCurveGroup(outlines, area, true);
    if (outlines.empty())
        view.GetCurveGroupInCarFilm(outlines, area, true);
    if (outlines.empty())
        return refuse(kNoThumbnailOutlines);
    if (area == 0)
        return refuse(kZeroArea);
    std::string thumbnail;
    thumbnail::RenderCurveGroupsThumbnail(outlines, thumbnail);
    if (thumbnail.empty())
        return refuse(kNoThumbnail);
    std::wstring errorText;
    // Success here is the one way out on which the marks stay cleared.
    if (!RequestUrlEditDraw(drawing, thumbnail, area, urlId, errorText))
        return refuse(errorText);
    return true;
}

}  // namespace

bool DesignPlatformWnd::OpenShareFile() {
    if (ShowOpenFileShareDialog(MainHandle(m_pOwner)) != 1)
        return false;
    // The dialog has closed by now, and its choice is read through GetSharedUserDraw. The user
    // confirms it by file name before anything is queued.
    const std::wstring question = GetLanguageText(L"MainWndDesignMyIsLoad") + GetSharedUserDraw().userFileName +
                                  GetLanguageText(L"MainWndDesignMyData");
    if (Ask(m_pOwner, question, MB_YESNO) != IDYES)
        return false;
    CThreadPool* pool = m_pOwner != nullptr ? m_pOwner->GetThreadPool() : nullptr;
    // Without a pool nothing would close the splash.
    if (pool == nullptr || !QueueWindowTask<DesignPlatform>(*pool, TaskOpenSharedDrawing, this, 0))
        return false;
    // The splash follows the queued task, as in OpenDrawingHistory, and the same notice closes it.
    ShowWaitingSplash(MainHandle(m_pOwner), &m_hWaitSplash, GetLanguageText(L"MainWndDesignLoadingDrawing"));
    return true;
}

bool DesignPlatformWnd::StartCutting() {
    CGLDrawView& view = GetDesignView();
    // The three checks on the drawing come before EndOperation, so a refused cut leaves the
    // selection and the current tool as they were. They run in order and the first that fails
    // gives the message.
    if (view.IsCarTypeCurveInCarFilm()) {
        Tell(m_pOwner, GetLanguageText(L"MainWndCannotCutUneditable"));
        return false;
    }
    float width = 0;
    float length = 0;
    view.GetUsefullDataSize(width, length, false);
    // A zero in either direction means there is nothing to cut: 300 by 0 is refused just like 0 by
    // 0.
    if (width == 0 || length == 0) {
        Tell(m_pOwner, GetLanguageText(L"MainWndDesignCuttingDataNull"));
        return false;
    }
    if (view.hasOverlap()) {
        Tell(m_pOwner, GetLanguageText(L"MainWndDesignOverlapsGraphically"));
        return false;
    }
    EndOperation(*this);
    if (!m_pTabGroup)
        return false;
    int kind = 0;
    CProjectData drawing;
    m_pTabGroup->GetCurrentTabProject(kind, drawing);
    return ShowCuttingDialog(MainHandle(m_pOwner), drawing,
                             m_pOwner != nullptr ? m_pOwner->GetThreadPool() : nullptr) == 1;
}

bool DesignPlatformWnd::SaveDesignData() {
    // Runs before the tab is examined, so the selection and the tool are gone even if the tab
    // turns out to have nothing to save.
    EndOperation(*this);
    int kind = 0;
    std::wstring name;
    std::string urlId;
    if (!m_pTabGroup || !m_pTabGroup->GetCurrentTabInfo(kind, name, urlId))
        return false;
    // The kind of tab decides where the drawing goes: a design-list drawing is changed in place, a
    // cloud drawing goes through the customer-file dialog, and other kinds return false without a
    // message.
    if (kind == static_cast<int>(DrawingTabKind::Design))
        return SaveDesignListDrawing(m_pOwner, name, urlId);
    if (kind != kCloudTabKind || name.empty() || urlId.empty())
        return false;
    CProjectData drawing;
    m_pTabGroup->GetCurrentTabProject(kind, drawing);
    return ShowSaveCustomerFileDialog(MainHandle(m_pOwner), drawing,
                                      m_pOwner != nullptr ? m_pOwner->GetThreadPool() : nullptr) == 1;
}
