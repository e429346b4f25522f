// glyphoria_colortablegen: writes a colour-distance table for the converter at build time, so
// that the program finds it ready in its read-only data instead of computing it at every start.
//
//   glyphoria_colortablegen classic|ciede2000|oklab|din99d OUTPUT
//
// The table has 32 x 32 x 32 x 16 little-endian 32-bit entries, entry ((r * 32 + g) * 32 + b) * 16
// + k being the distance of the 5-bit colour (r, g, b) to palette entry k:
// - classic: the Manhattan distance of the 5-bit levels (0..93);
// - the perceptual spaces: the colour difference between the middle of the bin (level * 8 + 3.5
//   in each channel, the mean of the eight bytes the level stands for) and the palette colour,
//   times kPerceptualScale, rounded. The scale keeps every entry at most kMaxEntry, so that the
//   fast scorers' 16-bit sums over a 196-pixel cell cannot overflow.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/raster.h"
#include "tools/colorscience/color_science.h"

namespace {

constexpr int kLevels = 32;
constexpr int kEntries = kLevels * kLevels * kLevels * 16;
constexpr double kPerceptualScale = 1.25;
constexpr int kMaxEntry = 167;  // 196 * 167 < 0x7FFF

using Distance = std::function<int(int r, int g, int b, const PaletteEntry& entry)>;

int ClassicDistance(int r, int g, int b, const PaletteEntry& entry) {
    return std::abs(r - entry[2] / 8) + std::abs(g - entry[1] / 8) + std::abs(b - entry[0] / 8);
}

double BinMiddle(int level) {
    return level * 8 + 3.5;
}

template <class Convert, class Difference>
Distance PerceptualDistance(Convert convert, Difference difference) {
    return [convert, difference](int r, int g, int b, const PaletteEntry& entry) {
        const Lab bin = convert(BinMiddle(r), BinMiddle(g), BinMiddle(b));
        const Lab palette = convert(entry[2], entry[1], entry[0]);
        return static_cast<int>(std::lround(difference(bin, palette) * kPerceptualScale));
    };
}

bool DistanceFor(const char* space, Distance& distance) {
    if (std::strcmp(space, "classic") == 0) {
        distance = ClassicDistance;
    } else if (std::strcmp(space, "ciede2000") == 0) {
        distance = PerceptualDistance(SrgbToLab, Ciede2000);
    } else if (std::strcmp(space, "oklab") == 0) {
        distance = PerceptualDistance(SrgbToOklab, Euclidean);
    } else if (std::strcmp(space, "din99d") == 0) {
        distance = PerceptualDistance(SrgbToDin99d, Euclidean);
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Distance distance;
    if (argc != 3 || !DistanceFor(argv[1], distance)) {
        std::fprintf(stderr,
                     "usage: glyphoria_colortablegen classic|ciede2000|oklab|din99d OUTPUT\n");
        return 2;
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(kEntries * 4);
    for (int r = 0; r < kLevels; ++r) {
        for (int g = 0; g < kLevels; ++g) {
            for (int b = 0; b < kLevels; ++b) {
                for (const PaletteEntry& entry : g_palette) {
                    const int value = distance(r, g, b, entry);
                    if (value < 0 || value > kMaxEntry) {
                        std::fprintf(stderr, "glyphoria_colortablegen: entry %d out of range\n",
                                     value);
                        return 1;
                    }
                    for (int shift = 0; shift < 32; shift += 8)
                        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
                }
            }
        }
    }
    std::FILE* file = std::fopen(argv[2], "wb");
    if (file == nullptr) {
        std::perror(argv[2]);
        return 1;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "glyphoria_colortablegen: cannot write %s\n", argv[2]);
        std::remove(argv[2]);
        return 1;
    }
    return 0;
}
