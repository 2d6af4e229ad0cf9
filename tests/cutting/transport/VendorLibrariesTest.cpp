#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cutting/transport/GunnerUsb.h"
#include "cutting/transport/MimakiLibrary.h"
#include "cutting/transport/SummaUsb.h"
#include "cutting/transport/VendorModule.h"
#include "platform/win32/Module.h"

// The stand-in libraries are built beside this program (CMakeLists.txt): "mkp.dll",
// "GunnerUsb_64.dll" and "summausbx64.dll" by the names the program loads, and variants that
// lack an entry. "absent.dll" does not exist.

namespace {

using namespace std::chrono_literals;

// Keeps a stand-in loaded for the test, so its script survives the wrappers' own loads and frees.
class StandIn {
public:
    explicit StandIn(const char* name) : name_(name), module_(LoadLibraryA(name)) {}
    ~StandIn() {
        // Null after ReleaseLast, which has already given up this load.
        if (module_ != nullptr)
            FreeLibrary(module_);
    }
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    template <typename Function> Function Control(const char* entry) const {
        auto function = reinterpret_cast<Function>(GetProcAddress(module_, entry));
        EXPECT_NE(function, nullptr) << entry;
        return function;
    }
    // True when ours was the last load, that is, the wrappers freed every load of their own.
    bool ReleaseLast() {
        // Gives up the test's load first, then asks whether the module is still there. Pointers
        // obtained from Control must not be called after this.
        const bool freed = FreeLibrary(module_) != FALSE;
        module_ = nullptr;
        return freed && GetModuleHandleA(name_) == nullptr;
    }

private:
    const char* name_;
    HMODULE module_;
};

struct Packet {
    std::string bytes;
    std::chrono::steady_clock::time_point arrived;
};

// Packets from a far end until it reports end of file (the handle was closed) or a second passes.
std::vector<Packet> ReadPackets(int fd, bool* closed = nullptr) {
    std::vector<Packet> packets;
    if (closed)
        *closed = false;
    for (;;) {
        pollfd entry{fd, POLLIN, 0};
        // The second is counted anew for each packet. Running out of time returns what has come so
        // far and leaves closed false.
        if (poll(&entry, 1, 1000) <= 0)
            return packets;
        // Must hold the largest packet expected, since a packet socket drops the part that does
        // not fit.
        std::string buffer(64 * 1024, '\0');
        const ssize_t count = recv(fd, buffer.data(), buffer.size(), 0);
        if (count <= 0) {
            // Zero means the other end was closed; a negative count is an error and does not count
            // as closed.
            if (closed)
                *closed = count == 0;
            return packets;
        }
        buffer.resize(static_cast<std::size_t>(count));
        packets.push_back({buffer, std::chrono::steady_clock::now()});
    }
}

}  // namespace

TEST(MimakiLibrary, SearchAnswersSplitIntoNames) {
    StandIn mimaki("mkp.dll");
    auto script = mimaki.Control<void (*)(const wchar_t*, std::size_t, DWORD, int)>("FakeMimakiScript");
    struct Case {
        std::wstring answer;
        std::vector<std::wstring> names;
    };
    const std::wstring full(4096, L'M');  // fills the buffer, no terminator
    // Empty parts give no name, so "|CG-60SRIII|" yields one. The answer with a terminator inside
    // needs its length of 7 spelled out, or the string would be cut at the terminator before the
    // test began.
    const std::vector<Case> cases = {
        {L"CG-60SRIII|CG-130FXII", {L"CG-60SRIII", L"CG-130FXII"}},
        {L"CG-60SRIII||CG-130FXII", {L"CG-60SRIII", L"CG-130FXII"}},
        {L"|CG-60SRIII|", {L"CG-60SRIII"}},
        {std::wstring(L"A|B\0C|D", 7), {L"A", L"B"}},  // the terminator ends the list
        {L"", {}},
        {full, {full}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.answer.size() << " characters");
        script(c.answer.data(), c.answer.size(), 0, 0);
        MimakiLibrary library;
        EXPECT_EQ(library.SearchDevices(), c.names);
    }
}

TEST(MimakiLibrary, SendOutcomeFollowsTheLastErrorNotTheResult) {
    StandIn mimaki("mkp.dll");
    auto script = mimaki.Control<void (*)(const wchar_t*, std::size_t, DWORD, int)>("FakeMimakiScript");
    auto sentCount = mimaki.Control<std::size_t (*)()>("FakeMimakiSentCount");
    auto command = mimaki.Control<const wchar_t* (*)(std::size_t)>("FakeMimakiCommand");
    auto device = mimaki.Control<const wchar_t* (*)(std::size_t)>("FakeMimakiDevice");
    struct Case {
        DWORD error;
        int result;
        std::wstring outcome;
    };
    // The second row succeeds although the call returned -1, and the third fails although it
    // returned 1: the last error decides. Texts for known errors end in a line break, the one for
    // an unknown code does not.
    const Case cases[] = {
        {0, 0, L"Success!"},
        {0, -1, L"Success!"},
        {5, 1, L"Error: Access is denied.\r\n"},
        {1167, 1, L"Error: The device is not connected.\r\n"},
        {987654, 1, L"Error: Unknown error (Code: 987654)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Also clears the record, so the send below is entry 0 and the count is 1 in every round.
        script(L"", 0, c.error, c.result);
        MimakiLibrary library;
        EXPECT_EQ(library.SendCommand(L"IN;PU0,0;PD400,0;", L"CG-60SRIII"), c.outcome);
        ASSERT_EQ(sentCount(), 1u);
        EXPECT_STREQ(command(0), L"IN;PU0,0;PD400,0;");
        EXPECT_STREQ(device(0), L"CG-60SRIII");
    }
    EXPECT_TRUE(mimaki.ReleaseLast());  // the bindings freed the library with themselves
}

TEST(MimakiLibrary, WithoutTheLibrarySearchThrowsAndSendAnswersTheError) {
    // Construction with a missing library does not throw; the failure shows at the first use.
    MimakiLibrary library("absent.dll");
    try {
        library.SearchDevices();
        // Leaves the test at once, so the send below is checked only when the search has thrown.
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Mimaki library not loaded");
    }
    EXPECT_EQ(library.SendCommand(L"IN;", L"CG-60SRIII"), L"Error: Mimaki Drived is Error");
}

TEST(GunnerUsb, EachFailedStepGivesItsCodeAndReleasesWhatItHeld) {
    StandIn gunner("GunnerUsb_64.dll");
    auto script = gunner.Control<void (*)(int, int, int)>("FakeGunnerScript");
    auto opens = gunner.Control<int (*)()>("FakeGunnerOpens");
    auto farEnd = gunner.Control<int (*)()>("FakeGunnerFarEnd");
    struct Case {
        const char* library;
        bool openOk;
        int status;
        int code;
    };
    // The codes follow the order of the steps: library -1, open entry -2, status entry -3, handle
    // -4, then -5 to -8 for the machine status. Status 1 alone lets the text go out.
    const Case cases[] = {
        {"absent.dll", true, 1, -1},        {"GunnerNoOpen.dll", true, 1, -2},  {"GunnerNoStatus.dll", true, 1, -3},
        {"GunnerUsb_64.dll", false, 1, -4}, {"GunnerUsb_64.dll", true, -1, -5}, {"GunnerUsb_64.dll", true, 0, -6},
        {"GunnerUsb_64.dll", true, 3, -7},  {"GunnerUsb_64.dll", true, 2, -8},  {"GunnerUsb_64.dll", true, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.library << " open " << c.openOk << " status " << c.status);
        script(c.openOk, c.status, 0);
        EXPECT_EQ(GetGunnerUsbStatusFrom(c.library), c.code);
        // A send meets the same checks as the status query, so both must give the same code.
        const int sendCode = SendToGunnerUsbFrom(c.library, "IN;PU0,0;PD800,0;");
        EXPECT_EQ(sendCode, c.code);
        // The counters and the far end belong to "GunnerUsb_64.dll", so rows with another library
        // leave them untouched, and a refused open makes no socket pair.
        if (std::string(c.library) == "GunnerUsb_64.dll" && c.openOk) {
            // One open for the status query and one for the send; the far end read below is that
            // of the later one.
            EXPECT_EQ(opens(), 2);
            bool closed = false;
            const std::vector<Packet> packets = ReadPackets(farEnd(), &closed);
            EXPECT_TRUE(closed);  // the handle was closed
            EXPECT_EQ(packets.size(), c.code == 1 ? 1u : 0u);
            if (!packets.empty()) {
                EXPECT_EQ(packets.front().bytes, "IN;PU0,0;PD800,0;");
            }
        }
    }
    EXPECT_TRUE(gunner.ReleaseLast());
}

TEST(GunnerUsb, AWriteThatDoesNotGoOutWholeIsAFailedSend) {
    StandIn gunner("GunnerUsb_64.dll");
    // The far end is not read and the send buffer is asked to be 4096 bytes, so 256 KiB cannot all
    // go out.
    gunner.Control<void (*)(int, int, int)>("FakeGunnerScript")(true, 1, 4096);
    // The bound outlasts the call, so it is set to 5000 ms again at the end for the tests that
    // follow.
    SetVendorWriteStallBound(300ms);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(SendToGunnerUsb(std::string(256 * 1024, ';')), -10);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    SetVendorWriteStallBound(5000ms);
}

TEST(SummaUsb, ALongTextGoesOutInPiecesEndedAtASemicolonWithPauses) {
    StandIn summa("summausbx64.dll");
    summa.Control<void (*)(int, int, int, const char*)>("FakeSummaScript")(true, true, true, "1");
    auto farEnd = summa.Control<int (*)()>("FakeSummaCommandFarEnd");
    std::string text(5000, 'X');
    // A piece ends at the first ';' once it has 2048 characters. The first therefore runs to index
    // 2099 (2100 characters), the second to index 4499 (2400), and the remaining 500 go out
    // without a ';'.
    text[2099] = ';';  // characters 2100 and 4500
    text[4499] = ';';
    text[10] = ';';  // before 2048 characters a ';' ends nothing

    std::vector<Packet> packets;
    bool closed = false;
    const auto start = std::chrono::steady_clock::now();
    int result = 0;
    // Sending on a second thread lets the packets be timed as they arrive. Nothing before the join
    // may leave the test, because destroying a thread that is not joined ends the program.
    std::thread sender([&] { result = SendToSummaUsb(text); });
    // The pipe exists once the call has opened it.
    while (farEnd() < 0 && std::chrono::steady_clock::now() - start < 60s)
        std::this_thread::sleep_for(1ms);
    packets = ReadPackets(farEnd(), &closed);
    // The result is written by the sender without a lock, so it may be read only after this.
    sender.join();
    const auto finished = std::chrono::steady_clock::now();

    EXPECT_EQ(result, 1);
    ASSERT_EQ(packets.size(), 3u);
    EXPECT_EQ(packets[0].bytes, text.substr(0, 2100));
    EXPECT_EQ(packets[1].bytes, text.substr(2100, 2400));
    EXPECT_EQ(packets[2].bytes, text.substr(4500));
    // Arrival times are taken by a reader that may run late, so each is bounded from the
    // start: a piece arrives no earlier than the pauses sent before it.
    EXPECT_GE(packets[1].arrived - start, 95ms);
    // Two pauses of at least 95 ms come before the third piece, and three before the call returns.
    EXPECT_GE(packets[2].arrived - start, 190ms);
    EXPECT_GE(finished - start, 285ms);  // a pause after the last piece too
    EXPECT_TRUE(closed);
}

TEST(SummaUsb, SendFailuresGiveTheirCodes) {
    StandIn summa("summausbx64.dll");
    auto script = summa.Control<void (*)(int, int, int, const char*)>("FakeSummaScript");
    auto opens = summa.Control<int (*)()>("FakeSummaOpens");
    auto commandFarEnd = summa.Control<int (*)()>("FakeSummaCommandFarEnd");

    script(true, true, true, "1");
    // An empty text gives 0 before the library is touched: the absent library gives 0 as well, and
    // no pipe is opened.
    EXPECT_EQ(SendToSummaUsb(""), 0);
    EXPECT_EQ(SendToSummaUsbFrom("absent.dll", ""), 0);
    EXPECT_EQ(opens(), 0);
    EXPECT_EQ(SendToSummaUsbFrom("absent.dll", "IN;"), -1);
    EXPECT_EQ(SendToSummaUsbFrom("SummaNoOpen.dll", "IN;"), -2);

    script(false, true, true, "1");
    EXPECT_EQ(SendToSummaUsb("IN;"), -3);
    // The status pipe refuses while the command pipe opens, so the send must close the command
    // pipe without having written to it.
    script(true, false, true, "1");
    EXPECT_EQ(SendToSummaUsb("IN;"), -4);
    bool closed = false;
    EXPECT_TRUE(ReadPackets(commandFarEnd(), &closed).empty());
    EXPECT_TRUE(closed);  // the command pipe was closed again

    script(true, true, false, "1");  // the command pipe takes nothing
    TransportMessage failure;
    EXPECT_EQ(SendToSummaUsb("IN;PU0,0;", &failure), -5);
    EXPECT_EQ(failure.title, L"NoName");  // no language pack loaded
    EXPECT_EQ(failure.text, L"29");       // ERROR_WRITE_FAULT
    EXPECT_TRUE(summa.ReleaseLast());
}

TEST(SummaUsb, StatusAnswersAreParsedWithinSixteenBytes) {
    StandIn summa("summausbx64.dll");
    auto script = summa.Control<void (*)(int, int, int, const char*)>("FakeSummaScript");
    struct Case {
        const char* answer;
        int code;
    };
    // A leading number other than zero gives 1, even a negative one or one followed by text; zero
    // or no number gives -5. In the last row the sixteen bytes that are read are all zeros.
    const Case cases[] = {
        {"1", 1},
        {"0", -5},
        {"  42 ready", 1},
        {"-3", 1},
        {"ready", -5},
        {"0000000000000012", 1},    // exactly 16 bytes
        {"00000000000000001", -5},  // the 17th byte is not read
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        script(true, true, true, c.answer);
        EXPECT_EQ(GetSummaUsbStatus(), c.code);
    }
    script(true, false, true, "1");
    EXPECT_EQ(GetSummaUsbStatus(), -4);
    EXPECT_EQ(GetSummaUsbStatusFrom("absent.dll"), -1);
    EXPECT_EQ(GetSummaUsbStatusFrom("SummaNoOpen.dll"), -2);
    EXPECT_TRUE(summa.ReleaseLast());
}
