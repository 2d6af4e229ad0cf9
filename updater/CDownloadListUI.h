// The progress window's list of download rows (one row here), with eased wheel scrolling.
#pragma once

#include "platform/ui/UITileLayout.h"

class CDownloadListUI : public CTileLayoutUI {
public:
    ~CDownloadListUI() override;
    // Builds a row from "Item_load.xml", names it after the URL, starts its progress bar (its
    // first child) at 1 and appends it. The file name is not used.
    void AddItem(const CDuiString& url, const CDuiString& fileName);
    void DoEvent(TEventUI& event) override;

private:
    int scrollStep_ = 0;   // pixels per timer tick before easing; UI thread only, as all below
    int scrollTicks_ = 0;  // ticks of the current scroll
    int ticksLeft_ = 0;
};
