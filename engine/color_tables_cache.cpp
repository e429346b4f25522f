#include "engine/color_tables_cache.h"

#include <algorithm>
#include <list>
#include <mutex>
#include <utility>

#include "engine/color_distance.h"
#include "engine/fast_band_scheduler.h"

namespace glyphoria {

namespace {

// A set built at run time: the tables the view points to, owned with it.
struct OwnedColorTables : ColorTables {
    OwnedColorTables() : ColorTables{&bytes, &masks} {}
    OwnedColorTables(const OwnedColorTables&) = delete;
    OwnedColorTables& operator=(const OwnedColorTables&) = delete;

    CompactColorTable bytes;
    DominanceTable masks;
};

DistanceMeasure MeasureOf(ColorMatch match) {
    if (match == ColorMatch::Classic) return DistanceMeasure{DistanceSpace::Classic};
    // The generator refuses any other name, so a build with one does not get this far.
    static const DistanceMeasure perceptual =
        DistanceMeasureNamed(GLYPHORIA_PERCEPTUAL_SPACE).value_or(DistanceMeasure{});
    return perceptual;
}

struct KeptTables {
    Palette palette;
    ColorMatch match;
    std::shared_ptr<const ColorTables> tables;
};

// The kept sets, the most recently used first, and the lock that guards them. A set is built
// with the lock held: converters that ask for the same palette at once wait for the one build.
struct Kept {
    std::mutex mutex;
    std::list<KeptTables> sets;
};

Kept& KeptSets() {
    static Kept kept;
    return kept;
}

}  // namespace

std::shared_ptr<const ColorTables> BuildColorTables(const Palette& palette, ColorMatch match,
                                                    ThreadPool& pool, int workers) {
    auto tables = std::make_shared<OwnedColorTables>();
    const LevelRunner onThreads = [&pool, workers](const std::function<void(int)>& work) {
        RunBandsInOrder(
            pool, kDistanceLevels, std::clamp(workers, 1, kDistanceLevels),
            [&work](int level, int) { work(level); }, [](int) {});
    };
    const std::vector<std::int32_t> entries = DistanceEntries(MeasureOf(match), palette, onThreads);
    constexpr std::size_t kLevelColours = kDistanceColours / kDistanceLevels;
    onThreads([&](int level) {
        const std::size_t first = static_cast<std::size_t>(level) * kLevelColours;
        for (std::size_t colour = first; colour < first + kLevelColours; ++colour) {
            const std::int32_t* distances = &entries[colour * 16];
            std::copy(distances, distances + 16, tables->bytes.begin() + colour * 16);
            DominanceMasksOf(distances, tables->masks[colour].notFartherThan);
        }
    });
    return tables;
}

std::shared_ptr<const ColorTables> ColorTablesFor(const Palette& palette, ColorMatch match,
                                                  ThreadPool& pool, int workers) {
    if (palette == g_palette) {
        // The built-in tables live as long as the program: a pointer that owns nothing.
        return std::shared_ptr<const ColorTables>(std::shared_ptr<const ColorTables>(),
                                                  &BuiltInColorTables(match));
    }
    Kept& kept = KeptSets();
    const std::lock_guard<std::mutex> lock(kept.mutex);
    const auto found = std::find_if(kept.sets.begin(), kept.sets.end(), [&](const KeptTables& set) {
        return set.match == match && set.palette == palette;
    });
    if (found != kept.sets.end()) {
        kept.sets.splice(kept.sets.begin(), kept.sets, found);
        return kept.sets.front().tables;
    }
    kept.sets.push_front({palette, match, BuildColorTables(palette, match, pool, workers)});
    if (kept.sets.size() > static_cast<std::size_t>(kKeptColorTables)) kept.sets.pop_back();
    return kept.sets.front().tables;
}

}  // namespace glyphoria
