// The cutting dialog opened as the design workspace opens it, over the design view with pieces on
// the film (one with a hole), with the test service, a sysfs port fixture whose port leads to a
// pseudo-terminal, a fake USB stack and the stand-in Mimaki library; driven only through the
// test driver.
#pragma once

#include "app/DrawViews.h"
#include "cutting/PltDialectGenerators.h"
#include "cutting/PltTextEntry.h"
#include "cutting/transport/CPortEnumerator.h"
#include "cutting/transport/UsbBackend.h"
#include "cutting/transport/UsbInterfaceClasses.h"
#include "foundation/text/TextConvert.h"
#include "foundation/threads/CThreadPool.h"
#include "model/CGLCurveGroup.h"
#include "model/CGLCurveModel.h"
#include "platform/ui/UIPaintManager.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/WinUser.h"
#include "platform/win32/LastError.h"
#include "platform/win32/Module.h"
#include "platform/win32/SystemVersionQuery.h"
#include "service/LoginRequests.h"
#include "service/cache/AppGlobalData.h"
#include "tests/cutting/transport/PlotterEnd.h"
#include "tests/cutting/transport/PseudoTerminal.h"
#include "tests/model/CurveShapes.h"
#include "tests/service/ServiceFixture.h"
#include "tests/support/TestFolder.h"
#include "ui/design/CurrentDrawingName.h"
#include "ui/design/DesignCutting.h"
#include "ui/design/DrawViewHosts.h"
#include "ui/design/OpenCuttingDialog.h"
#include "view/CGLDrawView.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace cutting_dialog_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// What the fake USB stack offers and what it was sent.
struct FakeUsb {
    std::vector<std::wstring> printerPaths;
    bool neverCompletes = false;
    std::mutex lock;  // guards writes
    std::vector<std::pair<std::chrono::steady_clock::time_point, std::string>> writes;

    std::string Received() {
        std::lock_guard<std::mutex> guard(lock);
        std::string all;
        for (const auto& [when, bytes] : writes)
            all += bytes;
        return all;
    }
};

class FakeUsbConnection : public UsbConnection {
public:
    explicit FakeUsbConnection(std::shared_ptr<FakeUsb> usb) : usb(std::move(usb)) {}
    std::size_t BulkWrite(const BYTE* data, std::size_t size, std::chrono::milliseconds bound) override {
        if (usb->neverCompletes) {
            std::this_thread::sleep_for(bound);
            SetLastError(1460);
            return 0;
        }
        std::lock_guard<std::mutex> guard(usb->lock);
        usb->writes.emplace_back(std::chrono::steady_clock::now(),
                                 std::string(reinterpret_cast<const char*>(data), size));
        return size;
    }

private:
    std::shared_ptr<FakeUsb> usb;
};

class FakeUsbBackend : public UsbBackend {
public:
    explicit FakeUsbBackend(std::shared_ptr<FakeUsb> usb) : usb(std::move(usb)) {}
    std::optional<std::vector<std::wstring>> InterfacePaths(const GUID& interfaceClass) override {
        if (GuidText(interfaceClass) != GuidText(GUID_DEVINTERFACE_USBPRINT))
            return std::vector<std::wstring>{};
        return usb->printerPaths;
    }
    std::unique_ptr<UsbConnection> Open(const std::wstring&) override {
        return std::make_unique<FakeUsbConnection>(usb);
    }

private:
    std::shared_ptr<FakeUsb> usb;
};

// The stand-in "mkp.dll" beside the test program, scripted through its test entries.
class MimakiStandIn {
public:
    MimakiStandIn() : module(LoadLibraryA("mkp.dll")) {}
    ~MimakiStandIn() {
        if (module != nullptr)
            FreeLibrary(module);
    }
    void Script(const std::wstring& devices, DWORD error = 0) {
        using ScriptEntry = void (*)(const wchar_t*, std::size_t, DWORD, int);
        reinterpret_cast<ScriptEntry>(GetProcAddress(module, "FakeMimakiScript"))(devices.c_str(), devices.size() + 1,
                                                                                  error, 1);
    }
    std::vector<std::pair<std::wstring, std::wstring>> Sent() {
        using Count = std::size_t (*)();
        using Text = const wchar_t* (*)(std::size_t);
        const auto count = reinterpret_cast<Count>(GetProcAddress(module, "FakeMimakiSentCount"))();
        const auto command = reinterpret_cast<Text>(GetProcAddress(module, "FakeMimakiCommand"));
        const auto device = reinterpret_cast<Text>(GetProcAddress(module, "FakeMimakiDevice"));
        std::vector<std::pair<std::wstring, std::wstring>> sent;
        for (std::size_t i = 0; i < count; ++i)
            sent.emplace_back(command(i), device(i));
        return sent;
    }

private:
    HMODULE module;
};

inline CGLDrawView* hostedPreview = nullptr;
inline bool previewInitialised = false;
inline HWND lastPreviewHost = nullptr;

// The preview's host as the program's does it: a child window that the preview view draws on.
inline HWND CreateTestPreviewHost(HINSTANCE, HWND parent) {
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.lpfnWndProc = &DefWindowProcW;
        wc.lpszClassName = L"CuttingPreviewTestHost";
        RegisterClassExW(&wc);
        return true;
    }();
    (void)registered;
    HWND host =
        CreateWindowExW(0, L"CuttingPreviewTestHost", L"", WS_CHILD, 0, 0, 300, 200, parent, nullptr, nullptr, nullptr);
    lastPreviewHost = host;
    if (host == nullptr || hostedPreview == nullptr)
        return host;
    if (previewInitialised)
        hostedPreview->DestroyOpenGL();
    previewInitialised = hostedPreview->InitOpenGL(host, false, false, false, false) == 1;
    hostedPreview->SetUnit(0);
    hostedPreview->SetCarFilmSize(1520, 3000);
    return host;
}

class CuttingDialogFixture : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        std::wstring errorText;
        ASSERT_TRUE(RequestLogin(kUser, kPassword, errorText));
        GetAppGlobalData().loginUserId = L"1";
        GetAppGlobalData().appSettings = AppSettings();
        LoadMachines();
        CurrentDrawingName().clear();
        RegisterPltGenerators();
        RegisterViewPltText();
        CPaintManagerUI::SetResourcePath(ARDENIX_TEST_SKIN_DIR);

        CuttingDialogTestSeams() = CuttingDialogSeams{};
        CuttingDialogTestSeams().serialBound = 2s;
        CuttingDialogTestSeams().usbTransferBound = 300ms;
        mimaki.Script(L"");
        SetUsbBackend(std::make_unique<FakeUsbBackend>(usb));
        ardenix::ResetSystemVersion();
        MakePortTree();

        WNDCLASSEXW wc{};
        wc.lpfnWndProc = &DefWindowProcW;
        wc.lpszClassName = L"CuttingDialogTestCanvas";
        RegisterClassExW(&wc);
        canvas = CreateWindowExW(0, L"CuttingDialogTestCanvas", L"", WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_NE(canvas, nullptr);
        // The program's design view on its own host, as the main window holds it.
        GetAppGlobalData().appSettings.SetFilmSize("1520*3000");
        designHost = CreateDesignViewHost(GetModuleHandleW(nullptr), canvas);
        ASSERT_NE(designHost, nullptr);
        design.ClearScreen();
        design.SetUnit(0);
        design.SetCarFilmSize(1520, 3000);
        hostedPreview = &preview;
        previewInitialised = false;
        // The splash frees itself when it closes, maybe while the driver pumped: its handle
        // is the driven window's.
        driver.OnModal(L"SplashWnd", [](CUITestDriver& modal, CWindowWnd*) {
            const HWND window = modal.Current();
            modal.PumpUntil([window] { return !IsWindow(window); }, 60s);
        });
    }

    void TearDown() override {
        pool.reset();
        if (previewInitialised)
            preview.DestroyOpenGL();
        hostedPreview = nullptr;
        design.ClearScreen();
        DestroyWindow(designHost);
        DestroyWindow(canvas);
        driver.PumpUntilIdle();
        SetUsbBackend(nullptr);
        CPortEnumerator::SetSearchPlaces({});
        CuttingDialogTestSeams() = CuttingDialogSeams{};
        ardenix::ResetSystemVersion();
        ServiceFixture::TearDown();
    }

    // One serial port, "ttyUSB0", with the given description, leading to the device file (the
    // pseudo-terminal when none is given).
    void MakePortTree(const std::string& product = "Cutting Plotter", std::string device = {}) {
        if (device.empty())
            device = pty.path();
        const fs::path root = folder.path() / "ports";
        fs::remove_all(root);
        const fs::path tty = root / "sys/class/tty";
        const fs::path adapter = root / "sys/devices/pci0000:00/usb1/1-2";
        fs::create_directories(adapter / "1-2:1.0/ttyUSB0");
        fs::create_directories(tty / "ttyUSB0");
        fs::create_directories(root / "dev");
        std::ofstream(adapter / "idVendor") << "0403\n";
        std::ofstream(adapter / "idProduct") << "6001\n";
        std::ofstream(adapter / "product") << product << "\n";
        fs::create_directory_symlink(adapter / "1-2:1.0/ttyUSB0", tty / "ttyUSB0/device");
        fs::create_symlink(device, root / "dev/ttyUSB0");
        CPortEnumerator::SetSearchPlaces({tty, root / "dev"});
    }

    // No serial port at all.
    void RemovePorts() {
        fs::remove_all(folder.path() / "ports");
        fs::create_directories(folder.path() / "ports/tty");
        CPortEnumerator::SetSearchPlaces({folder.path() / "ports/tty", folder.path() / "ports/dev"});
    }

    // Two pieces on the film, the first with a hole.
    void AddPieces() {
        CGLCurveGroup holed;
        holed.AddDomain2Group(DomainOf(Rect(-200, -100, 0, 100), {Rect(-150, -50, -50, 50)}));
        ASSERT_TRUE(design.GetModel()->AddCurveGroup(holed, false));
        CGLCurveGroup plain;
        plain.AddDomain2Group(DomainOf(Rect(100, -80, 260, 80)));
        ASSERT_TRUE(design.GetModel()->AddCurveGroup(plain, false));
    }

    // A machine registered with the service and present on USB.
    void RegisterUsbMachine(const std::wstring& name, const std::wstring& model, const std::wstring& vid,
                            const std::wstring& pid) {
        Json::Value machine;
        machine["paramid"] = std::to_string(machines.size() + 1);
        machine["paramname"] = UnicodeToUtf8(name);
        machine["model"] = UnicodeToUtf8(model);
        machine["vid"] = UnicodeToUtf8(vid);
        machine["pid"] = UnicodeToUtf8(pid);
        machines.append(machine);
        LoadMachines();
        usb->printerPaths.push_back(L"\\\\?\\usb#vid_" + vid + L"&pid_" + pid + L"#" +
                                    std::to_wstring(usb->printerPaths.size()) +
                                    L"#{28d78fad-5a12-11d1-ae5b-0000f803a8c2}");
    }

    // The service's machine list as the program loaded it at sign-in.
    void LoadMachines() {
        service.SetCollection("machines", machines);
        std::wstring errorText;
        ASSERT_TRUE(GetAppGlobalData().cutMacParamList.Load(errorText)) << UnicodeToUtf8(errorText);
    }

    void LoadSettings(const std::string& ini) {
        const fs::path file = folder.path() / "settings.Ini";
        std::ofstream(file) << ini;
        GetAppGlobalData().appSettings.LoadFile(file.string());
    }

    // Opens the dialog modally over the drawing's record and runs the handler inside its modal
    // loop; the modal result.
    UINT Run(const std::function<void(DesignCutting&)>& handler, const CProjectData& drawing = CProjectData()) {
        driver.OnModal(L"DesignCuttingWnd", [&](CUITestDriver&, CWindowWnd* window) {
            auto* dialog = dynamic_cast<DesignCutting*>(window);
            ASSERT_NE(dialog, nullptr);
            dialogWindow = dialog->GetHWND();
            handler(*dialog);
        });
        const CuttingDialogViews views{&design, &preview, &CreateTestPreviewHost};
        return OpenCuttingDialog(nullptr, drawing, pool.get(), views);
    }

    // Presses OK and waits until the cut has ended (the dialog closed, or a message that
    // leaves it open came).
    void PressOk() {
        const std::size_t before = driver.MessageBoxes().size();
        driver.Use(dialogWindow);
        driver.Click(L"Cutting_OkBtn");
        driver.PumpUntil([&] { return !IsWindow(dialogWindow) || driver.MessageBoxes().size() > before; }, 60s);
        if (IsWindow(dialogWindow))
            driver.Use(dialogWindow);
    }

    // Replaces an edit's text as a user does: erases it, then types.
    void Retype(const wchar_t* edit, const std::wstring& text) {
        const std::size_t held = driver.Text(edit).GetLength();
        driver.Click(edit);
        driver.SendKey(VK_END);  // the click left the caret where it landed
        driver.Type(std::wstring(held, L'\b') + text);
    }

    std::wstring LastMessage() {
        const auto boxes = driver.MessageBoxes();
        return boxes.empty() ? L"" : boxes.back().text;
    }
    std::wstring LastTitle() {
        const auto boxes = driver.MessageBoxes();
        return boxes.empty() ? L"" : boxes.back().caption;
    }

    TestFolder folder;
    PseudoTerminal pty;
    CUITestDriver driver;
    MimakiStandIn mimaki;
    std::shared_ptr<FakeUsb> usb = std::make_shared<FakeUsb>();
    Json::Value machines{Json::arrayValue};
    HWND canvas = nullptr;
    HWND designHost = nullptr;
    HWND dialogWindow = nullptr;
    CGLDrawView& design = GetDesignView();
    CGLDrawView preview;
    std::unique_ptr<CThreadPool> pool = std::make_unique<CThreadPool>(1, 2);
};

}  // namespace cutting_dialog_test
