/*
 * Prepares the controls of the design page and routes the main window's notifications to the
 * page's commands. InitWindow walks a table of settings, looks each name up in the owner's paint
 * manager and keeps what it finds in a map. The click table, the tip label and the size edits
 * later reach their controls through that map, so they do nothing until InitWindow has run. Notify
 * hands clicks to the commands, selection changes to the option handlers and then the tab group,
 * and focus changes to the edits. The page owns the tab group but not the controls.
 */
#include "ui/design/DesignPlatformWnd.h"

#include "app/DrawViews.h"
#include "foundation/language/LanguageFlag.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/system/WriteLogLine.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIContainer.h"
#include "platform/ui/UIOption.h"
#include "platform/ui/UIPaintManager.h"
#include "platform/win32/MessageBox.h"
#include "thumbnail/DrawingThumbnails.h"

#include <vector>

namespace {

constexpr int kButtonWidth = 40;  // the standard button width

// Unchanged keeps the visibility that the layout file gave the control, so it is not the same as
// Show.
enum class Shown { Unchanged, Show, Hide };

// One control of the page and how the initialisation prepares it. A null text or tip leaves
// it; an empty key sets an empty text.
struct ControlSetting {
    // Serves both as the name searched in the layout and as the key in the page's control map, so
    // it must match the layout's spelling exactly.
    const wchar_t* name;
    int width;  // 0: the layout's
    const wchar_t* textKey;
    const wchar_t* tipKey;
    // Not the last word on visibility: the special cases in InitWindow run after it and hide some
    // controls whose row says Unchanged.
    Shown shown;
};

// Shortens the rows below. W + 3 gives 43 and W - 3 gives 37, and both follow a change of the
// standard width; rows with a plain number such as 365 do not.
constexpr int W = kButtonWidth;

// In the order the initialisation goes through them.
const std::vector<ControlSetting>& ControlSettings() {
    // Built once, on the first call. The rows hold language keys rather than texts, so each
    // InitWindow looks the texts up anew. Order matters: the four mark and car-type buttons must
    // stand before "ModifyDrawRecord", and "FileExportOdbHor" before "FileExportOdb", because the
    // later row's special case finds the earlier controls in the map.
    static const std::vector<ControlSetting> settings = {
        {L"FilesInitSelect", W, L"MainWndDesignCancel", L"MainWndDesignCancelTips", Shown::Unchanged},
        {L"DesignBody_ModelEdit", 0, nullptr, nullptr, Shown::Unchanged},
        {L"ProjectFiles", 365, nullptr, nullptr, Shown::Unchanged},
        {L"FilesCloudSave", W, L"MainWndDesignSave", L"MainWndDesignSaveTips", Shown::Unchanged},
        {L"FilesShareOpen", W, L"MainWndDesignOpen", L"MainWndDesignOpenTips", Shown::Show},
        {L"FilesDataCutting", W + 3, L"MainWndDesignCutting", L"MainWndDesignCuttingTips", Shown::Unchanged},
        {L"FilesCanvasSetting", W + 3, L"MainWndDesignCanvasSetting", L"MainWndDesignCanvasSettingTips", Shown::Show},
        {L"FilesStepSetting", W, L"MainWndDesignTransStepLabel", L"", Shown::Show},
        {L"FilesImportDrawing", W + 3, L"MainWndDesignImport", L"MainWndDesignImportTips", Shown::Show},
        {L"DrawingCutBtn", W - 3, L"MainWndDesignCut", L"MainWndDesignCutTips", Shown::Unchanged},
        {L"DrawingCopyBtn", W - 3, L"MainWndDesignCopy", L"MainWndDesignCopyTips", Shown::Unchanged},
        {L"DrawingPasteBtn", W - 3, L"MainWndDesignPaste", L"MainWndDesignPasteTip", Shown::Unchanged},
        {L"DrawingPasteVert", 175, nullptr, nullptr, Shown::Unchanged},
        {L"ModifyUndo", W, L"MainWndDesignUndo", L"MainWndDesignUndoTips", Shown::Unchanged},
        {L"ModifyRedo", W, L"MainWndDesignRedo", L"MainWndDesignRedoTips", Shown::Unchanged},
        {L"ModifyDelete", W, L"MainWndDesignDelete", L"MainWndDesignDeleteTips", Shown::Unchanged},
        {L"FilesClearData", W, L"MainWndDesignClearData", L"MainWndDesignClearDataTips", Shown::Unchanged},
        {L"ProjectModify", 460, nullptr, nullptr, Shown::Unchanged},
        {L"ModifyLUAlign", 0, L"MainWndDesignLUAlign", L"MainWndDesignLUAlignTips", Shown::Hide},
        {L"ModifyLDAlign", 0, L"MainWndDesignLDAlign", L"MainWndDesignLDAlignTips", Shown::Hide},
        {L"ModifySelectedCurveSplit", 0, L"MainWndDesignBuildHole", L"MainWndDesignBuildHoleTips", Shown::Unchanged},
        {L"ModifyBlockSplit", 0, nullptr, nullptr, Shown::Hide},
        {L"ModifyLineSplit", 0, L"MainWndDesignLineSplit", L"MainWndDesignLineSplitTips", Shown::Unchanged},
        {L"ModifyMerge", 0, L"MainWndDesignMerge", L"MainWndDesignMergeTips", Shown::Unchanged},
        {L"ModifyCutting", 0, L"MainWndDesignCutting", L"MainWndDesignCuttingTips", Shown::Unchanged},
        {L"ModifyMirror", 0, L"MainWndDesignMirror", L"MainWndDesignMirrorTips", Shown::Unchanged},
        {L"ModifyBooleanUnion", 0, L"MainWndDesignBooleanUnion", L"MainWndDesignBooleanUnionTips", Shown::Unchanged},
        {L"ModifyBooleanCut", 0, nullptr, nullptr, Shown::Unchanged},
        {L"ModifyBooleanXor", 0, nullptr, nullptr, Shown::Unchanged},
        {L"ModifyDeleteCurve", 0, L"MainWndDesignDeleteCurve", L"MainWndDesignDeleteCurveTips", Shown::Unchanged},
        {L"ModifyEditSize", 0, L"MainWndDesignEditSize", L"", Shown::Show},
        {L"ModifyMarkName", 0, L"MainWndDesignMarkName", L"MainWndDesignMarkNameTips", Shown::Unchanged},
        {L"ModifyMarkClr", 0, L"MainWndDesignMarkClr", L"MainWndDesignMarkClrTips", Shown::Unchanged},
        {L"ModifyBuildCarType", 0, L"MainWndDesignBuildCarType", L"MainWndDesignBuildCarTypeTips", Shown::Unchanged},
        {L"ModifyCancelBuildCarType", 0, L"MainWndDesignCancelBuildCarType", L"MainWndDesignCancelBuildCarTypeTips",
         Shown::Unchanged},
        {L"ModifyDrawRecord", 0, L"MainWndDesignHistory", L"MainWndDesignHistoryTips", Shown::Unchanged},
        {L"ModifyAIAutoSetType", 0, L"MainWndDesignAIAutoSetType", L"MainWndDesignAIAutoSetTypeTips", Shown::Unchanged},
        {L"ProjectCurveSegModify", 150, nullptr, nullptr, Shown::Unchanged},
        {L"ModifyOffsetCurve", 0, L"MainWndDesignOffsetCurve", L"MainWndDesignOffsetCurveTips", Shown::Unchanged},
        {L"ModifyDeleteCurveSeg", 0, L"MainWndDesignDeleteCurveSeg", L"MainWndDesignDeleteCurveSegTips",
         Shown::Unchanged},
        {L"ModifyMergeCurve", 0, nullptr, nullptr, Shown::Hide},
        {L"ModifyMoveCurvePt", 0, nullptr, nullptr, Shown::Hide},
        {L"ModifyDeleteCurvePt", 0, nullptr, nullptr, Shown::Hide},
        {L"ModifyAddCurvePt", 0, L"MainWndDesignAddCurvePt", L"MainWndDesignAddCurvePtTips", Shown::Unchanged},
        {L"ToolsSumLengthEdit", 0, nullptr, nullptr, Shown::Unchanged},
        {L"ToolsSumWidthEdit", 0, nullptr, nullptr, Shown::Unchanged},
        {L"ToolsTransStepEdit", 0, nullptr, nullptr, Shown::Unchanged},
        {L"ToolsSumLengthScale", 0, nullptr, nullptr, Shown::Unchanged},
        {L"ToolsSumWidthScale", 0, nullptr, nullptr, Shown::Unchanged},
        {L"FileExportOdbHor", 0, nullptr, nullptr, Shown::Hide},
        {L"FileCarTypeOpt", 0, nullptr, nullptr, Shown::Unchanged},
        {L"FileExportOdb", 0, nullptr, nullptr, Shown::Hide},
        {L"DrawingLine", 0, L"", L"MainWndDesignDrawLine", Shown::Unchanged},
        {L"DrawingPolyline", 0, L"", L"MainWndDesignDrawPolyline", Shown::Unchanged},
        {L"DrawingTriangle", 0, L"", L"MainWndDesignDrawTriangle", Shown::Unchanged},
        {L"DrawingRect", 0, L"", L"MainWndDesignDrawRect", Shown::Unchanged},
        {L"DrawingCircle", 0, L"", L"MainWndDesignDrawCircle", Shown::Unchanged},
        {L"DrawingEllipse", 0, L"", L"MainWndDesignDrawEllipse", Shown::Unchanged},
        {L"DrawingText", 0, L"", L"MainWndDesignDrawText", Shown::Unchanged},
        {L"DrawingArc", 0, L"", L"MainWndDesignDrawArc", Shown::Hide},
        {L"DrawingCurve", 0, L"", L"MainWndDesignDrawCurve", Shown::Unchanged},
        {L"DrawingPen", 0, L"", L"MainWndDesignDrawingPenTips", Shown::Unchanged},
        {L"ToolsEnterEditCurve", 0, L"", L"MainWndDesignEditCurve", Shown::Unchanged},
        {L"ToolsCheckOpenCurve", 0, nullptr, nullptr, Shown::Hide},
        {L"ToolsRectSelectPart", 0, L"", L"MainWndDesignLassoSelection", Shown::Unchanged},
        {L"OperatingPromptLabel", 0, L"MainWndDesignTheTips", nullptr, Shown::Hide},
    };
    return settings;
}

// The buttons that the drawing-history button's row hides once it is done.
constexpr const wchar_t* kHiddenAfterDrawRecord[] = {L"ModifyMarkName", L"ModifyMarkClr", L"ModifyBuildCarType",
                                                     L"ModifyCancelBuildCarType"};

}  // namespace

DesignPlatformWnd::DesignPlatformWnd(CMainWnd* owner) : m_pOwner(owner) {
    m_bWaitPickPoint = false;
}

// Members go in reverse order of declaration, so the control map is already gone when the tab
// group is destroyed; code run by the group's destructor must not look controls up through the
// page.
DesignPlatformWnd::~DesignPlatformWnd() = default;

// The page keeps ownership. The result is null before InitWindow or when the layout has no tab
// strip, and a pointer kept from here dangles once InitWindow runs again, since that replaces the
// group.
CloudDrawingTabGroup* DesignPlatformWnd::CloudTabs() {
    return m_pTabGroup.get();
}

// True means the window may close. Without a tab group, or when the group could keep its edited
// drawings, nothing is asked.
bool DesignPlatformWnd::KeepDrawingsForClose() {
    if (m_pTabGroup == nullptr || m_pTabGroup->KeepEditedDrawings())
        return true;
    // No is the default button, so a hasty Enter does not discard drawings. Anything but Yes,
    // including a message box that could not be shown, counts as a refusal to close.
    return MessageBoxW(OwnerWindow(), GetLanguageText(L"MainWndDesignCloseKeepFailed").c_str(),
                       GetLanguageText(L"MainWndDesignPromptTips").c_str(), MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

// Uses find rather than the index operator, which would insert a null entry for an unknown name.
// Callers must test the result, as a name outside the settings table gives null even if the layout
// has such a control.
CControlUI* DesignPlatformWnd::Control(const std::wstring& name) const {
    auto found = controls.find(name);
    return found == controls.end() ? nullptr : found->second;
}

// Works in a fixed order: the table's controls first, then what depends on them, then the tab
// group with its first tab, and last the frame parts for the main window.
void DesignPlatformWnd::InitWindow() {
    if (m_pOwner == nullptr || m_pOwner->GetPaintManager() == nullptr)
        return;
    CPaintManagerUI& manager = *m_pOwner->GetPaintManager();
    WriteLogLine("-----DesignPlatformWnd Init-----");
    for (const ControlSetting& setting : ControlSettings()) {
        CControlUI* control = manager.FindControl(setting.name);
        // A layout may lack a control: its row is skipped, and later lookups of that name give
        // null.
        if (control == nullptr)
            continue;
        // Stored before the special cases below, which look up controls through the map.
        controls[setting.name] = control;
        const std::wstring name = setting.name;
        if (setting.width > 0 && name != L"FileExportOdbHor")
            control->SetFixedWidth(setting.width);
        if (setting.shown != Shown::Unchanged)
            control->SetVisible(setting.shown == Shown::Show);
        // Three cases: a null key keeps the layout's text, as for "ModifyBlockSplit"; an empty key
        // clears it, as for "DrawingLine"; any other key is looked up. The tip below works the
        // same way, so "DrawingLine" ends with no caption but with a tip.
        if (setting.textKey != nullptr)
            control->SetText(*setting.textKey ? GetLanguageText(setting.textKey).c_str() : L"");
        if (setting.tipKey != nullptr)
            control->SetToolTip(*setting.tipKey ? GetLanguageText(setting.tipKey).c_str() : L"");
        // The row's width is 0, so other languages keep the layout's width and only English gets
        // 55.
        if (name == L"ModifyLineSplit" && IsEnglishLanguage())
            control->SetFixedWidth(55);
        // The four buttons have rows marked Unchanged and are hidden here, so they stay visible in
        // a layout without the history button.
        if (name == L"ModifyDrawRecord")
            for (const wchar_t* hidden : kHiddenAfterDrawRecord)
                if (CControlUI* button = Control(hidden))
                    button->SetVisible(false);
        // The enclosing row gets its width only when the button exists too; both remain hidden by
        // their own rows.
        if (name == L"FileExportOdb")
            if (CControlUI* row = Control(L"FileExportOdbHor"))
                row->SetFixedWidth(130);
        // The option starts selected although the user cannot see it, because its state still
        // decides the layout of the drawing views. It is hidden even if the control turns out not
        // to be an option.
        if (name == L"FileCarTypeOpt") {
            if (auto* option = dynamic_cast<COptionUI*>(control))
                option->Selected(true, true);
            control->SetVisible(false);
        }
    }
    // "FileDataMark" is hidden but not kept.
    if (CControlUI* mark = manager.FindControl(L"FileDataMark"))
        mark->SetVisible(false);
    // The curve-segment group is visible only while curve editing is selected, so its first state
    // is taken from that option. If either control is absent, or the second is no option, the
    // group keeps the layout's visibility.
    auto* editCurve = ControlAs<COptionUI>(L"ToolsEnterEditCurve");
    if (CControlUI* segments = Control(L"ProjectCurveSegModify"); segments != nullptr && editCurve != nullptr)
        segments->SetVisible(editCurve->IsSelected());
    // Drops the group of an earlier run before a new one is built on the strip. Without a strip
    // the pointer stays null, which is why its users test it first.
    m_pTabGroup.reset();
    if (auto* tabStrip = dynamic_cast<CContainerUI*>(manager.FindControl(L"DrawingTabWithClose"))) {
        m_pTabGroup = std::make_unique<PlatformTabGroup>(tabStrip, this);
        // The first tab has the plain default name and an empty second argument; only tabs opened
        // with the "newtab" button carry a number.
        m_pTabGroup->OpenNewDrawingTab(GetLanguageText(L"MainWndDesignDefaultDrawingName"), "");
    }
    // These three are kept as plain pointers outside the map, so Control does not find them; each
    // is null when the layout lacks it.
    m_pProjectDrawing = manager.FindControl(L"ProjectDrawing");
    m_pHeaderMenu = manager.FindControl(L"DesignPlatformHeaderMenu");
    m_pBottomMenu = manager.FindControl(L"DesignPlatformBtmMenu");
    WriteLogLine("-----DesignPlatformWnd Init End-----");
}

// Pairs a control's name with a command wrapped by RunCommand, which drops the command's result. A
// new button needs a row here and one in ControlSettings, since clicks are matched through the map
// that InitWindow fills from there. Inside this function W is the class and hides the width
// constant of the same name.
const std::vector<DesignPlatformWnd::ClickEntry>& DesignPlatformWnd::ClickHandlers() {
    using W = DesignPlatformWnd;
    static const std::vector<ClickEntry> handlers = {
        {L"FilesInitSelect", &W::RunCommand<&W::CancelOperation>},
        {L"FilesClearData", &W::RunCommand<&W::ClearDrawing>},
        {L"DrawingCutBtn", &W::RunCommand<&W::CutSelectedParts>},
        {L"DrawingCopyBtn", &W::RunCommand<&W::CopySelectedParts>},
        {L"DrawingPasteBtn", &W::RunCommand<&W::PasteParts>},
        {L"FilesCloudSave", &W::RunCommand<&W::SaveDesignData>},
        {L"FilesShareOpen", &W::RunCommand<&W::OpenShareFile>},
        {L"FilesImportDrawing", &W::RunCommand<&W::ImportDrawing>},
        {L"FilesDataCutting", &W::RunCommand<&W::StartCutting>},
        {L"FilesCanvasSetting", &W::RunCommand<&W::OpenCanvasSetting>},
        {L"FilesStepSetting", &W::RunCommand<&W::SetMoveStep>},
        {L"ModifyUndo", &W::RunCommand<&W::UndoEdit>},
        {L"ModifyRedo", &W::RunCommand<&W::RedoEdit>},
        {L"ModifyDelete", &W::RunCommand<&W::DeleteSelectedParts>},
        {L"ModifyLUAlign", &W::RunCommand<&W::AlignTopLeft>},
        {L"ModifySelectedCurveSplit", &W::RunCommand<&W::PunchHole>},
        {L"ModifyBlockSplit", &W::RunCommand<&W::SplitBlocks>},
        {L"ModifyLineSplit", &W::RunCommand<&W::UngroupSelectedParts>},
        {L"ModifyMerge", &W::RunCommand<&W::GroupSelectedParts>},
        {L"ModifyCutting", &W::RunCommand<&W::CutSelectedPart>},
        {L"ModifyMirror", &W::RunCommand<&W::MirrorSelectedParts>},
        {L"ModifyBooleanUnion", &W::RunCommand<&W::UniteSelectedParts>},
        {L"ModifyBooleanCut", &W::RunCommand<&W::IntersectSelectedParts>},
        {L"ModifyBooleanXor", &W::RunCommand<&W::XorSelectedParts>},
        {L"ModifyMergeCurve", &W::RunCommand<&W::MergeCurves>},
        {L"ModifyDeleteCurve", &W::RunCommand<&W::RemoveHole>},
        {L"ModifyOffsetCurve", &W::RunCommand<&W::OffsetCurves>},
        {L"ModifyDeleteCurveSeg", &W::RunCommand<&W::TrimCurveSegment>},
        {L"ModifyMoveCurvePt", &W::RunCommand<&W::MoveCurvePoint>},
        {L"ModifyDeleteCurvePt", &W::RunCommand<&W::DeleteCurvePoint>},
        {L"ModifyAddCurvePt", &W::RunCommand<&W::AddCurvePoint>},
        {L"FileExportOdb", &W::RunCommand<&W::ExportProjectFile>},
        {L"ModifyEditSize", &W::RunCommand<&W::ScaleSelection>},
        {L"ModifyAIAutoSetType", &W::RunCommand<&W::StartSmartNesting>},
        {L"ModifyMarkName", &W::RunCommand<&W::NameSelectedPart>},
        {L"ModifyMarkClr", &W::RunCommand<&W::ClassifySelectedParts>},
        {L"ModifyBuildCarType", &W::RunCommand<&W::BuildCarTypePattern>},
        {L"ModifyCancelBuildCarType", &W::RunCommand<&W::CancelCarTypePattern>},
        {L"ModifyDrawRecord", &W::RunCommand<&W::OpenDrawingHistory>},
    };
    return handlers;
}

// Handles one kind of notification per call. Tab notifications are dropped while there is no tab
// group.
void DesignPlatformWnd::Notify(TNotifyUI& msg) {
    if (msg.sType == DUI_MSGTYPE_CLICK) {
        // The sender must be tested for null: Control gives null for an absent control, and two
        // nulls would compare equal and start that control's command. The loop does not stop at a
        // match, but the names in the table differ, so a click starts at most one command.
        for (const ClickEntry& entry : ClickHandlers())
            if (msg.pSender != nullptr && msg.pSender == Control(entry.control))
                (this->*entry.handler)(msg);
        // The remark button is not kept: it is known by its name.
        if (msg.pSender != nullptr && msg.pSender->GetName() == L"FileDataMark")
            RemarkDrawing();
        if (m_pTabGroup && msg.pSender != nullptr && msg.pSender->GetName() == L"newtab") {
            // The number is used both in the name and as the second argument, then advanced. With
            // a count of 3, the tab is called the default name followed by 3, gets "3", and leaves
            // the count at 4.
            const int number = m_pTabGroup->GetNewTabCount();
            m_pTabGroup->OpenNewDrawingTab(
                GetLanguageText(L"MainWndDesignDefaultDrawingName") + std::to_wstring(number), std::to_string(number));
            m_pTabGroup->SetNewTabCount(number + 1);
        }
    } else if (msg.sType == DUI_MSGTYPE_SELECTCHANGED) {
        // The page's own options react first, then the tab group sees the same notification.
        OnSelectChanged(msg);
        if (m_pTabGroup)
            m_pTabGroup->OnTabSelectChanged(msg);
    } else if (msg.sType == L"tabclosed") {
        if (m_pTabGroup)
            m_pTabGroup->OnTabClosed(msg);
    } else if (msg.sType == DUI_MSGTYPE_SETFOCUS) {
        OnEditSetFocus(msg);
    } else if (msg.sType == DUI_MSGTYPE_KILLFOCUS) {
        OnEditKillFocus(msg);
    }
}

// Sets only the text, not the visibility; InitWindow hides the label. An empty tip leaves the
// previous text in place.
void DesignPlatformWnd::ShowCurrentTip() {
    CControlUI* label = Control(L"OperatingPromptLabel");
    if (label == nullptr)
        return;
    const std::wstring& tip = GetDesignView().GetTipMess();
    if (!tip.empty())
        label->SetText(tip.c_str());
}

// Does nothing unless both edits exist, so the pair is never half updated.
void DesignPlatformWnd::RefreshUsedSize() {
    CControlUI* length = Control(L"ToolsSumLengthEdit");
    CControlUI* width = Control(L"ToolsSumWidthEdit");
    if (length == nullptr || width == nullptr)
        return;
    std::string widthText, lengthText;
    // The width comes first and the length second. Both are plain strings, so swapped arguments
    // would still compile and put each value into the other edit.
    thumbnail::GetUsefullDataSizeText(GetDesignView(), widthText, lengthText);
    length->SetText(AnsiToUnicode(lengthText).c_str());
    width->SetText(AnsiToUnicode(widthText).c_str());
}
