/*
 * Exercises a thread pool whose workers grow and shrink with the load, by posting tasks that block
 * until the test lets them go. Holding the workers makes the counts of workers, idle workers and
 * queued tasks stand still long enough to be compared exactly. As the pool acts on its own
 * threads, tests wait for a counter to reach its value first and then check the rest. The dispatch
 * count is used where a posting should have no visible effect: once it has risen, the pool has
 * dealt with that posting.
 */
#include "foundation/threads/CThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <new>
#include <set>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Polls a condition for up to 30 s; the pool's state changes on its own threads.
bool WaitFor(const std::function<bool()>& condition) {
    // The condition runs on the calling thread and may run many times, so it should do no more
    // than read state. It returns at the first success, so a passing test does not use up the time
    // limit.
    for (int i = 0; i < 30000; ++i) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(1ms);
    }
    // One more look, in case the state changed during the last sleep.
    return condition();
}

// A gate that blocking tasks wait on until the test opens it.
class Gate {
public:
    void Open() {
        {
            // The flag is set under the lock, so a waiter cannot check it, find it closed and then
            // miss the notification.
            std::lock_guard<std::mutex> lock(mutex);
            open = true;
        }
        condition.notify_all();
    }
    // The predicate covers spurious wakeups and also lets tasks that arrive after the opening pass
    // at once. A gate never closes again.
    void Wait() {
        std::unique_lock<std::mutex> lock(mutex);
        condition.wait(lock, [this] { return open; });
    }

private:
    std::mutex mutex;
    std::condition_variable condition;
    bool open = false;  // guarded by mutex
};

TEST(CThreadPoolTest, ConstructorAdjustsMinimumAndMaximum) {
    struct Case {
        unsigned minimum, maximum, expectedMinimum, expectedMaximum;
    };
    // The minimum is raised to at least 2, and the maximum to at least twice the minimum: (3, 5)
    // becomes (3, 6), and (1, 1) becomes (2, 4).
    const Case cases[] = {{2, 10, 2, 10}, {1, 1, 2, 4}, {3, 5, 3, 6}, {0, 0, 2, 4}, {4, 8, 4, 8}};
    for (const Case& c : cases) {
        CThreadPool pool(c.minimum, c.maximum);
        EXPECT_EQ(pool.GetMinimum(), c.expectedMinimum) << c.minimum << "," << c.maximum;
        EXPECT_EQ(pool.GetMaximum(), c.expectedMaximum) << c.minimum << "," << c.maximum;
        // The minimum number of workers exists and counts as idle as soon as the constructor
        // returns, so no wait is needed.
        EXPECT_EQ(pool.GetWorkerCount(), c.expectedMinimum);
        EXPECT_EQ(pool.GetIdleCount(), c.expectedMinimum);
    }
}

TEST(CThreadPoolTest, ManyTinyTasksFromSeveralThreadsAllComplete) {
    constexpr int kPosters = 4;
    constexpr int kTasksPerPoster = 2500;
    // Both counters are declared outside the pool's block, so they outlive the workers that write
    // to them.
    std::atomic<int> done{0};
    std::atomic<long long> argumentSum{0};
    {
        CThreadPool pool(2, 10);
        std::vector<std::thread> posters;
        for (int p = 0; p < kPosters; ++p) {
            posters.emplace_back([&pool, &done, &argumentSum, p] {
                for (int i = 0; i < kTasksPerPoster; ++i) {
                    const bool posted = pool.PostTask(
                        [&done, &argumentSum](WPARAM first, LPARAM second) {
                            // The sum is updated before the task counts as done; once all 10000
                            // are done, the sum is complete as well.
                            argumentSum += static_cast<long long>(first) + second;
                            ++done;
                            return 0;
                        },
                        static_cast<WPARAM>(p), static_cast<LPARAM>(i));
                    ASSERT_TRUE(posted);
                }
            });
        }
        for (std::thread& poster : posters) {
            // After the joins all tasks are posted, so the wait below is just for the workers to
            // catch up.
            poster.join();
        }
        ASSERT_TRUE(WaitFor([&] { return done.load() == kPosters * kTasksPerPoster; }));
        EXPECT_LE(pool.GetWorkerCount(), CThreadPool::kWorkerHardCap);
    }
    // Each task ran exactly once with its own two arguments.
    long long expected = 0;
    for (int p = 0; p < kPosters; ++p) {
        // Poster p adds p to 2500 sums and the numbers 0 to 2499, which make 3123750. Over the
        // four posters that is 15000 + 12495000 = 12510000.
        expected += static_cast<long long>(p) * kTasksPerPoster + kTasksPerPoster * (kTasksPerPoster - 1LL) / 2;
    }
    EXPECT_EQ(argumentSum.load(), expected);
}

TEST(CThreadPoolTest, CallbackReceivesTheTaskResult) {
    CThreadPool pool(2, 10);
    std::atomic<int> received{-1};
    pool.PostTask([](WPARAM first, LPARAM second) { return static_cast<int>(first * 10 + second); }, 4, 2,
                  [&received](int result) { received = result; });
    // The start value -1 cannot be mistaken for the result, which is 4 * 10 + 2.
    ASSERT_TRUE(WaitFor([&] { return received.load() != -1; }));
    EXPECT_EQ(received.load(), 42);
}

TEST(CThreadPoolTest, ATaskOutOfMemoryFailsAloneAndTheWorkersGoOn) {
    // Two workers, six failing tasks: each worker meets several, then still runs the rest.
    CThreadPool pool(2, 4);
    std::atomic<int> failed{0};
    std::atomic<int> done{0};
    for (int i = 0; i < 6; ++i) {
        pool.PostTask([](WPARAM, LPARAM) -> int { throw std::bad_alloc(); }, 0, 0,
                      [&failed](int result) { failed += result == 0 ? 1 : 100; });
    }
    // Here the task succeeds and its callback throws; the worker has to survive that too.
    pool.PostTask([](WPARAM, LPARAM) { return 1; }, 0, 0, [](int) { throw std::bad_alloc(); });
    for (int i = 0; i < 4; ++i) {
        pool.PostTask([](WPARAM, LPARAM) { return 7; }, 0, 0, [&done](int result) { done += result; });
    }
    // Four later tasks of 7 each give 28, which shows that workers are still running tasks after
    // the failures.
    ASSERT_TRUE(WaitFor([&] { return failed.load() == 6 && done.load() == 28; }));
    EXPECT_LE(pool.GetWorkerCount(), 4u);
}

TEST(CThreadPoolTest, ThirdLongTaskMakesAThirdWorker) {
    CThreadPool pool(2, 10);
    EXPECT_EQ(pool.GetWorkerCount(), 2u);
    Gate gate;
    std::atomic<int> started{0};
    // The first two tasks occupy the two starting workers. The third finds none idle, and since
    // the maximum of 10 is not reached, one worker is added at once.
    for (int i = 0; i < 3; ++i) {
        pool.PostTask(
            [&](WPARAM, LPARAM) {
                ++started;
                gate.Wait();
                return 0;
            },
            0, 0);
    }
    ASSERT_TRUE(WaitFor([&] { return started.load() == 3; }));
    EXPECT_EQ(pool.GetWorkerCount(), 3u);
    EXPECT_EQ(pool.GetBusyCount(), 3u);
    gate.Open();
    // All three workers go back to idle; the added one is not ended here.
    ASSERT_TRUE(WaitFor([&] { return pool.GetIdleCount() == 3u; }));
}

// At the maximum, the pool grows by one worker only when 21 tasks still wait behind
// the one being dispatched.
TEST(CThreadPoolTest, GrowsBeyondMaximumOnlyWhenTwentyOneTasksWait) {
    CThreadPool pool(2, 4);
    Gate gate;
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    auto blocking = [&](WPARAM, LPARAM) {
        ++started;
        gate.Wait();
        ++finished;
        return 0;
    };
    // Four blocked tasks bring the pool to its maximum, so from here on new tasks have to queue.
    for (int i = 0; i < 4; ++i) {
        pool.PostTask(blocking, 0, 0);
    }
    ASSERT_TRUE(WaitFor([&] { return started.load() == 4; }));
    EXPECT_EQ(pool.GetWorkerCount(), 4u);

    // 21 queued: each packet finds 20 or fewer waiting behind the front task.
    for (int i = 0; i < 21; ++i) {
        pool.PostTask(blocking, 0, 0);
    }
    // 4 + 21 postings make 25 dispatches. Waiting for them proves that the pool has looked at each
    // posting and decided not to grow, rather than not having got to it yet.
    ASSERT_TRUE(WaitFor([&] { return pool.GetDispatchCount() >= 25; }));
    EXPECT_EQ(pool.GetWorkerCount(), 4u);
    EXPECT_EQ(pool.GetMaximum(), 4u);
    EXPECT_EQ(pool.GetQueueLength(), 21u);

    // The 22nd: the front task goes to a fifth worker and 21 still wait.
    pool.PostTask(blocking, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return started.load() == 5; }));
    ASSERT_TRUE(WaitFor([&] { return pool.GetDispatchCount() >= 26; }));
    EXPECT_EQ(pool.GetWorkerCount(), 5u);
    // The maximum moves up together with the extra worker.
    EXPECT_EQ(pool.GetMaximum(), 5u);
    // 22 tasks were waiting and one was handed to the fifth worker.
    EXPECT_EQ(pool.GetQueueLength(), 21u);

    gate.Open();
    // 4 + 21 + 1 tasks in all; the five workers empty the queue themselves after the gate opens.
    ASSERT_TRUE(WaitFor([&] { return finished.load() == 26; }));
    EXPECT_EQ(pool.GetQueueLength(), 0u);
}

// A worker that finishes while tasks wait runs the next one itself, with its own
// arguments; the waiting tasks run in the order they were queued.
TEST(CThreadPoolTest, WorkerRunsQueuedTasksBackToBack) {
    CThreadPool pool(2, 4);
    Gate gate;
    std::atomic<int> started{0};
    for (int i = 0; i < 4; ++i) {
        pool.PostTask(
            [&](WPARAM, LPARAM) {
                ++started;
                gate.Wait();
                return 0;
            },
            0, 0);
    }
    ASSERT_TRUE(WaitFor([&] { return started.load() == 4; }));
    std::mutex orderLock;
    std::vector<std::pair<WPARAM, LPARAM>> order;  // guarded by orderLock
    for (int i = 0; i < 5; ++i) {
        pool.PostTask(
            [&](WPARAM first, LPARAM second) {
                std::lock_guard<std::mutex> lock(orderLock);
                order.emplace_back(first, second);
                return 0;
            },
            static_cast<WPARAM>(i), static_cast<LPARAM>(100 + i));
    }
    // 4 blocked and 5 queued tasks make 9 dispatches. None of the five may have started, as the
    // queue length below confirms.
    ASSERT_TRUE(WaitFor([&] { return pool.GetDispatchCount() >= 9; }));
    EXPECT_EQ(pool.GetQueueLength(), 5u);
    gate.Open();
    ASSERT_TRUE(WaitFor([&] {
        std::lock_guard<std::mutex> lock(orderLock);
        return order.size() == 5;
    }));
    std::lock_guard<std::mutex> lock(orderLock);
    // Several workers drain the queue at once and may reach the lock in a different order than
    // they took their tasks, so the check is for completeness and not for sequence.
    std::set<WPARAM> seen;
    for (const auto& [first, second] : order) {
        // The second argument is derived from the first, so a worker mixing up the arguments of
        // two tasks would show here.
        EXPECT_EQ(second, static_cast<LPARAM>(100 + first));
        seen.insert(first);
    }
    EXPECT_EQ(seen.size(), 5u);
}

// With the maximum at 10, the ninth worker to park ends four idle workers (never
// itself); the tenth to park ends none.
TEST(CThreadPoolTest, TrimsHalfTheIdleWorkersWhenMostAreIdle) {
    CThreadPool pool(2, 10);
    // One gate per task lets the test release the workers one at a time.
    std::vector<std::unique_ptr<Gate>> gates;
    for (int i = 0; i < 10; ++i) {
        gates.push_back(std::make_unique<Gate>());
    }
    std::atomic<int> started{0};
    for (int i = 0; i < 10; ++i) {
        // The pointer is captured by value, because each task needs its own gate and the loop
        // variable goes on changing.
        Gate* gate = gates[i].get();
        pool.PostTask(
            [&started, gate](WPARAM, LPARAM) {
                ++started;
                gate->Wait();
                return 0;
            },
            0, 0);
    }
    ASSERT_TRUE(WaitFor([&] { return started.load() == 10; }));
    ASSERT_EQ(pool.GetWorkerCount(), 10u);
    ASSERT_EQ(pool.GetBusyCount(), 10u);

    for (std::size_t i = 0; i < 8; ++i) {
        gates[i]->Open();
        // Waiting for each worker to park before opening the next gate fixes the order in which
        // they become idle, on which the trimming depends.
        ASSERT_TRUE(WaitFor([&] { return pool.GetIdleCount() == i + 1; })) << i;
    }
    // Eight idle workers of ten do not yet cause any trimming.
    EXPECT_EQ(pool.GetWorkerCount(), 10u);

    gates[8]->Open();
    // The ninth worker makes 9 idle, and half of that, rounded down, is 4: 10 - 4 leaves 6
    // workers, of which 5 are idle and one still waits at the last gate.
    ASSERT_TRUE(WaitFor([&] { return pool.GetWorkerCount() == 6u; }));
    EXPECT_EQ(pool.GetIdleCount(), 5u);
    EXPECT_EQ(pool.GetBusyCount(), 1u);

    gates[9]->Open();
    ASSERT_TRUE(WaitFor([&] { return pool.GetIdleCount() == 6u; }));
    // With six workers left, all idle, the count stays the same.
    EXPECT_EQ(pool.GetWorkerCount(), 6u);

    // The workers left still take work.
    std::atomic<int> ran{0};
    pool.PostTask([&ran](WPARAM, LPARAM) { return ++ran; }, 0, 0);
    ASSERT_TRUE(WaitFor([&] { return ran.load() == 1; }));
}

TEST(CThreadPoolTest, UrgentTaskGetsANewWorkerWhenFewAreIdle) {
    CThreadPool pool(2, 4);
    Gate gate;
    std::atomic<int> started{0};
    for (int i = 0; i < 4; ++i) {
        pool.PostTask(
            [&](WPARAM, LPARAM) {
                ++started;
                gate.Wait();
                return 0;
            },
            0, 0);
    }
    ASSERT_TRUE(WaitFor([&] { return started.load() == 4; }));
    std::atomic<int> urgentRan{0};
    // The final argument 1 marks the task as urgent. All four workers are blocked and the maximum
    // is reached, yet it gets a fifth worker at once, without 21 tasks waiting behind it as an
    // ordinary task would need.
    pool.PostTask([&](WPARAM, LPARAM) { return ++urgentRan; }, 0, 0, nullptr, 1);
    ASSERT_TRUE(WaitFor([&] { return urgentRan.load() == 1; }));
    // As with growth from a long queue, the maximum is raised along with the worker count.
    EXPECT_EQ(pool.GetMaximum(), 5u);
    EXPECT_EQ(pool.GetWorkerCount(), 5u);
    gate.Open();
}

// Growth beyond the maximum stops at the hard cap, however long the queue.
TEST(CThreadPoolTest, BurstGrowthStopsAtTheHardCap) {
    CThreadPool pool(2, 4);
    Gate gate;
    std::atomic<int> finished{0};
    constexpr int kTasks = 400;
    for (int i = 0; i < kTasks; ++i) {
        pool.PostTask(
            [&](WPARAM, LPARAM) {
                gate.Wait();
                ++finished;
                return 0;
            },
            0, 0);
    }
    // All 400 postings must have been dispatched before the counts are final; until then the pool
    // may still be growing.
    ASSERT_TRUE(WaitFor([&] { return pool.GetDispatchCount() >= static_cast<std::uint64_t>(kTasks); }));
    EXPECT_EQ(pool.GetWorkerCount(), CThreadPool::kWorkerHardCap);
    // Each worker holds one blocked task, so the queue keeps 400 less the cap.
    EXPECT_EQ(pool.GetQueueLength(), static_cast<std::size_t>(kTasks) - CThreadPool::kWorkerHardCap);
    gate.Open();
    // Tasks beyond the cap are delayed, not lost: all of them run once the workers are released.
    ASSERT_TRUE(WaitFor([&] { return finished.load() == kTasks; }));
}

// The pool's end lets running tasks finish and drops the ones still queued.
TEST(CThreadPoolTest, EndWaitsForRunningTasksAndDropsQueuedOnes) {
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    std::atomic<bool> letGo{false};
    // Declared outside the block so that it can be joined after the pool has ended; it has to run
    // while the destructor is waiting.
    std::thread opener;
    {
        CThreadPool pool(2, 4);
        for (int i = 0; i < 30; ++i) {
            pool.PostTask(
                [&](WPARAM, LPARAM) {
                    ++started;
                    while (!letGo) {
                        std::this_thread::sleep_for(1ms);
                    }
                    ++finished;
                    return 0;
                },
                0, 0);
        }
        // At least four tasks must be running before the pool ends, otherwise there would be
        // nothing for it to wait for.
        EXPECT_TRUE(WaitFor([&] { return started.load() >= 4; }));
        // Let go once the pool's end has dropped the queue (it waits for these tasks, so the
        // pool is still there to be read).
        opener = std::thread([&] {
            // The running tasks do not return before letGo is set, so no worker comes free to take
            // from the queue.
            EXPECT_TRUE(WaitFor([&] { return pool.GetQueueLength() == 0; }));
            letGo = true;
        });
    }  // the pool ends here, while its tasks still wait
    opener.join();
    // Every task that started also finished, so the pool's end did not abandon a running one.
    // Fewer than 30 starts show that queued tasks were dropped.
    EXPECT_EQ(finished.load(), started.load());
    EXPECT_LT(started.load(), 30);
}

TEST(CThreadPoolTest, PostTaskReturnsTrueEvenWhenNoWorkerIsFree) {
    CThreadPool pool(2, 4);
    Gate gate;
    std::atomic<int> finished{0};
    // At most four of these ten tasks can run at first. A true result means that the task was
    // accepted, whether it starts now or waits in the queue.
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(pool.PostTask(
            [&](WPARAM, LPARAM) {
                gate.Wait();
                ++finished;
                return 0;
            },
            0, 0));
    }
    gate.Open();
    // The tasks that had to wait also run in the end, so the accepted postings were kept.
    ASSERT_TRUE(WaitFor([&] { return finished.load() == 10; }));
}

}  // namespace
