// A scroll bar: a range, a position and a line size, drawn as two arrow buttons, a track and
// a thumb as long as the view is of the content. A press on an arrow moves a line, on the
// track a page, a drag of the thumb follows the mouse. A container's bar follows and drives
// the container's scroll position.
#pragma once

#include "platform/ui/UIControl.h"

class CContainerUI;

class CScrollBarUI : public CControlUI {
public:
    CScrollBarUI();

    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;

    CContainerUI* GetOwner() const;
    void SetOwner(CContainerUI* pOwner);
    bool IsHorizontal() const;
    void SetHorizontal(bool bHorizontal = true);
    int GetScrollRange() const;
    void SetScrollRange(int nRange);
    int GetScrollPos() const;
    void SetScrollPos(int nPos);
    // A line: "linesize" when set, else the owner's scroll step.
    int GetLineSize() const;
    void SetLineSize(int nSize);
    // How far a page moves: the view's length, as the owner gives it.
    int GetPageSize() const;
    void SetPageSize(int nSize);
    // The bar's width across its direction, scaled for the DPI ("width" of a vertical bar,
    // "height" of a horizontal one; 14 without).
    int GetThickness() const;
    DWORD GetTrackColor() const;

    // The parts, in client coordinates: the arrow buttons at the ends, the thumb between.
    RECT GetButton1Rect() const;
    RECT GetButton2Rect() const;
    RECT GetThumbRect() const;

    // A scroll bar never takes the keyboard focus from a field.
    void SetFocus() override;
    void DoEvent(TEventUI& event) override;
    void DoPaint(HDC hDC, const RECT& rcPaint) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

private:
    int TrackStart() const;
    int TrackLength() const;
    int ThumbLength() const;
    int Along(POINT pt) const;
    void MoveTo(int nPos);

    CContainerUI* m_pOwner = nullptr;  // not owned
    bool m_bHorizontal = false;
    int m_nRange = 100;
    int m_nScrollPos = 0;
    int m_nLineSize = 0;  // 0: the owner's line
    int m_nPageSize = 0;
    // The skin's colours: track, thumb, arrow buttons and their glyphs.
    DWORD m_dwTrackColor = 0xFF2A2C30;
    DWORD m_dwThumbColor = 0xFF5C626B;
    DWORD m_dwThumbHotColor = 0xFF767D87;
    DWORD m_dwButtonColor = 0xFF3A3D43;
    DWORD m_dwArrowColor = 0xFFB8BCC4;
    bool m_bShowButtons = true;
    bool m_bDragging = false;
    bool m_bHot = false;
    int m_nDragStartAlong = 0;
    int m_nDragStartPos = 0;
};
