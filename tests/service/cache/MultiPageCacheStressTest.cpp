// Two threads page one drawing cache at random while its prefetches run on the pool and the
// service answers late: whatever interleaving comes, the page a thread copies out is the
// service's slice for a search and that page number. Also run under the thread sanitizer
// (scripts/test).
#include "service/cache/DrawingCache.h"

#include "tests/service/cache/CacheFixture.h"

#include <map>
#include <random>

namespace {

constexpr int kRecords = 500;
constexpr int kSteps = 2000;  // in all, shared by the two threads
const std::wstring kSearches[] = {L"", L"7", L"1", L"zz"};

class MultiPageCacheStressTest : public CacheFixture {
protected:
    // The urlids of page `page` of the list that search `search` keeps, as the service pages it.
    static std::vector<std::string> Slice(const std::wstring& search, int page) {
        std::vector<std::string> kept;
        for (int i = 0; i < kRecords; ++i) {
            const std::wstring name = L"rec-" + std::to_wstring(i);
            if (name.find(search) != std::wstring::npos) {
                kept.push_back("u" + std::to_string(i));
            }
        }
        std::vector<std::string> slice;
        for (int at = (page - 1) * 20; at >= 0 && at < page * 20 && at < static_cast<int>(kept.size()); ++at) {
            slice.push_back(kept[at]);
        }
        return slice;
    }

    // One thread's share of the steps; every fault is described in `faults`.
    void Run(unsigned seed, int steps, std::vector<std::string>& faults) {
        std::mt19937 random(seed);
        for (int step = 0; step < steps; ++step) {
            std::wstring errorText;
            bool done = false;
            std::string what;
            switch (random() % 6) {
            case 0:
                what = "next";
                done = drawings.NextPage(errorText);
                break;
            case 1:
                what = "previous";
                done = drawings.PrevPage(errorText);
                break;
            case 2: {
                const int page = static_cast<int>(random() % 27);  // 0 and beyond the last page too
                what = "page " + std::to_string(page);
                done = drawings.GoToPage(page, errorText);
                break;
            }
            case 3:
                what = "refresh";
                done = drawings.Refresh(errorText);
                break;
            case 4: {
                const std::wstring& search = kSearches[random() % std::size(kSearches)];
                what = "search " + UnicodeToUtf8(search);
                done = drawings.LoadFirstPage(errorText, search, -1);
                break;
            }
            default:
                what = "next";
                done = drawings.NextPage(errorText);
                break;
            }
            if (!done && !refusals.count(errorText)) {
                faults.push_back(what + " failed: " + UnicodeToUtf8(errorText));
            }
            const auto [page, urlids] = Current(drawings);
            const bool matches = std::any_of(std::begin(kSearches), std::end(kSearches),
                                             [&](const std::wstring& search) { return Slice(search, page) == urlids; });
            if (!matches) {
                faults.push_back("after " + what + ": page " + std::to_string(page) + " holds " +
                                 std::to_string(urlids.size()) + " records of no search's slice");
            }
        }
    }

    std::set<std::wstring> refusals;
};

TEST_F(MultiPageCacheStressTest, TwoThreadsPageOneCacheWhilePrefetchesRun) {
    for (const wchar_t* key :
         {L"MainWndDesignTheLastPage", L"MainWndDesignTheFirstPage", L"MainWndDesignEnterCorrectPageNumber"}) {
        refusals.insert(Text(key));
    }
    SeedDrawings(kRecords);
    service.DelayAnswers(kDrawList, 0, std::chrono::milliseconds(0), std::chrono::milliseconds(20));
    std::wstring errorText;
    ASSERT_TRUE(drawings.LoadFirstPage(errorText, L"", -1));

    std::vector<std::string> faults[2];
    std::thread other([&] { Run(7, kSteps / 2, faults[1]); });
    Run(3, kSteps / 2, faults[0]);
    other.join();
    for (const auto& list : faults) {
        for (const std::string& fault : list) {
            ADD_FAILURE() << fault;
        }
    }
    EXPECT_GE(service.RequestsTo(kDrawList).size(), 2u);
}

}  // namespace
