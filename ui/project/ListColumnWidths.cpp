/*
 * Sizes a row's cells by position from the list header, cell i taking column i's fixed width.
 */
#include "ui/project/ListColumnWidths.h"

#include "foundation/controls/CFileListUI.h"
#include "platform/ui/UIListHeader.h"

void FitCellsToHeader(CFileListUI* list, CContainerUI* row) {
    CListHeaderUI* header = list != nullptr ? list->GetHeader() : nullptr;
    if (header == nullptr || row == nullptr) {
        return;
    }
    // With 5 cells and 3 columns, cells 0 to 2 are set.
    for (int i = 0; i + 1 < row->GetCount() && i < header->GetCount(); ++i) {
        row->GetItemAt(i)->SetFixedWidth(header->GetItemAt(i)->GetFixedWidth());
    }
}
