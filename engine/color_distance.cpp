#include "engine/color_distance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>

#include "engine/color_science.h"

namespace glyphoria {

namespace {

constexpr double kPerceptualScale = 1.25;

double BinMiddle(int level) {
    return level * 8 + 3.5;
}

Lab ToSpace(DistanceSpace space, double red, double green, double blue) {
    switch (space) {
        case DistanceSpace::Oklab:
            return SrgbToOklab(red, green, blue);
        case DistanceSpace::Din99d:
            return SrgbToDin99d(red, green, blue);
        case DistanceSpace::Classic:
        case DistanceSpace::Ciede2000:
            break;
    }
    return SrgbToLab(red, green, blue);
}

double Difference(const DistanceMeasure& measure, const Lab& bin, const Lab& entry) {
    return measure.space == DistanceSpace::Ciede2000
               ? Ciede2000(bin, entry, measure.lightnessWeight)
               : Euclidean(bin, entry);
}

constexpr int kLevelColours = kDistanceLevels * kDistanceLevels;

// The middle of every bin in a space, in entry order, converted once for the process (the red
// levels by `levels`, the first time).
const std::vector<Lab>& BinMiddles(DistanceSpace space, const LevelRunner& levels) {
    struct Bins {
        std::once_flag converted;
        std::vector<Lab> middles;
    };
    static Bins bins[3];  // CIELAB, OKLab, DIN99d
    Bins& ofSpace = bins[space == DistanceSpace::Oklab    ? 1
                         : space == DistanceSpace::Din99d ? 2
                                                          : 0];
    std::call_once(ofSpace.converted, [&] {
        ofSpace.middles.resize(kDistanceColours);
        levels([&](int r) {
            Lab* out = ofSpace.middles.data() + static_cast<std::size_t>(r) * kLevelColours;
            for (int g = 0; g < kDistanceLevels; ++g) {
                for (int b = 0; b < kDistanceLevels; ++b)
                    *out++ = ToSpace(space, BinMiddle(r), BinMiddle(g), BinMiddle(b));
            }
        });
    });
    return ofSpace.middles;
}

constexpr std::ptrdiff_t kLevelEntries = kDistanceEntries / kDistanceLevels;

// The entries of red level r.
std::pair<std::vector<double>::iterator, std::vector<double>::iterator> LevelRange(
    std::vector<double>& values, int r) {
    const auto first = values.begin() + r * kLevelEntries;
    return {first, first + kLevelEntries};
}

// The unscaled distances of the bins of red level r, into their place in `values`; `middles`
// are the bins' middles in the measure's space (perceptual measures only).
void LevelValues(const DistanceMeasure& measure, const Palette& palette, const Lab* middles, int r,
                 std::vector<double>& values) {
    double* out = values.data() + static_cast<std::size_t>(r) * kLevelColours * 16;
    if (measure.space == DistanceSpace::Classic) {
        for (int g = 0; g < kDistanceLevels; ++g) {
            for (int b = 0; b < kDistanceLevels; ++b) {
                for (const PaletteEntry& entry : palette) {
                    *out++ = std::abs(r - entry[2] / 8) + std::abs(g - entry[1] / 8) +
                             std::abs(b - entry[0] / 8);
                }
            }
        }
        return;
    }
    std::array<Lab, 16> entries;
    for (std::size_t k = 0; k < palette.size(); ++k)
        entries[k] = ToSpace(measure.space, palette[k][2], palette[k][1], palette[k][0]);
    const Lab* bins = middles + static_cast<std::size_t>(r) * kLevelColours;
    for (int colour = 0; colour < kLevelColours; ++colour) {
        for (const Lab& entry : entries) *out++ = Difference(measure, bins[colour], entry);
    }
}

}  // namespace

std::optional<DistanceMeasure> DistanceMeasureNamed(std::string_view name) {
    constexpr std::string_view kWeighted = "ciede2000:";
    if (name == "classic") return DistanceMeasure{DistanceSpace::Classic};
    if (name == "ciede2000") return DistanceMeasure{DistanceSpace::Ciede2000};
    if (name == "oklab") return DistanceMeasure{DistanceSpace::Oklab};
    if (name == "din99d") return DistanceMeasure{DistanceSpace::Din99d};
    if (!name.starts_with(kWeighted)) return std::nullopt;
    const std::string weight(name.substr(kWeighted.size()));
    const double read = std::atof(weight.c_str());
    if (!(read > 0)) return std::nullopt;
    return DistanceMeasure{DistanceSpace::Ciede2000, read};
}

std::vector<std::int32_t> DistanceEntries(const DistanceMeasure& measure, const Palette& palette,
                                          const LevelRunner& run) {
    const LevelRunner inTurn = [](const std::function<void(int)>& work) {
        for (int r = 0; r < kDistanceLevels; ++r) work(r);
    };
    const LevelRunner& levels = run ? run : inTurn;
    const Lab* middles = measure.space == DistanceSpace::Classic
                             ? nullptr
                             : BinMiddles(measure.space, levels).data();
    std::vector<double> values(kDistanceEntries);
    std::array<double, kDistanceLevels> largestOfLevel{};
    levels([&](int r) {
        LevelValues(measure, palette, middles, r, values);
        const auto [first, last] = LevelRange(values, r);
        largestOfLevel[static_cast<std::size_t>(r)] = *std::max_element(first, last);
    });
    const double largest = *std::max_element(largestOfLevel.begin(), largestOfLevel.end());
    const double scale = measure.space == DistanceSpace::Classic
                             ? 1.0
                             : std::min(kPerceptualScale, kMaxDistanceEntry / largest);
    std::vector<std::int32_t> entries(values.size());
    levels([&](int r) {
        const auto [first, last] = LevelRange(values, r);
        std::transform(first, last, entries.begin() + (first - values.begin()), [scale](double v) {
            return static_cast<std::int32_t>(std::lround(v * scale));
        });
    });
    return entries;
}

void DominanceMasksOf(const std::int32_t* entries, std::uint16_t* masks) {
    for (int b = 0; b < 16; ++b) {
        std::uint16_t mask = 0;
        for (int a = 0; a < 16; ++a) {
            if (entries[b] <= entries[a]) mask |= static_cast<std::uint16_t>(1 << a);
        }
        masks[b] = mask;
    }
}

}  // namespace glyphoria
