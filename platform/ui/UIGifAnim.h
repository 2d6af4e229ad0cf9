// An animated GIF (layout tag "GifAnim"): the frames of its "bkimage" GIF, each registered in
// the paint manager as "<bkimage>#<frame>", shown in turn on a control timer with the delays
// of the file. "autoplay" (true by default) starts the animation when the control is
// initialised. A file that is no GIF or cannot be decoded leaves the control empty.
#pragma once

#include "platform/ui/UIControl.h"

#include <vector>

class CGifAnimUI : public CControlUI {
public:
    CGifAnimUI();
    ~CGifAnimUI() override;

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;

    void DoInit() override;
    void DoEvent(TEventUI& event) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;
    void SetBkImage(LPCTSTR pStrImage);
    void PaintBkImage(HDC hDC) override;

    void PlayGif();
    void StopGif();
    bool IsPlaying() const { return m_bPlaying; }
    int GetFrameCount() const { return static_cast<int>(m_frameNames.size()); }
    int GetCurrentFrame() const { return m_nFrame; }

private:
    void LoadFrames();
    void ReleaseFrames();

    static constexpr UINT kFrameTimer = 0x4710;
    CDuiString m_sGifImage;
    std::vector<CDuiString> m_frameNames;  // the frames' image names in the paint manager
    std::vector<int> m_delays;             // milliseconds per frame
    int m_nFrame = 0;
    bool m_bAutoPlay = true;
    bool m_bPlaying = false;
    bool m_bLoaded = false;
    bool m_bInited = false;  // DoInit has run: the frames load at once from then on
};
