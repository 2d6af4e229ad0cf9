/*
 * Lays out and paints a one-line text. LayoutEditText picks the first character to show, then
 * measures the x of each position from there on and the vertical band of the line. PositionAt and
 * XOf translate between character positions and those x values, and PaintEditText draws from them.
 * A layout holds for the text, font and area it was made with, so a change in these needs a new
 * one before painting or hit testing.
 */
#include "platform/ui/EditLayout.h"

#include <algorithm>

#include "platform/ui/UIPaintManager.h"
#include "platform/ui/UIRasterCanvas.h"
#include "platform/ui/UIRender.h"

namespace {

int Width(CPaintManagerUI* manager, const std::wstring& text, int font) {
    return text.empty() ? 0 : CRasterCanvas::MeasureTextWidth(manager, CDuiString(text.c_str()), font);
}

// The text style for drawing from a given x: left-aligned, one line, no ellipsis.
UINT DrawStyle(UINT style) {
    // Alignment is already in the layout's x values; leaving it in the style would shift the text
    // a second time.
    return (style & ~static_cast<UINT>(DT_CENTER | DT_RIGHT | DT_END_ELLIPSIS | DT_WORDBREAK)) | DT_SINGLELINE;
}

}  // namespace

size_t TEditLayout::PositionAt(int px) const {
    return first + CEditBuffer::PositionAt(x, px);
}

int TEditLayout::XOf(size_t position) const {
    if (x.empty())
        return text.left;
    if (position < first)
        return x.front();
    // The last x may lie right of the area, so PaintEditText clamps what it gets.
    return x[std::min(position - first, x.size() - 1)];
}

TEditLayout ardenix::LayoutEditText(CPaintManagerUI* manager, const RECT& area, const std::wstring& shown, int font,
                                    UINT style, size_t caret, size_t firstBefore) {
    TEditLayout layout;
    layout.text = area;
    const int width = std::max(0L, static_cast<long>(area.right - area.left));
    caret = std::min(caret, shown.size());
    // Also brings the start back when the caret has moved left of it or the text has become
    // shorter.
    size_t first = std::min(firstBefore, caret);
    // Scrolled right until the caret shows, then back while the text from an earlier
    // character still fits (deleting at the end brings the start back).
    while (first < caret && Width(manager, shown.substr(first, caret - first), font) > width)
        ++first;
    // With characters 10 wide and a width of 50, a start of 3 in a text cut down to six characters
    // moves back to 1, where five characters fill the width.
    while (first > 0 && Width(manager, shown.substr(first - 1), font) <= width)
        --first;
    layout.first = first;
    const int whole = Width(manager, shown.substr(first), font);
    int left = area.left;
    // A scrolled or overlong text starts at the left edge whatever its alignment.
    if (first == 0 && whole <= width) {
        if (style & DT_CENTER)
            left += (width - whole) / 2;
        else if (style & DT_RIGHT)
            left += width - whole;
    }
    layout.x.reserve(shown.size() - first + 1);
    for (size_t i = first; i <= shown.size(); ++i)
        layout.x.push_back(left + Width(manager, shown.substr(first, i - first), font));
    const int height = manager != nullptr ? manager->GetFontInfo(font)->iHeight : 12;
    const int areaHeight = area.bottom - area.top;
    int top = area.top;
    if (style & DT_VCENTER)
        top += (areaHeight - height) / 2;
    else if (style & DT_BOTTOM)
        top = area.bottom - height;
    layout.bandTop = std::max(static_cast<int>(area.top), top);
    layout.bandBottom = std::min(static_cast<int>(area.bottom), top + height);
    return layout;
}

void ardenix::PaintEditText(HDC hDC, CPaintManagerUI* manager, const TEditLayout& layout, const std::wstring& shown,
                            size_t selectionStart, size_t selectionEnd, bool caretShown, size_t caret, DWORD color,
                            int font, UINT style) {
    const RECT& area = layout.text;
    const UINT drawStyle = DrawStyle(style);
    if (layout.first < shown.size()) {
        RECT rc{layout.XOf(layout.first), area.top, area.right, area.bottom};
        CRenderEngine::DrawText(hDC, manager, rc, shown.substr(layout.first).c_str(), color, font, drawStyle);
    }
    const size_t from = std::max(selectionStart, layout.first);
    if (selectionEnd > from) {
        const int left = layout.XOf(from);
        const int right = std::min(static_cast<int>(area.right), layout.XOf(selectionEnd));
        if (right > left) {
            // Covers the normal text drawn above; the selected part is then drawn again over the
            // highlight.
            CRenderEngine::DrawColor(hDC, RECT{left, layout.bandTop, right, layout.bandBottom}, kEditSelectionColor);
            RECT rc{left, area.top, right, area.bottom};
            CRenderEngine::DrawText(hDC, manager, rc, shown.substr(from, selectionEnd - from).c_str(),
                                    kEditSelectedTextColor, font, drawStyle);
        }
    }
    if (caretShown) {
        // Keeps a caret at the right edge one pixel inside the area.
        const int at = std::min(layout.XOf(caret), static_cast<int>(area.right) - 1);
        CRenderEngine::DrawColor(hDC, RECT{at, layout.bandTop, at + 1, layout.bandBottom}, color | 0xFF000000);
    }
}
