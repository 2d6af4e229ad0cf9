// The pixels of one toolkit window: a cairo ARGB image of the window's client size that the
// paint steps draw into (colours, borders, texts through the GDI layer's FreeType faces, skin
// images with their source, destination, nine-patch corners and fade). A paint pass clears and
// draws only its area; steps outside it are skipped. UI thread only.
#pragma once

#include "platform/ui/UIString.h"
#include "platform/ui/WindowImage.h"

struct _cairo;
struct _cairo_surface;
class CPaintManagerUI;

class CRasterCanvas {
public:
    CRasterCanvas();
    CRasterCanvas(const CRasterCanvas&) = delete;
    CRasterCanvas& operator=(const CRasterCanvas&) = delete;
    ~CRasterCanvas();

    // Makes the image that size; true when the size changed (the image is then blank).
    bool Resize(int width, int height);
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

    // A paint pass: the area is cleared to the colour (the window colour unless the window's
    // background is transparent) and drawing is clipped to it.
    void BeginPaint(const RECT& area, DWORD clearColor = kWindowColor);
    void EndPaint();
    bool IsPainting() const { return m_painting; }
    // Whether a rectangle meets the area of the running pass.
    bool Touches(const RECT& rc) const;

    // Clips what follows to a rounded rectangle until the matching PopClip.
    void PushRoundClip(const RECT& rc, SIZE round);
    void PopClip();

    void FillColor(const RECT& rc, DWORD argb);
    // A border inside the rectangle; round gives the corner ellipse's width and height.
    void StrokeRect(const RECT& rc, int size, SIZE round, DWORD argb);
    void DrawText(CPaintManagerUI* manager, const RECT& rc, const CDuiString& text, DWORD argb, int font, UINT style);
    // An image description ("file" or "file='a.png' source='..' dest='..' corner='..' fade='..'
    // hole='..' mask='..'"); false when its image does not exist.
    bool DrawImage(CPaintManagerUI* manager, const RECT& item, LPCTSTR description);

    void CopyTo(TWindowImage& image) const;

    // How wide one line of the text is in that font of the manager, in whole pixels; 0 when
    // the font or its face is missing.
    static int MeasureTextWidth(CPaintManagerUI* manager, const CDuiString& text, int font);
    // The size of the text as DrawText lays it out with the style (DT_SINGLELINE, DT_WORDBREAK)
    // in a rectangle of that width: its widest line and the height of all its lines.
    static SIZE MeasureText(CPaintManagerUI* manager, const CDuiString& text, int font, UINT style, int width);

    // The colour a pass clears to, under every control.
    static constexpr DWORD kWindowColor = 0xFFFFFFFF;

private:
    _cairo_surface* m_surface = nullptr;  // owned
    _cairo* m_cr = nullptr;               // owned, draws into m_surface
    int m_width = 0;
    int m_height = 0;
    bool m_painting = false;
    int m_clips = 0;  // clips pushed in the running pass
    RECT m_area;
};
