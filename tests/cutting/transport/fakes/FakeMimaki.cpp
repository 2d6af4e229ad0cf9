// Stands in for "mkp.dll": answers the device search as scripted and records every command,
// leaving the scripted code as the thread's last error.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/win32/LastError.h"

namespace {
std::wstring searchAnswer;  // copied into the caller's buffer as is, terminator or not
DWORD sendError = 0;
int sendResult = 0;
std::vector<std::wstring> commands, devices;
}  // namespace

extern "C" {

int SearchForDevices(wchar_t* names) {
    std::copy(searchAnswer.begin(), searchAnswer.end(), names);
    return 7;
}

int SendCommandToPrinter(const wchar_t* command, const wchar_t* device) {
    commands.emplace_back(command);
    devices.emplace_back(device);
    SetLastError(sendError);
    return sendResult;
}

// Test controls.
void FakeMimakiScript(const wchar_t* answer, std::size_t length, DWORD error, int result) {
    searchAnswer.assign(answer, length);
    sendError = error;
    sendResult = result;
    commands.clear();
    devices.clear();
}
std::size_t FakeMimakiSentCount() {
    return commands.size();
}
const wchar_t* FakeMimakiCommand(std::size_t index) {
    return commands.at(index).c_str();
}
const wchar_t* FakeMimakiDevice(std::size_t index) {
    return devices.at(index).c_str();
}
}
