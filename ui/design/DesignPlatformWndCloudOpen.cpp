// The design platform's side of the history and shared-drawing open tasks: the dialogs'
// records and the opening of a drawing kept on the web service into the design view.
#include "ui/design/DesignPlatformWnd.h"

#include "app/DrawViews.h"
#include "foundation/language/LanguagePack.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIOption.h"
#include "platform/win32/MessageBox.h"
#include "service/DownloadEncryptedLink.h"
#include "service/LibraryRequests.h"
#include "thumbnail/DrawingThumbnails.h"
#include "ui/design/DesignHistoryFileWnd.h"
#include "ui/design/DesignOpenFileShareWnd.h"

#include <climits>
#include <cstdlib>
#include <exception>

namespace {

// The type text read as atoi reads it: its leading number, 0 without one (and clamped
// where atoi's result would be undefined).
int LeadingNumber(const std::string& text) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

UserDraw DesignPlatformWnd::GetSelectedUserDraw() const {
    return DesignHistoryFileWnd::GetSelectedUserDraw();
}

UserDraw DesignPlatformWnd::GetSharedUserDraw() const {
    return DesignOpenFileShareWnd::GetSharedUserDraw();
}

HWND DesignPlatformWnd::GetTaskMessageWindow() const {
    return OwnerWindow();
}

void DesignPlatformWnd::SetTaskText(const std::wstring& text) {
    std::lock_guard<std::mutex> lock(taskTextLock);
    taskText = text;
}

void DesignPlatformWnd::CancelSelectionAndFit() {
    CGLDrawView& view = GetDesignView();
    view.CancelSelectedGroup(true);
    view.UpdateViewRect(true);
}

bool DesignPlatformWnd::OpenCloudDrawing(const UserDraw& drawing, std::wstring& errorText, bool carType,
                                         bool recordUse) {
    const std::string url = UnicodeToUtf8(drawing.fileUrl);
    const std::string urlId = UnicodeToUtf8(drawing.userUrlId);
    const std::string type = UnicodeToUtf8(drawing.type);
    if (recordUse && !RequestRecordAdd(urlId, LeadingNumber(type), errorText)) {
        MessageBoxW(OwnerWindow(), errorText.c_str(), GetLanguageText(L"MainWndDesignPromptTips").c_str(), MB_OK);
        return false;
    }
    std::string data;
    if (!DownloadEncryptedLink(url, data))
        return false;  // told by the platform's handling of the task's message
    try {
        CGLDrawView& view = GetDesignView();
        // The view stages the data: a refusal leaves the drawing and its history as they were.
        if (view.AddProjectByString(data, carType, true, true) == 0) {
            ShowMessage(L"MainWndOpenDrawFail", L"MainWndDesignPromptTips");
            return false;
        }
        if (carType) {
            BlockLoopWireMap carTypeParts;
            view.GetSaveCarTypeCurveGroup(carTypeParts);
            bool single = true;
            if (!carTypeParts.empty()) {
                GetPatternView().AddSaveCarType2Model(carTypeParts, true);
                single = !IsOptionSelected(L"FileCarTypeOpt");
            }
            if (m_pOwner != nullptr)
                m_pOwner->LayoutDrawViews(single, true);
        }
        std::string width;
        std::string length;
        thumbnail::GetUsefullDataSizeText(view, width, length);
        view.AddHistory(0);
        CControlUI* widthField = Control(L"ToolsSumWidthEdit");
        CControlUI* lengthField = Control(L"ToolsSumLengthEdit");
        if (widthField != nullptr && lengthField != nullptr) {
            widthField->SetText(AnsiToUnicode(width).c_str());
            lengthField->SetText(AnsiToUnicode(length).c_str());
        }
        if (m_pOwner != nullptr)
            m_pOwner->SelectDesignPlatform();
        view.UpdateViewRect(true);
        return true;
    } catch (const std::exception&) {
        ShowMessage(L"MainWndOpenDrawFail", L"MainWndDesignPromptTips");
        return false;
    }
}
