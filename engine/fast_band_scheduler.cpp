/*
 * Worker threads and the calling thread draw band numbers from one shared queue, convert them in
 * whatever order they finish, and flag each as done. The calling thread alone reports, advancing
 * through the flags in band order between its own conversions and then waiting for the stragglers.
 * Helpers borrow the queue and the convert function by reference, so they are joined before the
 * call returns.
 */
#include "engine/fast_band_scheduler.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace glyphoria {

namespace {

// Bands handed out to workers one at a time, and which of them are finished.
class BandQueue {
  public:
    explicit BandQueue(int bands) : m_bands(bands), m_finished(bands, false) {}

    // The next band to convert, or -1 when all are taken.
    int Take() {
        // The counter keeps rising once the bands run out: with 3 bands and 2 workers, tickets 3
        // and 4 both become -1.
        const int band = m_next.fetch_add(1);
        return band < m_bands ? band : -1;
    }

    void MarkFinished(int band) {
        {
            // Setting the flag under the mutex keeps a waiter from missing the notification
            // between its test and its sleep.
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished[band] = true;
        }
        m_changed.notify_all();
    }

    bool IsFinished(int band) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Neighbouring flags share storage in a vector<bool>, so even reads of different bands
        // need the lock.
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

std::mutex g_starterMutex;
WorkerStarter g_workerStarter;

std::thread StartThread(std::function<void()> work) {
    WorkerStarter starter;
    {
        // The starter is copied so that it runs without the lock held.
        std::lock_guard<std::mutex> lock(g_starterMutex);
        starter = g_workerStarter;
    }
    return starter ? starter(std::move(work)) : std::thread(std::move(work));
}

// Starts helpers 1 .. workers-1 (no more than there are bands) until one cannot be started.
void StartHelpers(BandQueue& queue, int bands, int workers,
                  const std::function<void(int band, int worker)>& convert,
                  std::vector<std::thread>& helpers) noexcept {
    try {
        // Reserving first means push_back never reallocates while holding a running thread, whose
        // destruction unjoined would terminate the process. With 8 workers and 3 bands this
        // reserves 2; with no bands, max turns -1 into 0.
        helpers.reserve(static_cast<std::size_t>(std::max(0, std::min(workers, bands) - 1)));
        for (int worker = 1; worker < workers && worker < bands; ++worker) {
            helpers.push_back(StartThread(
                [&queue, worker, &convert] { ConvertWhileBandsLeft(queue, worker, convert); }));
        }
    } catch (...) {
        // Any failure to start (std::system_error, std::bad_alloc, ...): the threads already
        // running, the calling one at least, share the work.
    }
}

}  // namespace

void RunBandsInOrder(int bands, int workers,
                     const std::function<void(int band, int worker)>& convert,
                     const std::function<void(int band)>& report) {
    BandQueue queue(bands);
    std::vector<std::thread> helpers;
    StartHelpers(queue, bands, workers, convert, helpers);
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
    for (std::thread& helper : helpers) {
        // A replaced starter may return a thread object that runs nothing, and joining that would
        // throw.
        if (helper.joinable()) helper.join();
    }
}

int ProcessorCount() {
    // The library returns 0 when the count is unknown.
    const unsigned processors = std::thread::hardware_concurrency();
    return processors == 0 ? 1 : static_cast<int>(processors);
}

void SetWorkerStarter(WorkerStarter starter) {
    std::lock_guard<std::mutex> lock(g_starterMutex);
    g_workerStarter = std::move(starter);
}

}  // namespace glyphoria
