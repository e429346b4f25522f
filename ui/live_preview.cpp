#include "ui/live_preview.h"

namespace glyphoria {

CLivePreview::CLivePreview(ReadyHandler ready)
    : m_ready(std::move(ready)), m_worker([this] { WorkerLoop(); }) {}

CLivePreview::~CLivePreview() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_worker.join();  // results posted meanwhile go with m_receiver
}

int CLivePreview::Request(PreviewRequest request) {
    const int generation = ++m_newest;
    {
        std::lock_guard lock(m_mutex);
        if (m_waiting) ++m_cancelled;  // replaced before it started
        m_waiting = std::move(request);
        m_waitingGeneration = generation;
    }
    m_wake.notify_one();
    return generation;
}

void CLivePreview::CancelAll() {
    std::lock_guard lock(m_mutex);
    if (m_waiting) ++m_cancelled;
    m_waiting.reset();
    m_settled = ++m_newest;  // a result on its way is older than this and is dropped
}

void CLivePreview::WorkerLoop() {
    CConverter converter;                               // given the font by its first conversion
    std::shared_ptr<const PreviewSource> loadedSource;  // the picture the converter holds
    for (;;) {
        PreviewRequest request;
        int generation = 0;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || m_waiting.has_value(); });
            if (m_stopping) return;
            request = std::move(*m_waiting);
            m_waiting.reset();
            generation = m_waitingGeneration;
        }
        PreviewResult result = ConvertPreview(converter, request, loadedSource);
        result.generation = generation;
        QMetaObject::invokeMethod(
            &m_receiver, [this, result = std::move(result)] { Deliver(result); },
            Qt::QueuedConnection);
    }
}

void CLivePreview::Deliver(PreviewResult result) {
    if (result.generation != m_newest) {
        ++m_cancelled;  // a newer request came while this one converted
        return;
    }
    m_settled = result.generation;
    m_ready(result);
}

}  // namespace glyphoria
