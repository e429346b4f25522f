#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "engine/thread_pool.h"
#include "glyphoria/glyphoria.hpp"

namespace glyphoria {

namespace {

// Finished pictures wait for the caller within this many pictures past the one it waits for,
// and while what they keep stays under this many bytes: enough that a slow picture does not
// stall the other threads, little enough that a long batch stays small.
constexpr std::size_t kMinWindow = 64;
constexpr std::size_t kWindowPerThread = 8;
constexpr std::size_t kKeptBytesLimit = std::size_t{64} << 20;

void ConvertInput(const std::string& path, BatchPicture& picture) {
    Converter& converter = picture.converter;
    picture.converted =
        path == "-" ? converter.ConvertStream(STDIN_FILENO, path) : converter.ConvertFile(path);
}

BatchOutcome FinishSafely(const BatchFinish& finish, std::size_t i, BatchPicture& picture) {
    try {
        return finish(i, picture);
    } catch (const std::exception& e) {
        return {false, e.what(), {}};
    }
}

std::size_t SizeOf(const BatchOutcome& outcome) {
    return outcome.messages.size() + outcome.kept.size();
}

}  // namespace

BatchOutcome KeepStatus(std::size_t /*index*/, BatchPicture& picture) {
    if (picture.converted) return {true, {}, {}};
    return {false, picture.converter.Error(), {}};
}

// Which picture starts next, the free converters and the finished outcomes, guarded by one
// mutex.
struct Batch::Schedule {
    Schedule(std::vector<std::string> paths, const ConversionSettings& settings, BatchFinish finish)
        : paths(std::move(paths)), settings(settings), finish(std::move(finish)) {}

    bool MayStartNext() const {
        if (stopping || next >= paths.size() || idle.empty()) return false;
        if (next == due) return true;
        return next < due + window && keptBytes < kKeptBytesLimit;
    }

    // Converts and finishes the next picture on this thread, without the lock meanwhile.
    void StartNext(std::unique_lock<std::mutex>& lock) {
        const std::size_t i = next++;
        BatchPicture* picture = idle.back();
        idle.pop_back();
        ++converting;
        lock.unlock();
        ConvertInput(paths[i], *picture);
        BatchOutcome outcome = FinishSafely(finish, i, *picture);
        lock.lock();
        if (i >= due) {
            keptBytes += SizeOf(outcome);
            finished.emplace(i, std::move(outcome));
        }
        idle.push_back(picture);
        --converting;
        changed.notify_all();
    }

    // A task of the pool: converts pictures while there are pictures to start.
    static void Work(const std::shared_ptr<Schedule>& schedule) {
        std::unique_lock<std::mutex> lock(schedule->mutex);
        while (!schedule->stopping && schedule->next < schedule->paths.size()) {
            if (schedule->MayStartNext()) {
                schedule->StartNext(lock);
            } else {
                schedule->changed.wait(lock);
            }
        }
    }

    // Outcomes before `i` are no longer wanted.
    void GiveUpBefore(std::size_t i) {
        due = i;
        for (auto it = finished.begin(); it != finished.end() && it->first < i;) {
            keptBytes -= SizeOf(it->second);
            it = finished.erase(it);
        }
    }

    const std::vector<std::string> paths;
    const ConversionSettings settings;
    const BatchFinish finish;
    std::size_t window = kMinWindow;
    std::vector<std::unique_ptr<BatchPicture>> pictures;  // one converter per picture thread
    std::vector<BatchPicture*> idle;                      // converters no picture uses
    std::map<std::size_t, BatchOutcome> finished;         // finished, not taken yet
    std::size_t keptBytes = 0;                            // what `finished` holds
    std::mutex mutex;
    std::condition_variable changed;  // a picture started or finished, or an outcome was taken
    std::size_t next = 0;             // the next picture to start
    std::size_t due = 0;              // the picture the caller waits for next
    std::size_t converting = 0;       // pictures started and not finished yet
    bool stopping = false;
};

Batch::Batch(std::vector<std::string> paths, const ConversionSettings& settings, BatchFinish finish)
    : m_schedule(std::make_shared<Schedule>(std::move(paths), settings, std::move(finish))) {
    ThreadPool& pool = ThreadPool::Shared();
    Schedule& schedule = *m_schedule;
    // The caller's thread is one of the budget, and no more threads take pictures than there are
    // pictures; the threads a short batch leaves over convert each picture's bands.
    const auto threads = static_cast<std::size_t>(pool.Budget());
    const std::size_t pictureThreads = std::clamp<std::size_t>(schedule.paths.size(), 1, threads);
    const int bandThreads = static_cast<int>(threads / pictureThreads);
    schedule.window = std::max(kMinWindow, kWindowPerThread * threads);
    for (std::size_t t = 0; t < pictureThreads; ++t) {
        auto picture = std::make_unique<BatchPicture>();
        picture->converter.Configure(settings);
        picture->converter.SetThreads(bandThreads);
        schedule.idle.push_back(picture.get());
        schedule.pictures.push_back(std::move(picture));
    }
    for (std::size_t w = 1; w < pictureThreads; ++w) {
        // Fewer tasks than asked for: the caller's thread converts what they would have.
        if (!pool.Post([shared = m_schedule] { Schedule::Work(shared); })) break;
    }
}

Batch::~Batch() {
    std::unique_lock<std::mutex> lock(m_schedule->mutex);
    m_schedule->stopping = true;
    m_schedule->changed.notify_all();
    m_schedule->changed.wait(lock, [this] { return m_schedule->converting == 0; });
    m_schedule->idle.clear();
    m_schedule->pictures.clear();
}

BatchOutcome Batch::Take(std::size_t i) {
    Schedule& schedule = *m_schedule;
    if (i >= schedule.paths.size()) return {false, "no picture " + std::to_string(i + 1), {}};
    std::unique_lock<std::mutex> lock(schedule.mutex);
    schedule.GiveUpBefore(i);
    schedule.changed.notify_all();
    for (;;) {
        const auto found = schedule.finished.find(i);
        if (found != schedule.finished.end()) {
            BatchOutcome outcome = std::move(found->second);
            schedule.finished.erase(found);
            schedule.keptBytes -= SizeOf(outcome);
            schedule.due = i + 1;
            schedule.changed.notify_all();
            return outcome;
        }
        if (schedule.MayStartNext()) {
            schedule.StartNext(lock);
        } else {
            schedule.changed.wait(lock);
        }
    }
}

}  // namespace glyphoria
