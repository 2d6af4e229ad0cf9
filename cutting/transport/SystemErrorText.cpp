/*
 * Looks an error code up in a fixed table of message texts, which is built on the first call and
 * only read afterwards.
 */
#include "cutting/transport/SystemErrorText.h"

#include <map>

std::optional<std::wstring> SystemErrorText(DWORD code) {
    // The codes a device or file call answers; others have no text here.
    static const std::map<DWORD, std::wstring> texts = {
        {1, L"Incorrect function."},
        {2, L"The system cannot find the file specified."},
        {3, L"The system cannot find the path specified."},
        {5, L"Access is denied."},
        {6, L"The handle is invalid."},
        {8, L"Not enough memory resources are available to process this command."},
        {13, L"The data is invalid."},
        {14, L"Not enough memory resources are available to complete this operation."},
        {21, L"The device is not ready."},
        {29, L"The system cannot write to the specified device."},
        {30, L"The system cannot read from the specified device."},
        {31, L"A device attached to the system is not functioning."},
        {87, L"The parameter is incorrect."},
        {121, L"The semaphore timeout period has expired."},
        {1167, L"The device is not connected."},
        {1460, L"This operation returned because the timeout period expired."},
    };
    const auto found = texts.find(code);
    // An unlisted code gives an empty optional, not an empty string, so that
    // MimakiLibrary::SendCommand can put in its own text with the number, such as "Unknown error
    // (Code: 2000)".
    if (found == texts.end())
        return std::nullopt;
    // The line end is added here, so table entries must not carry one: 5 gives "Access is
    // denied.\r\n".
    return found->second + L"\r\n";
}
