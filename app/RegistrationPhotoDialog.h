// The picture-file dialog through which the registration panel chooses the shop photo.
#pragma once

#include "platform/win32/WinDef.h"

#include <string>

// An open-file dialog owned by the window, offering PNG, then JPEG, then every file; the file
// and its folder must exist. Confirmed, path is the chosen file's full path; cancelled (or
// failed), path stays as it was. UI thread only.
void ChooseRegistrationPhoto(HWND owner, std::wstring& path);
