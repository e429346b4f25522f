// The one thread pool: tasks run on at most its budget of threads, bands of conversions that run
// on the pool's own threads still finish when every thread is taken, and a pool that cannot start
// a thread says so instead of holding a task that would never run.
#include "engine/thread_pool.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <vector>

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
    EXPECT_EQ(ProcessorCount(), CPU_COUNT(&before));
}

}  // namespace

}  // namespace glyphoria
