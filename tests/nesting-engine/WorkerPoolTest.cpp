/*
 * Checks that a pool runs what it accepts within its thread limit, refuses what it can't run and
 * forgets what is dropped. Items report through atomics captured by reference, so these must
 * outlive the work, and Close is called before the totals are read because it waits for accepted
 * items.
 */
#include "nesting-engine/nfp/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

TEST(WorkerPool, RunsEverySubmittedItemOnAtMostTheMaximumThreads) {
    std::atomic<int> done{0};
    std::atomic<int> running{0};
    std::atomic<int> mostRunning{0};
    {
        WorkerPool pool;
        pool.SetThreadMaximum(3);
        ASSERT_TRUE(pool.SetThreadMinimum(1));
        for (int k = 0; k < 200; ++k) {
            ASSERT_TRUE(pool.TrySubmit([&] {
                const int now = ++running;
                int seen = mostRunning.load();
                // Raises the maximum without a lock. A failed exchange reloads seen, so the loop
                // ends once another thread has stored a value at least as high.
                while (now > seen && !mostRunning.compare_exchange_weak(seen, now)) {
                }
                // Keeps items busy long enough to overlap.
                std::this_thread::sleep_for(std::chrono::microseconds(50));
                --running;
                ++done;
            }));
        }
        EXPECT_LE(pool.ThreadCount(), 3u);
        pool.Close();
        EXPECT_EQ(done.load(), 200);
    }
    EXPECT_LE(mostRunning.load(), 3);
}

TEST(WorkerPool, RefusesWorkItCannotRun) {
    WorkerPool empty;
    empty.SetThreadMaximum(0);
    EXPECT_TRUE(empty.SetThreadMinimum(1));
    EXPECT_FALSE(empty.TrySubmit([] {}));

    WorkerPool closed;
    closed.SetThreadMaximum(2);
    closed.Close();
    EXPECT_FALSE(closed.TrySubmit([] {}));
}

TEST(WorkerPool, DroppedItemsNeverRun) {
    WorkerPool pool;
    pool.SetThreadMaximum(1);
    std::atomic<bool> started{false}, release{false};
    std::atomic<int> ran{0};
    ASSERT_TRUE(pool.TrySubmit([&] {
        started = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }));
    // Without this wait the first item might still be queued and be dropped as a fourth.
    while (!started)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int k = 0; k < 3; ++k)
        ASSERT_TRUE(pool.TrySubmit([&] { ++ran; }));
    EXPECT_EQ(pool.DropQueued(), 3u);
    // Released only after the drop, as the single thread would otherwise start on the queue.
    release = true;
    ASSERT_TRUE(pool.TrySubmit([&] { ++ran; }));  // the pool still runs what comes after
    pool.Close();
    EXPECT_EQ(ran.load(), 1);
}
