// The loader of a shown page's thumbnails: the pictures reach the window's thread through its
// message, and a loader started again or stopped lets nothing of its earlier job through.
#include "service/tasks/ListThumbnailLoader.h"

#include "foundation/cipher/Base64.h"
#include "foundation/net/HttpTransport.h"
#include "foundation/threads/CThreadPool.h"
#include "platform/ui/UITestDriver.h"
#include "platform/ui/UIWindowImplBase.h"
#include "service/cache/AppGlobalData.h"
#include "tests/support/WebTestService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Links answer only once released; each link's picture is its own text.
std::mutex fetchLock;
std::condition_variable fetchReleased;
bool released = false;  // guarded by fetchLock
std::atomic<int> fetchesDone{0};

bool HeldFetch(const std::string& link, std::string& content) {
    {
        std::unique_lock<std::mutex> guard(fetchLock);
        fetchReleased.wait(guard, [] { return released; });
    }
    content = Base64Encode(reinterpret_cast<const unsigned char*>(link.data()), static_cast<unsigned int>(link.size()));
    ++fetchesDone;
    return true;
}

// As HeldFetch for the first link only; the others answer at once.
bool FirstHeldFetch(const std::string& link, std::string& content) {
    if (link == "picture-0") {
        return HeldFetch(link, content);
    }
    content = Base64Encode(reinterpret_cast<const unsigned char*>(link.data()), static_cast<unsigned int>(link.size()));
    ++fetchesDone;
    return true;
}

// A GET of the link with no time-out of its own (the transport's, 300 s); the transport's code
// is kept.
std::atomic<int> linkResult{-1};
bool RecordingLinkFetch(const std::string& url, std::string& content) {
    const int result = HttpGetWithHeaders(url, {}, content, 0);
    linkResult = result;
    return result == 0;
}

void Release(bool open) {
    {
        std::lock_guard<std::mutex> guard(fetchLock);
        released = open;
    }
    fetchReleased.notify_all();
}

// A window that takes the loader's pictures on its message, noting the thread.
class ThumbnailWindow : public WindowImplBase {
public:
    ListThumbnailLoader loader;
    std::vector<ArrivedThumbnail> arrived;  // UI thread only
    std::vector<std::thread::id> threads;   // UI thread only

protected:
    CDuiString GetSkinFile() override { return LR"(<Window size="200,100"><VerticalLayout/></Window>)"; }
    LPCTSTR GetWindowClassName() const override { return L"ThumbnailWindow"; }
    LRESULT HandleCustomMessage(UINT message, WPARAM, LPARAM, BOOL& bHandled) override {
        bHandled = message == kListThumbnailMessage;
        if (bHandled) {
            for (ArrivedThumbnail& picture : loader.TakeArrived()) {
                arrived.push_back(std::move(picture));
                threads.push_back(std::this_thread::get_id());
            }
        }
        return 0;
    }
};

class ListThumbnailLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Release(false);
        fetchesDone = 0;
        hwnd = driver.Open(&window);
        ASSERT_NE(hwnd, nullptr);
    }
    void TearDown() override {
        Release(true);
        window.loader.Stop();
        pool.reset();
        if (IsWindow(hwnd)) {
            DestroyWindow(hwnd);
        }
        driver.PumpUntilIdle();
    }
    static std::vector<ListThumbnailRequest> Requests(const std::wstring& prefix, int count) {
        std::vector<ListThumbnailRequest> requests;
        for (int i = 0; i < count; ++i) {
            requests.push_back({prefix + std::to_wstring(i), "picture-" + std::to_string(i)});
        }
        return requests;
    }

    CUITestDriver driver;
    ThumbnailWindow window;
    HWND hwnd = nullptr;
    std::unique_ptr<CThreadPool> pool = std::make_unique<CThreadPool>(2, 4);
};

TEST_F(ListThumbnailLoaderTest, PicturesReachTheWindowsThreadOnItsMessage) {
    window.loader.Start(pool.get(), hwnd, Requests(L"t", 12), HeldFetch);
    EXPECT_TRUE(window.loader.IsFetching());
    driver.PumpUntilIdle();
    EXPECT_TRUE(window.arrived.empty());  // the page is up while every link is held
    Release(true);
    ASSERT_TRUE(driver.PumpUntil([&] { return !window.loader.IsFetching(); }));
    driver.PumpUntilIdle();
    ASSERT_EQ(window.arrived.size(), 12u);
    for (const ArrivedThumbnail& picture : window.arrived) {
        EXPECT_EQ("picture-" + std::to_string(std::stoi(picture.id.substr(1))), picture.picture);
    }
    for (const std::thread::id thread : window.threads) {
        EXPECT_EQ(thread, std::this_thread::get_id());
    }
}

// The program's end stops the pool while a page's link is stalled: the end ends the link at once
// rather than waiting for its answer or its time-out.
TEST_F(ListThumbnailLoaderTest, ThePoolsEndEndsAStalledLinkAtOnce) {
    WebTestService service;
    ASSERT_TRUE(service.Start());
    const std::string path = "/files/stalled.png";
    service.AddLinkFile("stalled.png", "never sent");
    service.FailNext(path, AnswerFault::Stall);
    linkResult = -1;
    window.loader.Start(pool.get(), hwnd, {{L"t0", service.FileUrl("stalled.png")}}, RecordingLinkFetch);
    ASSERT_TRUE(driver.PumpUntil([&] { return !service.RequestsTo(path).empty(); }));
    AppGlobalData shared;
    shared.ReleaseThreadPool(std::move(pool));
    // Ended by the pool's end while the service still held the link.
    EXPECT_EQ(linkResult.load(), kHttpReadAborted);
    EXPECT_EQ(service.StalledAnswers(), 0u);
    EXPECT_FALSE(window.loader.IsFetching());
    // Reads are open again once the pool is gone.
    std::string body;
    EXPECT_EQ(HttpGetWithHeaders(service.BaseUrl() + "/kolt/update/list", {}, body, 0), 0);
}

TEST_F(ListThumbnailLoaderTest, AStartedAgainOrStoppedLoaderLetsNothingOfItsEarlierJobThrough) {
    struct Case {
        const char* what;
        bool startAgain;  // a new page; else the page's end
    };
    for (const Case c : {Case{"new page", true}, Case{"stopped", false}}) {
        SCOPED_TRACE(c.what);
        Release(false);
        fetchesDone = 0;
        window.arrived.clear();
        window.loader.Start(pool.get(), hwnd, Requests(L"old", 20), HeldFetch);
        if (c.startAgain) {
            window.loader.Start(pool.get(), hwnd, Requests(L"new", 2), HeldFetch);
        } else {
            window.loader.Stop();
            EXPECT_FALSE(window.loader.IsFetching());
        }
        Release(true);
        if (c.startAgain) {
            ASSERT_TRUE(driver.PumpUntil([&] { return window.arrived.size() >= 2; }));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        driver.PumpUntilIdle();
        // The old job ends the links its fetchers held and starts none of the others.
        EXPECT_LE(fetchesDone.load(), static_cast<int>(kThumbnailFetchers) + (c.startAgain ? 2 : 0));
        for (const ArrivedThumbnail& picture : window.arrived) {
            EXPECT_EQ(picture.id.rfind(L"new", 0), 0u) << picture.id.size();
        }
        EXPECT_EQ(window.arrived.size(), c.startAgain ? 2u : 0u);
    }
}

TEST_F(ListThumbnailLoaderTest, TheSameLinksStartedAgainWhileTheyComeKeepTheirJob) {
    window.loader.Start(pool.get(), hwnd, Requests(L"t", 3), HeldFetch);
    // The page filled again with the same rows: the links out stay out, none is asked twice.
    window.loader.Start(pool.get(), hwnd, Requests(L"t", 3), HeldFetch);
    EXPECT_TRUE(window.loader.IsFetching());
    Release(true);
    ASSERT_TRUE(driver.PumpUntil([&] { return !window.loader.IsFetching(); }));
    driver.PumpUntilIdle();
    EXPECT_EQ(fetchesDone.load(), 3);
    EXPECT_EQ(window.arrived.size(), 3u);
    // Once that job has ended, the same links start a new one.
    window.arrived.clear();
    window.loader.Start(pool.get(), hwnd, Requests(L"t", 3), HeldFetch);
    ASSERT_TRUE(driver.PumpUntil([&] { return !window.loader.IsFetching(); }));
    driver.PumpUntilIdle();
    EXPECT_EQ(fetchesDone.load(), 6);
    EXPECT_EQ(window.arrived.size(), 3u);
}

// The page filled again from rows copied before the pictures that came were set: the running job
// is kept and what it gave for the rows still waiting is given again, nothing fetched twice.
TEST_F(ListThumbnailLoaderTest, PicturesGivenBeforeAFillAreGivenAgainForTheRowsStillWaiting) {
    window.loader.Start(pool.get(), hwnd, Requests(L"t", 3), FirstHeldFetch);
    ASSERT_TRUE(driver.PumpUntil([&] { return window.arrived.size() == 2; }));
    struct Case {
        const char* what;
        std::vector<ListThumbnailRequest> requests;
        std::size_t given;
    };
    const std::vector<ListThumbnailRequest> all = Requests(L"t", 3);
    for (const Case& c : {Case{"the same rows", all, 2}, Case{"t0 and t1 waiting", {all[0], all[1]}, 1},
                          Case{"only t0 waiting", {all[0]}, 0}}) {
        SCOPED_TRACE(c.what);
        window.arrived.clear();
        window.loader.Start(pool.get(), hwnd, c.requests, FirstHeldFetch);
        EXPECT_TRUE(window.loader.IsFetching());
        driver.PumpUntilIdle();
        EXPECT_EQ(window.arrived.size(), c.given);
        for (const ArrivedThumbnail& picture : window.arrived) {
            EXPECT_NE(picture.id, L"t0");
        }
    }
    window.arrived.clear();
    Release(true);
    ASSERT_TRUE(driver.PumpUntil([&] { return !window.loader.IsFetching(); }));
    driver.PumpUntilIdle();
    ASSERT_EQ(window.arrived.size(), 1u);
    EXPECT_EQ(window.arrived[0].id, L"t0");
    EXPECT_EQ(fetchesDone.load(), 3);
}

}  // namespace
