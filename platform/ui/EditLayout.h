// Where the characters of a single-line field stand and how it paints them: the text scrolled
// by whole characters so that the caret stays in view (left, centred or right-aligned while it
// fits), the selection on the system's highlight colour, and a steady caret. Shared by the
// toolkit's edit controls; UI thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/EditBuffer.h"
#include "platform/ui/WinUser.h"

class CPaintManagerUI;

struct TEditLayout {
    RECT text{};                      // the text area: the control less its padding
    size_t first = 0;                 // the first character shown
    std::vector<int> x;               // the x of each position from `first` to the end of the text
    int bandTop = 0, bandBottom = 0;  // the line's height, for the caret and the selection

    // The position under the point's x, and the x of a position (clamped to the shown ones).
    size_t PositionAt(int px) const;
    int XOf(size_t position) const;
};

namespace ardenix {

// The system's highlight under a selection, and the text on it.
constexpr DWORD kEditSelectionColor = 0xFF0078D7;
constexpr DWORD kEditSelectedTextColor = 0xFFFFFFFF;

// Lays the shown text out in the area, keeping the first character of the last layout unless
// the caret left the view.
TEditLayout LayoutEditText(CPaintManagerUI* manager, const RECT& area, const std::wstring& shown, int font, UINT style,
                           size_t caret, size_t firstBefore);
// Paints the text, the selection (when there is one) and the caret (when asked).
void PaintEditText(HDC hDC, CPaintManagerUI* manager, const TEditLayout& layout, const std::wstring& shown,
                   size_t selectionStart, size_t selectionEnd, bool caretShown, size_t caret, DWORD color, int font,
                   UINT style);

}  // namespace ardenix
