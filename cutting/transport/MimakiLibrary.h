// The binding of the Mimaki cutters' library "mkp.dll": device search and command sending.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/Module.h"

class MimakiLibrary {
public:
    // Loads "mkp.dll" (tests name a stand-in) and resolves its two entries; each may stay null.
    explicit MimakiLibrary(const char* fileName = "mkp.dll");
    ~MimakiLibrary();
    MimakiLibrary(const MimakiLibrary&) = delete;
    MimakiLibrary& operator=(const MimakiLibrary&) = delete;

    // The names of the connected devices. Throws std::runtime_error("Mimaki library not loaded")
    // without the search entry.
    std::vector<std::wstring> SearchDevices();
    // "Success!" when the library left the last error at 0; else "Error: " and the error's text.
    std::wstring SendCommand(const std::wstring& command, const std::wstring& device);

private:
    using SearchEntry = int (*)(wchar_t* names);
    using SendEntry = int (*)(const wchar_t* command, const wchar_t* device);

    HMODULE module = nullptr;
    SearchEntry search = nullptr;
    SendEntry send = nullptr;
};
