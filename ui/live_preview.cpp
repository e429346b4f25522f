#include "ui/live_preview.h"

#include "engine/thread_pool.h"

namespace glyphoria {

CLivePreview::CLivePreview(ReadyHandler ready) : m_ready(std::move(ready)) {}

CLivePreview::~CLivePreview() {
    std::unique_lock lock(m_mutex);
    m_stopping = true;
    m_waiting.reset();
    m_idle.wait(lock,
                [this] { return !m_working; });  // results posted meanwhile go with m_receiver
}

int CLivePreview::Request(PreviewRequest request) {
    const int generation = ++m_newest;
    bool start = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_waiting) ++m_cancelled;  // replaced before it started
        m_waiting = std::move(request);
        m_waitingGeneration = generation;
        start = !m_working;
        m_working = true;
    }
    // One task at a time converts: a running one takes the new request when it is done.
    if (start && !ThreadPool::Shared().Post([this] { ConvertWaiting(); })) ConvertWaiting();
    return generation;
}

void CLivePreview::CancelAll() {
    std::lock_guard lock(m_mutex);
    if (m_waiting) ++m_cancelled;
    m_waiting.reset();
    m_settled = ++m_newest;  // a result on its way is older than this and is dropped
}

void CLivePreview::ConvertWaiting() {
    for (;;) {
        PreviewRequest request;
        int generation = 0;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping || !m_waiting) {
                m_working = false;
                m_idle.notify_all();
                return;
            }
            request = std::move(*m_waiting);
            m_waiting.reset();
            generation = m_waitingGeneration;
        }
        PreviewResult result = ConvertPreview(m_converter, request, m_loadedSource);
        result.generation = generation;
        QMetaObject::invokeMethod(
            &m_receiver, [this, result = std::move(result)] { Deliver(result); },
            Qt::QueuedConnection);
    }
}

void CLivePreview::Deliver(const PreviewResult& result) {
    if (result.generation != m_newest) {
        ++m_cancelled;  // a newer request came while this one converted
        return;
    }
    m_settled = result.generation;
    m_ready(result);
}

}  // namespace glyphoria
