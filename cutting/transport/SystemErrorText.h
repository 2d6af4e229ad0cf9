// The system's US English (language 1033) message text of a Windows error code, as the system
// formats it (ending with "\r\n"), or nothing when it has none.
#pragma once

#include <optional>
#include <string>

#include "platform/win32/WinDef.h"

std::optional<std::wstring> SystemErrorText(DWORD code);
