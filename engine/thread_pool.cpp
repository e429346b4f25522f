#include "engine/thread_pool.h"

#include <sched.h>

#include <algorithm>

#include "engine/cpu_quota.h"

namespace glyphoria {

ThreadPool::ThreadPool(int threads, Starter starter)
    : m_budget(std::max(threads, 1)), m_starter(std::move(starter)) {}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads) thread.join();
}

ThreadPool& ThreadPool::Shared() {
    // Never destroyed: its threads may hold per-thread data of libraries until the process ends.
    static ThreadPool* const pool = new ThreadPool(ProcessorCount());
    return *pool;
}

bool ThreadPool::Post(std::function<void()> task) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const bool needsThread = m_idle <= static_cast<int>(m_tasks.size()) &&
                                 static_cast<int>(m_threads.size()) < m_budget;
        if (needsThread && !StartThread() && m_threads.empty()) return false;
        m_tasks.push_back(std::move(task));
    }
    m_changed.notify_one();
    return true;
}

bool ThreadPool::StartThread() {
    try {
        auto work = [this] { Work(); };
        m_threads.push_back(m_starter ? m_starter(work) : std::thread(work));
        return true;
    } catch (...) {
        // Any failure to start (std::system_error, std::bad_alloc, a test's refusal): the
        // threads already running take the task.
        return false;
    }
}

void ThreadPool::Work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        ++m_idle;
        m_changed.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
        --m_idle;
        if (m_tasks.empty()) return;  // stopping, with nothing left to do
        std::function<void()> task = std::move(m_tasks.front());
        m_tasks.pop_front();
        lock.unlock();
        task();
        lock.lock();
    }
}

int ProcessorCount() {
    int processors = 0;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        processors = CPU_COUNT(&allowed);
    } else {
        processors = static_cast<int>(std::thread::hardware_concurrency());
    }
    const int quota = ProcessCpuQuota();
    if (quota > 0 && quota < processors) processors = quota;
    return std::max(processors, 1);
}

}  // namespace glyphoria
