/*
 * Checks how CUsbIF matches registered machines to USB interface paths and then opens, writes to
 * and closes them by table index. Tests put paths into a FakeUsbState, the fixture installs a
 * backend that answers from it, and EnumDevices fills UsbDeviceTable with the devices and
 * AvailableDeviceMap with the machines on offer. Both are shared by the whole process, as is the
 * table of registered machines. The tests construct CUsbIF, then register machines, then
 * enumerate, then open. The last test runs on the real backend.
 */
#include "cutting/transport/CUsbIF.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "cutting/transport/CuttingDevice.h"
#include "cutting/transport/LibusbBackend.h"
#include "cutting/transport/UsbDeviceTable.h"
#include "cutting/transport/UsbInterfaceClasses.h"
#include "platform/win32/LastError.h"

namespace {

using namespace std::chrono_literals;

// What the fake USB stack holds and what it saw; shared with its connections.
struct FakeUsbState {
    std::map<std::wstring, std::vector<std::wstring>> pathsByClass;  // by GuidText; a missing class has no set
    std::vector<std::wstring> opened;
    std::size_t acceptBytes = SIZE_MAX;  // bytes a connection takes before it stops
    bool neverCompletes = false;
    std::chrono::milliseconds lastBound{0};  // the bound of the last write
    // Raised and lowered by the connection's constructor and destructor, so zero proves that
    // closing a device destroyed its connection.
    int liveConnections = 0;
    std::string received;
};

class FakeConnection : public UsbConnection {
public:
    // The state is held jointly by the fixture, the backend and each connection, so the
    // destructor's count stays valid in whatever order they go.
    explicit FakeConnection(std::shared_ptr<FakeUsbState> state) : state_(std::move(state)) {
        ++state_->liveConnections;
    }
    ~FakeConnection() override { --state_->liveConnections; }
    std::size_t BulkWrite(const BYTE* data, std::size_t size, std::chrono::milliseconds bound) override {
        state_->lastBound = bound;
        if (state_->neverCompletes) {
            std::this_thread::sleep_for(bound);  // the stack cancels the transfer at the bound
            // The code is read back in a test as the text of LastFailure, so it must be set before
            // returning.
            SetLastError(1460);
            return 0;
        }
        // With 1000 bytes offered and acceptBytes at 600, 600 are kept and returned and an error
        // is set; the default takes everything.
        const std::size_t taken = std::min(size, state_->acceptBytes);
        state_->received.append(reinterpret_cast<const char*>(data), taken);
        if (taken < size)
            SetLastError(31);
        return taken;
    }

private:
    std::shared_ptr<FakeUsbState> state_;
};

class FakeUsbBackend : public UsbBackend {
public:
    explicit FakeUsbBackend(std::shared_ptr<FakeUsbState> state) : state_(std::move(state)) {}
    // A class with no entry gives no value, which is distinct from a class whose list of paths is
    // empty.
    std::optional<std::vector<std::wstring>> InterfacePaths(const GUID& interfaceClass) override {
        const auto found = state_->pathsByClass.find(GuidText(interfaceClass));
        if (found == state_->pathsByClass.end())
            return std::nullopt;
        return found->second;
    }
    std::unique_ptr<UsbConnection> Open(const std::wstring& path) override {
        // Recorded before the search, so that refused openings are counted too.
        state_->opened.push_back(path);
        // Takes off the backslash that the caller appends. A path passed without one would lose a
        // real character and match nothing. The search runs at opening time, so emptying
        // pathsByClass acts like pulling the plug.
        const std::wstring device = path.substr(0, path.size() - 1);
        for (const auto& [guid, paths] : state_->pathsByClass) {
            for (const std::wstring& known : paths) {
                if (known == device)
                    return std::make_unique<FakeConnection>(state_);
            }
        }
        return nullptr;
    }

private:
    std::shared_ptr<FakeUsbState> state_;
};

const std::wstring kPrinterClass = GuidText(GUID_DEVINTERFACE_USBPRINT);
const std::wstring kDeviceClass = GuidText(GUID_DEVINTERFACE_USB_DEVICE);

std::wstring DevicePath(const std::wstring& ids, const std::wstring& place, const std::wstring& guidText) {
    return L"\\\\?\\usb#" + ids + L"#" + place + L"#" + guidText;
}

// The port index and USB detail keep their defaults here, because EnumDevices is what fills them
// in.
CuttingDevice Machine(const std::wstring& vid, const std::wstring& pid, const std::wstring& name) {
    CuttingDevice machine;
    machine.vid = vid;
    machine.pid = pid;
    machine.name = name;
    machine.machineType = 1;
    return machine;
}

class CUsbIFTest : public ::testing::Test {
protected:
    void SetUp() override {
        state = std::make_shared<FakeUsbState>();
        SetUsbBackend(std::make_unique<FakeUsbBackend>(state));
    }
    // Removes the fake so that it does not stay installed for tests outside this fixture.
    void TearDown() override { SetUsbBackend(nullptr); }

    std::shared_ptr<FakeUsbState> state;
};

}  // namespace

TEST_F(CUsbIFTest, ADeviceSeenThroughTwoClassesIsOfferedOnce) {
    const std::wstring printerPath = DevicePath(L"vid_0403&pid_6001", L"1-2", kPrinterClass);
    const std::wstring devicePath = DevicePath(L"vid_0403&pid_6001", L"1-2", kDeviceClass);
    state->pathsByClass = {{kPrinterClass, {printerPath}}, {kDeviceClass, {devicePath}}};
    CUsbIF usb;
    RegisteredDeviceTable().push_back(Machine(L"0403", L"6001", L"力宇"));
    // The result counts table slots, not machines. The two paths differ only in their class, so
    // the machine is offered once, under the printer path in slot 0.
    EXPECT_EQ(usb.EnumDevices(), 2);
    EXPECT_EQ(UsbDeviceTable[0].devicePath, printerPath);
    EXPECT_EQ(UsbDeviceTable[1].devicePath, devicePath);
    ASSERT_EQ(AvailableDeviceMap().size(), 1u);
    const CuttingDevice& offered = AvailableDeviceMap().at(printerPath);
    EXPECT_EQ(offered.name, L"力宇");
    EXPECT_EQ(offered.portIndex, 0);
    // The three numbers are the leading fields of the printer class GUID, written one after
    // another without a separator: 685215661, 23058 and 4561.
    EXPECT_EQ(offered.usbDetail, L"685215661230584561");  // 0x28D78FAD, 0x5A12, 0x11D1 in decimal
}

TEST_F(CUsbIFTest, MachinesSharingIdsAndIdenticalDevicesGetEntriesOfTheirOwn) {
    const std::wstring first = DevicePath(L"vid_0403&pid_6001", L"1-2", kDeviceClass);
    const std::wstring second = DevicePath(L"vid_0403&pid_6001", L"1-3", kDeviceClass);
    state->pathsByClass = {{kDeviceClass, {first}}};
    {
        CUsbIF usb;
        RegisteredDeviceTable() = {Machine(L"0403", L"6001", L"力宇"), Machine(L"0403", L"6001", L"力宇 Pro")};
        EXPECT_EQ(usb.EnumDevices(), 1);
        ASSERT_EQ(AvailableDeviceMap().size(), 2u);
        EXPECT_EQ(AvailableDeviceMap().at(first).name, L"力宇");
        // Two machines fit the one device, so the second gets the path with "0" appended as its
        // key. Both keep port index 0, because either one opens the same slot.
        EXPECT_EQ(AvailableDeviceMap().at(first + L"0").name, L"力宇 Pro");
        EXPECT_EQ(AvailableDeviceMap().at(first + L"0").portIndex, 0);
    }
    // Now one machine fits two devices. Each has a path of its own, so no suffix is needed and the
    // port indexes differ.
    state->pathsByClass = {{kDeviceClass, {first, second}}};
    CUsbIF usb;
    RegisteredDeviceTable() = {Machine(L"0403", L"6001", L"力宇")};
    EXPECT_EQ(usb.EnumDevices(), 2);
    ASSERT_EQ(AvailableDeviceMap().size(), 2u);
    EXPECT_EQ(AvailableDeviceMap().at(first).portIndex, 0);
    EXPECT_EQ(AvailableDeviceMap().at(second).portIndex, 1);
}

TEST_F(CUsbIFTest, TheTableHoldsEightDevicesAndTheNinthIsIgnored) {
    std::vector<std::wstring> paths;
    for (int n = 1; n <= 9; ++n)
        paths.push_back(DevicePath(L"vid_0403&pid_6001", L"1-" + std::to_wstring(n), kDeviceClass));
    state->pathsByClass = {{kDeviceClass, paths}};
    CUsbIF usb;
    RegisteredDeviceTable() = {Machine(L"0403", L"6001", L"力宇")};
    EXPECT_EQ(usb.EnumDevices(), 8);
    // Slots follow the order in which the backend lists the paths, and the port index of each
    // offered machine is its slot.
    for (int n = 0; n < 8; ++n) {
        EXPECT_EQ(UsbDeviceTable[n].devicePath, paths[n]);
        EXPECT_EQ(AvailableDeviceMap().at(paths[n]).portIndex, n);
    }
    EXPECT_EQ(AvailableDeviceMap().size(), 8u);
    EXPECT_EQ(AvailableDeviceMap().count(paths[8]), 0u);
}

TEST_F(CUsbIFTest, IdsMatchTheCharactersOfThePathExactlyAndWithinIt) {
    struct Case {
        std::wstring path;
        std::wstring vid, pid;
        int count;
    };
    const std::wstring longPlace(300, L'x');
    const std::wstring base = DevicePath(L"vid_04b8&pid_0e03", L"1-2", kDeviceClass);
    // The letter case counts in the vid_ and pid_ markers as well as in the ids. The last three
    // paths end early or lack a part, so the search has to stop at the end of the text. The padded
    // path needs base to be shorter than 255 characters, or the subtraction would wrap.
    const std::vector<Case> cases = {
        {base, L"04b8", L"0e03", 1},
        {base, L"04B8", L"0E03", 0},     // upper case does not match
        {base, L"04b8XYZ", L"0e03", 1},  // at most four characters compared
        {DevicePath(L"VID_04b8&PID_0e03", L"1-2", kDeviceClass), L"04b8", L"0e03", 0},
        {DevicePath(L"vid_04b8&pid_0e03", longPlace, kDeviceClass), L"04b8", L"0e03", 0},  // too long
        {base + std::wstring(255 - base.size(), L'x'), L"04b8", L"0e03", 1},               // 255 characters fit
        {L"\\\\?\\usb#vid_04b8&pid_0e", L"04b8", L"0e03", 0},                              // ends inside the product id
        {L"usb#pid_0e03&vid", L"04b8", L"0e03", 0},
        {L"usb#vid_04b8", L"04b8", L"0e03", 0},
    };
    for (const Case& c : cases) {
        // Cut to 60 characters so that the long paths do not flood the trace.
        SCOPED_TRACE(c.path.substr(0, 60));
        state->pathsByClass = {{kDeviceClass, {c.path}}};
        CUsbIF usb;
        RegisteredDeviceTable() = {Machine(c.vid, c.pid, L"Graphtec")};
        EXPECT_EQ(usb.EnumDevices(), c.count);
        EXPECT_EQ(AvailableDeviceMap().size(), static_cast<std::size_t>(c.count));
    }
}

TEST_F(CUsbIFTest, OpenWriteCloseUseThePathWithOneBackslashAndReleaseTheHandle) {
    const std::wstring path = DevicePath(L"vid_0403&pid_6001", L"1-2", kDeviceClass);
    state->pathsByClass = {{kDeviceClass, {path}}};
    CUsbIF usb;
    RegisteredDeviceTable() = {Machine(L"0403", L"6001", L"力宇")};
    ASSERT_EQ(usb.EnumDevices(), 1);

    const std::string text = "IN;PU0,0;PD4000,0;PU;";
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(usb.OpenDevice(0));
        // The length goes in as the bytes to send and comes back as the bytes written, so it is
        // set afresh for each write.
        uint32_t length = static_cast<uint32_t>(text.size());
        EXPECT_TRUE(usb.WriteDevice(0, reinterpret_cast<const BYTE*>(text.data()), length));
        EXPECT_EQ(length, text.size());
        EXPECT_TRUE(usb.CloseDevice(0));
        EXPECT_EQ(state->liveConnections, 0);
    }
    // Two rounds are needed here: had the backslash been added to the table entry itself, the
    // second opening would carry two.
    EXPECT_EQ(state->opened, (std::vector<std::wstring>{path + L"\\", path + L"\\"}));
    EXPECT_EQ(UsbDeviceTable[0].devicePath, path);
    EXPECT_EQ(state->received, text + text);

    uint32_t length = 3;
    EXPECT_FALSE(usb.WriteDevice(0, reinterpret_cast<const BYTE*>("IN;"), length));  // nothing open
    // Closing a slot with nothing open still succeeds.
    EXPECT_TRUE(usb.CloseDevice(0));
    // Indexes -1 and 8 lie outside the eight slots, while 1 and 7 lie inside but hold no device.
    // The unchanged count of openings below shows that none of them reached the backend.
    for (int index : {-1, 1, 7, 8}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(usb.OpenDevice(index));
        EXPECT_FALSE(usb.WriteDevice(index, reinterpret_cast<const BYTE*>("IN;"), length));
    }
    EXPECT_EQ(state->opened.size(), 2u);
}

TEST_F(CUsbIFTest, AWriteThatStopsPartWayOrNeverCompletesFails) {
    const std::wstring path = DevicePath(L"vid_0403&pid_6001", L"1-2", kDeviceClass);
    state->pathsByClass = {{kDeviceClass, {path}}};
    CUsbIF usb;
    RegisteredDeviceTable() = {Machine(L"0403", L"6001", L"力宇")};
    ASSERT_EQ(usb.EnumDevices(), 1);
    ASSERT_TRUE(usb.OpenDevice(0));
    const std::string text(1000, ';');

    state->acceptBytes = 600;
    uint32_t length = static_cast<uint32_t>(text.size());
    EXPECT_FALSE(usb.WriteDevice(0, reinterpret_cast<const BYTE*>(text.data()), length));
    // A short write fails as a whole, yet the length still tells the caller how much went out.
    EXPECT_EQ(length, 600u);
    EXPECT_EQ(usb.LastFailure().text, L"31");
    EXPECT_EQ(usb.LastFailure().title, L"错误");

    state->acceptBytes = SIZE_MAX;
    state->neverCompletes = true;
    usb.SetTransferBound(200ms);
    // The failed write above left 600 here.
    length = static_cast<uint32_t>(text.size());
    EXPECT_FALSE(usb.WriteDevice(0, reinterpret_cast<const BYTE*>(text.data()), length));
    EXPECT_EQ(state->lastBound, 200ms);  // the transfer was cancelled at that bound
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(usb.LastFailure().text, L"1460");
    EXPECT_TRUE(usb.CloseDevice(0));
    EXPECT_EQ(state->liveConnections, 0);
}

TEST_F(CUsbIFTest, AMissingDeviceCannotBeOpened) {
    const std::wstring path = DevicePath(L"vid_0403&pid_6001", L"1-2", kDeviceClass);
    state->pathsByClass = {{kDeviceClass, {path}}};
    CUsbIF usb;
    RegisteredDeviceTable() = {Machine(L"0403", L"6001", L"力宇")};
    ASSERT_EQ(usb.EnumDevices(), 1);
    // The table still lists the device because nothing enumerates again, so the refusal comes from
    // the backend at opening.
    state->pathsByClass.clear();  // unplugged
    EXPECT_FALSE(usb.OpenDevice(0));
    uint32_t length = 3;
    EXPECT_FALSE(usb.WriteDevice(0, reinterpret_cast<const BYTE*>("IN;"), length));
}

// The real stack: whatever this machine has, enumeration ends and finds no unregistered machine.
TEST(LibusbBackend, EnumeratesThisMachineWithoutRegisteredMachines) {
    SetUsbBackend(nullptr);
    CUsbIF usb;
    // Zero follows from no machine being registered, whatever is plugged in, and it leaves slot 0
    // empty for the opening below.
    EXPECT_EQ(usb.EnumDevices(), 0);
    EXPECT_TRUE(AvailableDeviceMap().empty());
    EXPECT_FALSE(usb.OpenDevice(0));
}
