// Children in a grid, row by row. The column count comes from "columns", or from the area's
// width divided by the item width of "itemsize"; every cell is one item size (or the area's
// width divided by the columns and the child's own height), child padding between cells.
#pragma once

#include "platform/ui/UIContainer.h"

class CTileLayoutUI : public CContainerUI {
public:
    LPCTSTR GetClass() const override;
    LPVOID GetInterface(LPCTSTR pstrName) override;
    void SetPos(RECT rc, bool bNeedInvalidate = true) override;
    void SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) override;

    SIZE GetItemSize() const;
    void SetItemSize(SIZE szItem);
    int GetColumns() const;
    void SetColumns(int nCols);

private:
    SIZE m_szItem;
    int m_nColumnsFixed = 0;
    int m_nColumns = 1;
};
