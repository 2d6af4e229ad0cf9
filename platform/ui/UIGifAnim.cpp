/*
 * Decodes a GIF into one bitmap per frame, registers them with the paint manager and steps through
 * them on a timer. LoadFrames fills m_frameNames and m_delays in parallel, and m_nFrame indexes
 * both. Each timer event advances the frame and sets the timer again with that frame's delay.
 * Changing the picture stops the timer first, then releases the old frames, then loads the new
 * ones.
 */
#include "platform/ui/UIGifAnim.h"

#include "platform/gdi/GifDecoder.h"
#include "platform/ui/UIPaintManager.h"
#include "platform/ui/UIRender.h"

#include <cwchar>
#include <string>

CGifAnimUI::CGifAnimUI() = default;

CGifAnimUI::~CGifAnimUI() {
    StopGif();
    ReleaseFrames();
}

LPCTSTR CGifAnimUI::GetClass() const {
    return L"GifAnimUI";
}

LPVOID CGifAnimUI::GetInterface(LPCTSTR pstrName) {
    if (std::wcscmp(pstrName, L"GifAnim") == 0)
        return this;
    return CControlUI::GetInterface(pstrName);
}

void CGifAnimUI::DoInit() {
    m_bInited = true;
    LoadFrames();
    if (m_bAutoPlay)
        PlayGif();
}

void CGifAnimUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (std::wcscmp(pstrName, L"bkimage") == 0)
        SetBkImage(pstrValue);
    else if (std::wcscmp(pstrName, L"autoplay") == 0)
        m_bAutoPlay = std::wcscmp(pstrValue, L"true") == 0;
    else
        CControlUI::SetAttribute(pstrName, pstrValue);
}

void CGifAnimUI::SetBkImage(LPCTSTR pStrImage) {
    const CDuiString image = pStrImage != nullptr ? pStrImage : L"";
    if (image == m_sGifImage)
        return;
    // Remembered before StopGif clears it, so a running animation goes on with the new picture
    // even when autoplay is off.
    const bool playing = m_bPlaying;
    StopGif();
    ReleaseFrames();
    m_sGifImage = image;
    // Before DoInit only the name is stored; DoInit then loads it.
    if (m_bInited) {
        LoadFrames();
        if (playing || m_bAutoPlay)
            PlayGif();
    }
    Invalidate();
}

void CGifAnimUI::LoadFrames() {
    if (m_bLoaded || m_pManager == nullptr || m_sGifImage.IsEmpty())
        return;
    // Set before the reading, so a picture that fails is not tried again until ReleaseFrames
    // resets the flag.
    m_bLoaded = true;
    std::vector<BYTE> bytes;
    if (!CPaintManagerUI::GetResourceBytes(m_sGifImage, bytes))
        return;
    ardenix::DecodedAnimation gif =
        ardenix::DecodeGif(bytes.data(), bytes.size(), ardenix::PictureAlpha::Premultiplied);
    if (!gif)
        return;
    for (size_t i = 0; i < gif.frames.size(); ++i) {
        HBITMAP bitmap = CRenderEngine::CreatePictureBitmap(gif.frames[i]);
        // A failure ends the loop but keeps the frames already registered, which still play.
        if (bitmap == nullptr)
            break;
        CDuiString name = m_sGifImage + L"#" + std::to_wstring(i).c_str();
        m_pManager->RemoveImage(name);
        if (m_pManager->AddImage(name, bitmap, gif.width, gif.height, gif.frames[i].hasAlpha) == nullptr) {
            // The manager did not take the bitmap, so it is still ours to free.
            CRenderEngine::FreeBitmap(bitmap);
            break;
        }
        m_frameNames.push_back(name);
        m_delays.push_back(gif.delays[i]);
    }
}

void CGifAnimUI::ReleaseFrames() {
    if (m_pManager != nullptr) {
        for (const CDuiString& name : m_frameNames)
            m_pManager->RemoveImage(name);
    }
    m_frameNames.clear();
    m_delays.clear();
    m_nFrame = 0;
    m_bLoaded = false;
}

void CGifAnimUI::PlayGif() {
    // A single frame needs no timer; it is simply painted.
    if (m_bPlaying || m_pManager == nullptr || m_frameNames.size() < 2)
        return;
    // Starts with the current frame's delay. StopGif leaves m_nFrame alone, so playing again
    // resumes where it stopped.
    m_bPlaying = m_pManager->SetTimer(this, kFrameTimer, static_cast<UINT>(m_delays[m_nFrame]));
}

void CGifAnimUI::StopGif() {
    if (!m_bPlaying)
        return;
    if (m_pManager != nullptr)
        m_pManager->KillTimer(this, kFrameTimer);
    m_bPlaying = false;
}

void CGifAnimUI::DoEvent(TEventUI& event) {
    if (event.Type == UIEVENT_TIMER && event.wParam == kFrameTimer) {
        if (m_frameNames.empty())
            return;
        // Wraps to the start: with three frames, 2 is followed by 0.
        m_nFrame = (m_nFrame + 1) % static_cast<int>(m_frameNames.size());
        // Each frame keeps its own delay.
        m_pManager->KillTimer(this, kFrameTimer);
        m_bPlaying = m_pManager->SetTimer(this, kFrameTimer, static_cast<UINT>(m_delays[m_nFrame]));
        Invalidate();
        return;
    }
    CControlUI::DoEvent(event);
}

void CGifAnimUI::PaintBkImage(HDC hDC) {
    // Without frames nothing is painted, and the base class is not asked for a background picture
    // either.
    if (m_frameNames.empty())
        return;
    DrawImage(hDC, m_frameNames[m_nFrame]);
}
