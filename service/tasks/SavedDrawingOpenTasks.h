// The open tasks of the cutting-log and saved-file pages and of the design platform's
// history and shared-file dialogs. First argument the page (as a CutLogPage*, SavedFilePage*
// or DesignPlatform*), second unused. They fetch what the open needs, open the drawings as
// cloud-drawing tabs (or into the design view) and post message 2022 to the main window.
#pragma once

#include "platform/win32/WinDef.h"

// 200 when a log was fetched; 300 when a detail request failed (its text stored, the
// logs after it not tried) or none was found. lParam 217.
int TaskCuttingLogOpenDrawing(WPARAM page, LPARAM);
// Opens every found log, fetched or not: 200 when the last one fetched or opened. lParam 216.
int TaskProjCuttingLogOpenDrawing(WPARAM page, LPARAM);
// Records the use of each drawing first: 307 when that fails (text stored), 308 for a
// protected drawing, 306 / 305 when some / all favourites are unusable, 300 when an own
// drawing's info fails or no tab opened, else 200. lParam 218.
int TaskSavedFileOpenDrawing(WPARAM page, LPARAM);
// Opens the drawings whose info could be fetched: 200 when a tab opened. lParam 215.
int TaskProjSavedFileOpenDrawing(WPARAM page, LPARAM);
// 200 opened; 300 failed; 301 failed with a text (recording the use). lParam 17.
int TaskOpenHistoryDrawing(WPARAM platform, LPARAM);
int TaskOpenSharedDrawing(WPARAM platform, LPARAM);
