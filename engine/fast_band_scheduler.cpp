#include "engine/fast_band_scheduler.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

std::atomic<int> g_workerCountSetting{0};

// Bands handed out to workers one at a time, and which of them are finished.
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

  private:
    const int m_bands;
    std::atomic<int> m_next{0};
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<bool> m_finished;
};

void ConvertWhileBandsLeft(BandQueue& queue, int worker,
                           const std::function<void(int band, int worker)>& convert) {
    for (int band = queue.Take(); band >= 0; band = queue.Take()) {
        convert(band, worker);
        queue.MarkFinished(band);
    }
}

}  // namespace

void RunBandsInOrder(int bands, int workers,
                     const std::function<void(int band, int worker)>& convert,
                     const std::function<void(int band)>& report) {
    BandQueue queue(bands);
    std::vector<std::thread> helpers;
    for (int worker = 1; worker < workers && worker < bands; ++worker) {
        try {
            helpers.emplace_back(ConvertWhileBandsLeft, std::ref(queue), worker,
                                 std::cref(convert));
        } catch (const std::system_error&) {
            break;  // no more threads: the running ones share the work
        }
    }
    int reported = 0;
    for (int band = queue.Take(); band >= 0; band = queue.Take()) {
        convert(band, 0);
        queue.MarkFinished(band);
        while (reported < bands && queue.IsFinished(reported)) report(reported++);
    }
    for (; reported < bands; ++reported) {
        queue.WaitFinished(reported);
        report(reported);
    }
    for (std::thread& helper : helpers) helper.join();
}

int FastWorkerCount() {
    const int setting = g_workerCountSetting.load();
    if (setting > 0) return setting;
    const unsigned processors = std::thread::hardware_concurrency();
    return processors == 0 ? 1 : static_cast<int>(processors);
}

void SetFastWorkerCount(int workers) {
    g_workerCountSetting.store(workers > 0 ? workers : 0);
}
