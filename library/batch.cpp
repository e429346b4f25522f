#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <utility>

#include "engine/thread_pool.h"
#include "glyphoria/glyphoria.hpp"

namespace glyphoria {

namespace {

struct Slot {
    BatchPicture picture;
    bool ready = false;
};

void ConvertInput(Converter& converter, const std::string& path, BatchPicture& picture) {
    picture.converted =
        path == "-" ? converter.ConvertStream(STDIN_FILENO, path) : converter.ConvertFile(path);
}

}  // namespace

// Which picture starts next and which are ready, guarded by one mutex. Picture i uses slot
// i % slots, which is free once picture i - slots has been given up.
struct Batch::Schedule {
    Schedule(std::vector<std::string> paths, const ConversionSettings& settings)
        : paths(std::move(paths)), settings(settings) {}

    Slot& SlotOf(std::size_t i) { return *slots[i % slots.size()]; }

    bool MayStartNext() const {
        return !stopping && next < paths.size() && next < due + slots.size();
    }

    // Starts the next picture and converts it on this thread, without the lock meanwhile.
    void StartNext(std::unique_lock<std::mutex>& lock) {
        const std::size_t i = next++;
        Slot& slot = SlotOf(i);
        slot.ready = false;
        ++converting;
        lock.unlock();
        ConvertInput(slot.picture.converter, paths[i], slot.picture);
        lock.lock();
        slot.ready = true;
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

    const std::vector<std::string> paths;
    const ConversionSettings settings;
    std::vector<std::unique_ptr<Slot>> slots;
    std::mutex mutex;
    std::condition_variable changed;  // a picture started, became ready or was given up
    std::size_t next = 0;             // the next picture to start
    std::size_t due = 0;              // the picture the caller waits for or holds
    std::size_t converting = 0;       // pictures started and not ready yet
    bool stopping = false;
};

Batch::Batch(std::vector<std::string> paths, const ConversionSettings& settings)
    : m_schedule(std::make_shared<Schedule>(std::move(paths), settings)) {
    ThreadPool& pool = ThreadPool::Shared();
    const std::size_t count = m_schedule->paths.size();
    // The caller's thread is one of the budget, and no more threads take pictures than there are
    // pictures; the threads a short batch leaves over convert each picture's bands.
    const auto threads = static_cast<std::size_t>(pool.Budget());
    const std::size_t pictureThreads = std::clamp<std::size_t>(count, 1, threads);
    const int bandThreads = static_cast<int>(threads / pictureThreads);
    const std::size_t held = std::max<std::size_t>(std::min(count, threads + 1), 1);
    for (std::size_t i = 0; i < held; ++i) {
        auto slot = std::make_unique<Slot>();
        slot->picture.converter.Configure(settings);
        slot->picture.converter.SetThreads(bandThreads);
        m_schedule->slots.push_back(std::move(slot));
    }
    for (std::size_t w = 1; w < pictureThreads; ++w) {
        // Fewer tasks than asked for: the caller's thread converts what they would have.
        if (!pool.Post([schedule = m_schedule] { Schedule::Work(schedule); })) break;
    }
}

Batch::~Batch() {
    std::unique_lock<std::mutex> lock(m_schedule->mutex);
    m_schedule->stopping = true;
    m_schedule->changed.notify_all();
    m_schedule->changed.wait(lock, [this] { return m_schedule->converting == 0; });
    m_schedule->slots.clear();
}

BatchPicture& Batch::Wait(std::size_t i) {
    Schedule& schedule = *m_schedule;
    std::unique_lock<std::mutex> lock(schedule.mutex);
    schedule.due = i;
    schedule.changed.notify_all();
    while (i >= schedule.next || !schedule.SlotOf(i).ready) {
        if (schedule.MayStartNext()) {
            schedule.StartNext(lock);
        } else {
            schedule.changed.wait(lock);
        }
    }
    // Nobody touches the slot until the caller gives the picture up.
    return schedule.SlotOf(i).picture;
}

}  // namespace glyphoria
