/*
 * Runs the updater's window around a download thread. InitWindow fills the controls and starts the
 * thread, which reports through window messages handled in HandleMessage: progress moves the bar,
 * success shows the second page, failure closes the window. `closing_` is set on each way out, so
 * a result arriving later changes nothing, and `downloaded_` enables the OK button's action and
 * keeps the zip file. When the native window is gone, OnFinalMessage deletes the object, whose
 * destructor stops and joins the thread.
 */
#include "updater/CUpdateMainWnd.h"

#include "updater/CDownloadListUI.h"
#include "updater/PackageDownload.h"
#include "updater/UpdaterMessages.h"
#include "updater/UpdaterResources.h"

#include "foundation/language/LanguagePack.h"
#include "foundation/system/PathHelpers.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIProgress.h"

#include <chrono>
#include <system_error>

namespace {

constexpr const wchar_t* kWindowClassName = L"ProjAttSetAddDlg";
constexpr const wchar_t* kSkinId = L"XML_MAIN";
constexpr int kLowestPercent = 0;
constexpr int kHighestPercent = 100;

void SetTextFromPack(CControlUI* control, const wchar_t* key) {
    if (control != nullptr) {
        control->SetText(GetLanguageText(key).c_str());
    }
}

}  // namespace

unsigned DownloadThreadProc(CUpdateMainWnd* window) {
    // The window outlives the thread: it joins it before it goes.
    DownloadPackage(window->url_, window->zipPath_, window->reportWindow_, &window->abort_);
    // Set last, after the final SendMessageW has returned: StopDownload stops serving messages
    // once it sees this flag.
    window->threadDone_ = true;
    return 0;
}

CUpdateMainWnd::CUpdateMainWnd(const std::string& url, const std::string& zipPath) : url_(url), zipPath_(zipPath) {}

CUpdateMainWnd::~CUpdateMainWnd() {
    StopDownload();
}

LPCTSTR CUpdateMainWnd::GetWindowClassName() const {
    return kWindowClassName;
}

CDuiString CUpdateMainWnd::GetSkinFile() {
    return kSkinId;
}

CControlUI* CUpdateMainWnd::CreateControl(LPCTSTR pstrClass) {
    if (CDuiString(pstrClass) == L"DownloadList") {
        return new CDownloadListUI;
    }
    return nullptr;
}

void CUpdateMainWnd::InitWindow() {
    downloadList_ = dynamic_cast<CDownloadListUI*>(m_pm.FindControl(L"downloadlist"));
    firstPage_ = m_pm.FindControl(L"FirstPage");
    secondPage_ = m_pm.FindControl(L"SecondPage");
    titleLabel_ = m_pm.FindControl(L"SoftwareUpdateName");
    SetTextFromPack(titleLabel_, L"LoginUpdate");
    SetTextFromPack(m_pm.FindControl(L"TitleNameLab"), L"LoginUpdating");
    SetTextFromPack(m_pm.FindControl(L"TitleNameCompletedLab"), L"LoginUpdated");
    SetTextFromPack(m_pm.FindControl(L"Update_OkBtn"), L"LoginUpdatedOpen");
    if (firstPage_ != nullptr) {
        firstPage_->SetVisible(true);
    }
    if (secondPage_ != nullptr) {
        secondPage_->SetVisible(false);
    }
    const std::wstring wideUrl = AnsiToUnicode(url_);
    if (downloadList_ != nullptr && !wideUrl.empty()) {
        downloadList_->AddItem(wideUrl.c_str(), L"");
    }
    SetIcon(kUpdaterIconId);
    // Stored before the thread is created, so the thread can read the handle without a lock. An
    // empty URL adds no row but still starts the thread, which then reports the failure.
    reportWindow_ = GetHWND();
    try {
        downloadThread_ = std::thread(DownloadThreadProc, this);
    } catch (const std::system_error&) {
        threadDone_ = true;  // no thread: the download failed
        closing_ = true;
        Close(kDownloadFailedResult);
    }
}

void CUpdateMainWnd::SetProgress(LPARAM percent) {
    if (downloadList_ == nullptr || downloadList_->GetCount() == 0 || percent < kLowestPercent ||
        percent > kHighestPercent) {
        return;
    }
    auto* row = dynamic_cast<CContainerUI*>(downloadList_->GetItemAt(0));
    auto* bar = row != nullptr ? dynamic_cast<CProgressUI*>(row->GetItemAt(0)) : nullptr;
    // Progress can arrive many times with the same percentage; the bar is set just when the number
    // changes.
    if (bar != nullptr && bar->GetValue() != static_cast<int>(percent)) {
        bar->SetValue(static_cast<int>(percent));
    }
}

LRESULT CUpdateMainWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_NCLBUTTONDBLCLK:
        // Swallowed so that a double click on the caption does not maximise the window.
        return 0;
    case WM_CLOSE:
        closing_ = true;
        break;
    case UM_DOWNLOAD_PROGRESS:
        SetProgress(lParam);
        break;
    case UM_DOWNLOAD_SUCCEEDED:
        // A success that arrives after a close was asked for leaves `downloaded_` false, so
        // StopDownload removes the zip file.
        if (!closing_) {
            downloaded_ = true;
            if (firstPage_ != nullptr) {
                firstPage_->SetVisible(false);
            }
            if (secondPage_ != nullptr) {
                secondPage_->SetVisible(true);
            }
        }
        break;
    case UM_DOWNLOAD_FAILED:
        if (!closing_) {
            closing_ = true;
            Close(kDownloadFailedResult);
        }
        break;
    default:
        break;
    }
    return WindowImplBase::HandleMessage(uMsg, wParam, lParam);
}

void CUpdateMainWnd::Notify(TNotifyUI& msg) {
    if (msg.sType == L"click" && msg.pSender != nullptr && msg.pSender->GetName() == L"closebtn") {
        closing_ = true;
        Close(0);
        return;
    }
    WindowImplBase::Notify(msg);
}

void CUpdateMainWnd::OnClick(TNotifyUI& msg) {
    // Only a completed download may be installed.
    if (msg.pSender != nullptr && msg.pSender->GetName() == L"Update_OkBtn" && downloaded_ && !closing_) {
        closing_ = true;
        Close(kInstallResult);
        return;
    }
    WindowImplBase::OnClick(msg);
}

void CUpdateMainWnd::OnFinalMessage(HWND hWnd) {
    WindowImplBase::OnFinalMessage(hWnd);
    // Runs the destructor and with it the wait for the thread; no member may be used after this.
    delete this;
}

void CUpdateMainWnd::StopDownload() {
    if (!downloadThread_.joinable()) {
        return;
    }
    // OnDownloadProgress reads the flag at libcurl's next callback and ends the transfer, so the
    // wait lasts until then.
    abort_ = true;
    // The thread may wait in SendMessageW for this thread; serving sent messages answers it
    // (a message to the destroyed window is answered with 0).
    while (!threadDone_) {
        MSG msg;
        // The call itself delivers messages sent by other threads; PM_NOREMOVE leaves posted ones
        // in the queue.
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    downloadThread_.join();
    // After the join the thread has closed the file, so it can be deleted.
    if (!downloaded_) {
        DeleteFileIfExists(zipPath_);  // what an unfinished transfer left
    }
}
