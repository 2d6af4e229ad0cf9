// The updater's only window: "updating" with a progress bar while the download thread fetches
// the package, then "completed" with the OK button. Closed with 1 by the OK button after a
// completed download, with 2 (kDownloadFailedResult) when the download failed, with 0 when
// the user closed it. It owns the download thread: closing it aborts the
// transfer, waits for the thread and removes an unfinished zip file.
#pragma once

#include "platform/ui/UIWindowImplBase.h"

#include <atomic>
#include <string>
#include <thread>

inline constexpr UINT kInstallResult = 1;
inline constexpr UINT kDownloadFailedResult = 2;

class CDownloadListUI;
class CUpdateMainWnd;

// The download thread: downloads the window's package into its zip file, reporting to it.
unsigned DownloadThreadProc(CUpdateMainWnd* window);

class CUpdateMainWnd : public WindowImplBase {
public:
    // Made with new; deletes itself once its native window is gone.
    CUpdateMainWnd(const std::string& url, const std::string& zipPath);
    ~CUpdateMainWnd() override;

    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;

protected:
    LPCTSTR GetWindowClassName() const override;
    CDuiString GetSkinFile() override;
    CControlUI* CreateControl(LPCTSTR pstrClass) override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage(HWND hWnd) override;
    void OnClick(TNotifyUI& msg) override;

private:
    friend unsigned DownloadThreadProc(CUpdateMainWnd* window);

    void SetProgress(LPARAM percent);
    // Aborts the transfer and waits for the thread, serving the messages it sends meanwhile.
    void StopDownload();

    const std::string url_;
    const std::string zipPath_;
    std::thread downloadThread_;               // UI thread only
    HWND reportWindow_ = nullptr;              // set before the thread starts, then only read
    std::atomic<bool> abort_{false};           // set by the UI thread, read by the download thread
    std::atomic<bool> threadDone_{false};      // set by the download thread as it ends
    bool downloaded_ = false;                  // UI thread only: the download reported success
    bool closing_ = false;                     // UI thread only: a close was asked for
    CDownloadListUI* downloadList_ = nullptr;  // controls of the layout; null when it lacks them
    CControlUI* firstPage_ = nullptr;
    CControlUI* secondPage_ = nullptr;
    CControlUI* titleLabel_ = nullptr;
};
