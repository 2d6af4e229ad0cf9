// Hostile answers of the test service against the real list, thumbnail and car-data requests:
// a page holds at most the rows asked for, answers far beyond that are refused unparsed,
// compressed links are bounded by their kind and their ratio, and the memory a call takes stays
// bounded (its peak counted by the replaced operator new).
#include "service/ListRequests.h"
#include "service/ListThumbnails.h"
#include "service/LoginRequests.h"
#include "service/cache/DownloadCarDataList.h"
#include "tests/service/ServiceFixture.h"

#include "foundation/cipher/Base64.h"

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-declarations"

namespace {

std::atomic<std::size_t> heldBytes{0};
std::atomic<std::size_t> peakBytes{0};

void* Counted(void* memory) noexcept {
    if (memory != nullptr) {
        const std::size_t now = heldBytes += malloc_usable_size(memory);
        std::size_t peak = peakBytes.load();
        while (now > peak && !peakBytes.compare_exchange_weak(peak, now)) {
        }
    }
    return memory;
}

void Release(void* memory) noexcept {
    if (memory != nullptr) {
        heldBytes -= malloc_usable_size(memory);
        std::free(memory);
    }
}

void* Allocate(std::size_t size) {
    if (void* memory = Counted(std::malloc(size == 0 ? 1 : size))) {
        return memory;
    }
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Counted(std::malloc(size == 0 ? 1 : size));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Counted(std::malloc(size == 0 ? 1 : size));
}
void operator delete(void* memory) noexcept {
    Release(memory);
}
void operator delete[](void* memory) noexcept {
    Release(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    Release(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    Release(memory);
}
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    Release(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    Release(memory);
}

#pragma GCC diagnostic pop

namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// The peak of the bytes held while `work` ran, above what was held before it.
template <typename Work> std::size_t PeakBytesOf(Work work) {
    const std::size_t before = heldBytes.load();
    peakBytes = before;
    work();
    return peakBytes.load() - before;
}

// {"code":200,"total":n,"rows":[row,row,...]} of about `bytes` bytes.
std::string ListOf(const std::string& row, std::size_t bytes) {
    std::string rows;
    rows.reserve(bytes + row.size() + 64);
    while (rows.size() < bytes) {
        rows += rows.empty() ? "" : ",";
        rows += row;
    }
    return R"({"code":200,"msg":"ok","total":1,"rows":[)" + rows + "]}";
}

class AnswerBoundsTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        std::wstring errorText;
        ASSERT_TRUE(RequestLogin(kUser, kPassword, errorText));
    }
};

TEST_F(AnswerBoundsTest, ListAnswersFarBeyondThePageAreRefusedWithinBoundedMemory) {
    const std::wstring unreadable = Text(L"MainWndDesignGetErrorMessage");
    struct Case {
        const char* what;
        std::string body;
        std::size_t peakLimit;
    };
    const Case cases[] = {
        {"1.5 MB of empty rows", ListOf("{}", 1500 * 1000), 16 * kMiB},
        {"15 MB of empty rows", ListOf("{}", 15 * 1000 * 1000), 96 * kMiB},
        {"15 MB of small records", ListOf(R"({"filename":"a.dxf","brand":"B"})", 15 * 1000 * 1000), 96 * kMiB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        service.AnswerNext("/api/kolt/draw/list", 200, "application/json", c.body);
        std::vector<CProjectData> rows(1);
        rows[0].fileName = L"held";
        std::wstring errorText;
        int total = 5;
        bool result = true;
        const auto started = std::chrono::steady_clock::now();
        const std::size_t peak = PeakBytesOf([&] { result = RequestDrawList(1, 20, -1, rows, errorText, total, L""); });
        EXPECT_FALSE(result);
        EXPECT_EQ(errorText, unreadable);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].fileName, L"held");
        EXPECT_EQ(total, 5);
        // The body itself passes through the service and the transport a few times.
        EXPECT_LT(peak, c.peakLimit + 4 * c.body.size()) << peak;
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(120));  // a safety net
    }
}

TEST_F(AnswerBoundsTest, APageHoldsAtMostTheRowsAskedFor) {
    // Within the value budget of a page of 20, but 40 records.
    service.AnswerNext("/api/kolt/draw/list", 200, "application/json",
                       ListOf(R"({"filename":"a.dxf","brand":"B"})", 40 * 34 - 10));
    std::vector<CProjectData> rows;
    std::wstring errorText;
    int total = 0;
    ASSERT_TRUE(RequestDrawList(1, 20, -1, rows, errorText, total, L""));
    EXPECT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows.back().fileName, L"a.dxf");
}

TEST_F(AnswerBoundsTest, ACarDataFileOfEmptyElementsIsRefusedWithinBoundedMemory) {
    // 21 MB of empty objects: past the values that the most records may hold.
    std::string file = "[";
    file.reserve(21 * 1000 * 1000 + 8);
    while (file.size() < 21 * 1000 * 1000) {
        file += "{},";
    }
    file += "{}]";
    std::vector<CProjectData> items(1);
    bool result = true;
    const std::size_t peak = PeakBytesOf([&] { result = ReadCarDataList(file, items); });
    EXPECT_FALSE(result);
    EXPECT_EQ(items.size(), 1u);
    EXPECT_LT(peak, 4 * kMiB) << peak;

    // Nulls, empty objects and other elements are no records.
    ASSERT_TRUE(ReadCarDataList(R"([null, {}, [], 3, {"brand":"bmw"}])", items));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].brand, L"BMW");
}

// Base64 text of a picture that compresses about eleven times (a real thumbnail hardly at all),
// past the thumbnail limit.
std::string CompressibleThumbnailText(std::size_t bytes) {
    std::string text;
    text.reserve(bytes + 32);
    for (int row = 0; text.size() < bytes; ++row) {
        text += "/9j/4AAQSkZJRg" + std::to_string(row) + "ABAQ";
    }
    return text;
}

std::string Base64Of(const std::string& bytes) {
    return Base64Encode(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned int>(bytes.size()));
}

TEST_F(AnswerBoundsTest, CompressedThumbnailLinksAreBoundedByTheirKindAndTheirRatio) {
    // Fifty links of a gzip bomb, one of text that inflates past a thumbnail's limit, and a real
    // thumbnail gzipped, fetched eight at a time as a page fetches them.
    std::vector<ThumbnailLink> links;
    for (int k = 0; k < 50; ++k) {
        const std::string name = "bomb-" + std::to_string(k) + ".png";
        links.push_back({service.AddLinkFile(name, "unsent"), links.size()});
        service.FailNext("/files/" + name, AnswerFault::GzipBomb);
    }
    links.push_back({service.AddLinkFile("large.png", "unsent"), links.size()});
    service.AnswerNextGzipped("/files/large.png", CompressibleThumbnailText(2 * kThumbnailAnswerLimitBytes));
    const std::string picture = "\xFF\xD8\xFF picture";
    links.push_back({service.AddLinkFile("real.png", Base64Of(picture)), links.size()});
    service.FailNext("/files/real.png", AnswerFault::Gzipped);

    std::vector<ThumbnailResult> fetched;
    const std::size_t peak = PeakBytesOf([&] { fetched = FetchListThumbnails(links, DownloadThumbnailLink); });
    ASSERT_EQ(fetched.size(), 1u);
    EXPECT_EQ(fetched[0].row, 51u);
    EXPECT_EQ(fetched[0].thumbnail, picture);
    for (int k = 0; k < 50; ++k) {
        EXPECT_EQ(service.RequestsTo("/files/bomb-" + std::to_string(k) + ".png").size(), 1u) << k;
    }
    EXPECT_EQ(service.RequestsTo("/files/large.png").size(), 1u);
    // Eight fetchers, each refused within a few MiB; unbounded, each would hold the link limit.
    EXPECT_LT(peak, kThumbnailFetchers * 2 * kThumbnailAnswerLimitBytes) << peak;
    std::printf("thumbnail links: peak %zu bytes\n", peak);
}

TEST_F(AnswerBoundsTest, ACompressedCarDataFileIsBoundedByItsKindAndItsRatio) {
    const std::string file = "/files/cardata-2024.json";
    std::vector<CProjectData> items(1);
    items[0].brand = L"HELD";
    service.FailNext(file, AnswerFault::GzipBomb);
    bool result = true;
    std::size_t peak = PeakBytesOf([&] { result = DownloadCarDataList(items); });
    EXPECT_FALSE(result);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].brand, L"HELD");
    EXPECT_LT(peak, 64 * kMiB) << peak;
    std::printf("car data bomb: peak %zu bytes\n", peak);

    // Past the file's limit, though no bomb: text that compresses about eleven times.
    std::string large = "[";
    while (large.size() < kMaxCarDataFileBytes + kMiB) {
        large += R"({"brand":"B","carsys":")" + std::to_string(large.size()) + R"("},)";
    }
    large += "{}]";
    service.AnswerNextGzipped(file, large);
    large.clear();
    large.shrink_to_fit();
    peak = PeakBytesOf([&] { result = DownloadCarDataList(items); });
    EXPECT_FALSE(result);
    EXPECT_EQ(items.size(), 1u);
    // The file at its limit, with its string's doubling.
    EXPECT_LT(peak, 2 * kMaxCarDataFileBytes + 16 * kMiB) << peak;
    std::printf("car data past its limit: peak %zu bytes\n", peak);

    // The real file gzipped arrives.
    service.FailNext(file, AnswerFault::Gzipped);
    ASSERT_TRUE(DownloadCarDataList(items));
    EXPECT_GT(items.size(), 1u);
}

}  // namespace
