// Stands in for "summausbx64.dll": "open_file" hands out one end of a packet socket pair per pipe;
// the status pipe holds the scripted answer, the command pipe's far end is read by the test.
// Built without "open_file" (FAKE_WITHOUT_OPEN) for the missing-entry case.
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/win32/WinDef.h"

namespace {
bool commandPipeOpens = true;
bool statusPipeOpens = true;
bool commandFarEndReads = true;
std::string statusAnswer;
// The far ends are polled by the test while a sending thread opens the pipes.
std::atomic<int> commandFarEnd{-1};
std::atomic<int> statusFarEnd{-1};
int opens = 0;

HANDLE PairEnd(std::atomic<int>& farEnd) {
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET, 0, ends) != 0)
        return INVALID_HANDLE_VALUE;
    const int old = farEnd.exchange(ends[1]);
    if (old >= 0)
        close(old);
    return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(ends[0]));
}
}  // namespace

extern "C" {

#ifndef FAKE_WITHOUT_OPEN
HANDLE open_file(const char* pipe, int) {
    ++opens;
    if (std::strcmp(pipe, "PIPE01") == 0) {
        if (!commandPipeOpens)
            return INVALID_HANDLE_VALUE;
        HANDLE near = PairEnd(commandFarEnd);
        if (!commandFarEndReads)
            shutdown(commandFarEnd, SHUT_RD);
        return near;
    }
    if (std::strcmp(pipe, "PIPE02") == 0 && statusPipeOpens) {
        HANDLE near = PairEnd(statusFarEnd);
        if (!statusAnswer.empty())
            send(statusFarEnd, statusAnswer.data(), statusAnswer.size(), 0);
        return near;
    }
    return INVALID_HANDLE_VALUE;
}
#endif

// Test controls.
void FakeSummaScript(int commandOk, int statusOk, int commandReads, const char* answer) {
    commandPipeOpens = commandOk != 0;
    statusPipeOpens = statusOk != 0;
    commandFarEndReads = commandReads != 0;
    statusAnswer = answer;
    opens = 0;
}
int FakeSummaOpens() {
    return opens;
}
int FakeSummaCommandFarEnd() {
    return commandFarEnd;
}
int FakeSummaStatusFarEnd() {
    return statusFarEnd;
}
}
