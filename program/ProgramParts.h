// The program's own start-up: every process-wide part that the windows, the views and the
// tasks take from a setter, installed in one place before wWinMain runs. The executable's
// main calls InstallProgramParts; tests that need the program as it ships call it as well.
//
// Seam                                              value in the program             set by
// main window pages (SetProgramMainWindowPages)     the real pages and view hosts    InstallProgramParts
// plotter dialects (CGLCurveModel::SetPltGenerator) the eight generators of cutting/ InstallProgramParts
// the view's plotter text and loop-start finder     WritePltTextOfFilm,              InstallProgramParts
//   (CGLDrawView::SetPltTextWriter,                 FindLoopStartPt
//    CGLDrawView::SetLoopStartFinder)
// the model's operation line                        the view's line tool             InstallProgramParts
//   (CGLCurveModel::SetOperationLineFactory)                                         (and each view's Init)
// the uploads' thumbnail renderer                   DesignThumbnailRenderer          InstallProgramParts
//   (SetThumbnailRenderer)
// the library drawing's thumbnail sink              the design list's cache          InstallProgramParts
//   (SetDrawingThumbnailSink)                                                        (through GetAppGlobalData)
// the drawing tools (SetToolFactory)                the built-in tools               view/ToolFactory.cpp
// the cutting dialog's views                        ProgramCuttingDialogViews        ui/design (its launcher)
// the USB stack (SetUsbBackend)                     libusb                           cutting/transport (default)
// the serial ports' search places (SetSearchPlaces) sysfs, /dev and ARDENIX_SERIAL_PORTS  cutting/transport (default)
// the remembered login (SetRememberedLoginHook)     the registry value               foundation (default: none)
// the worker threads' log (SetThreadLogFile)       <runtime folder>/threads.log     InstallProgramParts
// real windows (UseDesktopWindows)                  SDL2 when a display is there     main, around wWinMain
//
// The seams marked "default" are left as they start; only tests change them.
#pragma once

#include "app/MainWindowPages.h"

// The main window's real pages and drawing-view hosts.
MainWindowPages ProgramMainWindowPages();

// Installs every seam above that the program sets; may be called more than once.
void InstallProgramParts();
