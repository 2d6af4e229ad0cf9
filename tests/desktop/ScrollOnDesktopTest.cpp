// Lists and tile areas that outgrow their windows, and a dialog larger than the screen, as a
// person meets them on a small laptop screen (1366 x 768): real windows on a virtual X server,
// the wheel, the scroll bars and the buttons through xdotool, judged by what the click on the
// last tile or the dialog's button then did (the test service's request log and records).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/desktop/DesktopSession.h"
#include "tests/support/TestFolder.h"
#include "tests/support/WebTestService.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;

constexpr int kLaptopWidth = 1366, kLaptopHeight = 768;
constexpr milliseconds kLaptopWindowTime{20000};
constexpr milliseconds kLaptopStepTime{8000};
const std::string kLaptopLoginTitle = "\xE7\x99\xBB\xE5\xBD\x95";                         // 登录
const std::string kLaptopMainTitle = "\xE6\x95\xB0\xE6\x8D\xAE\xE4\xB8\xAD\xE5\xBF\x83";  // 数据中心
// A scroll bar's thumb, as the toolkit draws it without colours of the skin (lighter under the
// mouse).
constexpr std::uint32_t kThumbGrey = 0x5C626B, kThumbHotGrey = 0x767D87;

int WidthOf(const RECT& r) {
    return r.right - r.left;
}
int HeightOf(const RECT& r) {
    return r.bottom - r.top;
}

class ScrollOnDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        if (!desktop.StartServer(kLaptopWidth, kLaptopHeight))
            GTEST_SKIP() << "no Xvfb";
        const fs::path install = folder.path() / "Programs" / "Film";
        fs::create_directories(install);
        fs::copy_file(ARDENIX_PROGRAM, install / "ArdenixDudOD.exe");
        fs::copy_file(ARDENIX_UPDATER_STAND_IN, install / "ArdenixDudODUpdate.exe");
        service.WithdrawUpdates();  // the update's road is the program roads'
        ASSERT_TRUE(service.Start());
        for (const char* sub : {"registry", "runtime"})
            fs::create_directories(folder.path() / sub);
        ASSERT_TRUE(desktop.StartProgram(install / "ArdenixDudOD.exe",
                                         {"ARDENIX_SERVICE_BASE_URL=" + service.BaseUrl(),
                                          "ARDENIX_REGISTRY_DIR=" + (folder.path() / "registry").string(),
                                          "ARDENIX_RUNTIME_DIR=" + (folder.path() / "runtime").string()},
                                         folder.path(), errorsFile()));
    }
    void TearDown() override {
        if (HasFailure()) {
            std::ifstream in(errorsFile());
            std::cerr << "program's standard error:\n" << std::string(std::istreambuf_iterator<char>(in), {});
        }
        service.Stop();
    }

    fs::path errorsFile() const { return folder.path() / "stderr.txt"; }
    void ClickIn(const ShownWindow& w, int x, int y) { desktop.Click(w.rect.left + x, w.rect.top + y); }
    void Settle(int ms = 300) {
        desktop.WaitUntil([] { return false; }, milliseconds(ms));
    }

    // Signs in; the main window once it has settled on the screen.
    bool SignIn(const std::string& user, const std::string& password, ShownWindow& main) {
        ShownWindow login;
        if (!desktop.WaitForWindow(kLaptopLoginTitle, login, kLaptopWindowTime))
            return false;
        ClickIn(login, 640, 194);
        desktop.Type(user);
        ClickIn(login, 640, 262);
        desktop.Type(password);
        ClickIn(login, 640, 382);
        if (!desktop.WaitForWindow(kLaptopMainTitle, main, kLaptopWindowTime))
            return false;
        Settle(500);
        return desktop.WaitForWindow(kLaptopMainTitle, main, kLaptopStepTime);
    }

    // The bounding box of a scroll bar's thumb within a part of a window (relative to the
    // window); empty when none shows.
    RECT FindThumb(const ShownWindow& w, const RECT& within) {
        const TWindowImage shot = desktop.Shot(w.rect);
        RECT box{within.right, within.bottom, within.left, within.top};
        for (int y = std::max<int>(within.top, 0); y < std::min<int>(within.bottom, shot.height); ++y)
            for (int x = std::max<int>(within.left, 0); x < std::min<int>(within.right, shot.width); ++x)
                if ((shot.Pixel(x, y) & 0xFFFFFF) == kThumbGrey || (shot.Pixel(x, y) & 0xFFFFFF) == kThumbHotGrey) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box.right > box.left ? box : RECT{};
    }

    // The ids of the cut logs whose drawings were asked for.
    std::vector<std::string> OpenedLogs() const {
        std::vector<std::string> ids;
        for (const RecordedRequest& request : service.RequestsTo("/api/kolt/cut/detail"))
            ids.push_back(request.Param("id"));
        return ids;
    }

    TestFolder folder;
    WebTestService service;
    DesktopSession desktop;
};

// The user's cutting logs are eight tiles of 500 x 200 in two columns, more than the page shows:
// scrolled to the end by the wheel or by the bar's thumb, the last tile is double-clicked and
// its drawing opens.
TEST_F(ScrollOnDesktop, TheLastCuttingLogTileIsReachedByTheWheelAndByTheBarAndOpensItsDrawing) {
    ShownWindow main;
    ASSERT_TRUE(SignIn("demo", "demo-pass-1", main)) << "no main window after the sign-in";
    std::vector<std::string> mine;
    for (const Json::Value& cut : service.Collection("cutLogs"))
        if (cut["userid"].asString() == "1")
            mine.push_back(cut["cutid"].asString());
    ASSERT_EQ(mine.size(), 8u);

    for (const bool byWheel : {true, false}) {
        const std::string how = byWheel ? "wheel" : "bar";
        ClickIn(main, 120, 265);  // the cutting logs page
        const RECT firstTile{190, 150, 680, 340};
        ASSERT_TRUE(desktop.WaitUntil(
            [&] { return PixelsOfColour(desktop.Shot(main.rect), firstTile, 0x3C3C3C, 4) > 20000; }, kLaptopWindowTime))
            << how << ": the cutting logs page shows no tiles";
        Settle(500);
        // The tile area's bar at its right edge, its thumb at the top.
        const RECT barColumn{WidthOf(main.rect) - 60, 120, WidthOf(main.rect), HeightOf(main.rect) - 40};
        const RECT thumb = FindThumb(main, barColumn);
        ASSERT_GT(thumb.bottom - thumb.top, 10) << how << ": no scroll bar beside the tiles";
        desktop.Shot(main.rect, "desktop-tiles-" + how + "-top.png");
        if (byWheel) {
            for (int notch = 0; notch < 3; ++notch)
                desktop.Wheel(main.rect.left + 600, main.rect.top + 300, -1);
        } else {
            const int x = main.rect.left + (thumb.left + thumb.right) / 2;
            const int y = main.rect.top + (thumb.top + thumb.bottom) / 2;
            desktop.Drag(x, y, x, main.rect.top + HeightOf(main.rect) - 10);
        }
        // At the end the thumb sits at the bottom of its track.
        RECT moved{};
        EXPECT_TRUE(desktop.WaitUntil(
            [&] {
                moved = FindThumb(main, barColumn);
                return moved.top > thumb.top + 50;
            },
            kLaptopStepTime))
            << how << ": the tiles do not scroll";
        Settle(500);
        desktop.Shot(main.rect, "desktop-tiles-" + how + "-end.png");

        // The last tile: the right column's lowest, just above the paging row.
        const std::size_t before = OpenedLogs().size();
        desktop.DoubleClick(main.rect.left + thumb.left - 280, main.rect.top + HeightOf(main.rect) - 150);
        ASSERT_TRUE(desktop.WaitUntil([&] { return OpenedLogs().size() > before; }, kLaptopWindowTime))
            << how << ": the double click opens no drawing";
        EXPECT_EQ(OpenedLogs().back(), mine.back()) << how << ": not the last tile's drawing";
        Settle(1000);
    }
}

// The batch import's 1600 x 800 dialog on a 1366 x 768 screen: shrunk to the screen, its
// Cancel and OK buttons on it and taking their clicks; OK uploads the converted drawings.
TEST_F(ScrollOnDesktop, TheImportDialogFitsASmallScreenAndItsButtonsWork) {
    const fs::path root = folder.path() / "drawings";
    const fs::path car = root / fs::u8path("轿车/宝马/2019-2022/X5/XDRIVE30I");
    fs::create_directories(car);
    fs::copy_file(fs::path(ARDENIX_SOURCE_DIR) / "tests" / "data" / "drawings" / "svg" / "polygons.svg",
                  car / fs::u8path("X5后挡.svg"));
    const std::size_t drawingsBefore = service.Collection("drawings").size();

    ShownWindow main;
    ASSERT_TRUE(SignIn("designer", "design-pass-1", main)) << "no main window after the sign-in";
    constexpr std::uint32_t kButtonGreen = 0xBDE71C;
    ClickIn(main, 120, 145);  // project management; the design list is its first page
    ASSERT_TRUE(desktop.WaitUntil(
        [&] {
            return PixelsOfColour(desktop.Shot(main.rect), RECT{340, 98, 420, 130}, kButtonGreen, 12) > 1500;
        },
        kLaptopWindowTime))
        << "the design list does not show";

    for (const bool cancel : {true, false}) {
        const std::string button = cancel ? "Cancel" : "OK";
        // Cancel first: nothing uploaded.
        EXPECT_EQ(service.Collection("drawings").size(), drawingsBefore);
        const std::vector<ShownWindow> shown = desktop.Windows();
        ClickIn(main, 380, 114);  // 导入
        ShownWindow dialog;
        ASSERT_TRUE(desktop.WaitUntil(
            [&] {
                for (const ShownWindow& w : desktop.Windows())
                    if (std::none_of(shown.begin(), shown.end(), [&](const ShownWindow& s) { return s.id == w.id; }) &&
                        w.title.empty() && WidthOf(w.rect) > 1000) {
                        dialog = w;
                        return true;
                    }
                return false;
            },
            kLaptopStepTime))
            << button << ": no import dialog";
        Settle(500);
        EXPECT_GE(dialog.rect.left, 0);
        EXPECT_GE(dialog.rect.top, 0);
        EXPECT_LE(dialog.rect.right, kLaptopWidth);
        EXPECT_LE(dialog.rect.bottom, kLaptopHeight);
        desktop.Shot(RECT{0, 0, kLaptopWidth, kLaptopHeight}, "desktop-import-dialog-small-screen.png");
        // The buttons' row: OK then Cancel, 100 wide, 20 from the right edge, 16 from the bottom.
        const int bottom = HeightOf(dialog.rect) - 32;
        const int right = WidthOf(dialog.rect);
        EXPECT_GT(PixelsOfColour(desktop.Shot(dialog.rect), RECT{right - 236, bottom - 16, right - 136, bottom + 16},
                                 kButtonGreen, 12),
                  1500)
            << "the OK button is not on the screen";
        if (cancel) {
            ClickIn(dialog, right - 70, bottom);  // 取消
        } else {
            const TWindowImage empty = desktop.Shot(dialog.rect);
            ClickIn(dialog, 70, 68);  // 转换
            ShownWindow folders;
            ASSERT_TRUE(desktop.WaitForWindow("请选择文件夹", folders, kLaptopStepTime)) << "no folder dialog";
            Settle();
            ClickIn(folders, 300, 360);  // the name field
            desktop.Type(root.string());
            ClickIn(folders, 367, 395);  // OK
            const RECT rows{20, 130, right - 40, 200};
            ASSERT_TRUE(desktop.WaitUntil(
                [&] { return DifferingPixels(desktop.Shot(dialog.rect), empty, rows) > 1000; }, kLaptopWindowTime))
                << "no rows after the conversion";
            Settle(1000);
            ClickIn(dialog, right - 186, bottom);  // 确定
            ShownWindow report;
            ASSERT_TRUE(desktop.WaitForWindow("\xE6\x8F\x90\xE7\xA4\xBA", report, kLaptopWindowTime))  // 提示
                << "no report after the upload";
            desktop.Key("Return");
        }
        if (cancel)
            EXPECT_TRUE(desktop.WaitUntil(
                [&] {
                    const std::vector<ShownWindow> now = desktop.Windows();
                    return std::none_of(now.begin(), now.end(),
                                        [&](const ShownWindow& w) { return w.id == dialog.id; });
                },
                kLaptopWindowTime))
                << "Cancel does not close the dialog";
        else
            EXPECT_TRUE(desktop.WaitUntil([&] { return service.Collection("drawings").size() == drawingsBefore + 1; },
                                          kLaptopWindowTime))
                << "OK uploads nothing";
        Settle(500);
    }
}

// The designer's customers, a page of 20 rows of 30 in a body of about 460: scrolled to the
// end by the wheel or by the bar's thumb, the last row (shop19) is double-clicked and opens that
// customer's saved drawings, asked of the service with its user id.
TEST_F(ScrollOnDesktop, TheLastCustomerRowIsReachedByTheWheelAndByTheBarAndOpensThatCustomer) {
    ShownWindow main;
    ASSERT_TRUE(SignIn("designer", "design-pass-1", main)) << "no main window after the sign-in";
    std::string lastId;
    for (const Json::Value& customer : service.Collection("customers"))
        if (customer["userName"].asString() == "shop19")
            lastId = customer["userId"].asString();
    ASSERT_FALSE(lastId.empty());
    ClickIn(main, 120, 145);  // project management
    Settle(1000);

    for (const bool byWheel : {true, false}) {
        const std::string how = byWheel ? "wheel" : "bar";
        ClickIn(main, 236, 115);  // 客户图档
        Settle(1000);
        ClickIn(main, 1240, 120);  // 查找
        ShownWindow found;
        ASSERT_TRUE(desktop.WaitForWindow("\xE6\x8F\x90\xE7\xA4\xBA", found, kLaptopWindowTime))  // 提示
            << how << ": no box after the find";
        desktop.Key("Return");
        Settle(500);
        const RECT barColumn{WidthOf(main.rect) - 30, 170, WidthOf(main.rect), 665};
        const RECT thumb = FindThumb(main, barColumn);
        ASSERT_GT(thumb.bottom - thumb.top, 10) << how << ": no scroll bar beside the rows";
        desktop.Shot(main.rect, "desktop-customers-" + how + "-top.png");
        if (byWheel) {
            for (int notch = 0; notch < 3; ++notch)
                desktop.Wheel(main.rect.left + 800, main.rect.top + 400, -1);
        } else {
            const int x = main.rect.left + (thumb.left + thumb.right) / 2;
            const int y = main.rect.top + (thumb.top + thumb.bottom) / 2;
            desktop.Drag(x, y, x, main.rect.top + HeightOf(main.rect) - 10);
        }
        EXPECT_TRUE(desktop.WaitUntil([&] { return FindThumb(main, barColumn).top > thumb.top + 50; }, kLaptopStepTime))
            << how << ": the rows do not scroll";
        Settle(500);
        desktop.Shot(main.rect, "desktop-customers-" + how + "-end.png");
        const std::size_t before = service.RequestsTo("/api/kolt/userdraw/list").size();
        // The last row lies just above the sideways bar.
        desktop.DoubleClick(main.rect.left + 700, main.rect.top + 645);
        ASSERT_TRUE(desktop.WaitUntil([&] { return service.RequestsTo("/api/kolt/userdraw/list").size() > before; },
                                      kLaptopWindowTime))
            << how << ": the double click opens no customer";
        const std::vector<RecordedRequest> asked = service.RequestsTo("/api/kolt/userdraw/list");
        const auto& params = asked.back().params;
        EXPECT_TRUE(std::any_of(params.begin(), params.end(), [&](const auto& p) { return p.second == lastId; }))
            << how << ": " << asked.back().query;
        Settle(500);
        ClickIn(main, 1254, 120);  // close the customer
        Settle(1000);
    }
}

}  // namespace
