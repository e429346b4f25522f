#include "cli/batch_conversion.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace glyphoria {

namespace {

struct Slot {
    BatchPicture picture;
    bool ready = false;
};

void DecodeAndConvert(const std::string& path, const ConversionSettings& settings,
                      BatchPicture& picture) {
    PictureInput input = DecodePictureInput(path, PictureLimitsFor(settings));
    picture.loaded =
        input.result.picture && LoadDecodedPicture(picture.converter, *input.result.picture);
    picture.converted = picture.loaded && ConvertLoaded(picture.converter, settings);
    // The pixels are the converter's now; only a refusal is kept, to be reported.
    picture.refused = picture.loaded ? PictureInput{} : std::move(input);
}

}  // namespace

// Which picture starts next and which are ready, guarded by one mutex. Picture i uses slot
// i % slots, which is free once picture i - slots has been given up.
struct BatchConversion::Schedule {
    Schedule(const std::vector<std::string>& paths, const ConversionSettings& settings)
        : paths(paths), settings(settings) {}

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
        DecodeAndConvert(paths[i], settings, slot.picture);
        lock.lock();
        slot.ready = true;
        --converting;
        changed.notify_all();
    }

    const std::vector<std::string>& paths;
    const ConversionSettings& settings;
    std::vector<std::unique_ptr<Slot>> slots;
    std::mutex mutex;
    std::condition_variable changed;  // a picture started, became ready or was given up
    std::size_t next = 0;             // the next picture to start
    std::size_t due = 0;              // the picture the caller waits for or holds
    std::size_t converting = 0;       // pictures started and not ready yet
    bool stopping = false;
};

// A worker converts pictures until the batch ends, then waits until the process ends. It must not
// end before: Qt's image plugins, loaded by the first picture that needs them on whichever thread
// decodes it, are destroyed when the process exits and then use the data Qt keeps for that thread,
// which a thread that has ended has freed.
void BatchConversion::Work(const std::shared_ptr<Schedule>& schedule) {
    std::unique_lock<std::mutex> lock(schedule->mutex);
    while (!schedule->stopping) {
        if (schedule->MayStartNext()) {
            schedule->StartNext(lock);
        } else {
            schedule->changed.wait(lock);
        }
    }
    schedule->changed.wait(lock, [] { return false; });
}

BatchConversion::BatchConversion(const std::vector<std::string>& paths,
                                 const ConversionSettings& settings, unsigned threads)
    : m_schedule(std::make_shared<Schedule>(paths, settings)) {
    // The caller's thread is one of the budget, and no more threads take pictures than there are
    // pictures; the threads a short batch leaves over convert each picture's bands.
    const std::size_t pictureThreads = std::clamp<std::size_t>(paths.size(), 1, threads);
    const int bandThreads = static_cast<int>(threads / pictureThreads);
    const std::size_t held = std::min<std::size_t>(paths.size(), std::size_t{threads} + 1);
    for (std::size_t i = 0; i < std::max<std::size_t>(held, 1); ++i) {
        auto slot = std::make_unique<Slot>();
        // Checked when the command line was read: nothing here is refused.
        PrepareConversion(slot->picture.converter, settings, "--");
        slot->picture.converter.SetWorkerCount(bandThreads);
        m_schedule->slots.push_back(std::move(slot));
    }
    for (std::size_t w = 1; w < pictureThreads; ++w) {
        try {
            std::thread(Work, m_schedule).detach();
        } catch (const std::system_error&) {
            break;  // fewer workers: the caller's thread converts what they would have
        }
    }
}

BatchConversion::~BatchConversion() {
    std::unique_lock<std::mutex> lock(m_schedule->mutex);
    m_schedule->stopping = true;
    m_schedule->changed.notify_all();
    m_schedule->changed.wait(lock, [this] { return m_schedule->converting == 0; });
    m_schedule->slots.clear();
}

BatchPicture& BatchConversion::Wait(std::size_t i) {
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
