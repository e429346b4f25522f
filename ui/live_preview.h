// The live preview's worker: a converter of its own that converts the newest request of the form
// on a thread of the process's pool, one request at a time. A newer request cancels an older
// one: a request still waiting is replaced, and the result of one already converting is dropped
// when it arrives. Only the newest request's result reaches `ready`, on the thread that made the
// preview.
#pragma once

#include <QObject>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

#include "ui/preview_conversion.h"

namespace glyphoria {

class CLivePreview {
  public:
    using ReadyHandler = std::function<void(const PreviewResult&)>;
    explicit CLivePreview(ReadyHandler ready);
    // Waits for the conversion under way; its result is dropped.
    ~CLivePreview();
    CLivePreview(const CLivePreview&) = delete;
    CLivePreview& operator=(const CLivePreview&) = delete;

    // Queues `request` in place of any waiting one; returns its generation (1, 2, ...).
    int Request(PreviewRequest request);
    // Drops every request made so far: none of their results will be delivered.
    void CancelAll();
    // The generation of the newest request (0 before the first).
    int NewestGeneration() const { return m_newest; }
    // Whether the newest request is still on its way: neither delivered nor cancelled.
    bool Pending() const { return m_settled != m_newest; }
    // How many requests were cancelled by a newer one (replaced waiting, or dropped on arrival).
    int CancelledCount() const { return m_cancelled; }

  private:
    // On the pool: converts waiting requests until none is left.
    void ConvertWaiting();
    void Deliver(const PreviewResult& result);

    ReadyHandler m_ready;
    QObject m_receiver;  // lives on the making thread; results are delivered to it
    int m_newest = 0;    // read and changed on the making thread only
    int m_cancelled = 0;
    int m_settled = 0;  // the newest generation delivered or cancelled

    // Used only by the one conversion under way.
    CConverter m_converter;
    std::shared_ptr<const PreviewSource> m_loadedSource;  // the picture the converter holds

    std::mutex m_mutex;
    std::condition_variable m_idle;           // no conversion under way
    std::optional<PreviewRequest> m_waiting;  // guarded by m_mutex
    int m_waitingGeneration = 0;              // guarded by m_mutex
    bool m_working = false;                   // guarded by m_mutex: a conversion is under way
    bool m_stopping = false;                  // guarded by m_mutex
};

}  // namespace glyphoria
