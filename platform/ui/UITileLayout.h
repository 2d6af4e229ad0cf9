// Children in a grid, row by row. The column count comes from "columns", or from the area's
// width divided by the item width of "itemsize"; every cell is one item size (or the area's
// width divided by the columns and the child's own height), child padding between cells.
// A line of its scroll bar and a wheel notch are one row of tiles unless "scrollstepsize" says.
#pragma once

#include "platform/ui/UIContainer.h"

class CTileLayoutUI : public CContainerUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    int GetScrollStepSize() const override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

    SIZE GetItemSize() const;
    void SetItemSize(SIZE szItem);
    int GetColumns() const;
    void SetColumns(int nCols);

protected:
    SIZE PlaceItems(const RECT& area) override;

private:
    SIZE m_szItem;
    int m_nRowStep = 0;  // the first row's height and the gap below it, as last placed
    int m_nColumnsFixed = 0;
    int m_nColumns = 1;
};
