// Hostile answers of the test service against the real list and car-data requests: a page
// holds at most the rows asked for, answers far beyond that are refused unparsed, and the
// memory a call takes stays bounded (its peak counted by the replaced operator new).
#include "service/ListRequests.h"
#include "service/LoginRequests.h"
#include "service/cache/DownloadCarDataList.h"
#include "tests/service/ServiceFixture.h"

#include <malloc.h>

#include <atomic>
#include <chrono>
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

}  // namespace
