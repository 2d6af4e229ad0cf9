// The catalogue's tree and search over small hand-made lists: the order and places of the
// records, the year span, the index paths, and the keyword rules.
#include "service/cache/CarDataTree.h"

#include "foundation/language/LanguageFlag.h"
#include "service/LoginState.h"
#include "tests/service/cache/CarDataRecords.h"

#include "foundation/threads/CThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::wstring>;
using Ids = std::vector<std::string>;

class CarDataTreeTest : public testing::Test {
protected:
    void SetUp() override {
        ClearLoginState();
        StoreSignIn("token", std::nullopt, "2024");
        SetEnglishLanguage(false);
    }
    void TearDown() override { ClearLoginState(); }

    Names ChildNames(const std::vector<int>& indices) const {
        Names names;
        tree.GetChildNames(indices, names);
        return names;
    }
    // The leaf's records, or {"untouched"} when GetLeafData left the list alone.
    Ids LeafIds(const std::vector<int>& indices) const {
        CProjectData untouched;
        untouched.urlid = "untouched";
        std::vector<CProjectData> records{untouched};
        tree.GetLeafData(indices, records);
        return UrlidsOf(records);
    }
    Ids Found(const std::wstring& text) const {
        std::vector<CProjectData> records;
        tree.FindByKeywords(text, records);
        return UrlidsOf(records);
    }

    CarDataTree tree;
};

TEST_F(CarDataTreeTest, RecordsHangWhereTheirFirstEmptyNameStopsThem) {
    tree.SetData({
        CarDataRecord({L"轿车", L"BMW", L"X5", L"2019", L"2019", L"2019", L"FULL", L"FRONT", "x5-full-front"}),
        CarDataRecord({L"SUV", L"AUDI", L"Q7", L"", L"2019", L"2020", L"FULL", L"", "q7-no-year"}),
        CarDataRecord({L"轿车", L"AUDI", L"", L"2020", L"2020", L"2020", L"", L"", "audi-no-series"}),
        CarDataRecord({L"轿车", L"BMW", L"X5", L"2020", L"2020", L"2020", L"", L"", "x5-2020-no-model"}),
        CarDataRecord({L"轿车", L"BMW", L"X5", L"", L"", L"", L"", L"", "x5-no-year"}),
        CarDataRecord({L"轿车", L"BMW", L"X3", L"2018", L"2018", L"2018", L"DOOR", L"", "x3-door"}),
        CarDataRecord({L"", L"BMW", L"X5", L"2019", L"2019", L"2019", L"", L"", "no-type"}),
    });

    // Children in the order the records first name them.
    EXPECT_EQ(ChildNames({}), (Names{L"轿车", L"SUV"}));
    EXPECT_EQ(ChildNames({0}), (Names{L"BMW", L"AUDI"}));
    EXPECT_EQ(ChildNames({0, 0}), (Names{L"X5", L"X3"}));
    EXPECT_EQ(ChildNames({0, 0, 0}), (Names{L"2019", L"2020"}));
    EXPECT_EQ(ChildNames({0, 0, 0, 0}), (Names{L"FULL"}));
    EXPECT_EQ(ChildNames({0, 0, 0, 1}), Names{});  // a year whose record has no model

    // The deepest named level holds the record; only a leaf gives its records.
    EXPECT_EQ(LeafIds({0, 0, 0, 0, 0, 0}), (Ids{"x5-full-front"}));
    EXPECT_EQ(LeafIds({0, 0, 0, 1}), (Ids{"x5-2020-no-model"}));
    EXPECT_EQ(LeafIds({0, 0, 1, 0, 0}), (Ids{"x3-door"}));
    EXPECT_EQ(LeafIds({0, 1}), (Ids{"audi-no-series"}));
    // A record without "year" hangs on its series: found only while the series has no years.
    EXPECT_EQ(LeafIds({1, 0, 0}), (Ids{"q7-no-year"}));
    EXPECT_EQ(LeafIds({0, 0, 0}), (Ids{"untouched"}));
    EXPECT_EQ(LeafIds({0, 0, 0, 0}), (Ids{"untouched"}));  // the model has a sub-model
    // Items of a node with children are found by the search only; an empty type name is in
    // no node and never found.
    EXPECT_EQ(Found(L"x5"), (Ids{"x5-full-front", "x5-2020-no-model"}));  // no years: its series is not tried
    EXPECT_EQ(Found(L"bmw"), (Ids{"x5-full-front", "x5-2020-no-model", "x5-no-year", "x3-door"}));
}

TEST_F(CarDataTreeTest, IndexPathsOutOfRangeGiveNothing) {
    tree.SetData({CarDataRecord({L"CAR", L"BMW", L"X5", L"2019", L"2019", L"2019", L"FULL", L"FRONT", "a"})});
    for (const std::vector<int>& indices :
         std::vector<std::vector<int>>{{-1}, {1}, {0, -1}, {0, 1}, {0, 0, 2}, {0, 0, 0, -1}}) {
        Names names{L"kept"};
        tree.GetChildNames(indices, names);
        EXPECT_EQ(names, Names{L"kept"}) << indices.size();
    }
    for (const std::vector<int>& indices :
         std::vector<std::vector<int>>{{0, -1}, {1, 0}, {0, 0, 1}, {0, 0, 0, 0, 0, -1}, {0, 0, 0, 0, 0, 1}}) {
        EXPECT_EQ(LeafIds(indices), (Ids{"untouched"})) << indices.size();
    }
    EXPECT_EQ(LeafIds({0, 0, 0, 0, 0, 0}), (Ids{"a"}));
    // The names are appended, not replacing.
    Names names{L"kept"};
    tree.GetChildNames({}, names);
    EXPECT_EQ(names, (Names{L"kept", L"CAR"}));
}

TEST_F(CarDataTreeTest, YearsRunFromTheFirstStartToTheLoginYearForCurrent) {
    tree.SetData({
        CarDataRecord({L"CAR", L"BMW", L"X5", L"2022", L"2022", L"Current", L"", L"", "current"}),
        CarDataRecord({L"CAR", L"BMW", L"X3", L"2023", L"2023", L"2026", L"", L"", "to-2026"}),
        CarDataRecord({L"CAR", L"BMW", L"X1", L"2020", L"2020", L"2020", L"", L"", "2020"}),
    });
    EXPECT_EQ(ChildNames({0, 0, 0}), (Names{L"2022", L"2023", L"2024"}));  // none after LoginDate
    EXPECT_EQ(ChildNames({0, 0, 1}), (Names{L"2023", L"2024", L"2025", L"2026"}));
    EXPECT_EQ(LeafIds({0, 0, 0, 2}), (Ids{"current"}));
}

TEST_F(CarDataTreeTest, ABrokenYearCannotStretchTheYearList) {
    tree.SetData({
        CarDataRecord({L"CAR", L"BMW", L"X5", L"1998", L"-2000000000", L"1902", L"", L"", "broken"}),
        CarDataRecord({L"CAR", L"BMW", L"X1", L"1998", L"abc", L"1999", L"", L"", "no-number"}),
    });
    // The span is clamped to 1900 .. 2100 and built at once.
    EXPECT_EQ(ChildNames({0, 0, 0}), (Names{L"1900", L"1901", L"1902"}));
    EXPECT_EQ(ChildNames({0, 0, 1}), Names{});  // no year compares as high as "abc"

    // An end year beyond the int range reads as -1: no year list at all, and nothing hangs.
    tree.SetData({
        CarDataRecord({L"CAR", L"BMW", L"X5", L"1998", L"1998", L"1999", L"", L"", "plain"}),
        CarDataRecord({L"CAR", L"BMW", L"X3", L"1998", L"1998", L"99999999999", L"", L"", "too-big"}),
    });
    EXPECT_EQ(ChildNames({0, 0, 0}), Names{});
    EXPECT_EQ(ChildNames({0, 0}), (Names{L"X5", L"X3"}));
}

TEST_F(CarDataTreeTest, AnEmptyListKeepsTheTreeButNotTheSearch) {
    tree.SetData({CarDataRecord({L"CAR", L"BMW", L"X5", L"", L"", L"", L"", L"", "a"})});
    tree.SetData({});
    EXPECT_EQ(ChildNames({}), Names{L"CAR"});
    EXPECT_EQ(Found(L"bmw"), Ids{});
    tree.SetData({CarDataRecord({L"SUV", L"AUDI", L"Q7", L"", L"", L"", L"", L"", "b"})});
    EXPECT_EQ(ChildNames({}), Names{L"SUV"});
}

TEST_F(CarDataTreeTest, TheEnglishNamesBuildTheTreeInEnglish) {
    CProjectData record = CarDataRecord({L"轿车", L"宝马", L"X5", L"", L"", L"", L"", L"", "a"});
    record.typeNameEn = L"CAR";
    record.brandEn = L"BMW";
    SetEnglishLanguage(true);
    tree.SetData({record});
    EXPECT_EQ(ChildNames({}), Names{L"CAR"});
    EXPECT_EQ(ChildNames({0}), Names{L"BMW"});
    EXPECT_EQ(Found(L"bmw"), Ids{"a"});
    EXPECT_EQ(Found(L"宝马"), Ids{});
    SetEnglishLanguage(false);
}

TEST_F(CarDataTreeTest, KeywordsAreCutAndMatchedAsTheSearchRules) {
    tree.SetData({
        CarDataRecord({L"CAR", L"BMW", L"X5", L"2018", L"2018", L"2020", L"FULL", L"FRONT", "ranged"}),
        CarDataRecord({L"SUV", L"AUDI", L"Q7", L"2020", L"", L"", L"", L"", "no-range"}),
        CarDataRecord({L"CAR", L"TOYOTA", L"CAMRY", L"2021", L"2021", L"Current", L"", L"", "current"}),
        CarDataRecord({L"VAN", L"", L"TRANSIT", L"2019", L"2019", L"2019", L"", L"", "no-brand"}),
    });
    const struct {
        std::wstring text;
        Ids found;
    } cases[] = {
        {L"BMW,X5", {"ranged"}},
        {L"BMW\uFF0CX5", {"ranged"}},
        {L"BMW;X5", {"ranged"}},
        {L"BMW\uFF1BX5", {"ranged"}},
        {L"bmw,q7", {}},                      // every keyword must match
        {L"bmw, x5", {}},                     // " x5" keeps its space
        {L"toyota;camry,2021", {}},           // cut at the comma first: "toyota;camry" is one keyword
        {L"toyota,camry,2021", {"current"}},  //
        {L",;\uFF0C\uFF1B", {}},              // separators only
        {L"", {}},
        {L"2019", {"ranged"}},   // inside 2018 .. 2020
        {L"2022", {"current"}},  // from 2021 on: "current" compares higher than every year
        {L"20", {"no-range"}},   // no range: its "year" holds it
        {L"current", {"current"}},
        {L"CURRENT", {"current"}},
        {L"2019.0", {"ranged"}},
        {L"x5", {"ranged"}},
        {L"X5", {"ranged"}},
        {L"Camry", {"current"}},
        {L"front", {"ranged"}},
        {L"transit", {}},  // no brand: nothing past the type is tried
        {L"van", {"no-brand"}},
    };
    for (const auto& [text, found] : cases) {
        EXPECT_EQ(Found(text), found) << std::string(text.begin(), text.end());
    }
}

}  // namespace

namespace {

// The sign-in task rebuilds the catalogue on a pool worker while the car-film page reads it
// on the window thread (run under the thread sanitizer by scripts/test).
TEST_F(CarDataTreeTest, SetDataOnAPoolThreadWhileTheWindowThreadReads) {
    std::vector<CProjectData> small, large;
    for (int i = 0; i < 200; ++i) {
        const std::wstring start = std::to_wstring(2000 + i % 20);
        (i % 2 ? small : large)
            .push_back(CarDataRecord({L"CAR" + std::to_wstring(i % 3), L"BRAND" + std::to_wstring(i % 7), L"S", start,
                                      start, L"Current", L"M", L"", "r" + std::to_string(i)}));
    }
    tree.SetData(small);
    std::atomic<int> builds{0};
    {
        CThreadPool pool(2, 2);
        for (int i = 0; i < 40; ++i) {
            pool.PostTask(
                [this, &builds, &small, &large](WPARAM, LPARAM n) {
                    tree.SetData(n % 2 ? small : large);
                    ++builds;
                    return 0;
                },
                0, i);
        }
        while (builds < 40) {
            Names names;
            tree.GetChildNames({}, names);
            tree.GetChildNames({0, 0, 0}, names);
            EXPECT_FALSE(names.empty());
            std::vector<CProjectData> found;
            tree.FindByKeywords(L"car1,2010", found);
            tree.GetLeafData({0, 0, 0, 0, 0}, found);
        }
    }
    EXPECT_EQ(builds, 40);
}

}  // namespace
