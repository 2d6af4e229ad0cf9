#include "ui/design/DrawingImportSplash.h"

#include "app/splash/CSplashWnd.h"
#include "files/ImportContour.h"
#include "foundation/language/LanguagePack.h"
#include "ui/design/ImportDrawingFileByType.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Posted by the reader to the splash once the file is read.
constexpr UINT kImportReadMessage = WM_USER + 268;
constexpr DWORD kSplashStyle = WS_OVERLAPPEDWINDOW | WS_VISIBLE;
constexpr int kSplashWidth = 900;
constexpr int kSplashHeight = 600;

// What the DXF reader's callback reaches: written on the UI thread only while no import read
// runs (before the reader starts, after it has been joined), read by the reader.
struct ProgressTarget {
    HWND splash = nullptr;
    std::wstring loading;        // the pack's loading text
    std::atomic<int> shown{-1};  // the percentage last posted; the reader's own
};
ProgressTarget* progressTarget = nullptr;

std::wstring ReadingText(const std::wstring& loading, int percent) {
    return loading + L" " + std::to_wstring(std::clamp(percent, 0, 100)) + L"%";
}

void ImportProgressToSplash(int percent) {
    ProgressTarget* target = progressTarget;
    if (target == nullptr)
        return;
    // Called after every group pair of the file: a change of the figure is rare.
    const int clamped = std::clamp(percent, 0, 100);
    if (target->shown.load(std::memory_order_relaxed) == clamped)
        return;
    target->shown.store(clamped, std::memory_order_relaxed);
    CSplashWnd::PostSplashText(target->splash, ReadingText(target->loading, clamped));
}

// One import: the reader fills `contours` and then posts kImportReadMessage; from then on
// only the UI thread uses it.
struct ImportRun {
    std::wstring path;
    int kind = 0;
    bool clear = false;
    bool read = false;    // the kind was read
    std::string failure;  // the reader's reason when it yielded nothing
    std::vector<ImportContour> contours;
    bool placed = false;  // UI thread
    bool result = false;  // UI thread
};

void Place(ImportRun& run) {
    run.placed = true;
    run.result = run.read && PlaceImportedDrawing(run.contours, run.clear);
}

// The splash of one import: it places the drawing when the read is done, then closes.
class ImportSplash : public CSplashWnd {
public:
    ImportSplash(const std::wstring& text, ImportRun& run) : CSplashWnd(text.c_str()), run(run) {}

protected:
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override {
        if (uMsg != kImportReadMessage)
            return CSplashWnd::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
        bHandled = TRUE;
        if (!run.placed) {
            // The placement holds the UI thread: its text is painted before it starts.
            SetSplashText(GetLanguageText(L"MainWndDesignPlacingDrawing").c_str());
            ::UpdateWindow(m_hWnd);
            Place(run);
        }
        Close(1);
        return 0;
    }

private:
    ImportRun& run;
};

}  // namespace

bool ImportDrawingWithSplash(HWND owner, const std::wstring& path, bool clear, int kind, std::string* failure) {
    ImportRun run;
    run.path = path;
    run.kind = kind;
    run.clear = clear;
    ProgressTarget target;
    target.loading = GetLanguageText(L"MainWndDesignLoadingDrawing");
    // The splash deletes itself when its window is gone, also when its creation fails.
    auto* splash = new ImportSplash(target.loading, run);
    const HWND window = splash->Create(owner, L"msgwnd", kSplashStyle, 0, 0, 0, kSplashWidth, kSplashHeight);
    if (window == nullptr)
        return ImportDrawingFileByType(path, clear, kind, failure);
    splash->CenterWindow();
    target.splash = window;
    progressTarget = &target;
    std::thread reader;
    try {
        reader = std::thread([&run, window] {
            try {
                run.read =
                    ReadDrawingFileByType(run.path, run.kind, run.contours, ImportProgressToSplash, &run.failure);
            } catch (const std::exception&) {
                // Out of memory for the file: refused like a file that yields nothing.
                run.read = false;
                run.contours.clear();
            }
            ::PostMessageW(window, kImportReadMessage, 0, 0);
        });
    } catch (const std::system_error&) {
        progressTarget = nullptr;
        DestroyWindow(window);
        return ImportDrawingFileByType(path, clear, kind, failure);
    }
    splash->ShowModal();  // the object is gone when this returns
    // Only when the splash was closed before the read ended does this wait; the reader needs
    // nothing of this thread.
    reader.join();
    progressTarget = nullptr;
    if (!run.placed)
        Place(run);
    if (!run.result && failure != nullptr)
        *failure = run.failure;
    return run.result;
}
