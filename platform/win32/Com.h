// GUIDs and the COM entry points that start-up calls; COM itself has nothing to do here.
#pragma once

#include <cstddef>

#include "platform/win32/WinDef.h"

struct GUID {
    DWORD Data1 = 0;
    WORD Data2 = 0;
    WORD Data3 = 0;
    BYTE Data4[8] = {};
};

// A new random (version 4) GUID from the system's random source.
HRESULT CoCreateGuid(GUID* guid);

HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();
HRESULT OleInitialize(LPVOID reserved);
void OleUninitialize();

LPVOID CoTaskMemAlloc(std::size_t bytes);
void CoTaskMemFree(LPVOID block);
