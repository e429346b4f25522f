#include "ui/background_task.h"

#include <utility>

#include "engine/thread_pool.h"

namespace glyphoria {

CBackgroundTask::~CBackgroundTask() {
    // The result posted meanwhile goes with m_receiver, destroyed after the work has ended.
    std::unique_lock lock(m_mutex);
    m_ended.wait(lock, [this] { return !m_working; });
}

bool CBackgroundTask::Start(std::function<bool()> work, std::function<void(bool)> finished) {
    if (m_running) return false;
    m_running = true;  // read and changed on this thread only
    {
        std::lock_guard lock(m_mutex);
        m_working = true;
    }
    auto run = [this, work = std::move(work), finished = std::move(finished)] {
        const bool result = work();
        QMetaObject::invokeMethod(
            &m_receiver,
            [this, result, finished] {
                m_running = false;
                finished(result);
            },
            Qt::QueuedConnection);
        std::lock_guard lock(m_mutex);
        m_working = false;
        m_ended.notify_all();
    };
    // Without a thread the work runs here; its result still arrives through the event queue.
    if (!ThreadPool::Shared().Post(run)) run();
    return true;
}

}  // namespace glyphoria
