// One piece of work at a time on a thread of the process's pool, its result handed back to the
// thread that made the task through that thread's event queue. Whatever the work posted to that
// thread before it ended (progress texts) is handled before the result.
#pragma once

#include <QObject>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace glyphoria {

class CBackgroundTask {
  public:
    CBackgroundTask() = default;
    // Waits for running work; its result is then dropped.
    ~CBackgroundTask();
    CBackgroundTask(const CBackgroundTask&) = delete;
    CBackgroundTask& operator=(const CBackgroundTask&) = delete;

    // Starts `work` on a thread of the pool, unless work is running (then false). Once it has
    // returned, `finished` gets its result on this task's thread.
    bool Start(std::function<bool()> work, std::function<void(bool result)> finished);
    // True from Start until `finished` is called.
    bool Running() const { return m_running; }

  private:
    QObject m_receiver;  // lives on the task's thread; the results are delivered to it
    bool m_running = false;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_working = false;  // guarded by m_mutex: the work has not returned yet
};

}  // namespace glyphoria
