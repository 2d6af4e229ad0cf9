// The shell's special folders. Only the program-files folder is known: the folder named by
// $ARDENIX_PROGRAM_FILES_DIR, else "/opt". Paths are given with '/' separators.
#pragma once

#include "platform/win32/WinDef.h"

#define CSIDL_PROGRAM_FILES 0x0026

// Writes the folder (at most MAX_PATH characters with the NUL) into path; FALSE for an unknown
// folder or one whose path is too long. The owner and the create flag are not used.
BOOL SHGetSpecialFolderPathW(HWND owner, LPWSTR path, int folder, BOOL create);
