// The threads that work besides the caller's: one pool with a budget, shared by the bands of every
// conversion, the pictures of a batch and the desktop program's background work, so that however
// these nest, no more threads run than the budget.
//
// Threads are started when work first needs them and then wait for more; the process's pool
// (Shared) is never destroyed, so its threads stay until the process ends (the picture decoders
// keep data per thread that must outlive the work done on it).
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace glyphoria {

class ThreadPool {
  public:
    // How a thread is started: std::thread unless given (tests make starts fail with it).
    using Starter = std::function<std::thread(std::function<void()> work)>;

    // A pool of at most `threads` threads (at least 1).
    explicit ThreadPool(int threads, Starter starter = {});
    // Lets every queued task run, then ends and joins the threads.
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // The process's pool: as many threads as the processors this process may keep busy.
    static ThreadPool& Shared();

    // The most threads the pool runs.
    int Budget() const { return m_budget; }

    // Queues `task` to run on one of the pool's threads, starting one if none is idle and the
    // budget allows. False, with nothing queued, when the pool has no thread and none can be
    // started: the caller then does the work itself or goes without.
    bool Post(std::function<void()> task);

  private:
    void Work();
    bool StartThread();  // with the lock held; false when the start failed

    const int m_budget;
    const Starter m_starter;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::function<void()>> m_tasks;
    std::vector<std::thread> m_threads;
    int m_idle = 0;
    bool m_stopping = false;
};

// The processors this process may run on (its CPU affinity, as taskset sets it), no more than its
// control group's CPU quota allows, at least 1.
int ProcessorCount();

}  // namespace glyphoria
