// The program's common file dialogs over the platform's open, save and folder dialogs, each
// modal to its owner. The open dialogs leave path as it was when the user cancels; the save
// dialogs and the folder picker answer false then. UI thread only.
#pragma once

#include "platform/win32/WinDef.h"

#include <ctime>
#include <string>

// Characters of every dialog's path buffer, the terminating NUL included.
inline constexpr DWORD kFileDialogBufferSize = 260;
inline constexpr wchar_t kProjectFileExtension[] = L".quorla";

// A drawing to import (PLT, DXF, SVG) or a picture (PNG, JPG).
void OpenDrawingFileDialog(HWND owner, std::wstring& path);
void OpenProjectFileDialog(HWND owner, std::wstring& path);
void OpenPictureFileDialog(HWND owner, std::wstring& path);
void OpenCsvFileDialog(HWND owner, std::wstring& path);
// Save dialogs titled "New Project", offering the name followed by ".quorla"; the user may
// type a name without the extension, which then comes back without it.
bool SaveProjectFileDialog(HWND owner, const std::wstring& defaultName, std::wstring& path);
bool SaveProjectFileDialogByTime(HWND owner, std::wstring& path);
bool BrowseForFolder(HWND owner, std::wstring& path);

// The file name that SaveProjectFileDialogByTime offers for a local time: year, month, day,
// hour, minute and second as plain numbers without padding, then ".quorla".
std::wstring ProjectFileNameByTime(const std::tm& local);
// A name from elsewhere (a drawing id of the web service) made fit to be a file name: path
// separators, "..", control characters and the characters a file name cannot hold become "_".
std::wstring SafeFileName(const std::wstring& name);
