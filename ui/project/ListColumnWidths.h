// The cells of a file-list row under the columns of its list's header: each cell but the
// last gets the width of its header column (the last one fills the rest). UI thread only.
#pragma once

class CContainerUI;
class CFileListUI;

void FitCellsToHeader(CFileListUI* list, CContainerUI* row);
