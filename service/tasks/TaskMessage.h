// Message 2022: how a pool task reports to the window that queued it. wParam is a result
// code, lParam a page or action code; no pointer travels with it. A failure text goes into
// the window's text slot (TaskWindow::SetTaskText) before the message is posted, so the
// post orders the write before the handler's read.
#pragma once

#include "platform/ui/WinUser.h"

constexpr UINT kTaskMessage = WM_USER + 998;  // 2022

// Result codes (wParam).
enum class TaskResult : WPARAM {
    SignInFinished = 199,  // the login window closes and start-up opens the main window
    JobDone = 200,         // an open-drawing, car-film list or thumbnail job succeeded
    ListLoaded = 201,      // a list page was loaded (a search's first page, a page by number)
    ListPrevLoaded = 202,  // the previous page was loaded
    ListNextLoaded = 203,  // the next page was loaded
    LibraryActionFailed = 204,
    LibraryActionDone = 205,  // and the page's list was refreshed
    ImportScanFailed = 206,
    ImportScanDone = 207,
    AddRecordFailed = 208,
    AddRecordDone = 209,  // also ends a batch upload
    DeleteFailed = 219,
    DeleteDone = 220,
    ShareSubmitFailed = 223,  // submitting to sharing, or rejecting a shared drawing
    ShareSubmitDone = 224,
    TestSubmitFailed = 225,  // submitting to testing, or rejecting a tested drawing
    TestSubmitDone = 226,
    JobFailed = 300,         // a failure text was stored where the window has a slot
    OpenNotRecorded = 301,   // the drawing was not opened: recording its use failed
    CutPrepared = 302,       // the cutting dialog queues the sending task
    ListFailed = 303,        // a list request failed; the text was stored first
    NonePublished = 305,     // none of the chosen drawings is published
    SomeUnpublished = 306,   // only some are; nothing is opened
    UseRecordFailed = 307,   // recording the use of a drawing failed
    DrawingProtected = 308,  // a chosen drawing is protected and not granted to the user
    NetworkOffline = 338,    // with TaskPage::NetworkOffline: the token refresh failed
};

// Page and action codes (lParam).
enum class TaskPage : LPARAM {
    Dialog = 0,  // the dialog itself
    Customers = 2,
    DrawingDesign = 3,
    DrawingReview = 4,
    DrawingTest = 5,
    DrawingShare = 6,
    CustomerSavedFiles = 7,
    CustomerCuttingLogs = 8,
    SavedFiles = 10,
    Favourites = 11,
    SaveConver = 12,
    CuttingLogs = 13,
    Cutting = 16,
    DesignPlatformOpen = 17,  // a history or shared drawing opened on the design platform
    Nesting = 18,
    CarFilm = 19,
    OpenDesignDrawing = 210,  // open (or refresh the thumbnail of) a drawing of the design list
    OpenReviewDrawing = 211,
    OpenCarFilmDrawing = 214,
    OpenCustomerSavedFile = 215,
    OpenCustomerCutDrawing = 216,
    OpenCutLogDrawing = 217,
    OpenSavedFileDrawing = 218,
    LoadCarFilmList = 219,
    OpenShareDrawing = 222,
    OpenTestDrawing = 227,
    NetworkOffline = 337,
};

// PostMessageW(window, 2022, result, page); false when the window is gone.
bool PostTaskMessage(HWND window, TaskResult result, TaskPage page);
