#include "ui/background_task.h"

#include <utility>

namespace glyphoria {

CBackgroundTask::~CBackgroundTask() {
    // The result posted meanwhile goes with m_receiver, destroyed after the thread ended.
    if (m_thread.joinable()) m_thread.join();
}

bool CBackgroundTask::Start(std::function<bool()> work, std::function<void(bool)> finished) {
    if (m_running) return false;
    m_thread = std::thread([this, work = std::move(work), finished = std::move(finished)] {
        const bool result = work();
        QMetaObject::invokeMethod(
            &m_receiver,
            [this, result, finished] {
                m_thread.join();
                m_running = false;
                finished(result);
            },
            Qt::QueuedConnection);
    });
    m_running = true;  // read and changed on this thread only
    return true;
}

}  // namespace glyphoria
