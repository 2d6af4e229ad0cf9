/*
 * Checks how serial ports are listed, using a temporary sysfs tree, a temporary dev folder and
 * pseudo-terminals in place of the machine's own hardware. The fixture builds the tree, points
 * CPortEnumerator at it and sets a pretended system version. The version decides which listing
 * method runs, while the search places and environment variables decide what it finds. These
 * settings belong to the whole process, so TearDown puts the first two back and the tests that set
 * a variable clear it at their end.
 */
#include "cutting/transport/CPortEnumerator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "PseudoTerminal.h"
#include "cutting/transport/CSerialChannel.h"
#include "cutting/transport/SystemVersion.h"
#include "foundation/text/TextConvert.h"
#include "tests/support/TestFolder.h"

namespace fs = std::filesystem;

namespace {

// The parent folders come first because an ofstream creates none and would fail without a word,
// leaving the attribute out of the tree. The text ends with a newline, yet the expected names have
// none, so the reader has to strip it.
void WriteAttribute(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text << "\n";
}

// A sysfs tree as the kernel lays it out for a standard UART, an absent UART, a console, an FTDI
// adapter and a CDC plotter, and a /dev folder whose ttyUSB0 is a pseudo-terminal.
class CPortEnumeratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path root = folder.path();
        const fs::path tty = root / "sys/class/tty";
        const fs::path devices = root / "sys/devices";
        fs::create_directories(tty);
        fs::create_directories(root / "dev");

        fs::create_directories(devices / "platform/serial8250/tty");
        // Both names link to one device folder, so the link alone cannot tell a real port from an
        // absent one; that rests on the type attribute written below.
        for (const char* name : {"ttyS0", "ttyS1"}) {
            fs::create_directories(tty / name);
            fs::create_directory_symlink(devices / "platform/serial8250", tty / name / "device");
        }
        WriteAttribute(tty / "ttyS0/type", "4");
        WriteAttribute(tty / "ttyS1/type", "0");               // no UART there
        fs::create_directories(tty / "tty0");                  // a console: no device
        WriteAttribute(tty / "console/active", "tty0 ttyS0");  // the kernel's console writes to ttyS0

        const fs::path ftdi = devices / "pci0000:00/0000:00:14.0/usb1/1-2";
        WriteAttribute(ftdi / "idVendor", "0403");
        WriteAttribute(ftdi / "idProduct", "6001");
        WriteAttribute(ftdi / "product", "USB Serial Port");
        fs::create_directories(ftdi / "1-2:1.0/ttyUSB0");
        fs::create_directories(tty / "ttyUSB0");
        fs::create_directory_symlink(ftdi / "1-2:1.0/ttyUSB0", tty / "ttyUSB0/device");

        const fs::path cdc = devices / "pci0000:00/0000:00:14.0/usb1/1-3";
        WriteAttribute(cdc / "idVendor", "0b4d");
        WriteAttribute(cdc / "idProduct", "110a");
        // The round brackets here come back as square ones in the expected entries, which leaves a
        // friendly name with one pair of round brackets, around the port name.
        WriteAttribute(cdc / "product", "Cutting Plotter (CDC)");
        fs::create_directories(cdc / "1-3:1.0");
        fs::create_directories(tty / "ttyACM0");
        // This link ends one level below the folder with idVendor and product, while the ttyUSB0
        // link ends two levels below its own. The USB attributes are found for both only by
        // climbing the parents, not by looking at a fixed depth.
        fs::create_directory_symlink(cdc / "1-3:1.0", tty / "ttyACM0/device");

        fs::create_symlink(pty.path(), root / "dev/ttyUSB0");
        CPortEnumerator::SetSearchPlaces({tty, root / "dev"});
        // Version 10.0 on the NT platform selects the sysfs listing; tests of other methods
        // override it after SetUp.
        SetSystemVersionForTests(SystemVersion{10, 0, VER_PLATFORM_WIN32_NT});
    }
    void TearDown() override {
        CPortEnumerator::SetSearchPlaces({});
        ResetSystemVersion();
    }

    // The file need not exist: ttyS0 and ttyACM0 are expected with such paths although only
    // ttyUSB0 is in the dev folder.
    std::wstring Dev(const char* name) const { return (folder.path() / "dev" / name).wstring(); }

    TestFolder folder;
    PseudoTerminal pty;
};

}  // namespace

TEST_F(CPortEnumeratorTest, SysfsPortsBecomeEntriesWithFriendlyNamesAndUsbFlags) {
    SerialPortList ports;
    CPortEnumerator::EnumPortsWdm(ports);
    // Entries come sorted by port name. The sixth value is true for ttyS0 because console/active
    // names it, and the others leave it at its default.
    const SerialPortList expected = {
        {Dev("ttyACM0"), L"ttyACM0", L"Cutting Plotter [CDC] (ttyACM0)", true, L"Cutting Plotter [CDC]"},
        {Dev("ttyS0"), L"ttyS0", L"Communications Port (ttyS0)", false, L"Communications Port", true},
        {Dev("ttyUSB0"), L"ttyUSB0", L"USB Serial Port (ttyUSB0)", true, L"USB Serial Port"},
    };
    EXPECT_EQ(ports, expected);

    // The stale entry shows that EnumPorts replaces the caller's list and does not append to it.
    SerialPortList all = {{L"stale", L"COM9", L"", false, L""}};
    CPortEnumerator::EnumPorts(all, false);
    EXPECT_EQ(all, expected);
}

TEST_F(CPortEnumeratorTest, BusyAndMissingPortsAreLeftOutWhenAsked) {
    SerialPortList ports;
    CPortEnumerator::EnumPorts(ports, true);  // only ttyUSB0 has a device file
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports[0].portName, L"ttyUSB0");

    CSerialChannel holder;
    // This succeeds only if the listing before it kept no hold on the port, because a port held by
    // another channel is refused.
    ASSERT_TRUE(holder.Open(UnicodeToUtf8(ports[0].devicePath), 38400, 0, 8, 1, 1, true));
    CPortEnumerator::EnumPorts(ports, true);
    EXPECT_TRUE(ports.empty());
    holder.Close();
    CPortEnumerator::EnumPorts(ports, true);
    EXPECT_EQ(ports.size(), 1u);
}

TEST_F(CPortEnumeratorTest, OlderSystemsUseTheNt4AndRegistryMethods) {
    SetSystemVersionForTests(SystemVersion{4, 0, VER_PLATFORM_WIN32_NT});
    SerialPortList ports;
    CPortEnumerator::EnumPorts(ports, false);
    ASSERT_EQ(ports.size(), 16u);
    // The sixteen names are listed whether or not such ports exist. Port n sits at index n - 1,
    // and device files also count from zero, so COM16 is the last entry and names ttyS15.
    for (int n = 1; n <= 16; ++n) {
        const std::wstring name = L"COM" + std::to_wstring(n);
        EXPECT_EQ(ports[n - 1], (SerialPortEntry{L"\\\\.\\" + name, name, name, false, name}));
    }
    EXPECT_EQ(SerialDevicePath("\\\\.\\COM16"), "/dev/ttyS15");

    // Set before the first key is written, so that the keys land in the test's folder.
    setenv("ARDENIX_REGISTRY_DIR", (folder.path() / "registry").c_str(), 1);
    // ASSERT_EQ needs a function returning void, and a failure leaves only this lambda, not the
    // test. A null name creates the key without a value, and the size counts the terminating zero
    // that REG_SZ text carries.
    const auto setText = [](const char* path, const char* name, const std::string& text) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        if (name != nullptr) {
            RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                           static_cast<DWORD>(text.size() + 1));
        }
        RegCloseKey(key);
    };
    setText("Enum\\ACPI\\*PNP0501\\0", "PORTNAME", "COM1");
    setText("Enum\\ACPI\\*PNP0501\\0", "FRIENDLYNAME", "Communications Port (COM1)");
    setText("Enum\\ACPI\\*PNP0400\\0", "PORTNAME", "LPT1");  // not a serial kind
    setText("Enum\\USBPORTS\\VID_0403\\A", "PORTNAME", "COM7");
    setText("Enum\\USBPORTS\\VID_0403\\A", "FRIENDLYNAME", "USB Serial Port (COM7)");
    setText("Enum\\USBPORTS\\VID_0403\\B", nullptr, "");     // no port name
    setText("Enum\\ZBUS\\*PNP0500\\0", "PORTNAME", "COM1");  // a later key with the same port
    SetSystemVersionForTests(SystemVersion{4, 10, VER_PLATFORM_WIN32_WINDOWS});
    CPortEnumerator::EnumPorts(ports, false);
    // The ZBUS key names COM1 again and has no FRIENDLYNAME, so the entry shows the bare port
    // name, not the text stored under ACPI. COM7 is flagged as USB for its USBPORTS key, and its
    // last field drops the " (COM7)" ending.
    const SerialPortList expected = {
        {L"\\\\.\\COM1", L"COM1", L"COM1", false, L"COM1"},
        {L"\\\\.\\COM7", L"COM7", L"USB Serial Port (COM7)", true, L"USB Serial Port"},
    };
    EXPECT_EQ(ports, expected);
    unsetenv("ARDENIX_REGISTRY_DIR");
}

TEST_F(CPortEnumeratorTest, AFailedVersionQueryOrMissingSysfsFindsNothing) {
    // With no version known no method is chosen, and the list must still be emptied.
    SetSystemVersionForTests(std::nullopt);
    SerialPortList ports = {{L"stale", L"COM9", L"", false, L""}};
    CPortEnumerator::EnumPorts(ports, false);
    EXPECT_TRUE(ports.empty());

    SetSystemVersionForTests(SystemVersion{10, 0, VER_PLATFORM_WIN32_NT});
    // The dev folder still holds ttyUSB0, so this shows that a device file alone does not make an
    // entry.
    CPortEnumerator::SetSearchPlaces({folder.path() / "nowhere", folder.path() / "dev"});
    CPortEnumerator::EnumPorts(ports, false);
    EXPECT_TRUE(ports.empty());
}

TEST_F(CPortEnumeratorTest, DevicesNamedInTheEnvironmentFollowTheSysfsPorts) {
    PseudoTerminal plotter;
    ASSERT_FALSE(plotter.path().empty());
    const fs::path link = folder.path() / "cutter";
    fs::create_symlink(plotter.path(), link);
    // A device below /dev is named by its path relative to it, so /dev/pts/4 would be called
    // pts/4; the link elsewhere is named by its file name.
    const std::wstring ptsName = fs::path(plotter.path()).lexically_relative("/dev").wstring();
    struct Case {
        const char* what;
        std::string value;
        SerialPortList named;  // after the sysfs ports
    };
    // The second value splits at its colons into seven pieces, and only the link gives an entry.
    // The two empty pieces and the repeated link drop out along with those its description names.
    const std::vector<Case> cases = {
        {"a pseudo-terminal",
         plotter.path(),
         {{fs::path(plotter.path()).wstring(), ptsName, L"Communications Port (" + ptsName + L")", false,
           L"Communications Port", false, true}}},
        {"a link outside /dev, a missing file, a relative path and a second name of ttyUSB0",
         "::" + link.string() + ":/dev/none-such:cutter:" + (folder.path() / "dev/ttyUSB0").string() + ":" +
             link.string(),
         {{link.wstring(), L"cutter", L"Communications Port (cutter)", false, L"Communications Port", false, true}}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        setenv("ARDENIX_SERIAL_PORTS", c.value.c_str(), 1);
        SerialPortList ports;
        CPortEnumerator::EnumPorts(ports, false);
        // This has to stop the test on a short list, since begin() + 3 below would otherwise run
        // past the end.
        ASSERT_EQ(ports.size(), 3u + c.named.size()) << c.what;
        EXPECT_EQ(SerialPortList(ports.begin() + 3, ports.end()), c.named) << c.what;
    }

    // Listed when it opens, as the cutting dialog asks, and also with no sysfs at all.
    setenv("ARDENIX_SERIAL_PORTS", plotter.path().c_str(), 1);
    CPortEnumerator::SetSearchPlaces({folder.path() / "nowhere", folder.path() / "dev"});
    SerialPortList ports;
    CPortEnumerator::EnumPorts(ports, true);
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports[0].portName, ptsName);
    CSerialChannel channel;
    EXPECT_TRUE(channel.Open(UnicodeToUtf8(ports[0].devicePath), 38400, 0, 8, 1, 1, true));
    unsetenv("ARDENIX_SERIAL_PORTS");
}
