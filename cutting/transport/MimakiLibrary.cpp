/*
 * Binds a vendor DLL at run time and wraps its two C entries in calls on C++ strings. The
 * constructor loads the module and looks both entries up once; the search and send methods each
 * test their own pointer, so a module with just one of the entries still serves that one. The
 * pointers lead into the module, which the destructor frees.
 */
#include "cutting/transport/MimakiLibrary.h"

#include <cwchar>
#include <stdexcept>

#include "cutting/transport/SystemErrorText.h"
#include "platform/win32/LastError.h"

namespace {
// The search answer's buffer, terminator included; the library is told no size.
constexpr std::size_t kSearchBufferCharacters = 4096;
}  // namespace

MimakiLibrary::MimakiLibrary(const char* fileName) : module(LoadLibraryA(fileName)) {
    if (module == nullptr)
        return;
    search = reinterpret_cast<SearchEntry>(GetProcAddress(module, "SearchForDevices"));
    send = reinterpret_cast<SendEntry>(GetProcAddress(module, "SendCommandToPrinter"));
}

MimakiLibrary::~MimakiLibrary() {
    if (module != nullptr)
        FreeLibrary(module);
}

std::vector<std::wstring> MimakiLibrary::SearchDevices() {
    if (search == nullptr)
        throw std::runtime_error("Mimaki library not loaded");
    std::wstring buffer(kSearchBufferCharacters, L'\0');
    search(buffer.data());
    // An answer that fills the buffer without a terminator is read within it.
    buffer.resize(wcsnlen(buffer.data(), kSearchBufferCharacters));
    std::vector<std::wstring> names;
    std::size_t start = 0;
    while (start <= buffer.size()) {
        std::size_t end = buffer.find(L'|', start);
        if (end == std::wstring::npos)
            end = buffer.size();
        // Empty fields are dropped: "A||B|" gives A and B, and an empty answer gives an empty
        // list.
        if (end > start)
            names.push_back(buffer.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

std::wstring MimakiLibrary::SendCommand(const std::wstring& command, const std::wstring& device) {
    if (send == nullptr)
        return L"Error: Mimaki Drived is Error";
    // Cleared first because the entry's int result is not used and the last error alone decides: a
    // code left by an earlier call would read as a failure of this one.
    SetLastError(0);
    send(command.c_str(), device.c_str());
    const DWORD code = GetLastError();
    if (code == 0)
        return L"Success!";
    const std::optional<std::wstring> text = SystemErrorText(code);
    return L"Error: " + (text ? *text : L"Unknown error (Code: " + std::to_wstring(code) + L")");
}
