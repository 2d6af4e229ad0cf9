// Once its buffers have grown to a layout, a worker's moves and solves allocate nothing.
// The replaced operator new counts the allocations of the thread that asks for it.
#include "nesting-engine/search/SearchWorker.h"

#include "tests/nesting-engine/SearchTestJob.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {

thread_local bool countAllocations = false;
thread_local size_t allocationCount = 0;

}  // namespace

// Every plain form is replaced, so that whatever one form allocates another can free. GCC
// takes the free of a replaced delete for a mismatch once it inlines the pair.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

void* Allocate(std::size_t size) noexcept {
    if (countAllocations)
        ++allocationCount;
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

void* operator new(std::size_t size) {
    if (void* memory = Allocate(size))
        return memory;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) {
    if (void* memory = Allocate(size))
        return memory;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size);
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete[](void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

#pragma GCC diagnostic pop

using namespace searchtest;

TEST(SearchWorkerMoves, MovesAndSolvesAllocateNothingOnceWarmedUp) {
    SearchJob job({RectPart(1, 5, 120, 80, 2), RectPart(2, 5, 90, 60, 2)}, 300, 3000, {Square(400, 100, 50)});
    ASSERT_TRUE(job.engine);
    auto worker = job.Worker();
    auto pile = [&] {
        for (PartInstance* part : worker->parts)
            PlaceAt(*worker, *part, 350 * kUnit, 80 * kUnit);
    };
    pile();
    worker->CollectItems();
    worker->PrepareSearch();
    const int64_t length = 800 * kUnit;
    ASSERT_TRUE(worker->SolveAtLength(length, 120.0));  // warms the buffers up
    pile();

    allocationCount = 0;
    countAllocations = true;
    const bool solved = worker->ShrinkAndSolve(false, length, 120.0);
    pile();
    worker->FitStrip(length);
    worker->ComputeOverlaps();
    for (int k = 0; k < 60; ++k) {
        const int item = worker->PickOverlappingItem();
        if (item < 0)
            break;
        if (k % 3 == 0)
            worker->WindowMove(item, worker->windowRadius / 2);
        else if (k % 3 == 1)
            worker->LineMoveX(item);
        else
            worker->LineMoveY(item);
        if (k % 10 == 9) {
            worker->UpdatePenalties();
            worker->ComputeOverlaps();
        }
    }
    countAllocations = false;
    EXPECT_TRUE(solved);
    EXPECT_EQ(allocationCount, 0u);
}
