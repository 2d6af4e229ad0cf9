// Find, previous, next and jump on the review, share and test pages, against the test
// service: each behind the splash, the cache's texts at the ends, a refused or stalled load
// keeping the rows.
#include "foundation/net/HttpTransport.h"
#include "platform/win32/MessageBox.h"
#include "tests/ui/project/LibraryPageFixture.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

struct PagedLibrary {
    const wchar_t* prefix;
    int state;  // of the seeded drawings: what the page lists at start
};

class LibraryPagesPagingTest : public LibraryPageTest, public testing::WithParamInterface<PagedLibrary> {};

TEST_P(LibraryPagesPagingTest, PagesLoadBehindTheSplashAndTheEndsAndFailuresSaySo) {
    Json::Value rows(Json::arrayValue);
    for (int i = 0; i < 45; ++i) {  // 3 pages
        rows.append(LibraryRow("p" + std::to_string(i), "图" + std::to_string(i), GetParam().state));
    }
    OpenPage(GetParam().prefix, rows);
    // Held back until the splash has been read while it is up.
    driver.OnModal(L"SplashWnd", [this](CUITestDriver& d, CWindowWnd*) {
        const HWND shown = d.Current();
        splashTexts.push_back(IsWindow(shown) ? d.Text(L"SplashLabel").str() : std::wstring(L"(closed)"));
        service.ReleaseDelayedAnswers();
        splashClosed = d.PumpUntil([shown] { return !IsWindow(shown); });
    });
    service.DelayAnswers(kDrawListPath, 1, std::chrono::seconds(60), std::chrono::seconds(60));
    Find();
    EXPECT_EQ(driver.Text(Name(L"DataCurPageNum")).str(), L"1/3");
    EXPECT_EQ(driver.Text(Name(L"DataTotalPageNum")).str(), L"45");
    EXPECT_EQ(splashTexts, std::vector<std::wstring>{L"加载中，请稍后..."});
    driver.Click(Name(L"DataFrontPageBtn"));
    driver.PumpUntilIdle();
    ASSERT_EQ(driver.MessageBoxes().size(), 1u);
    EXPECT_EQ(driver.MessageBoxes()[0].text, GetLanguageText(L"MainWndDesignTheFirstPage"));
    EXPECT_EQ(driver.MessageBoxes()[0].caption, L"提示");

    driver.Click(Name(L"DataNextPageBtn"));
    driver.PumpUntilIdle();
    EXPECT_EQ(driver.Text(Name(L"DataCurPageNum")).str(), L"2/3");
    EXPECT_EQ(List()->GetListItemAt(0)->GetUserData().str(), L"p20");
    Jump(L"3");
    EXPECT_EQ(driver.Text(Name(L"DataCurPageNum")).str(), L"3/3");
    driver.Click(Name(L"DataNextPageBtn"));
    driver.PumpUntilIdle();
    EXPECT_EQ(driver.MessageBoxes().back().text, GetLanguageText(L"MainWndDesignTheLastPage"));
    driver.Click(Name(L"DataFrontPageBtn"));
    driver.PumpUntilIdle();
    EXPECT_EQ(driver.Text(Name(L"DataCurPageNum")).str(), L"2/3");
    EXPECT_TRUE(splashClosed);

    // A refused find: its text, and the rows of page 2 stay. The step back to page 2 fetches
    // page 1 ahead again (pages 1, 2, 3, then 1): that request has come before the fault is
    // set for the find's.
    ASSERT_TRUE(
        driver.PumpUntil([&] { return service.RequestsTo(kDrawListPath).size() >= 4; }, std::chrono::seconds(60)));
    const size_t boxes = driver.MessageBoxes().size();
    service.FailNext(kDrawListPath, AnswerFault::ServerError);
    Find();
    // The refusal's box may come after the find's splash has gone.
    driver.PumpUntil([&] { return driver.MessageBoxes().size() > boxes; }, std::chrono::seconds(60));
    ASSERT_EQ(driver.MessageBoxes().size(), boxes + 1);
    EXPECT_FALSE(driver.MessageBoxes().back().text.empty());
    EXPECT_EQ(driver.Text(Name(L"DataCurPageNum")).str(), L"2/3");
    EXPECT_EQ(List()->GetCount(), 20);

    // A stalled find: past its time-out the time-out's text, no silent page, and the rows stay.
    SetHttpTimeoutSeconds(1);
    service.FailNext(kDrawListPath, AnswerFault::Stall);
    Find();
    driver.PumpUntil([&] { return driver.MessageBoxes().size() > boxes + 1; }, std::chrono::seconds(60));
    SetHttpTimeoutSeconds(0);
    service.ReleaseStalls();
    ASSERT_EQ(driver.MessageBoxes().size(), boxes + 2);
    EXPECT_EQ(driver.MessageBoxes().back().text, GetLanguageText(L"MainWndDesignConnectTimeOut"));
    EXPECT_EQ(driver.Text(Name(L"DataCurPageNum")).str(), L"2/3");
    EXPECT_EQ(List()->GetCount(), 20);
}

INSTANTIATE_TEST_SUITE_P(Pages, LibraryPagesPagingTest,
                         testing::Values(PagedLibrary{L"Review", 1}, PagedLibrary{L"Share", 5},
                                         PagedLibrary{L"Test", 4}),
                         [](const testing::TestParamInfo<PagedLibrary>& info) {
                             return UnicodeToUtf8(info.param.prefix);
                         });

}  // namespace
