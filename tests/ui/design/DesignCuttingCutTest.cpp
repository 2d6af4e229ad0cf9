// The cutting dialog from OK to the end of the cut: the checks, the recording with the service
// and the sending over the serial port, USB and the Mimaki library.
#include "CuttingDialogFixture.h"

#include "app/ListRowHelpers.h"
#include "cutting/transport/PlotBlocks.h"
#include "platform/ui/UICombo.h"
#include "platform/win32/MessageBox.h"
#include "tests/support/SocatPair.h"

#include <termios.h>

#include <cstdlib>

namespace cutting_dialog_test {
namespace {

class DesignCuttingCutTest : public CuttingDialogFixture {
protected:
    void SetUp() override {
        CuttingDialogFixture::SetUp();
        AddPieces();
    }

    // The preview's plotter text with the arguments the dialog passes by default: the stop
    // combo's item 2, no segments, offsets 1.0 and 0.5 mm, the dialect, unscaled.
    std::string PreviewText(int dialect, double segment = -1.0) {
        std::string text;
        preview.Curve2PLTString(2, text, segment, 1.0, 0.5, dialect, 1.0, 1.0);
        return text;
    }

    std::size_t CutRecords() { return service.Collection("cutLogs").size(); }
};

TEST_F(DesignCuttingCutTest, ChecksBeforeAnythingIsQueued) {
    const std::size_t records = CutRecords();
    UseBaseUrl(RefusedBaseUrl());  // a check that passes ends at the online check
    Run([&](DesignCutting& dialog) {
        // An outline on the film crossing a piece.
        preview.GetModel()->outlineDomains.push_back(DomainOf(Rect(-250, -20, 300, 20)));
        PressOk();
        EXPECT_EQ(LastMessage(), GetLanguageText(L"MainWndDesignCuttingError1"));
        EXPECT_EQ(LastTitle(), GetLanguageText(L"MainWndDesignPromptTips"));
        preview.GetModel()->outlineDomains.clear();

        // An empty segment edit, with the option off again.
        driver.SelectOption(L"SegmentValueOption");
        Retype(L"SegmentValueEdits", L"");
        driver.SelectOption(L"SegmentValueOption");
        ASSERT_FALSE(driver.IsSelected(L"SegmentValueOption"));
        PressOk();
        EXPECT_EQ(LastMessage(), GetLanguageText(L"MainWndDesignCuttingError2"));
        EXPECT_EQ(LastTitle(), GetLanguageText(L"MainWndDesignErrorTips"));

        driver.SelectOption(L"SegmentValueOption");
        const std::pair<const wchar_t*, const wchar_t*> segments[] = {
            {L"99.9", L"MainWndDesignResetParm"}, {L"100", L"MainWndDesignNoCuttingCheckInternet"},  // accepted
        };
        for (const auto& [typed, key] : segments) {
            SCOPED_TRACE(UnicodeToUtf8(typed));
            Retype(L"SegmentValueEdits", typed);
            PressOk();
            EXPECT_EQ(LastMessage(), GetLanguageText(key));
        }
        EXPECT_EQ(dialog.GetCuttingParameters().segment, 100.0);
        EXPECT_EQ(GetAppGlobalData().appSettings.GetSegmentValue(), 100.0f);
        EXPECT_EQ(GetAppGlobalData().appSettings.GetPrinter(), "ttyUSB0");

        // An item that matches no device.
        AddComboItem(driver.FindAs<CComboUI>(L"CuttingMachineCombo"), L"COM9", 23);
        driver.SelectComboItem(L"CuttingMachineCombo", 1);
        PressOk();
        EXPECT_EQ(LastMessage(), GetLanguageText(L"MainWndDesignNoMechine"));
        EXPECT_EQ(LastTitle(), GetLanguageText(L"MainWndDesignPromptTips"));
        driver.Click(L"Cutting_CancelBtn");
    });

    // No device at all: the combo's own text is the message.
    RemovePorts();
    Run([&](DesignCutting&) {
        EXPECT_EQ(driver.Text(L"CuttingMachineCombo"),
                  CDuiString(GetLanguageText(L"MainWndDesignCuttingNoPrint").c_str()));
        PressOk();
        EXPECT_EQ(LastMessage(), GetLanguageText(L"MainWndDesignCuttingNoPrint"));
        driver.Click(L"Cutting_CancelBtn");
    });
    UseBaseUrl(service.BaseUrl());
    EXPECT_EQ(CutRecords(), records);
}

TEST_F(DesignCuttingCutTest, ScalesAndImperialSegmentsReachTheParameters) {
    LoadSettings("[PrintParm4]\nXValue=2032\nYValue=1016\n");
    RegisterUsbMachine(L"力宇", L"1", L"0b4d", L"110a");
    UseBaseUrl(RefusedBaseUrl());
    design.SetUnit(1);
    Run([&](DesignCutting& dialog) {
        driver.SelectComboItem(L"CuttingMachineCombo", 1);
        ASSERT_EQ(driver.Text(L"CuttingMachineCombo"), CDuiString(L"力宇"));
        driver.SelectOption(L"SegmentValueOption");
        Retype(L"SegmentValueEdits", L"120");
        PressOk();
        const CuttingParameters parameters = dialog.GetCuttingParameters();
        EXPECT_EQ(parameters.scaleX, 2.0);
        EXPECT_EQ(parameters.scaleY, 1.0);
        EXPECT_NEAR(parameters.segment, 3048.0, 1e-9);  // 120 in, in millimetres
        EXPECT_EQ(parameters.endOffset, 1.0);
        EXPECT_EQ(parameters.startOffset, 0.5);
        EXPECT_EQ(driver.Text(L"SegmentValueLabel"),
                  CDuiString(GetLanguageText(L"MainWndDesignCuttingSegWidthInch").c_str()));
        driver.Click(L"Cutting_CancelBtn");
    });
}

TEST_F(DesignCuttingCutTest, AFullCutOverTheSerialPortIsRecordedAndSent) {
    struct Case {
        int printCut;
        speed_t speed;
        bool blocks;
    };
    for (const Case c : {Case{3, B38400, true}, Case{2, B9600, false}}) {
        SCOPED_TRACE(c.printCut);
        GetAppGlobalData().appSettings.SetPrintCut(c.printCut);
        const std::size_t recordsBefore = CutRecords();
        PlotterEnd farSide(pty.near());
        const UINT result = Run([&](DesignCutting&) { PressOk(); });
        EXPECT_EQ(result, 1u);
        EXPECT_EQ(LastMessage(), GetLanguageText(L"MainWndDesignCuttingSendSucc"));
        EXPECT_EQ(LastTitle(), GetLanguageText(L"MainWndDesignPromptTips"));

        const std::string sent = farSide.Settled();
        const std::string expected = PreviewText(4);
        ASSERT_FALSE(expected.empty());
        EXPECT_TRUE(sent == expected) << sent.size() << " bytes came, " << expected.size() << " expected";
        const termios line = pty.settings();
        EXPECT_EQ(cfgetospeed(&line), c.speed);

        // One record more, with the drawing.
        const Json::Value cuts = service.Collection("cutLogs");
        ASSERT_EQ(cuts.size(), recordsBefore + 1);
        const Json::Value& cut = cuts[cuts.size() - 1];
        EXPECT_EQ(cut["filename"].asString(), UnicodeToUtf8(GetLanguageText(L"MainWndDesignCustomPrinting")));
        EXPECT_EQ(cut["cutMac"].asString(), "ttyUSB0");
        EXPECT_GT(cut["cutarea"].asDouble(), 0.0);
        const auto drawing = service.StoredFile("cut-" + cut["cutid"].asString() + ".quorla");
        ASSERT_TRUE(drawing.has_value());
        EXPECT_FALSE(drawing->empty());
        EXPECT_EQ(CurrentDrawingName(), GetLanguageText(L"MainWndDesignCustomPrinting"));

        if (c.blocks) {
            // An independent reader draws what the plotter got.
            const fs::path folder = CUITestDriver::ScreenshotFolder();
            fs::create_directories(folder);
            std::ofstream(folder / "cut-text.plt", std::ios::binary) << sent;
            const std::string command = "hp2xx -q -m png -f '" + (folder / "cut-text.png").string() + "' '" +
                                        (folder / "cut-text.plt").string() + "' > /dev/null 2>&1";
            EXPECT_EQ(std::system(command.c_str()), 0);
            EXPECT_TRUE(fs::exists(folder / "cut-text.png"));
        }
    }
}

// The cutter on a socat pair, as a person's: switched off (socat ended) the port will not open,
// a cutter that takes nothing ends the cut within the bound, and each time the dialog stays open
// until the cutter is back and OK succeeds.
TEST_F(DesignCuttingCutTest, ASwitchedOffPlotterEndsEachCutWithinTheBoundAndTheDialogStaysOpen) {
    CuttingDialogTestSeams().serialBound = 300ms;
    SocatPair pair(folder.path() / "socat");
    ASSERT_TRUE(pair.running()) << pair.Trouble();
    MakePortTree("Cutting Plotter", pair.port());
    const UINT result = Run([&](DesignCutting&) {
        pair.Stop();
        PressOk();
        EXPECT_EQ(LastMessage(),
                  GetLanguageText(L"MainWndDesignCannotOpen") + L"ttyUSB0" + GetLanguageText(L"MainWndDesignMyCom"));
        EXPECT_EQ(LastTitle(), GetLanguageText(L"MainWndDesignErrorTips"));
        ASSERT_TRUE(IsWindow(dialogWindow));

        // On again, but it takes nothing.
        ASSERT_TRUE(pair.Start());
        const int plotter = open(pair.plotter().c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(plotter, 0);
        const int stopper = open(pair.port().c_str(), O_RDWR | O_NOCTTY);
        ASSERT_GE(stopper, 0);
        ASSERT_EQ(tcflow(stopper, TCOOFF), 0);
        PressOk();
        EXPECT_EQ(LastMessage(), GetLanguageText(L"MainWndDesignMechineComConnectFail"));
        ASSERT_TRUE(IsWindow(dialogWindow));

        // It reads again: OK succeeds, and the text arrives.
        ASSERT_EQ(tcflow(stopper, TCOON), 0);
        PlotterEnd farSide(plotter);
        PressOk();
        EXPECT_EQ(LastMessage(), GetLanguageText(L"MainWndDesignCuttingSendSucc"));
        EXPECT_TRUE(farSide.Settled() == PreviewText(4));
        close(stopper);
        close(plotter);
    });
    EXPECT_EQ(result, 1u);
}

LONG WidthOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect.right - rect.left;
}

TEST_F(DesignCuttingCutTest, AResizeWhileATaskRunsOnlyMovesThePreview) {
    PlotterEnd farSide(pty.near());
    const auto guids = [this] {
        std::vector<CGLCurveGroup*> groups;
        preview.GetModel()->GetAllGroup(groups);
        std::vector<std::string> ids;
        for (CGLCurveGroup* group : groups)
            ids.push_back(group->GetGroupGuid());
        return ids;
    };
    std::vector<std::string> before, during;
    RECT hostBefore{}, hostDuring{};
    bool resized = false;
    // The plotter takes the text only once a splash's handler has resized the dialog while the
    // send waits for it, so that the cut cannot end (and the dialog close) before. The preview is
    // touched only once the cut was recorded, when the preparing task has ended. The preparing
    // task's splash may still be pumping when the send's splash comes inside it.
    CuttingDialogTestSeams().serialBound = 20s;
    const int stopper = open(pty.path().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(stopper, 0);
    ASSERT_EQ(tcflow(stopper, TCOOFF), 0);
    const auto recorded = [this] { return !service.RequestsTo("/api/kolt/cut/add").empty(); };
    driver.OnModal(L"SplashWnd", [&](CUITestDriver& modal, CWindowWnd*) {
        const HWND window = modal.Current();  // the splash may have freed itself already
        modal.PumpUntil([&] { return resized || recorded() || !IsWindow(window); }, 20s);
        if (!resized && recorded()) {
            resized = true;
            const HWND host = lastPreviewHost;
            // A piece the preview holds only now: a reload from the drawing would drop it.
            CGLCurveGroup marker;
            marker.AddDomain2Group(DomainOf(Rect(400, -50, 500, 50)));
            preview.GetModel()->AddCurveGroup(marker, false);
            before = guids();
            GetWindowRect(host, &hostBefore);
            MoveWindow(dialogWindow, 0, 0, 1000, 600, TRUE);
            modal.PumpUntil([&] { return WidthOf(host) > hostBefore.right - hostBefore.left; }, 5s);
            during = guids();
            GetWindowRect(host, &hostDuring);
            tcflow(stopper, TCOON);
        }
        modal.PumpUntil([window] { return !IsWindow(window); }, 20s);
    });
    EXPECT_EQ(Run([&](DesignCutting&) {
                  // The dialog lays its preview host out before the cut starts.
                  driver.PumpUntil([] { return WidthOf(lastPreviewHost) > 0; }, 5s);
                  PressOk();
              }),
              1u);
    close(stopper);
    EXPECT_EQ(LastMessage(), GetLanguageText(L"MainWndDesignCuttingSendSucc"));
    ASSERT_TRUE(resized);
    ASSERT_EQ(before.size(), 3u);
    EXPECT_EQ(during, before);  // not reloaded
    EXPECT_GT(hostDuring.right - hostDuring.left, hostBefore.right - hostBefore.left);
}

TEST_F(DesignCuttingCutTest, ARefusedRecordingClosesTheDialogAndSendsNothing) {
    PlotterEnd farSide(pty.near());
    const std::size_t before = CutRecords();
    // The service's own text; a refusal without one still tells the user.
    const std::pair<std::string, std::wstring> refusals[] = {
        {"", Utf8ToUnicode(WebTestService::kServerErrorMessage)},
        {R"({"code":500,"msg":""})", GetLanguageText(L"MainWndDesignCuttingSaveFailed")},
    };
    for (const auto& [answer, shown] : refusals) {
        SCOPED_TRACE(answer);
        if (answer.empty())
            service.FailNext("/api/kolt/cut/add", AnswerFault::ServerError);
        else
            service.AnswerNext("/api/kolt/cut/add", 200, "application/json", answer);
        const std::size_t boxes = driver.MessageBoxes().size();
        const UINT result = Run([&](DesignCutting&) { PressOk(); });
        EXPECT_EQ(result, 1u);
        EXPECT_EQ(driver.MessageBoxes().size(), boxes + 1);
        EXPECT_EQ(LastMessage(), shown);
        EXPECT_EQ(LastTitle(), GetLanguageText(L"MainWndDesignErrorTips"));
    }
    EXPECT_EQ(CutRecords(), before);
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(farSide.Received(), "");
}

TEST_F(DesignCuttingCutTest, UsbMachinesTakeTheTextInOneWriteOrInSmallBlocks) {
    RegisterUsbMachine(L"Cutter A", L"1", L"0b4d", L"110a");
    RegisterUsbMachine(L"summa", L"0", L"1234", L"5678");
    const std::pair<int, bool> cases[] = {{1, false}, {2, true}};
    for (const auto& [item, small] : cases) {
        SCOPED_TRACE(item);
        {
            std::lock_guard<std::mutex> guard(usb->lock);
            usb->writes.clear();
        }
        const UINT result = Run([&](DesignCutting&) {
            driver.SelectComboItem(L"CuttingMachineCombo", item);
            PressOk();
        });
        EXPECT_EQ(result, 1u);
        EXPECT_EQ(LastMessage(), GetLanguageText(L"MainWndDesignCuttingSendSucc"));
        const std::string expected = PreviewText(small ? 2 : 0);
        EXPECT_TRUE(usb->Received() == expected);
        std::lock_guard<std::mutex> guard(usb->lock);
        if (!small) {
            EXPECT_EQ(usb->writes.size(), 1u);
            continue;
        }
        ASSERT_EQ(usb->writes.size(), (expected.size() + 127) / 128);
        for (std::size_t i = 0; i + 1 < usb->writes.size(); ++i) {
            EXPECT_EQ(usb->writes[i].second.size(), 128u);
            EXPECT_GE(usb->writes[i + 1].first - usb->writes[i].first, 95ms);
        }
    }

    // A transfer that never completes.
    usb->neverCompletes = true;
    Run([&](DesignCutting&) {
        driver.SelectComboItem(L"CuttingMachineCombo", 1);
        PressOk();
        EXPECT_EQ(LastMessage(), GetLanguageText(L"MainWndDesignMechineConnectFail"));
        EXPECT_TRUE(IsWindow(dialogWindow));
        driver.Click(L"Cutting_CancelBtn");
    });
}

TEST_F(DesignCuttingCutTest, MimakiTextsGoToTheChosenDeviceInBlocks) {
    mimaki.Script(L"MK-1|MK-2");
    const UINT result = Run([&](DesignCutting&) {
        driver.SelectComboItem(L"CuttingMachineCombo", 1);  // "Mimaki0": the second device
        PressOk();
    });
    EXPECT_EQ(result, 1u);
    EXPECT_EQ(LastMessage(), GetLanguageText(L"MainWndDesignCuttingSendSucc"));
    const std::string expected = PreviewText(7);
    std::wstring received;
    for (const auto& [command, device] : mimaki.Sent()) {
        EXPECT_EQ(device, L"MK-2");
        received += command;
    }
    EXPECT_EQ(received, Utf8ToUnicode(expected));
}

TEST_F(DesignCuttingCutTest, TheRecordCarriesTheDrawingsLinkIdAndKindAndTheUsersRecordsComeAgain) {
    RegisterUsbMachine(L"Cutter A", L"1", L"0b4d", L"110a");
    struct Case {
        const char* what;
        std::string urlid;  // the drawing record's link id
        int isCert;
        std::string userDrawUrlId;
    };
    const Case cases[] = {
        {"library drawing", "u1004", 1, ""},
        // A saved drawing's record names the library drawing it came from.
        {"saved drawing", "u1000", 0, "w0"},
        {"unsaved drawing", "", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CProjectData drawing;
        drawing.urlid = c.urlid;
        drawing.isCert = c.isCert;
        drawing.userDrawUrlId = c.userDrawUrlId;
        GetAppGlobalData().loginUser.nickName = L"stale";
        const std::size_t before = CutRecords();
        service.ClearRequests();
        const UINT result = Run(
            [&](DesignCutting&) {
                driver.SelectComboItem(L"CuttingMachineCombo", 1);
                PressOk();
            },
            drawing);
        EXPECT_EQ(result, 1u);
        EXPECT_EQ(LastMessage(), GetLanguageText(L"MainWndDesignCuttingSendSucc"));
        const Json::Value cuts = service.Collection("cutLogs");
        ASSERT_EQ(cuts.size(), before + 1);
        EXPECT_EQ(cuts[cuts.size() - 1]["cutUrlId"].asString(), c.urlid);
        EXPECT_EQ(cuts[cuts.size() - 1]["cutDrawType"].asInt(), c.isCert);

        // After the two uploads: the user's logs and account record, which the window shows.
        std::vector<std::string> paths;
        for (const RecordedRequest& request : service.Requests())
            paths.push_back(request.path);
        const auto lastUpload = std::find(paths.rbegin(), paths.rend(), "/api/kolt/cut/add");
        ASSERT_NE(lastUpload, paths.rend());
        const std::vector<std::string> after(lastUpload.base(), paths.end());
        EXPECT_NE(std::find(after.begin(), after.end(), "/api/kolt/cut/list"), after.end())
            << testing::PrintToString(paths);
        EXPECT_NE(std::find(after.begin(), after.end(), "/api/kolt/user/getInfo"), after.end())
            << testing::PrintToString(paths);
        EXPECT_EQ(GetAppGlobalData().loginUser.nickName, L"演示用户");
    }
}

TEST(PlotBlocks, MimakiBlocksEndAtTheFirstSemicolonAfterTheirMinimum) {
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += std::string(99, 'x') + ";";
    std::vector<std::size_t> sizes;
    for (const std::string& block : SplitMimakiBlocks(text))
        sizes.push_back(block.size());
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1100, 1100, 800}));
    EXPECT_TRUE(SplitMimakiBlocks("").empty());
    EXPECT_EQ(SplitMimakiBlocks(std::string(2000, 'y')).size(), 1u);  // no ';': one block
}

}  // namespace
}  // namespace cutting_dialog_test
