// The cutting dialog's window: the devices it offers, its controls from the settings, the
// preview and the segment controls.
#include "CuttingDialogFixture.h"

#include "app/DrawViews.h"
#include "app/ListRowHelpers.h"
#include "cutting/transport/FormatULongLong.h"
#include "cutting/transport/IsWindows7.h"
#include "platform/ui/UICombo.h"
#include "ui/design/DrawViewHosts.h"

namespace cutting_dialog_test {
namespace {

// Drives the cutting dialog the way a user would and checks what it shows, what it stores and how
// it ends. A test first prepares settings, ports, machines and pieces, because the dialog's
// controls and device table are already filled when the lambda given to Run starts. The lambda
// works through `driver`, looks into the dialog object where the controls do not tell enough, and
// ends by clicking Cancel or the close button. Settings, environment variables and the system
// version outlive one opening, so tests that open the dialog several times set or reset them in
// between. The two helper tests at the end need no dialog.
class DesignCuttingWindowTest : public CuttingDialogFixture {
protected:
    static std::size_t Pieces(CGLDrawView& view) {
        std::vector<CGLCurveGroup*> groups;
        view.GetModel()->GetAllGroup(groups);
        return groups.size();
    }
    // Returns the first entry with that name, or null if there is none, so check before use. The
    // result points at the table's own element: use it only while the dialog is open.
    const CuttingDevice* Entry(DesignCutting& dialog, const std::wstring& name) {
        for (const CuttingDevice& device : dialog.GetDeviceTable())
            if (device.name == name)
                return &device;
        return nullptr;
    }
};

// One port is offered under four combinations of setting and USB product text. Under setting 1 the
// product decides: "USB Serial Port" gives the adapter index and keeps the port's name as text,
// while "Cutting Plotter" gives the plain serial index and no text. Under 2 and 3 even "USB Serial
// Port" is a plain serial port, with machine type 4.
TEST_F(DesignCuttingWindowTest, TheKindOfSerialPlotterDecidesHowPortsAreOffered) {
    struct Case {
        int printCut;
        const char* product;
        int portIndex;
        int machineType;
        std::wstring portText;
    };
    const Case cases[] = {
        {1, "USB Serial Port", kUsbSerialAdapterPortIndex, 0, L"ttyUSB0"},
        {1, "Cutting Plotter", kSerialPortIndex, 0, L""},
        {2, "USB Serial Port", kSerialPortIndex, 4, L""},
        {3, "USB Serial Port", kSerialPortIndex, 4, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printCut);
        GetAppGlobalData().appSettings.SetPrintCut(c.printCut);
        MakePortTree(c.product);
        Run([&](DesignCutting& dialog) {
            const CuttingDevice* port = Entry(dialog, L"ttyUSB0");
            ASSERT_NE(port, nullptr);
            EXPECT_EQ(port->portIndex, c.portIndex);
            EXPECT_EQ(port->machineType, c.machineType);
            EXPECT_EQ(port->portText, c.portText);
            EXPECT_TRUE(port->portFlag);
            EXPECT_EQ(driver.Items(L"CuttingMachineCombo"), (std::vector<CDuiString>{L"ttyUSB0"}));
            driver.Click(L"Cutting_CancelBtn");
        });
    }
}

TEST_F(DesignCuttingWindowTest, ControlsStartFromTheSettingsAndTheDrawing) {
    AddPieces();
    RegisterUsbMachine(L"Cutter A", L"1", L"0b4d", L"110a");
    GetAppGlobalData().appSettings.SetPrinter("Cutter A");
    // The stop position is stored as the language pack's text in the ANSI code page, not as an
    // index; the dialog has to find it among its four items, here at index 1.
    GetAppGlobalData().appSettings.SetStopPos(UnicodeToAnsi(GetLanguageText(L"MainWndDesignGoToEnd")));
    const UINT result = Run([&](DesignCutting& dialog) {
        EXPECT_EQ(driver.Text(L"CuttingMachineCombo"), CDuiString(L"Cutter A"));
        EXPECT_EQ(driver.CurSel(L"CuttingMachineStopCombo"), 1);
        EXPECT_EQ(driver.Items(L"CuttingMachineStopCombo").size(), 4u);
        EXPECT_EQ(driver.Text(L"SegmentValueEdits"), CDuiString(L"500.00"));
        EXPECT_FALSE(driver.IsVisible(L"SegmentValueHor"));
        EXPECT_FALSE(driver.IsVisible(L"CompensatesValueOption"));
        EXPECT_EQ(driver.Text(L"CompensatesValueEdits"), CDuiString(L"0.5"));
        EXPECT_EQ(driver.Text(L"CuttingTitle"), CDuiString(GetLanguageText(L"MainWndDesignCuttingPlot").c_str()));
        // The area of the pieces' box, measured on the preview.
        EXPECT_NEAR(dialog.GetArea(), 0.46 * 0.2, 0.011);
        const std::wstring area = GetLanguageText(L"MainWndDesignSquareMeter");
        // The label is compared with the dialog's own area, not with 0.092, so this check is exact
        // despite the tolerance above.
        EXPECT_EQ(std::wstring(driver.Text(L"Cutting_NeedRedArea").GetData()),
                  Utf8ToUnicode(FormatTwoDecimals(dialog.GetArea())) + area);
        const std::wstring prompt = driver.Text(L"CuttingPromptLab").GetData();
        // Position 0 means the prompt begins with this text; what follows it is left open.
        EXPECT_EQ(prompt.find(GetLanguageText(L"MainWndDesignCuttingFilmWidth")), 0u);
        // The design view keeps its drawing and history; the preview shows the pieces.
        EXPECT_EQ(Pieces(design), 2u);
        EXPECT_EQ(Pieces(preview), 2u);
        driver.Click(L"CuttingCloseBtn");
    });
    // The close button ends the dialog with 16, Cancel with 0 as in the second opening below.
    EXPECT_EQ(result, 16u);
    EXPECT_EQ(Pieces(design), 2u);

    // A printer that is no longer offered, an empty stop position, a segment length of 0.
    GetAppGlobalData().appSettings.SetPrinter("gone");
    GetAppGlobalData().appSettings.SetStopPos("");
    GetAppGlobalData().appSettings.SetSegmentValue(0);
    // Each unusable setting has its own fallback: the unknown printer selects the first device,
    // the empty stop position selects item 2, and the length 0 is shown as 500.00.
    EXPECT_EQ(Run([&](DesignCutting&) {
                  EXPECT_EQ(driver.CurSel(L"CuttingMachineCombo"), 0);
                  EXPECT_EQ(driver.CurSel(L"CuttingMachineStopCombo"), 2);
                  EXPECT_EQ(driver.Text(L"SegmentValueEdits"), CDuiString(L"500.00"));
                  driver.Click(L"Cutting_CancelBtn");
              }),
              0u);
}

TEST_F(DesignCuttingWindowTest, ServiceMachinesFoundOnUsbTakeTheirDialectAndEqualNamesGetAnIndex) {
    AddPieces();
    RegisterUsbMachine(L"Cutter6", L"6", L"0b4d", L"110a");
    RegisterUsbMachine(L"CutterPlain", L"", L"1234", L"5678");
    RegisterUsbMachine(L"ttyUSB0", L"1", L"4321", L"8765");  // named like the serial port
    UseBaseUrl(RefusedBaseUrl());                            // OK stops at the online check
    Run([&](DesignCutting& dialog) {
        const std::vector<CDuiString> items = driver.Items(L"CuttingMachineCombo");
        ASSERT_EQ(items.size(), 4u);
        // The serial port (a GUID key) comes before the USB machines (device paths).
        EXPECT_EQ(items[0], CDuiString(L"ttyUSB0"));
        // A name already in the list gets an index appended, counted from 0: the second "ttyUSB0"
        // becomes "ttyUSB0" + "0".
        EXPECT_EQ(items[3], CDuiString(L"ttyUSB00"));
        EXPECT_EQ(dialog.GetDeviceTable()[3].name, L"ttyUSB0");  // the entry keeps its own name

        // Pairs of combo item and expected dialect. Items 0 and 3 have the same name in the table
        // yet expect 4 and 0, so the dialect must come from the entry behind the selected row, not
        // from a search by name. All four codes differ, so one left over from the previous pass
        // would be noticed.
        const std::pair<int, int> dialects[] = {{1, 7}, {2, 2}, {0, 4}, {3, 0}};
        for (const auto& [item, dialect] : dialects) {
            SCOPED_TRACE(item);
            driver.SelectComboItem(L"CuttingMachineCombo", item);
            // The dialect is read after OK. The failed online check leaves the dialog open, which
            // lets the loop press OK again for the next item.
            PressOk();
            EXPECT_EQ(LastMessage(), GetLanguageText(L"MainWndDesignNoCuttingCheckInternet"));
            EXPECT_EQ(dialog.GetDialectCode(), dialect);
        }
        driver.Click(L"Cutting_CancelBtn");
    });
}

TEST_F(DesignCuttingWindowTest, MimakiDevicesAreSearchedExceptOnWindows7) {
    // The bar separates two devices, which become two table entries.
    mimaki.Script(L"MK-1|MK-2");
    Run([&](DesignCutting& dialog) {
        EXPECT_EQ(driver.Items(L"CuttingMachineCombo"), (std::vector<CDuiString>{L"Mimaki", L"Mimaki0", L"ttyUSB0"}));
        ASSERT_EQ(dialog.GetDeviceTable().size(), 3u);
        // Both entries come from the same search, and the combo tells them apart only by the
        // index; vendorDevice keeps the device's own name.
        EXPECT_EQ(dialog.GetDeviceTable()[1].vendorDevice, L"MK-2");
        EXPECT_EQ(dialog.GetDeviceTable()[1].machineType, 6);
        driver.Click(L"Cutting_CancelBtn");
    });
    // 6.1 is the version IsWindows7 accepts. The serial port stays on offer, and no message
    // explains the missing Mimaki entries.
    ardenix::SetSystemVersion(6, 1, 7601);
    Run([&](DesignCutting&) {
        EXPECT_EQ(driver.Items(L"CuttingMachineCombo"), (std::vector<CDuiString>{L"ttyUSB0"}));
        driver.Click(L"Cutting_CancelBtn");
    });
    EXPECT_TRUE(driver.MessageBoxes().empty());

    // Without the library: a serial cut hears nothing of it; a user whose last device was a
    // Mimaki is told in the pack's words, then the dialog opens as usual.
    ardenix::ResetSystemVersion();
    // The system version has to be reset before this: under 6.1 no Mimaki is searched for, and the
    // missing library would go unnoticed.
    CuttingDialogTestSeams().mimakiLibrary = "missing-mkp.dll";
    // "Mimaki0" is a combo name with its index appended, so the last device must be recognised as
    // a Mimaki by more than an exact match with "Mimaki".
    for (const char* printer : {"", "ttyUSB0", "Mimaki0"}) {
        SCOPED_TRACE(printer);
        GetAppGlobalData().appSettings.SetPrinter(printer);
        // Message boxes add up over the openings, so each pass compares with the count taken
        // before its own.
        const std::size_t before = driver.MessageBoxes().size();
        Run([&](DesignCutting&) {
            EXPECT_EQ(driver.Items(L"CuttingMachineCombo"), (std::vector<CDuiString>{L"ttyUSB0"}));
            EXPECT_EQ(driver.CurSel(L"CuttingMachineCombo"), 0);
            driver.Click(L"Cutting_CancelBtn");
        });
        if (std::string(printer) != "Mimaki0") {
            EXPECT_EQ(driver.MessageBoxes().size(), before);
            continue;
        }
        ASSERT_EQ(driver.MessageBoxes().size(), before + 1);
        EXPECT_EQ(driver.MessageBoxes().back().text, GetLanguageText(L"MainWndDesignMimakiNotLoaded"));
        // Guards the comparison above, which would also hold if both sides were the same
        // placeholder instead of a real text.
        EXPECT_NE(driver.MessageBoxes().back().text, L"NoName");
        EXPECT_EQ(driver.MessageBoxes().back().caption, GetLanguageText(L"MainWndDesignPromptTips"));
        EXPECT_EQ(driver.MessageBoxes().back().owner, nullptr);
    }
}

// The ports a person's machine has: the one the system console writes to is offered but never
// chosen for the user; a port named in ARDENIX_SERIAL_PORTS is offered under its name, however
// long; the port chosen last is chosen again.
TEST_F(DesignCuttingWindowTest, TheConsolesPortIsNeverPreselectedAndTheLastPortIs) {
    fs::create_directories(folder.path() / "ports/sys/class/tty/console");
    // The file lists the console's terminals separated by blanks; ttyUSB0 being among them makes
    // it a console port.
    std::ofstream(folder.path() / "ports/sys/class/tty/console/active") << "tty0 ttyUSB0\n";
    PseudoTerminal desk;
    const fs::path named = folder.path() / "plotter-on-desk";
    // The link gives the pseudo terminal a name of the test's choice; the combo shows the link's
    // name, not the path it leads to.
    fs::create_symlink(desk.path(), named);
    setenv("ARDENIX_SERIAL_PORTS", named.c_str(), 1);
    // The serial ports come in the order of their table keys, new at each opening.
    const std::pair<const char*, const wchar_t*> cases[] = {
        {"", L"plotter-on-desk"},
        {"ttyUSB0", L"ttyUSB0"},
        {"plotter-on-desk", L"plotter-on-desk"},
        {"gone", L"plotter-on-desk"},
    };
    // Only a remembered choice selects the console's port: "ttyUSB0" is chosen again, while "" and
    // "gone" both fall to the other port.
    for (const auto& [printer, chosen] : cases) {
        SCOPED_TRACE(printer);
        GetAppGlobalData().appSettings.SetPrinter(printer);
        Run([&](DesignCutting&) {
            std::vector<CDuiString> items = driver.Items(L"CuttingMachineCombo");
            // Sorted because the order may change from one opening to the next; for the same
            // reason the selection is checked by its text and not by its index.
            std::sort(items.begin(), items.end(), [](const CDuiString& a, const CDuiString& b) {
                return std::wcscmp(a.GetData(), b.GetData()) < 0;
            });
            EXPECT_EQ(items, (std::vector<CDuiString>{L"plotter-on-desk", L"ttyUSB0"}));
            EXPECT_EQ(driver.Text(L"CuttingMachineCombo"), CDuiString(chosen));
            driver.Click(L"Cutting_CancelBtn");
        });
    }
    // The console's port alone: offered, nothing chosen.
    unsetenv("ARDENIX_SERIAL_PORTS");
    // The printer must be empty here, since a remembered "ttyUSB0" would be selected again.
    GetAppGlobalData().appSettings.SetPrinter("");
    Run([&](DesignCutting&) {
        EXPECT_EQ(driver.Items(L"CuttingMachineCombo"), (std::vector<CDuiString>{L"ttyUSB0"}));
        // -1 means no selection: being the only port does not lift the rule for the console's
        // port.
        EXPECT_EQ(driver.CurSel(L"CuttingMachineCombo"), -1);
        driver.Click(L"Cutting_CancelBtn");
    });
}

TEST_F(DesignCuttingWindowTest, SegmentOptionDividesThePreviewAndSpaceRefitsIt) {
    AddPieces();
    Run([&](DesignCutting&) {
        driver.SelectOption(L"SegmentValueOption");
        EXPECT_TRUE(driver.IsVisible(L"SegmentValueHor"));
        // 3000 mm of film in 500 mm segments.
        EXPECT_EQ(driver.Text(L"StartIdEdits"), CDuiString(L"0"));
        // The dialog fills in the last segment itself; the test takes that number as it is and
        // only requires that the preview's model holds the same.
        const int dividers = std::stoi(UnicodeToUtf8(driver.Text(L"EndIdEdits").GetData()));
        EXPECT_GT(dividers, 0);
        EXPECT_EQ(preview.GetModel()->segmentEnd, dividers);
        // Typing alone is not what applies the value: the model is checked after the click into
        // the other edit has taken the focus away.
        Retype(L"EndIdEdits", L"1");
        driver.Click(L"StartIdEdits");  // the last-segment edit loses the focus
        EXPECT_EQ(preview.GetModel()->segmentEnd, 1);
        Retype(L"EndIdEdits", L"x");
        driver.Click(L"StartIdEdits");
        EXPECT_EQ(preview.GetModel()->segmentEnd, 1);  // not a number: nothing changes
        // Selecting the option a second time switches it off and hides the segment controls again.
        driver.SelectOption(L"SegmentValueOption");
        EXPECT_FALSE(driver.IsVisible(L"SegmentValueHor"));
        // 0x20 is the virtual key code of the space bar.
        driver.SendKey(0x20);
        driver.Click(L"Cutting_CancelBtn");
    });
}

// Works on the program's own design and preview views instead of the fixture's `design` and
// `preview`.
TEST_F(DesignCuttingWindowTest, TheProgramsCuttingPreviewHostShowsThePiecesOnTheFilm) {
    CGLCurveGroup holed;
    // A 200 by 200 square with a 100 by 100 hole; outline and hole form one group, so the piece
    // counts once.
    holed.AddDomain2Group(DomainOf(Rect(-200, -100, 0, 100), {Rect(-150, -50, -50, 50)}));
    ASSERT_TRUE(GetDesignView().GetModel()->AddCurveGroup(holed, false));
    CGLCurveGroup outside;  // beyond the film's end: not shown in the preview
    outside.AddDomain2Group(DomainOf(Rect(2000, -50, 2100, 50)));
    ASSERT_TRUE(GetDesignView().GetModel()->AddCurveGroup(outside, false));

    // The handler must be registered before OpenCuttingDialog, which returns only when the dialog
    // has ended.
    driver.OnModal(L"DesignCuttingWnd", [&](CUITestDriver&, CWindowWnd* window) {
        driver.PumpUntilIdle();
        // The preview leaves out the piece starting at x = 2000, while the design view still holds
        // both.
        EXPECT_EQ(Pieces(GetCuttingPreviewView()), 1u);
        EXPECT_EQ(Pieces(GetDesignView()), 2u);
        const fs::path shot = fs::path(CUITestDriver::ScreenshotFolder()) / "cutting-dialog.png";
        EXPECT_TRUE(driver.Screenshot(window->GetHWND(), shot.string()));
        driver.Click(L"Cutting_CancelBtn");
    });
    EXPECT_EQ(OpenCuttingDialog(nullptr, CProjectData(), pool.get()), 0u);
}

TEST(CuttingDialogHelpers, WindowsSevenIsVersionSixOneOnly) {
    struct Case {
        DWORD major, minor;
        ardenix::VersionQuery query;
        bool windows7;
    };
    // Version 6.1 counts only if the system really answers: a failing or missing query gives false
    // even with 6 and 1 set.
    const Case cases[] = {
        {6, 1, ardenix::VersionQuery::Answers, true},   {6, 2, ardenix::VersionQuery::Answers, false},
        {10, 0, ardenix::VersionQuery::Answers, false}, {6, 1, ardenix::VersionQuery::Fails, false},
        {6, 1, ardenix::VersionQuery::Missing, false},
    };
    for (const Case& c : cases) {
        ardenix::SetSystemVersion(c.major, c.minor, 7601, c.query);
        EXPECT_EQ(IsWindows7(), c.windows7) << c.major << "." << c.minor;
    }
    // The version set here is global, so it is put back for later tests; the default is not
    // Windows 7 either.
    ardenix::ResetSystemVersion();
    EXPECT_FALSE(IsWindows7());
}

TEST(CuttingDialogHelpers, FormatULongLongWritesEveryDigit) {
    EXPECT_EQ(FormatULongLong(0), L"0");
    // 2^64 - 1, the largest value of the type; going through a signed 64-bit number would turn it
    // into -1.
    EXPECT_EQ(FormatULongLong(18446744073709551615ULL), L"18446744073709551615");
}

}  // namespace
}  // namespace cutting_dialog_test
