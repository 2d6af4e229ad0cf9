// The car-data catalogue at the size of a full published library: the build of the six-level
// tree from 50,000 records and 100 keyword searches over them.
#include "service/LoginState.h"
#include "service/cache/CarDataTree.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRecords = 50000;
const wchar_t* const kTypes[] = {L"轿车", L"SUV", L"MPV", L"跑车", L"皮卡"};

// Records of 5 types, 60 brands, 10 series a brand, 4 models and 3 sub-models, their years
// from 1990 to "Current" (half of them open-ended), in a fixed random order.
std::vector<CProjectData> LibraryRecords() {
    std::mt19937 random(20240101);
    std::vector<CProjectData> records;
    records.reserve(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        CProjectData record;
        const int brand = static_cast<int>(random() % 60);
        record.typeName = record.typeNameEn = kTypes[brand % 5];
        record.brand = record.brandEn = L"BRAND" + std::to_wstring(brand);
        record.carSys = record.carSysEn = L"SERIES" + std::to_wstring(brand) + L"-" + std::to_wstring(random() % 10);
        record.carType = record.carTypeEn = L"MODEL" + std::to_wstring(random() % 4);
        record.carTypeChild = record.carTypeChildEn = L"PART" + std::to_wstring(random() % 3);
        const int start = 1990 + static_cast<int>(random() % 35);
        record.startYear = std::to_wstring(start);
        record.endYear = random() % 2 ? L"Current" : std::to_wstring(std::min(start + 5, 2024));
        record.year = record.startYear;
        // Chars, not "u" and "p": GCC 12 at -O3 reports a bogus overlap (-Wrestrict) for a
        // one-letter literal put before a string.
        record.urlid = 'u' + std::to_string(i);
        record.pdrawid = 'p' + std::to_string(i);
        records.push_back(std::move(record));
    }
    return records;
}

// 100 searches as users type them: a brand, a brand and a year, a series, a part name.
std::vector<std::wstring> Searches() {
    std::vector<std::wstring> texts;
    for (int i = 0; i < 100; ++i) {
        switch (i % 4) {
        case 0:
            texts.push_back(L"brand" + std::to_wstring(i % 60));
            break;
        case 1:
            texts.push_back(L"brand" + std::to_wstring(i % 60) + L"," + std::to_wstring(1995 + i % 30));
            break;
        case 2:
            texts.push_back(L"series" + std::to_wstring(i % 60) + L"-" + std::to_wstring(i % 10) + L"；current");
            break;
        default:
            texts.push_back(L"part" + std::to_wstring(i % 3) + L",model1");
            break;
        }
    }
    return texts;
}

void UseLoginYear() {
    StoreSignIn("bench", std::nullopt, "2024");
}

void BuildCatalogue(benchmark::State& state) {
    UseLoginYear();
    const std::vector<CProjectData> records = LibraryRecords();
    for (auto _ : state) {
        CarDataTree tree;
        tree.SetData(records);
        benchmark::ClobberMemory();
    }
    state.counters["records"] = static_cast<double>(records.size());
}
BENCHMARK(BuildCatalogue)->Unit(benchmark::kMillisecond);

void HundredSearches(benchmark::State& state) {
    UseLoginYear();
    CarDataTree tree;
    tree.SetData(LibraryRecords());
    const std::vector<std::wstring> texts = Searches();
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const std::wstring& text : texts) {
            std::vector<CProjectData> result;
            tree.FindByKeywords(text, result);
            found += result.size();
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["records"] = kRecords;
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(HundredSearches)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
