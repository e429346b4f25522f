// The one thread pool: tasks run on at most its budget of threads, bands of conversions that run
// on the pool's own threads still finish when every thread is taken, and a pool that cannot start
// a thread says so instead of holding a task that would never run.
#include "engine/thread_pool.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "engine/cpu_quota.h"
#include "engine/fast_band_scheduler.h"

namespace glyphoria {

namespace {

// Counts tasks running at once and remembers the most.
class Concurrency {
  public:
    void Enter() {
        const int now = ++m_running;
        int most = m_most.load();
        while (now > most && !m_most.compare_exchange_weak(most, now)) {
        }
    }
    void Leave() { --m_running; }
    int Most() const { return m_most.load(); }

  private:
    std::atomic<int> m_running{0};
    std::atomic<int> m_most{0};
};

// Waits until `count` calls of Arrive have been made.
class Countdown {
  public:
    explicit Countdown(int count) : m_left(count) {}
    void Arrive() {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (--m_left == 0) m_done.notify_all();
    }
    void Wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [this] { return m_left == 0; });
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    int m_left;
};

TEST(ThreadPool, RunsEveryTaskOnNoMoreThreadsThanItsBudget) {
    ThreadPool pool(3);
    Concurrency concurrency;
    Countdown done(40);
    std::atomic<int> ran{0};
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(pool.Post([&] {
            concurrency.Enter();
            ++ran;
            concurrency.Leave();
            done.Arrive();
        }));
    }
    done.Wait();
    EXPECT_EQ(ran, 40);
    EXPECT_LE(concurrency.Most(), 3);
}

// Conversions that run as tasks of the pool, each asking the same pool for helpers for its
// bands: every helper may find the budget taken, and every band is still converted once.
TEST(ThreadPool, BandsOfConversionsOnThePoolsOwnThreadsAllFinish) {
    ThreadPool pool(2);
    constexpr int kConversions = 4, kBands = 30;
    std::vector<std::atomic<int>> converted(kConversions * kBands);
    Countdown done(kConversions);
    for (int c = 0; c < kConversions; ++c) {
        ASSERT_TRUE(pool.Post([&, c] {
            RunBandsInOrder(
                pool, kBands, 4, [&](int band, int) { ++converted[c * kBands + band]; },
                [](int) {});
            done.Arrive();
        }));
    }
    done.Wait();
    for (const auto& count : converted) EXPECT_EQ(count, 1);
}

TEST(ThreadPool, APoolThatCannotStartAThreadRefusesTasks) {
    int starts = 0;
    ThreadPool pool(2, [&](const std::function<void()>&) -> std::thread {
        ++starts;
        throw std::runtime_error("no thread");
    });
    bool ran = false;
    EXPECT_FALSE(pool.Post([&] { ran = true; }));
    EXPECT_GE(starts, 1);
    // The bands are then the caller's alone.
    std::vector<int> reported;
    RunBandsInOrder(
        pool, 5, 3, [](int, int) {}, [&](int band) { reported.push_back(band); });
    EXPECT_EQ(reported, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(ran);
}

// Run under taskset (or any CPU affinity), the budget is the processors allowed, not all of them.
TEST(ThreadPool, TheProcessorCountFollowsTheAffinity) {
    cpu_set_t before;
    CPU_ZERO(&before);
    ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
    int first = 0;
    while (!CPU_ISSET(first, &before)) ++first;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    const int restricted = ProcessorCount();
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
    EXPECT_EQ(restricted, 1);
    const int quota = ProcessCpuQuota();
    EXPECT_EQ(ProcessorCount(),
              quota > 0 ? std::min(quota, CPU_COUNT(&before)) : CPU_COUNT(&before));
}

// A control group's CPU quota caps the budget: 1.5 processors' time keeps 2 threads busy.
TEST(ThreadPool, TheCpuQuotaReadsAsProcessors) {
    struct Case {
        const char* cpuMax;
        int processors;
    };
    const Case cases[] = {
        {"max 100000\n", 0},
        {"200000 100000\n", 2},
        {"150000 100000", 2},
        {"100000 100000", 1},
        {"1000 100000", 1},
        {"-1 100000", 0},
        {"", 0},
        {"max", 0},
        {"200000 0", 0},
        {"200000 100000 7", 0},
        {"2e5 100000", 0},
        {"99999999999999999999 1", 0},
        {"1500000 100000\n", 15},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProcessorsOfCpuMax(c.cpuMax), c.processors) << c.cpuMax;
    }
    // Control groups of version 1 give the quota and the period in two files.
    EXPECT_EQ(ProcessorsOfQuota("-1", "100000"), 0);
    EXPECT_EQ(ProcessorsOfQuota("300000", "100000"), 3);
    EXPECT_EQ(ProcessorsOfQuota("250000", "100000"), 3);
}

// A conversion gets threads in proportion to its work: one for a few bands, more for big art,
// never more than it has bands; the area term's extra work counts.
TEST(ThreadPool, ThreadsAreSizedToTheWork) {
    EXPECT_EQ(ThreadsForWork(0, 0, 1, false), 1);
    EXPECT_EQ(ThreadsForWork(1, 2, 1, false), 1);
    EXPECT_EQ(ThreadsForWork(27, 160, 27, false), 2);  // 80 columns, the command line's glyphs
    EXPECT_EQ(ThreadsForWork(27, 160, 27, true), 6);
    EXPECT_EQ(ThreadsForWork(38, 228, 27, true), 12);
    EXPECT_EQ(ThreadsForWork(3, 2000, 500, false), 3);  // no more threads than bands
    EXPECT_EQ(ThreadsForWork(1000, 2000, 27, true), 1000);
    for (int bands = 1; bands < 200; bands += 7) {
        EXPECT_LE(ThreadsForWork(bands, 160, 27, false), ThreadsForWork(bands + 1, 160, 27, false));
    }
}

}  // namespace

}  // namespace glyphoria
