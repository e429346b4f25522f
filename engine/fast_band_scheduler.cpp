#include "engine/fast_band_scheduler.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace glyphoria {

namespace {

// Bands handed out to workers one at a time, which of them are finished, and the helpers at work.
// Shared with the helper tasks, which may start after the bands are all done: they then find the
// queue closed and leave without touching the caller's work.
class BandQueue {
  public:
    explicit BandQueue(int bands) : m_bands(bands), m_finished(bands, false) {}

    // The next band to convert, or -1 when all are taken.
    int Take() {
        const int band = m_next.fetch_add(1);
        return band < m_bands ? band : -1;
    }
    void MarkFinished(int band) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished[band] = true;
        }
        m_changed.notify_all();
    }
    bool IsFinished(int band) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_finished[band];
    }
    void WaitFinished(int band) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [&] { return m_finished[band]; });
    }
    // A helper's start: false once the queue is closed.
    bool Enter() {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_closed) return false;
        ++m_helpers;
        return true;
    }
    void Leave() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_helpers;
        }
        m_changed.notify_all();
    }
    // No helper enters from now on; returns when the ones inside have left.
    void Close() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_closed = true;
        m_changed.wait(lock, [&] { return m_helpers == 0; });
    }

  private:
    const int m_bands;
    std::atomic<int> m_next{0};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<bool> m_finished;
    int m_helpers = 0;
    bool m_closed = false;
};

void ConvertWhileBandsLeft(BandQueue& queue, int worker,
                           const std::function<void(int band, int worker)>& convert) {
    for (int band = queue.Take(); band >= 0; band = queue.Take()) {
        convert(band, worker);
        queue.MarkFinished(band);
    }
}

// Asks the pool for helpers 1 .. workers-1 (no more than there are bands).
void PostHelpers(ThreadPool& pool, const std::shared_ptr<BandQueue>& queue, int bands, int workers,
                 const std::function<void(int band, int worker)>& convert) {
    for (int worker = 1; worker < workers && worker < bands; ++worker) {
        const bool posted = pool.Post([queue, worker, &convert] {
            if (!queue->Enter()) return;
            ConvertWhileBandsLeft(*queue, worker, convert);
            queue->Leave();
        });
        if (!posted) return;
    }
}

}  // namespace

void RunBandsInOrder(ThreadPool& pool, int bands, int workers,
                     const std::function<void(int band, int worker)>& convert,
                     const std::function<void(int band)>& report) {
    const auto queue = std::make_shared<BandQueue>(bands);
    PostHelpers(pool, queue, bands, workers, convert);
    int reported = 0;
    for (int band = queue->Take(); band >= 0; band = queue->Take()) {
        convert(band, 0);
        queue->MarkFinished(band);
        while (reported < bands && queue->IsFinished(reported)) report(reported++);
    }
    for (; reported < bands; ++reported) {
        queue->WaitFinished(reported);
        report(reported);
    }
    queue->Close();
}

int ThreadsForWork(int bands, int halfCells, int glyphs, bool area) {
    const long work = static_cast<long>(std::max(bands, 0)) * std::max(halfCells, 0) *
                      std::max(glyphs, 1) * (area ? 4 : 1);
    const long threads = work / kWorkPerThread + 1;
    return static_cast<int>(std::min<long>(threads, std::max(bands, 1)));
}

int ThreadsForRaster(std::size_t bytes, int most) {
    const std::size_t wanted = bytes / kRasterBytesPerThread + 1;
    return static_cast<int>(
        std::min<std::size_t>(wanted, static_cast<std::size_t>(std::max(most, 1))));
}

}  // namespace glyphoria
