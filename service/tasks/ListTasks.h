// The list pages' paging tasks: find (first page of the search), go to a page (second
// argument: the number), previous and next. First argument: the page as the interface in
// ListPage.h named in each group. Each posts exactly one message 2022 with the page's code:
// 201 loaded, 202 previous (and the customer and design jumps), 203 next, 303 failed with
// the text stored first. The pages' lists are filled on their window's thread before the post.
#pragma once

#include "platform/win32/WinDef.h"

// ListPage<CustomerManage>: the customer page (2).
int TaskCustomerFind(WPARAM page, LPARAM value);
int TaskCustomerGoToPage(WPARAM page, LPARAM pageNumber);
int TaskCustomerPrevPage(WPARAM page, LPARAM value);
int TaskCustomerNextPage(WPARAM page, LPARAM value);
// ListPage<CutingLog>: the user's cutting logs (13).
int TaskCuttingLogFind(WPARAM page, LPARAM value);
int TaskCuttingLogGoToPage(WPARAM page, LPARAM pageNumber);
int TaskCuttingLogPrevPage(WPARAM page, LPARAM value);
int TaskCuttingLogNextPage(WPARAM page, LPARAM value);
// DrawingListPage: the library's design (3), review (4), share (6) and test (5) lists.
int TaskDesignFind(WPARAM page, LPARAM value);
int TaskDesignGoToPage(WPARAM page, LPARAM pageNumber);
int TaskDesignPrevPage(WPARAM page, LPARAM value);
int TaskDesignNextPage(WPARAM page, LPARAM value);
int TaskReviewFind(WPARAM page, LPARAM value);
int TaskReviewGoToPage(WPARAM page, LPARAM pageNumber);
int TaskReviewPrevPage(WPARAM page, LPARAM value);
int TaskReviewNextPage(WPARAM page, LPARAM value);
int TaskShareFind(WPARAM page, LPARAM value);
int TaskShareGoToPage(WPARAM page, LPARAM pageNumber);
int TaskSharePrevPage(WPARAM page, LPARAM value);
int TaskShareNextPage(WPARAM page, LPARAM value);
int TaskTestFind(WPARAM page, LPARAM value);
int TaskTestGoToPage(WPARAM page, LPARAM pageNumber);
int TaskTestPrevPage(WPARAM page, LPARAM value);
int TaskTestNextPage(WPARAM page, LPARAM value);
// ProjCuttingLogsPage (8) and ProjSavedFilesPage (7): a customer's lists.
int TaskProjCuttingLogFind(WPARAM page, LPARAM value);
int TaskProjCuttingLogPrevPage(WPARAM page, LPARAM value);
int TaskProjCuttingLogNextPage(WPARAM page, LPARAM value);
int TaskProjSavedFileFind(WPARAM page, LPARAM value);
int TaskProjSavedFilePrevPage(WPARAM page, LPARAM value);
int TaskProjSavedFileNextPage(WPARAM page, LPARAM value);
// ListPage<UserDraw>: the save-and-convert dialog (12), posting to the dialog.
int TaskSaveConverFind(WPARAM page, LPARAM value);
int TaskSaveConverGoToPage(WPARAM page, LPARAM pageNumber);
int TaskSaveConverPrevPage(WPARAM page, LPARAM value);
int TaskSaveConverNextPage(WPARAM page, LPARAM value);
// SavedFilesPage: own drawings (10) or favourites (11); the page fills its list itself. A
// jump below page 1 reloads the current page.
int TaskSavedFileFind(WPARAM page, LPARAM value);
int TaskSavedFileGoToPage(WPARAM page, LPARAM pageNumber);
int TaskSavedFilePrevPage(WPARAM page, LPARAM value);
int TaskSavedFileNextPage(WPARAM page, LPARAM value);
