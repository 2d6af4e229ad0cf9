#include "cutting/transport/SummaUsb.h"

#include <unistd.h>

#include <cctype>
#include <thread>

#include "cutting/transport/BoundedIo.h"
#include "cutting/transport/VendorModule.h"
#include "foundation/language/LanguagePack.h"
#include "platform/win32/LastError.h"

namespace {

constexpr const char* kSummaLibrary = "summausbx64.dll";
constexpr const char* kCommandPipe = "PIPE01";
constexpr const char* kStatusPipe = "PIPE02";
constexpr std::size_t kStatusAnswerBytes = 16;
constexpr std::chrono::milliseconds kStatusWait{2000};
// A piece ends at the first ';' once it holds this many characters.
constexpr std::size_t kPieceCharacters = 2048;
constexpr std::chrono::milliseconds kPiecePause{100};

using OpenFileEntry = HANDLE (*)(const char* pipe, int);

// The resolved "open_file" of the library loaded by the current call, null between calls. The
// status and send calls never run at the same time (window set-up, then one send task).
OpenFileEntry summaOpenFile = nullptr;

// Clears the slot when the call's library is freed, so it never points into an unloaded library.
struct OpenFileSlot {
    explicit OpenFileSlot(const VendorModule& library) { summaOpenFile = library.Entry<OpenFileEntry>("open_file"); }
    ~OpenFileSlot() { summaOpenFile = nullptr; }
    OpenFileSlot(const OpenFileSlot&) = delete;
    OpenFileSlot& operator=(const OpenFileSlot&) = delete;
};

// The decimal integer at the start of the answer: white space skipped, optional sign; no digits 0.
long LeadingNumber(const std::string& answer) {
    std::size_t at = 0;
    while (at < answer.size() && std::isspace(static_cast<unsigned char>(answer[at])))
        ++at;
    bool negative = false;
    if (at < answer.size() && (answer[at] == '+' || answer[at] == '-'))
        negative = answer[at++] == '-';
    long value = 0;
    for (; at < answer.size() && std::isdigit(static_cast<unsigned char>(answer[at])); ++at) {
        value = value * 10 + (answer[at] - '0');
    }
    return negative ? -value : value;
}

bool WriteInPieces(int pipe, const std::string& text) {
    std::size_t start = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const bool last = at + 1 == text.size();
        if (!last && !(at + 1 - start >= kPieceCharacters && text[at] == ';'))
            continue;
        const std::size_t size = at + 1 - start;
        if (WriteWithin(pipe, text.data() + start, size, VendorWriteStallBound()) != size)
            return false;
        std::this_thread::sleep_for(kPiecePause);
        start = at + 1;
    }
    return true;
}

}  // namespace

int GetSummaUsbStatusFrom(const char* fileName) {
    VendorModule library(fileName);
    if (!library.loaded())
        return -1;
    OpenFileSlot slot(library);
    if (summaOpenFile == nullptr)
        return -2;
    HANDLE status = summaOpenFile(kStatusPipe, 0);
    if (status == INVALID_HANDLE_VALUE)
        return -4;
    const std::optional<std::string> answer = ReadWithin(DescriptorOf(status), kStatusAnswerBytes, kStatusWait);
    close(DescriptorOf(status));
    return answer && LeadingNumber(*answer) != 0 ? 1 : -5;
}

int SendToSummaUsbFrom(const char* fileName, const std::string& text, TransportMessage* failure) {
    if (text.empty())
        return 0;
    VendorModule library(fileName);
    if (!library.loaded())
        return -1;
    OpenFileSlot slot(library);
    if (summaOpenFile == nullptr)
        return -2;
    HANDLE commands = summaOpenFile(kCommandPipe, 0);
    if (commands == INVALID_HANDLE_VALUE)
        return -3;
    HANDLE status = summaOpenFile(kStatusPipe, 0);
    if (status == INVALID_HANDLE_VALUE) {
        close(DescriptorOf(commands));
        return -4;
    }
    const bool sent = WriteInPieces(DescriptorOf(commands), text);
    const DWORD code = GetLastError();
    close(DescriptorOf(commands));
    close(DescriptorOf(status));
    if (sent)
        return 1;
    if (failure != nullptr)
        *failure = {GetLanguageText(L"MainWndDesignPromptTips"), std::to_wstring(code)};
    return -5;
}

int GetSummaUsbStatus() {
    return GetSummaUsbStatusFrom(kSummaLibrary);
}

int SendToSummaUsb(const std::string& text, TransportMessage* failure) {
    return SendToSummaUsbFrom(kSummaLibrary, text, failure);
}
