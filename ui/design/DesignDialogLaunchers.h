// The launchers of the design workspace's dialogs, one per dialog, each a row of LaunchDialog
// (the parent is the main window). A modal launcher returns the value its dialog closed with
// (1 OK, 0 Cancel, 16 the title row's close button); a modeless one returns 1 once its window
// shows. 0 when the dialog could not be shown.
#pragma once

#include "files/records/CProjectData.h"
#include "foundation/threads/CThreadPool.h"
#include "platform/win32/WinDef.h"
#include "ui/design/LaunchDialog.h"
#include "ui/design/ShowCarDataNestDialog.h"

// The rows, by dialog.
inline constexpr DialogLaunchRow kCarDataNestRow{L"CarDataNestWnd", kFramedPopupStyle, kToolWindowExStyle, false,
                                                 false};
inline constexpr DialogLaunchRow kCreateTextRow{L"DesignCreateTextWndWnd", kVisiblePopupStyle,
                                                kTopmostToolWindowExStyle, false, false};
inline constexpr DialogLaunchRow kCuttingRow{L"DesignCuttingWnd", kFramedPopupStyle, kToolWindowExStyle, true, true};
inline constexpr DialogLaunchRow kDataMarkRow{L"DesignDataMarkWnd", kPlainPopupStyle, kToolWindowExStyle, false, true};
inline constexpr DialogLaunchRow kFilmSettingRow{L"DesignFilmSettingWnd", kPlainPopupStyle, kToolWindowExStyle, false,
                                                 true};
inline constexpr DialogLaunchRow kImportFileRow{L"DesignImportFileUserWnd", kPlainPopupStyle, kToolWindowExStyle, false,
                                                true};
inline constexpr DialogLaunchRow kMarkBlockNameRow{L"DesignMarkBlockNameWnd", kPlainPopupStyle, kToolWindowExStyle,
                                                   false, true};
inline constexpr DialogLaunchRow kModifyEditSizeRow{L"DesignModifyEditSizeWndWnd", kVisiblePopupStyle,
                                                    kTopmostToolWindowExStyle, false, false};
inline constexpr DialogLaunchRow kMoveStepRow{L"DesignMoveStepWnd", kPlainPopupStyle, kToolWindowExStyle, true, true};
inline constexpr DialogLaunchRow kOffsetRow{L"DesignOffsetWnd", kPlainPopupStyle, kToolWindowExStyle, true, true};
inline constexpr DialogLaunchRow kOpenFileShareRow{L"DesignOpenFileShareWndWnd", kPlainPopupStyle, kToolWindowExStyle,
                                                   true, true};
inline constexpr DialogLaunchRow kSaveCustomerFileRow{L"DesignSaveCustomerFileWnd", kPlainPopupStyle,
                                                      kToolWindowExStyle, true, true};
inline constexpr DialogLaunchRow kSetBlockClrRow{L"DesignSetBlockClrWnd", kPlainPopupStyle, kToolWindowExStyle, true,
                                                 true};

// ShowCarDataNestDialog (the nesting dialog, modeless) is declared in ShowCarDataNestDialog.h.

// The text dialog, modeless, with the text tool's four values.
UINT ShowCreateTextDialog(HWND parent, double a, double b, double c, double d);
// The cutting dialog with the open drawing's record and the shared pool.
UINT ShowCuttingDialog(HWND parent, const CProjectData& drawing, CThreadPool* pool);
// The remark dialog of a drawing of the web service.
UINT ShowDataMarkDialog(HWND parent, int kind, const CProjectData& drawing);
// The film-size dialog in the display unit.
UINT ShowFilmSettingDialog(int unit, HWND parent);
// The import dialog: a drawing it imports itself; a picture it hands back (ImportPictureRequest.h).
UINT ShowImportFileDialog(HWND parent);
UINT ShowMarkBlockNameDialog(HWND parent);
// The size dialog, modeless: the selection's size and the scaling centre.
UINT ShowModifyEditSizeDialog(HWND parent, double width, double height, double centreX, double centreY);
// The move-step dialog in the display unit (the platform's command does not keep its result).
UINT ShowMoveStepDialog(int unit, HWND parent);
UINT ShowOffsetDialog(HWND parent);
UINT ShowOpenFileShareDialog(HWND parent);
UINT ShowSaveCustomerFileDialog(HWND parent, const CProjectData& drawing, CThreadPool* pool);
UINT ShowSetBlockClrDialog(HWND parent);

// The drawing-history dialog: 1 when an entry was chosen, 0 cancelled or closed.
inline constexpr DWORD kWindowEdgeExStyle = 0x100;
inline constexpr DialogLaunchRow kHistoryFileRow{L"DesignHistoryDlg", kFramedPopupStyle, kWindowEdgeExStyle, false,
                                                 true};
UINT ShowHistoryFileDialog(HWND parent);
