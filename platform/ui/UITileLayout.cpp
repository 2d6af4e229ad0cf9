/*
 * Lays visible children out in cells of equal width, filling one row before starting the next.
 * SetPos stores the control's rectangle and has the children placed inside it; PlaceItems settles
 * the column count, positions the children and returns the content size. It also leaves behind the
 * column count and the first row's step, which GetColumns and GetScrollStepSize read, so both
 * reflect the last placement.
 */
#include "platform/ui/UITileLayout.h"

#include <algorithm>
#include <cwchar>

LPCTSTR CTileLayoutUI::GetClass() const {
    return L"TileLayoutUI";
}

LPVOID CTileLayoutUI::GetInterface(LPCTSTR pstrName) {
    if (std::wcscmp(pstrName, L"TileLayout") == 0)
        return static_cast<CTileLayoutUI*>(this);
    return CContainerUI::GetInterface(pstrName);
}

// The size is stored unscaled and scaled on reading, so handing this result back to SetItemSize
// would scale it twice.
SIZE CTileLayoutUI::GetItemSize() const {
    return SIZE{Scale(m_szItem.cx), Scale(m_szItem.cy)};
}
void CTileLayoutUI::SetItemSize(SIZE szItem) {
    m_szItem = szItem;
    NeedUpdate();
}
int CTileLayoutUI::GetColumns() const {
    return m_nColumns;
}
// Zero or a negative count goes back to counting from the width. GetColumns follows only at the
// next placement.
void CTileLayoutUI::SetColumns(int nCols) {
    m_nColumnsFixed = std::max(nCols, 0);
    NeedUpdate();
}

void CTileLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    PlaceScrolled(InsetRect(m_rcItem));
}

SIZE CTileLayoutUI::PlaceItems(const RECT& area) {
    const int width = area.right - area.left;
    const int gap = GetChildPadding();
    SIZE item = GetItemSize();
    // A child padding of minus the item width or less leaves no step between columns: one column.
    const int step = item.cx + gap;
    // One gap is added to the width because the last column needs none after it: width 320, items
    // of 100 and gap 10 give 330 / 110 = 3 columns.
    if (m_nColumnsFixed > 0)
        m_nColumns = m_nColumnsFixed;
    else if (item.cx > 0 && step > 0)
        m_nColumns = std::max(1, (width + gap) / step);
    else
        m_nColumns = 1;
    int cellWidth = item.cx > 0 ? item.cx : std::max(0, (width - gap * (m_nColumns - 1)) / m_nColumns);

    int column = 0;
    int rowTop = area.top - m_szScrollPos.cy;
    int rowHeight = 0;
    int contentHeight = 0;
    m_nRowStep = 0;
    for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
        CControlUI* control = m_items[static_cast<size_t>(i)];
        if (!control->IsVisible())
            continue;
        if (control->IsFloat()) {
            SetFloatPos(i);
            continue;
        }
        RECT pad = control->GetPadding();
        int cellHeight = item.cy > 0 ? item.cy : control->EstimateSize(SIZE{cellWidth, 0}).cy + pad.top + pad.bottom;
        int left = area.left + column * (cellWidth + gap) - m_szScrollPos.cx;
        control->SetPos(
            RECT{left + pad.left, rowTop + pad.top, left + cellWidth - pad.right, rowTop + cellHeight - pad.bottom},
            false);
        rowHeight = std::max(rowHeight, cellHeight);
        // Taking the scrolled origin off again keeps the height independent of the scroll
        // position: with the area at 0, two rows of 50 and gap 10, scrolled by 30, give 30 + 50 +
        // 30 = 110.
        contentHeight = rowTop + rowHeight - (area.top - m_szScrollPos.cy);
        if (++column == m_nColumns) {
            column = 0;
            if (m_nRowStep == 0)
                m_nRowStep = rowHeight + gap;
            rowTop += rowHeight + gap;
            rowHeight = 0;
        }
    }
    // No row was filled, so the partial row sets the step.
    if (m_nRowStep == 0)
        m_nRowStep = rowHeight + gap;
    return SIZE{width, contentHeight};
}

int CTileLayoutUI::GetScrollStepSize() const {
    if (m_nScrollStepSize > 0 || m_nRowStep <= 0)
        return CContainerUI::GetScrollStepSize();
    return m_nRowStep;
}

void CTileLayoutUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (std::wcscmp(pstrName, L"itemsize") == 0)
        SetItemSize(UIAttr::ParseSize(pstrValue));
    else if (std::wcscmp(pstrName, L"columns") == 0)
        SetColumns(UIAttr::ParseInt(pstrValue));
    else
        CContainerUI::SetAttribute(pstrName, pstrValue);
}
