// Recording doubles of the main window's six page controllers: every call goes, in order,
// into one shared log as "<page> <call>", e.g. "DataCenter Notify click:MainMaxbtn".
#pragma once

#include "app/CMainWnd.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Held by reference in every page and factory made from it. It has to outlive the main window,
// because the pages still write "destroy" into it from their destructors.
struct PageLog {
    std::vector<std::string> calls;
    // When set, the design page answers 0 (ending the message) for this message.
    UINT designEnds = 0;
    // The messages the pages see are many; only these are logged.
    std::vector<UINT> loggedMessages;
    // The rows of each FillList call, kept apart because the logged call text has just the counts.
    // Entry n belongs to the nth FillList of that page.
    std::vector<std::vector<CutingLog>> cuttingLogFills;
    // The flag beside the rows is the `favourites` argument of the same call.
    std::vector<std::pair<std::vector<UserDraw>, bool>> savedFileFills;
    // What the design page answers when the window is about to close.
    bool designLetsClose = true;

    // An empty `loggedMessages` logs no message, so a test has to name the ones it wants to see.
    bool IsLogged(UINT message) const {
        for (UINT logged : loggedMessages) {
            if (logged == message) {
                return true;
            }
        }
        return false;
    }
};

template <class Base> class RecordingPage : public Base {
public:
    RecordingPage(std::string name, PageLog& log, CMainWnd* window) : name(std::move(name)), log(log), window(window) {
        // Record reads the member `name`, already set at this point. In the constructor body
        // itself `name` would mean the parameter, which has been moved from.
        Record("construct");
    }
    ~RecordingPage() override { Record("destroy"); }

    void InitWindow() override { Record("InitWindow"); }
    void Notify(TNotifyUI& msg) override {
        // A message without a sender ends after the colon, as in "Notify click:", instead of
        // following a null pointer.
        Record("Notify " + Narrow(msg.sType.str()) + ":" + (msg.pSender ? Narrow(msg.pSender->GetName().str()) : ""));
    }
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override {
        if (log.IsLogged(uMsg)) {
            Record("HandleMessage " + std::to_string(uMsg) + " " + std::to_string(wParam) + " " +
                   std::to_string(lParam));
        }
        // The answer does not depend on whether the message is logged. Zero in `designEnds` means
        // unset, so message 0 cannot be ended this way; the other pages answer 1 whatever it
        // holds.
        return name == "DesignPlatform" && log.designEnds != 0 && uMsg == log.designEnds ? 0 : 1;
    }
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM, LPARAM, BOOL& bHandled) override {
        if (log.IsLogged(uMsg)) {
            Record("HandleCustomMessage " + std::to_string(uMsg));
        }
        bHandled = TRUE;  // the main window drops it anyway
        return 7;
    }
    void RefreshPage(int tab) override { Record("RefreshPage " + std::to_string(tab)); }

    CMainWnd* Window() const { return window; }

protected:
    void Record(const std::string& call) { log.calls.push_back(name + " " + call); }
    // Cuts each wide character to one char, which keeps ASCII control names intact but would
    // garble other text.
    static std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

    std::string name;
    PageLog& log;
    CMainWnd* window;
};

class RecordingCuttingLogs : public RecordingPage<CuttingLogsPageController> {
public:
    using RecordingPage::RecordingPage;
    void FillList(int recordCount, int pageCount, int curPage, const std::vector<CutingLog>& rows) override {
        // Gives for example "CuttingLogs FillList 41 3 1": records, pages, current page.
        Record("FillList " + std::to_string(recordCount) + " " + std::to_string(pageCount) + " " +
               std::to_string(curPage));
        log.cuttingLogFills.push_back(rows);
    }
};

class RecordingSavedFiles : public RecordingPage<SavedFilesPageController> {
public:
    using RecordingPage::RecordingPage;
    void FillList(int recordCount, int pageCount, int curPage, const std::vector<UserDraw>& rows,
                  bool favourites) override {
        // The same three numbers and then the kind of list, as in "SavedFiles FillList 5 1 1
        // favourites".
        Record("FillList " + std::to_string(recordCount) + " " + std::to_string(pageCount) + " " +
               std::to_string(curPage) + (favourites ? " favourites" : " own"));
        log.savedFileFills.emplace_back(rows, favourites);
    }
};

class RecordingDesignPage : public RecordingPage<DesignPage> {
public:
    using RecordingPage::RecordingPage;
    bool KeepDrawingsForClose() override {
        Record("KeepDrawingsForClose");
        return log.designLetsClose;
    }
};

// Factories of the six doubles, all logging into `log`.
inline MainWindowPages RecordingPages(PageLog& log) {
    // The lambdas capture the caller's PageLog, not a local copy, so they stay usable after this
    // function returns for as long as that log lives.
    MainWindowPages pages;
    pages.dataCenter = [&log](CMainWnd* w) {
        return std::make_unique<RecordingPage<PageController>>("DataCenter", log, w);
    };
    pages.projectManage = [&log](CMainWnd* w) {
        return std::make_unique<RecordingPage<PageController>>("ProjectManage", log, w);
    };
    pages.designPlatform = [&log](CMainWnd* w) {
        // HandleMessage compares the page name with "DesignPlatform"; under another name here
        // `designEnds` would have no effect.
        return std::make_unique<RecordingDesignPage>("DesignPlatform", log, w);
    };
    pages.projectFirstPage = [&log](CMainWnd* w) {
        return std::make_unique<RecordingPage<PageController>>("FirstPage", log, w);
    };
    pages.cuttingLogs = [&log](CMainWnd* w) { return std::make_unique<RecordingCuttingLogs>("CuttingLogs", log, w); };
    pages.savedFiles = [&log](CMainWnd* w) { return std::make_unique<RecordingSavedFiles>("SavedFiles", log, w); };
    return pages;
}
