/*
 * Builds layouts from inline XML, loose files and a zip archive, then checks the control tree, the
 * placement of its items, their notifications and the limits on what may be built. The first tests
 * open a TestWindow and inspect it through CUITestDriver by control name; the later ones call
 * CDialogBuilder directly and count live CountedControl objects to see that nothing is left
 * behind. The resource path and archive are static settings of CPaintManagerUI, so a test that
 * sets one must put it back: SkinFolder does so in its destructor, and the archive test ends with
 * Term.
 */
#include "platform/ui/UIDialogBuilder.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <pugixml.hpp>

#include "platform/ui/UICombo.h"
#include "platform/ui/UIList.h"
#include "platform/ui/UIListContainerElement.h"
#include "platform/ui/UIListLabelElement.h"
#include "platform/ui/UIProgress.h"
#include "platform/ui/UIResourceManager.h"
#include "platform/ui/UIScrollBar.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIVerticalLayout.h"
#include "tests/platform/ui/TestWindow.h"

namespace {
// A control for a tag that the test window's own hook creates. Its class name differs from the tag
// "Star", so finding "StarUI" in the tree proves that the hook made the object.
class StarControl : public CControlUI {
public:
    LPCTSTR GetClass() const override { return L"StarUI"; }
};

// One folder per test: ctest runs the tests of this program side by side.
std::filesystem::path TestTmp() {
    const char* tmp = std::getenv("ARDENIX_TEST_TMP");
    // GoogleTest returns null here when no test is running, so this function may only be called
    // from within a test.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = std::filesystem::path(tmp ? tmp : "/tmp") / "UIDialogBuilderTest" / test->name();
    // An existing folder is no error, so repeated calls within a test give the same place. Files
    // of an earlier run are still in it.
    std::filesystem::create_directories(dir);
    return dir;
}

// The ASSERT macros return without a value, so this helper has to be void. A failed assertion
// leaves only the helper, not the test that called it.
void WriteZip(const std::filesystem::path& path, const std::vector<std::pair<std::string, std::string>>& files) {
    zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(zip, nullptr);
    for (auto& [name, content] : files) {
        zip_fileinfo info{};
        ASSERT_EQ(zipOpenNewFileInZip(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6),
                  ZIP_OK);
        zipWriteInFileInZip(zip, content.data(), static_cast<unsigned>(content.size()));
        // minizip writes one entry at a time, so each is closed before the next is opened.
        zipCloseFileInZip(zip);
    }
    // Closing writes the central directory of the archive; before that the file cannot be read as
    // a zip.
    zipClose(zip, nullptr);
}
}  // namespace

TEST(UIDialogBuilderTest, DefaultsStylesCustomTagsAndAMissingInclude) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(LR"(<Window size="300,200">
    <Font id="0" name="Sans" size="14" default="true"/>
    <Default name="Button" value="height=&quot;25&quot; textcolor=&quot;#FF112233&quot;"/>
    <Style name="wide" value="width=&quot;150&quot; bkcolor=&quot;#FF00FF00&quot;"/>
    <VerticalLayout>
      <Button name="plain"/>
      <Button name="styled" style="wide"/>
      <Include source="no-such-layout.xml"/>
      <Star name="star" height="10"/>
      <Unknown name="ghost"><Label name="inside"/></Unknown>
    </VerticalLayout>
  </Window>)");
    window->createControl = [](LPCTSTR cls) -> CControlUI* {
        // The name is wrapped in a wstring because comparing two wide character pointers with ==
        // would compare addresses and not text. Null means that the hook has no control for the
        // tag.
        return std::wstring(cls) == L"Star" ? new StarControl : nullptr;
    };
    ASSERT_NE(driver.Open(window.get()), nullptr);
    // The button sets no height itself, so the 25 comes from the Default entry for its class.
    EXPECT_EQ(driver.Find(L"plain")->GetFixedHeight(), 25);
    EXPECT_EQ(driver.Find(L"styled")->GetFixedWidth(), 150);
    EXPECT_EQ(driver.BkColor(L"styled"), 0xFF00FF00u);
    ASSERT_NE(driver.Find(L"star"), nullptr);
    EXPECT_STREQ(driver.Find(L"star")->GetClass(), L"StarUI");
    // A tag that nobody can create is dropped together with its children, so the label inside is
    // missing too. Neither this nor the include without a file stops the rest of the window from
    // being built.
    EXPECT_EQ(driver.Find(L"ghost"), nullptr);
    EXPECT_EQ(driver.Find(L"inside"), nullptr);
    EXPECT_EQ(driver.Manager()->GetDefaultFontInfo()->iSize, 14);
    SIZE init = driver.Manager()->GetInitSize();
    EXPECT_EQ(init.cx, 300);
}

TEST(UIDialogBuilderTest, LayoutAndIncludeFromTheSkinArchiveWithItsIndex) {
    auto zipPath = TestTmp() / "skin.zip";
    // The index res.xml ties the key XML_MAIN to layouts/Main.xml, which in turn includes
    // layouts/Part.xml two times. The window below is opened by the key, so all three entries take
    // part.
    WriteZip(
        zipPath,
        {
            {"res.xml", R"(<Res><xml name="XML_MAIN" value="layouts/Main.xml"/></Res>)"},
            {"layouts/Main.xml",
             R"(<Window><VerticalLayout><Include source="layouts/Part.xml" count="2"/></VerticalLayout></Window>)"},
            {"layouts/Part.xml", R"(<Window><Label name="part" height="20" text="piece"/></Window>)"},
        });
    std::ifstream file(zipPath, std::ios::binary);
    // The extra parentheses around the first iterator keep the compiler from reading this line as
    // the declaration of a function.
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The order matters: the archive has to be set before the index is loaded from it, and the
    // index before a window asks for XML_MAIN.
    CPaintManagerUI::SetResourceZip(bytes.data(), static_cast<unsigned>(bytes.size()));
    ASSERT_TRUE(CResourceManager::GetInstance()->LoadResource(L"res.xml"));

    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(L"XML_MAIN");
    ASSERT_NE(driver.Open(window.get()), nullptr);
    EXPECT_EQ(driver.Text(L"part"), L"piece");
    EXPECT_EQ(driver.Manager()->GetRoot()->GetInterface(L"IContainer") != nullptr, true);
    // The Include tag makes no control of its own, so its two labels are direct children of the
    // root.
    EXPECT_EQ(static_cast<CContainerUI*>(driver.Manager()->GetRoot())->GetCount(), 2);
    CPaintManagerUI::Term();
}

TEST(UIDialogBuilderTest, TileLayoutPlacesItemsRowByRow) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(LR"(<Window>
    <TileLayout name="tiles" itemsize="100,50" childpadding="10" inset="5,5,5,5">
      <Control name="t0"/><Control name="t1"/><Control name="t2"/><Control name="t3"/>
    </TileLayout></Window>)");
    // The width of 340 less 5 on either side leaves 330. Three tiles with two gaps need 320, and a
    // fourth would need 430, so "t3" goes to the next row.
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 340, 300), nullptr);
    // 330 wide inside the inset: three columns of 100 with gaps of 10.
    struct Case {
        const wchar_t* name;
        // A column starts 110 after the one before: 5, 115, 225. The second row starts at 5 + 50 +
        // 10 = 65, so childpadding separates rows as well as columns.
        LONG left, top;
    } cases[] = {{L"t0", 5, 5}, {L"t1", 115, 5}, {L"t2", 225, 5}, {L"t3", 5, 65}};
    for (auto& c : cases) {
        RECT rc = driver.Rect(c.name);
        EXPECT_EQ(rc.left, c.left) << c.name;
        EXPECT_EQ(rc.top, c.top) << c.name;
        EXPECT_EQ(rc.right - rc.left, 100) << c.name;
        EXPECT_EQ(rc.bottom - rc.top, 50) << c.name;
    }
}

TEST(UIDialogBuilderTest, ListRowsAndComboItemsReportTheirSelection) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(LR"(<Window><VerticalLayout>
    <Combo name="combo" height="24">
      <ListLabelElement text="red"/><ListLabelElement text="green"/><ListLabelElement text="blue"/>
    </Combo>
    <List name="list" vscrollbar="true">
      <ListHeader height="20"><ListHeaderItem text="Name" width="100"/></ListHeader>
      <ListContainerElement name="row0" height="30"><Label text="a"/></ListContainerElement>
      <ListContainerElement name="row1" height="30"><Label text="b"/></ListContainerElement>
    </List></VerticalLayout></Window>)");
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 300, 200), nullptr);
    driver.SelectComboItem(L"combo", 2);
    EXPECT_EQ(driver.Text(L"combo"), L"blue");
    auto selects = driver.NotificationsOf(L"itemselect");
    ASSERT_EQ(selects.size(), 1u);
    // wParam carries the index that was picked, counted from 0; lParam is -1 on this first
    // selection.
    EXPECT_EQ(selects[0].wParam, 2u);
    EXPECT_EQ(selects[0].lParam, static_cast<LPARAM>(-1));
    EXPECT_EQ(driver.Items(L"combo"), (std::vector<CDuiString>{L"red", L"green", L"blue"}));

    // The combo has reported its own selection, and the counts below must cover the list alone.
    driver.ClearNotifications();
    driver.Click(L"row1");
    EXPECT_EQ(driver.CurSel(L"list"), 1);
    EXPECT_TRUE(driver.IsSelected(L"row1"));
    ASSERT_EQ(driver.Notifications().size() >= 2, true);
    auto clicks = driver.NotificationsOf(L"itemclick");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].sender, L"row1");
    // The header is 20 high, the rows follow it.
    EXPECT_EQ(driver.Rect(L"row0").top, 24 + 20);
    // Nothing was cleared since the click on "row1", so a count of 1 also shows that a single
    // click does not activate a row.
    driver.DoubleClick(L"row0");
    EXPECT_EQ(driver.NotificationsOf(L"itemactivate").size(), 1u);
}

TEST(UIDialogBuilderTest, ProgressAndScrollPositionsStayInTheirRanges) {
    CUITestDriver driver;
    auto window = std::make_unique<TestWindow>(LR"(<Window><VerticalLayout>
    <Progress name="progress" height="10" min="10" max="20" value="15"/>
    <VerticalLayout name="scroller" vscrollbar="true" scrollstepsize="30">
      <Control height="150"/><Control height="150"/>
    </VerticalLayout></VerticalLayout></Window>)");
    // Of the height of 110 the progress bar takes 10, which leaves the scroller a view of 100.
    ASSERT_NE(driver.Open(window.get(), nullptr, 0x10CF0000, 0, 200, 110), nullptr);
    auto progress = driver.FindAs<CProgressUI>(L"progress");
    struct Case {
        // The range is 10 to 20, so 5 is raised to 10 and 25 is lowered to 20.
        int set, expected;
    } values[] = {{15, 15}, {5, 10}, {25, 20}};
    for (auto& c : values) {
        progress->SetValue(c.set);
        EXPECT_EQ(progress->GetValue(), c.expected) << c.set;
    }
    auto scroller = driver.FindAs<CContainerUI>(L"scroller");
    driver.PumpUntilIdle();
    EXPECT_EQ(scroller->GetScrollRange().cy, 200);  // 300 of content in a 100 high view
    // Two notches down at a scrollstepsize of 30 move the content by 60. The container and its
    // scroll bar each report a position, and the two must agree.
    driver.Wheel(driver.CenterOf(L"scroller"), -2);
    EXPECT_EQ(scroller->GetScrollPos().cy, 60);
    EXPECT_EQ(scroller->GetVerticalScrollBar()->GetScrollPos(), 60);
    // Asking for 1000 stops at the end of the range, 200. Ten notches up from there would be 300,
    // which stops at 0.
    scroller->SetScrollPos(SIZE{0, 1000});
    EXPECT_EQ(scroller->GetScrollPos().cy, 200);
    driver.Wheel(driver.CenterOf(L"scroller"), 10);
    EXPECT_EQ(scroller->GetScrollPos().cy, 0);
}

namespace {
// Counts the instances alive, to show that a build leaves none behind.
class CountedControl : public CControlUI {
public:
    CountedControl() { ++alive; }
    ~CountedControl() override { --alive; }
    // One counter serves all instances in the program, so a test has to destroy its trees before
    // it compares this with 0.
    static inline int alive = 0;
};

// Lets a layout create CountedControl through the tag "Counted"; for other tags it returns null
// and makes nothing.
class CountingCallback : public IDialogBuilderCallback {
public:
    CControlUI* CreateControl(LPCTSTR pstrClass) override {
        return std::wstring(pstrClass) == L"Counted" ? new CountedControl : nullptr;
    }
};

// The innermost element counts as a level, so Nested(3) is two VerticalLayouts around one Control.
// When inner is an Include, the levels it brings come on top of the levels - 1 layouts written
// here.
std::wstring Nested(int levels, const std::wstring& inner = L"<Control/>") {
    std::wstring xml;
    for (int i = 0; i < levels - 1; ++i)
        xml += L"<VerticalLayout>";
    xml += inner;
    for (int i = 0; i < levels - 1; ++i)
        xml += L"</VerticalLayout>";
    return xml;
}

// A skin folder of its own with the given files.
class SkinFolder {
public:
    explicit SkinFolder(const std::vector<std::pair<std::string, std::wstring>>& files) {
        dir_ = TestTmp() / "skin";
        // Clears what an earlier run left, so that the folder holds the given files and no others.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before the path is set below.
        for (auto& [name, content] : files)
            std::ofstream(dir_ / name) << pugi::as_utf8(content);
        CPaintManagerUI::SetResourcePath(pugi::as_wide(dir_.string()).c_str());
    }
    // The path is static, so it must not outlast the test. The object therefore has to live as
    // long as builds read its files; the folder itself stays on disk.
    ~SkinFolder() { CPaintManagerUI::SetResourcePath(L""); }

private:
    std::filesystem::path dir_;
};

// Counts the control itself and everything below it, so a layout with two plain children gives 3.
// GetInterface returns an untyped pointer, so the name asked for has to match the type it is cast
// to.
int CountOf(CControlUI* root) {
    auto container = static_cast<CContainerUI*>(root->GetInterface(L"Container"));
    if (container == nullptr)
        return 1;
    int count = 1;
    for (int i = 0; i < container->GetCount(); ++i)
        count += CountOf(container->GetItemAt(i));
    return count;
}
}  // namespace

TEST(UIDialogBuilderTest, NestingIsLimitedTo256LevelsIncludesCountedIn) {
    // The file holds 99 layouts around one Control, 100 levels in all. The Include tag adds no
    // level itself: 156 + 100 = 256 still fits, and 157 + 100 = 257 does not.
    SkinFolder skin({{"deep.xml", L"<Window>" + Nested(100) + L"</Window>"}});
    struct Case {
        std::wstring layout;
        bool built;
    } cases[] = {
        {Nested(256), true},
        {Nested(257), false},
        {Nested(10000), false},  // overflowed the stack while building
        // 156 levels here, 100 in the included layout.
        {Nested(157, L"<Include source=\"deep.xml\"/>"), true},
        {Nested(158, L"<Include source=\"deep.xml\"/>"), false},
    };
    for (auto& c : cases) {
        CDialogBuilder builder;
        // The caller owns the returned root, so the unique_ptr deletes the tree at the end of each
        // row.
        std::unique_ptr<CControlUI> root(builder.Create(c.layout.c_str()));
        EXPECT_EQ(root != nullptr, c.built) << c.layout.size();
        EXPECT_EQ(builder.GetLastErrorMessage().IsEmpty(), c.built) << c.layout.size();
        if (root) {
            // Each level holds exactly one control, so a tree at the limit has as many controls as
            // levels. This is true of the row with the include as well.
            EXPECT_EQ(CountOf(root.get()), 256);
        }
    }
}

TEST(UIDialogBuilderTest, IncludesThatMultiplyAreRefused) {
    // "self" includes itself, and "ping" and "pong" include each other. "million" has no cycle and
    // no count above 1000, yet it would make 1000 * 1000 controls, so checking single counts or
    // cycles is not enough to refuse it.
    SkinFolder skin({
        {"self.xml", LR"(<Window><Include source="self.xml" count="4"/><Control/></Window>)"},
        {"ping.xml", LR"(<Window><Include source="pong.xml"/></Window>)"},
        {"pong.xml", LR"(<Window><Include source="ping.xml"/></Window>)"},
        {"one.xml", LR"(<Window><Counted/></Window>)"},
        {"thousand.xml", LR"(<Window><Include source="one.xml" count="1000"/></Window>)"},
        {"million.xml", LR"(<Window><Include source="thousand.xml" count="1000"/></Window>)"},
    });
    struct Case {
        const wchar_t* layout;
        // The surrounding VerticalLayout is counted too: 1 + 1000 = 1001 for "thousand" and 1 + 2
        // = 3 for the pair. A negative count includes nothing and leaves the layout alone, which
        // gives 1.
        int controls;  // what a build makes; 0 when it is refused
    } cases[] = {
        {LR"(<VerticalLayout><Include source="self.xml"/></VerticalLayout>)", 0},
        {L"self.xml", 0},
        {LR"(<VerticalLayout><Include source="ping.xml"/></VerticalLayout>)", 0},
        {LR"(<VerticalLayout><Include source="one.xml" count="2000000000"/></VerticalLayout>)", 0},
        {LR"(<VerticalLayout><Include source="one.xml" count="99999999999999999999"/></VerticalLayout>)", 0},
        {LR"(<VerticalLayout><Include source="million.xml"/></VerticalLayout>)", 0},
        // Still built: counts up to the cap, the same file side by side, a negative count.
        {LR"(<VerticalLayout><Include source="thousand.xml"/></VerticalLayout>)", 1001},
        {LR"(<VerticalLayout><Include source="one.xml"/><Include source="one.xml"/></VerticalLayout>)", 3},
        {LR"(<VerticalLayout><Include source="one.xml" count="-5"/></VerticalLayout>)", 1},
    };
    CountingCallback callback;
    for (auto& c : cases) {
        CDialogBuilder builder;
        std::unique_ptr<CControlUI> root(builder.Create(c.layout, nullptr, &callback));
        EXPECT_EQ(root ? CountOf(root.get()) : 0, c.controls) << c.layout;
        if (c.controls == 0) {
            EXPECT_FALSE(builder.GetLastErrorMessage().IsEmpty()) << c.layout;
        }
        // The tree must be gone before the counter is read. For a refused row the root is null
        // already, so a 0 there shows that the builder freed whatever it had made.
        root.reset();
        EXPECT_EQ(CountedControl::alive, 0) << c.layout;
    }
}

TEST(UIDialogBuilderTest, ARefusedLayoutLeavesTheParentAsItWas) {
    CountingCallback callback;
    CVerticalLayoutUI parent;
    // The parent starts with one child, so the test can tell "as it was" from "emptied".
    parent.Add(new CControlUI);
    CDialogBuilder builder;
    // The two Counted controls stand before a subtree of 300 levels, which is over the limit of
    // 256. They are the ones that would stay in the parent if controls were added to it before the
    // whole layout is accepted.
    std::wstring layout = L"<Window><Counted/><Counted/>" + Nested(300) + L"</Window>";
    EXPECT_EQ(builder.Create(layout.c_str(), nullptr, &callback, nullptr, &parent), nullptr);
    EXPECT_EQ(parent.GetCount(), 1);
    EXPECT_EQ(CountedControl::alive, 0);
    EXPECT_FALSE(builder.GetLastErrorMessage().IsEmpty());
    // The same builder built into the parent: both top-level controls go to it.
    CControlUI* first = builder.Create(LR"(<Window><Counted name="a"/><Counted name="b"/></Window>)", nullptr,
                                       &callback, nullptr, &parent);
    ASSERT_NE(first, nullptr);
    // With a parent, Create returns the first of the new top-level controls. The parent owns them,
    // so no unique_ptr holds the result here: 1 child from before and 2 new ones make 3.
    EXPECT_EQ(first->GetName(), L"a");
    EXPECT_EQ(parent.GetCount(), 3);
    // A successful build clears the message that the refused one left in the same builder.
    EXPECT_TRUE(builder.GetLastErrorMessage().IsEmpty());
}

TEST(UIDialogBuilderTest, OnlyTheFirstTopLevelControlIsKept) {
    CountingCallback callback;
    CDialogBuilder builder;
    // Without a parent there is just one pointer to hand back, so the other top-level trees have
    // to be destroyed by the builder. Of the four Counted controls in this layout one survives.
    std::unique_ptr<CControlUI> root(builder.Create(
        LR"(<Window><Counted name="first"/><VerticalLayout><Counted/><Counted/></VerticalLayout><Counted/></Window>)",
        nullptr, &callback));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), L"first");
    EXPECT_EQ(CountedControl::alive, 1);  // the second and third trees were leaked before
    // A message is set although a root was returned, so callers must test the pointer, not the
    // message, to learn whether they got a control.
    EXPECT_FALSE(builder.GetLastErrorMessage().IsEmpty());
    root.reset();
    EXPECT_EQ(CountedControl::alive, 0);
}
