// The first page of the main window (tab 0 of "MainMenuSwitch"): a picture to scroll, and
// five buttons in a hidden part of the layout that do nothing.
#pragma once

#include "app/CMainWnd.h"

class ProjectFirstPageWnd : public PageController {
public:
    explicit ProjectFirstPageWnd(CMainWnd* mainWnd);
    ~ProjectFirstPageWnd() override;

    void InitWindow() override;
    void Notify(TNotifyUI& msg) override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    void OnClick(TNotifyUI& msg);

    CMainWnd* mainWnd = nullptr;  // the owner; outlives the page
    CButtonUI* softwareIntroductionButton = nullptr;
    CButtonUI* globalDistributorsButton = nullptr;
    CButtonUI* dataUpdateButton = nullptr;
    CButtonUI* productManualButton = nullptr;
    CButtonUI* constructionAttentionButton = nullptr;
};
