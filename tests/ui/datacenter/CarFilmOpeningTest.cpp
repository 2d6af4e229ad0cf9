// Opening library drawings from the car-film page in the main window, signed in against the
// test service: the ticked tiles or a double-clicked one go through the open task, its use
// records, the protected and unpublished drawings, and the tab group (a recording one) on
// the UI thread.
#include "app/DrawViews.h"
#include "foundation/controls/CBrowserTab.h"
#include "foundation/formats/ParseJson.h"
#include "foundation/text/TextConvert.h"
#include "platform/ui/UIContainer.h"
#include "platform/ui/UIOption.h"
#include "platform/win32/MessageBox.h"
#include "tests/ui/datacenter/CarSelectorSteps.h"
#include "tests/ui/datacenter/RecordingCloudDrawingTabs.h"
#include "tests/view/ViewDrawingHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <thread>

namespace {

// Paths exactly as the test service records them: RequestsTo() selects requests by them, and
// FailNext() takes the same text to pick the request it spoils.
constexpr const char* kRecordAdd = "/api/kolt/record/add";
constexpr const char* kApply = "/api/kolt/apply/addRecord";
constexpr const char* kUrlGetInfo = "/api/kolt/url/getInfo";

// Each test runs the same course: ShowLeaf() builds the window, Tick() marks tiles, Submit()
// presses the button, and the checks read the boxes, the service's requests and `tabs`. The
// Open... helpers hold the checks that several tests share; they return void because the ASSERT_
// macros can only be used in such functions.
class CarFilmOpeningTest : public CarSelectorTest {
protected:
    // The rows as the service's drawings, and their tiles shown by choosing Audi A4 (or the
    // series given), the leaf that holds them as drawings of the model.
    void ShowLeaf(const Json::Value& rows, const std::wstring& series = L"A4", const std::wstring& model = L"FULL",
                  bool withDesignPage = false) {
        const std::wstring brand = L"Audi";
        service.SetCollection("drawings", rows);
        std::vector<CProjectData> catalogue;
        for (const Json::Value& row : rows) {
            // The digits after the first letter tie the catalogue record to its row: "p2" gives 2,
            // hence Car(2, ...). A "pdrawid" without digits there makes stoi throw.
            const int i = std::stoi(row["pdrawid"].asString().substr(1));
            catalogue.push_back(Car(i, {L"CAR", brand, series, L"", L"2019", L"2020", model, L"", ""}));
        }
        OpenPage(catalogue, withDesignPage);
        // Has to follow OpenPage(), which sets `page`. With the real design page the recording
        // group is left out, so that drawings reach the window's own tabs.
        if (!withDesignPage) {
            page->SetDesignTabGroup(&tabs);
        }
        ChooseBrand(brand);
        Choose(L"CarFilmYear", series);
        ASSERT_TRUE(driver.IsVisible(L"CarFilmAddBtn"));
        // Opening the window and choosing the leaf cause requests and perhaps splashes of their
        // own; dropping them here lets the tests count only what the opening itself does.
        service.ClearRequests();
        splashTexts.clear();
    }
    static Json::Value Rows(std::initializer_list<int> ids) {
        Json::Value rows(Json::arrayValue);
        for (int i : ids) {
            rows.append(CarFilmDrawingRow(i));
        }
        return rows;
    }
    COptionUI* Check(const wchar_t* list, int tile) {
        // Null if the tile's "btn_check" is no option control. The callers dereference the result
        // at once, so the tile must exist and have one.
        return dynamic_cast<COptionUI*>(TileControl(list, tile, L"btn_check"));
    }
    void Tick(const wchar_t* list, int tile) {
        // A real click at the control's centre, so the page sees what a user would cause. The tile
        // has to be unticked before, since the click must leave it selected.
        ClickControl(Check(list, tile));
        ASSERT_TRUE(Check(list, tile)->IsSelected());
    }
    std::vector<bool> Ticks(const wchar_t* list) {
        // One entry per tile in list order. A drawing and its further file are separate tiles: for
        // drawings 0 and 1 the entries stand for u0, u0b, u1, u1b.
        std::vector<bool> ticks;
        for (std::size_t i = 0; i < Tiles(list).size(); ++i) {
            ticks.push_back(Check(list, static_cast<int>(i))->IsSelected());
        }
        return ticks;
    }
    void Submit() {
        driver.Click(L"CarFilmAddBtn");
        // The open task reports back through the window's messages, so its outcome can be checked
        // only after these have been pumped.
        driver.PumpUntilIdle();
    }
    // The "drawurlid" of each use record the service saw.
    std::vector<std::string> UseRecords() {
        std::vector<std::string> ids;
        for (const RecordedRequest& request : service.RequestsTo(kRecordAdd)) {
            Json::Value body;
            // EXPECT and not ASSERT, because a function that returns a value cannot use the fatal
            // macros.
            EXPECT_TRUE(ParseJson(request.body, body));
            EXPECT_EQ(body["type"].asInt(), 0);
            ids.push_back(body["drawurlid"].asString());
        }
        return ids;
    }
    bool DesignPlatformShown() { return window->IsDesignPlatformSelected(); }
    void OpenWithProtectedSecond(int answer);
    void OpenWithRepaired(const std::vector<int>& repaired, const wchar_t* text);
    void OpenNothingOpened(bool withTabs);

    // The page is given only the address of this object. As a fixture member it still exists while
    // TearDown() resets the window and its pages.
    RecordingCloudDrawingTabs tabs;
};

TEST_F(CarFilmOpeningTest, NothingTickedTellsSoAndQueuesNothing) {
    ShowLeaf(Rows({0, 1}));
    Submit();
    const auto boxes = driver.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"请选择要加载图形");
    EXPECT_EQ(boxes[0].caption, L"提示");
    // The notice comes before any work starts: no splash was shown, no request sent and the tab
    // group not called.
    EXPECT_TRUE(splashTexts.empty());
    EXPECT_TRUE(service.Requests().empty());
    EXPECT_TRUE(tabs.Openings().empty());
}

// Three ticked, the second protected; the question answered so.
void CarFilmOpeningTest::OpenWithProtectedSecond(int answer) {
    Json::Value rows = Rows({0, 1, 2});
    // In these tests a drawing counts as protected with "scope" as the text "1" together with
    // "isAuth" as the number 0.
    rows[1]["scope"] = "1";
    rows[1]["isAuth"] = 0;
    ShowLeaf(rows);
    Tick(L"tilelist", 0);  // u0
    Tick(L"tilelist", 2);  // u1
    Tick(L"tilelist", 4);  // u2
    // Set before Submit(), because the question appears while Submit() is still pumping.
    driver.AnswerNextMessageBox(answer);
    // Without this a quick task could report before the splash handler runs, which would then note
    // "(closed)" in place of the label. It comes after the leaf is shown, since whichever splash
    // appears next releases the workers.
    HoldPoolUntilSplash();
    Submit();
    EXPECT_EQ(splashTexts, std::vector<std::wstring>{Text(L"MainWndDesignLoadingDrawing")});
    EXPECT_TRUE(splashClosed);
    // The use record goes out before the protection is looked at, so the protected u1 has one. The
    // run ends there, so u2 has none although it was ticked.
    EXPECT_EQ(UseRecords(), (std::vector<std::string>{"u0", "u1"}));
    // Only the first was looked at for its state before the protected one stopped it.
    const auto states = service.RequestsTo(kUrlGetInfo);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0].Param("urlid"), "u0");
    const auto boxes = driver.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"受保护图纸是否获取授权？");
    EXPECT_EQ(boxes[0].caption, L"提示");
    // The low four bits hold the kind of buttons; the mask leaves out icon and other flags.
    EXPECT_EQ(boxes[0].type & 0xFu, static_cast<UINT>(MB_YESNO));
    const auto applications = service.RequestsTo(kApply);
    if (answer == IDYES) {
        ASSERT_EQ(applications.size(), 1u);
        Json::Value body;
        ASSERT_TRUE(ParseJson(applications[0].body, body));
        // Checked separately because asString() also converts null and numbers: comparing the text
        // alone would not show that the member was sent as a string.
        EXPECT_TRUE(body["tenantId"].isString());
        EXPECT_EQ(body["tenantId"].asString(), "");
        EXPECT_EQ(body["urlid"].asString(), "u1");
    } else {
        EXPECT_TRUE(applications.empty());
    }
    // u0 had passed its own checks and still is not opened: one drawing that stops the run keeps
    // back the whole selection.
    EXPECT_TRUE(tabs.Openings().empty());
    EXPECT_FALSE(DesignPlatformShown());
    // The ticks stay.
    EXPECT_EQ(Ticks(L"tilelist"), (std::vector<bool>{true, false, true, false, true, false}));
}

TEST_F(CarFilmOpeningTest, ProtectedSecondDrawingAsksAndYesAppliesForIt) {
    OpenWithProtectedSecond(IDYES);
    // Looks at what the service stored, beyond the request that the helper has already checked.
    const Json::Value applications = service.Collection("applications");
    ASSERT_EQ(applications.size(), 1u);
    EXPECT_EQ(applications[0]["urlid"].asString(), "u1");
}

TEST_F(CarFilmOpeningTest, ProtectedSecondDrawingAnsweredNoSendsNothing) {
    OpenWithProtectedSecond(IDNO);
}

TEST_F(CarFilmOpeningTest, ARefusedApplicationShowsTheServicesText) {
    Json::Value rows = Rows({0, 1});
    rows[0]["scope"] = "1";
    rows[0]["isAuth"] = 0;
    ShowLeaf(rows);
    Tick(L"tilelist", 0);
    driver.AnswerNextMessageBox(IDYES);
    // Spoils the application only; the use record before it is answered as usual, so the question
    // is still reached.
    service.FailNext(kApply, AnswerFault::ServerError);
    Submit();
    const auto boxes = driver.MessageBoxes();
    // The first box is the question answered with yes, the second the failure of the application.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, Utf8ToUnicode(WebTestService::kServerErrorMessage));
    EXPECT_EQ(boxes[1].caption, L"提示");
}

// Two ticked, those of `repaired` under repair since their tiles were shown.
void CarFilmOpeningTest::OpenWithRepaired(const std::vector<int>& repaired, const wchar_t* text) {
    ShowLeaf(Rows({0, 1}));
    // Under repair since the tiles were shown.
    Json::Value rows = Rows({0, 1});
    // Rows({0, 1}) puts drawing i at position i, so the drawing numbers serve directly as indexes.
    for (int i : repaired) {
        rows[i]["usestatus"] = 3;
    }
    service.SetCollection("drawings", rows);
    Tick(L"tilelist", 0);
    Tick(L"tilelist", 2);
    Submit();
    // Unlike a protected drawing, one under repair does not end the run: with {0, 1} the first is
    // already unavailable and u1 still gets its record. Only after both is it known whether some
    // or all are affected, which decides the text.
    EXPECT_EQ(UseRecords(), (std::vector<std::string>{"u0", "u1"}));
    const auto boxes = driver.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, text);
    EXPECT_EQ(boxes[0].caption, L"提示");
    // Holds for {1} too, where u0 itself could have been opened.
    EXPECT_TRUE(tabs.Openings().empty());
    EXPECT_FALSE(DesignPlatformShown());
}

TEST_F(CarFilmOpeningTest, OneOfTwoUnpublishedOpensNothing) {
    OpenWithRepaired({1}, L"存在正在修复图纸，部分图纸无法加载！");
}

TEST_F(CarFilmOpeningTest, BothUnpublishedOpenNothing) {
    OpenWithRepaired({0, 1}, L"图纸正在修复中，暂时无法加载！");
}

TEST_F(CarFilmOpeningTest, ARefusedUseRecordShowsTheServicesMessage) {
    Json::Value rows = Rows({0, 1, 2});
    // The service refuses the use record of u1 with this text, which must reach the box unchanged.
    rows[1]["recordRefusal"] = "该图纸已停用";
    ShowLeaf(rows);
    Tick(L"tilelist", 0);
    Tick(L"tilelist", 2);
    Tick(L"tilelist", 4);
    Submit();
    // Drawings after the refused one are not looked at.
    EXPECT_EQ(UseRecords(), (std::vector<std::string>{"u0", "u1"}));
    const auto boxes = driver.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"该图纸已停用");
    EXPECT_EQ(boxes[0].caption, L"提示");
    // u0, recorded without trouble before the refusal, is held back as well.
    EXPECT_TRUE(tabs.Openings().empty());
}

TEST_F(CarFilmOpeningTest, OpenedDrawingsGoToTheTabGroupOnTheUiThreadUsersListLast) {
    Json::Value rows = Rows({0, 1});
    rows[0]["isCert"] = 1;  // a user's drawing: its tile is in "tilelistuser"
    ShowLeaf(rows);
    ASSERT_EQ(Tiles(L"tilelistuser"), std::vector<std::wstring>{L"u0"});
    ASSERT_EQ(Tiles(L"tilelist"), (std::vector<std::wstring>{L"u0b", L"u1", L"u1b"}));
    // The user's list is ticked first, yet u0 is expected last below: the order comes from the
    // lists, not from the clicks.
    Tick(L"tilelistuser", 0);
    Tick(L"tilelist", 1);
    Tick(L"tilelist", 2);
    HoldPoolUntilSplash();
    Submit();
    EXPECT_TRUE(splashClosed);
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_EQ(UseRecords(), (std::vector<std::string>{"u1", "u1b", "u0"}));
    const auto openings = tabs.Openings();
    ASSERT_EQ(openings.size(), 3u);
    EXPECT_EQ(tabs.OpenedIds(), (std::vector<std::string>{"u1", "u1b", "u0"}));
    for (const auto& opening : openings) {
        // The test's own thread pumps the window's messages and so is the UI thread; an opening
        // made straight from a pool worker would carry another id.
        EXPECT_EQ(opening.thread, std::this_thread::get_id()) << opening.urlid;
        // Joined from the values ShowLeaf() put in the catalogue: years 2019 and 2020, brand Audi,
        // series A4, model FULL. All three tabs share the name, so only the id tells them apart.
        EXPECT_EQ(opening.fileName, L"2019-2020 Audi A4 FULL") << opening.urlid;
    }
    EXPECT_EQ(openings[0].link, "file-1");
    // A further file is opened by its own link, not by that of its drawing.
    EXPECT_EQ(openings[1].link, "file-1b");
    EXPECT_TRUE(DesignPlatformShown());
    EXPECT_TRUE(driver.IsSelected(L"DesignPlatform"));
}

// One ticked; the tab group opens nothing, or there is none.
void CarFilmOpeningTest::OpenNothingOpened(bool withTabs) {
    ShowLeaf(Rows({0}));
    tabs.Answer(0);
    if (!withTabs) {
        // Must come after ShowLeaf(), which creates the page and hands it the recording group.
        page->SetDesignTabGroup(nullptr);
    }
    Tick(L"tilelist", 0);
    Submit();
    const auto boxes = driver.MessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"获取图纸信息出错！");
    EXPECT_EQ(boxes[0].caption, L"错误");
    // The same error box covers both cases; only this count shows whether a group was asked and
    // answered 0, or none was there to ask.
    EXPECT_EQ(tabs.Openings().size(), withTabs ? 1u : 0u);
    EXPECT_FALSE(DesignPlatformShown());
}

TEST_F(CarFilmOpeningTest, NothingOpenedInTheWorkspaceIsAnError) {
    OpenNothingOpened(true);
}

TEST_F(CarFilmOpeningTest, NoWorkspaceTabGroupOpensNothing) {
    OpenNothingOpened(false);
}

TEST_F(CarFilmOpeningTest, ADoubleClickOpensOnlyTheTileUnderTheMouse) {
    ShowLeaf(Rows({0, 1, 2}));
    Tick(L"tilelist", 0);
    Tick(L"tilelist", 2);
    auto* list = driver.FindAs<CContainerUI>(L"tilelist");
    const RECT tile = list->GetItemAt(1)->GetPos();  // u0b
    driver.DoubleClickAt(POINT{(tile.left + tile.right) / 2, (tile.top + tile.bottom) / 2});
    driver.PumpUntilIdle();
    EXPECT_EQ(tabs.OpenedIds(), std::vector<std::string>{"u0b"});
    EXPECT_EQ(UseRecords(), std::vector<std::string>{"u0b"});
    // The double click replaces the selection: the ticks on tiles 0 and 2 are gone and only tile 1
    // is ticked.
    EXPECT_EQ(Ticks(L"tilelist"), (std::vector<bool>{false, true, false, false, false, false}));
    EXPECT_TRUE(DesignPlatformShown());
}

TEST_F(CarFilmOpeningTest, ADoubleClickBelowTheListOpensNoTileScrolledOutOfIt) {
    ShowLeaf(Rows({0, 1, 2}));
    Tick(L"tilelist", 0);
    auto* list = driver.FindAs<CContainerUI>(L"tilelist");
    const RECT shown = list->GetPos();
    // A tile scrolled out of view keeps a rectangle below the list's own, so comparing the mouse
    // with tile rectangles alone would find u2 here.
    const RECT tile = list->GetItemAt(4)->GetPos();  // u2, in the third row
    const POINT point{(tile.left + tile.right) / 2, (tile.top + tile.bottom) / 2};
    ASSERT_GE(point.y, shown.bottom);  // the list shows two rows at most
    driver.DoubleClickAt(point);
    driver.PumpUntilIdle();
    EXPECT_TRUE(tabs.Openings().empty());
    EXPECT_TRUE(service.RequestsTo(kRecordAdd).empty());
    // Two tiles for each of three drawings; the tick set on tile 0 is cleared even though no tile
    // was hit.
    EXPECT_EQ(Ticks(L"tilelist"), std::vector<bool>(6, false));
    EXPECT_FALSE(DesignPlatformShown());
}

TEST_F(CarFilmOpeningTest, ADoubleClickOnATileEdgeOrBetweenTilesClearsEveryTick) {
    ShowLeaf(Rows({0, 1, 2}));
    auto* list = driver.FindAs<CContainerUI>(L"tilelist");
    const RECT first = list->GetItemAt(0)->GetPos();
    const RECT second = list->GetItemAt(1)->GetPos();
    ASSERT_GT(second.left, first.right);  // the tiles' padding lies between them
    // The gap between two tiles, then the left and the top edge of the second. PtInRect would
    // count those two edges as inside; here they must not count as the tile.
    const POINT points[] = {{(first.right + second.left) / 2, (first.top + first.bottom) / 2},
                            {second.left, (second.top + second.bottom) / 2},
                            {(second.left + second.right) / 2, second.top}};
    for (const POINT point : points) {
        SCOPED_TRACE(testing::Message() << point.x << "," << point.y);
        // Ticking anew in each round works only if the round before has cleared these tiles, as
        // Tick() insists on a selected result.
        Tick(L"tilelist", 0);
        Tick(L"tilelist", 3);
        driver.DoubleClickAt(point);
        driver.PumpUntilIdle();
        for (const bool ticked : Ticks(L"tilelist")) {
            EXPECT_FALSE(ticked);
        }
    }
    // Checked after the loop, so these cover all three points together.
    EXPECT_TRUE(tabs.Openings().empty());
    EXPECT_TRUE(service.RequestsTo(kRecordAdd).empty());
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_TRUE(splashTexts.empty());
}

TEST_F(CarFilmOpeningTest, ADoubleClickOffTheDataCenterDoesNothing) {
    ShowLeaf(Rows({0}));
    Tick(L"tilelist", 0);
    driver.Click(L"ProjectFirstPage");
    driver.PumpUntilIdle();
    BOOL handled = FALSE;
    auto* list = driver.FindAs<CContainerUI>(L"tilelist");
    const RECT tile = list->GetItemAt(1)->GetPos();
    const LPARAM at = MAKELPARAM((tile.left + tile.right) / 2, (tile.top + tile.bottom) / 2);
    // Handed straight to the page, because a click made through the driver would go to the page
    // now in front. The point is packed as Windows does it, x in the low word and y in the high
    // one.
    page->HandleCustomMessage(WM_LBUTTONDBLCLK, 0, at, handled);
    driver.PumpUntilIdle();
    // The old tick stays and tile 1 gets none, whereas on the data center this click would have
    // swapped them.
    EXPECT_EQ(Ticks(L"tilelist"), (std::vector<bool>{true, false}));
    EXPECT_TRUE(tabs.Openings().empty());
}

// Every entry under the folder, a few levels deep.
std::set<std::filesystem::path> Entries(const std::filesystem::path& folder) {
    std::set<std::filesystem::path> entries;
    // With an error code the iterator does not throw: a folder that cannot be opened gives an
    // empty set, and a failing step ends the walk.
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(
             folder, std::filesystem::directory_options::skip_permission_denied, error);
         it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // Depth counts from 0 for direct entries, so a/b/c at depth 2 is still listed but a/b/c/d
        // is not. It has to be set before the increment, which is what would descend.
        if (it.depth() > 1) {
            it.disable_recursion_pending();
        }
        entries.insert(it->path());
    }
    return entries;
}

TEST_F(CarFilmOpeningTest, FileNamesWithPathPartsOpenAsTabsOfThatName) {
    const std::filesystem::path outside = std::filesystem::current_path().parent_path();
    // Taken before the window opens, so that a file or folder left behind by treating the tab name
    // as a path shows up as a difference at the end.
    const std::set<std::filesystem::path> before = Entries(outside);
    // Series and model bring a slash, backslashes and parent steps into the file name; the tab
    // must show them as plain text.
    ShowLeaf(Rows({0}), L"/", L"..\\..\\x");
    Tick(L"tilelist", 0);
    Submit();
    ASSERT_EQ(tabs.Openings().size(), 1u);
    EXPECT_EQ(tabs.Openings()[0].fileName, L"2019-2020 Audi / ..\\..\\x");
    EXPECT_TRUE(DesignPlatformShown());
    EXPECT_EQ(Entries(outside), before);
}

// A drawing of one square, as the design view writes it; the view is left empty.
std::string SquareDrawing() {
    CGLDrawView& design = GetDesignView();
    design.ClearScreen();
    std::vector<BlockLoopWire> piece{RectRecord(0, 0, 100, 100)};
    design.AddDemain2Model(piece, false);
    std::string drawing;
    design.SaveProject2String(drawing, false, false);
    // Otherwise the square would still be in the view when the test opens the drawing there.
    design.ClearScreen();
    return drawing;
}

TEST_F(CarFilmOpeningTest, TheDesignPlatformsTabGroupOpensTheDrawingUnderItsName) {
    const std::filesystem::path outside = std::filesystem::current_path().parent_path();
    const std::set<std::filesystem::path> before = Entries(outside);
    Json::Value rows = Rows({0});
    // Put in before the rows reach the service, so the drawing's link leads to real content that
    // the design page's tab group can load.
    rows[0]["url"] = service.AddLinkFile("square.quorla", SquareDrawing());
    ShowLeaf(rows, L"/", L"..\\..\\x", true);
    Tick(L"tilelist", 0);
    Submit();
    EXPECT_TRUE(driver.MessageBoxes().empty());
    EXPECT_TRUE(DesignPlatformShown());
    auto* strip = driver.FindAs<CContainerUI>(L"PlatformTabGroup");
    ASSERT_NE(strip, nullptr);
    std::vector<std::wstring> names;
    for (int i = 0; i < strip->GetCount(); ++i) {
        // The strip may hold controls other than tabs; the cast passes over them.
        if (auto* tab = dynamic_cast<CBrowserTab*>(strip->GetItemAt(i))) {
            names.push_back(tab->GetText().str());
        }
    }
    EXPECT_NE(std::find(names.begin(), names.end(), L"2019-2020 Audi / ..\\..\\x"), names.end());
    // One download for one opened drawing.
    EXPECT_EQ(service.RequestsTo("/files/square.quorla").size(), 1u);
    EXPECT_EQ(Entries(outside), before);
    // The view is not owned by the fixture, so the opened square is removed here before another
    // test uses it.
    GetDesignView().ClearScreen();
}

}  // namespace
