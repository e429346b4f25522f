// glyphoria_colortablegen: writes a colour-distance table for the converter at build time, so
// that the program finds it ready in its read-only data instead of computing it at every start.
//
//   glyphoria_colortablegen classic|ciede2000[:W]|oklab|din99d OUTPUT [BYTES_OUTPUT
//                           [DOMINANCE_OUTPUT]]
//
// The table has 32 x 32 x 32 x 16 little-endian 32-bit entries, entry ((r * 32 + g) * 32 + b) * 16
// + k being the distance of the 5-bit colour (r, g, b) to palette entry k:
// - classic: the Manhattan distance of the 5-bit levels (0..93);
// - the perceptual spaces: the colour difference between the middle of the bin (level * 8 + 3.5
//   in each channel, the mean of the eight bytes the level stands for) and the palette colour,
//   times kPerceptualScale, rounded; "ciede2000:W" counts lightness differences W times. When the
//   largest entry would exceed kMaxEntry the scale shrinks to fit: the fast scorers sum a
//   196-pixel cell in 16 bits.
// BYTES_OUTPUT, when given, receives the same entries as one byte each (every entry fits), the
// form the fast scorers read. DOMINANCE_OUTPUT, when given, receives for every 5-bit colour 16
// little-endian 16-bit masks: bit a of mask b is set when palette entry b lies no farther from
// the colour than entry a does. The fast scorers AND these over a group of cells to find the
// colours that can never be chosen there.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/raster.h"
#include "tools/colorscience/color_science.h"

namespace glyphoria {

namespace {

constexpr int kLevels = 32;
constexpr int kEntries = kLevels * kLevels * kLevels * 16;
constexpr double kPerceptualScale = 1.25;
constexpr int kMaxEntry = 167;  // 196 * 167 < 0x7FFF
static_assert(kMaxEntry <= 0xFF, "the byte tables hold every entry");

using Distance = std::function<double(int r, int g, int b, const PaletteEntry& entry)>;

double ClassicDistance(int r, int g, int b, const PaletteEntry& entry) {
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
        return difference(bin, palette);
    };
}

bool DistanceFor(const std::string& space, Distance& distance) {
    if (space == "classic") {
        distance = ClassicDistance;
    } else if (space == "ciede2000" || space.rfind("ciede2000:", 0) == 0) {
        const double weight = space.size() > 9 ? std::atof(space.c_str() + 10) : 1.0;
        if (!(weight > 0)) return false;
        distance = PerceptualDistance(
            SrgbToLab, [weight](const Lab& a, const Lab& b) { return Ciede2000(a, b, weight); });
    } else if (space == "oklab") {
        distance = PerceptualDistance(SrgbToOklab, Euclidean);
    } else if (space == "din99d") {
        distance = PerceptualDistance(SrgbToDin99d, Euclidean);
    } else {
        return false;
    }
    return true;
}

std::vector<std::int32_t> BuildTable(const std::string& space, const Distance& distance) {
    std::vector<double> values;
    values.reserve(kEntries);
    for (int r = 0; r < kLevels; ++r) {
        for (int g = 0; g < kLevels; ++g) {
            for (int b = 0; b < kLevels; ++b) {
                for (const PaletteEntry& entry : g_palette)
                    values.push_back(distance(r, g, b, entry));
            }
        }
    }
    const double largest = *std::max_element(values.begin(), values.end());
    const double scale = space == "classic" ? 1.0 : std::min(kPerceptualScale, kMaxEntry / largest);
    std::vector<std::int32_t> table(values.size());
    std::transform(values.begin(), values.end(), table.begin(),
                   [scale](double v) { return static_cast<std::int32_t>(std::lround(v * scale)); });
    return table;
}

bool WriteTable(const char* path, const std::vector<std::int32_t>& table, int entryBytes) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(table.size() * static_cast<std::size_t>(entryBytes));
    for (std::int32_t value : table) {
        for (int shift = 0; shift < 8 * entryBytes; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) {
        std::remove(path);
        return false;
    }
    return true;
}

// For each colour and palette entry b, the entries a that b is at least as close as.
std::vector<std::int32_t> BuildDominance(const std::vector<std::int32_t>& table) {
    std::vector<std::int32_t> masks(table.size());
    for (std::size_t colour = 0; colour < table.size(); colour += 16) {
        const std::int32_t* distance = &table[colour];
        for (int b = 0; b < 16; ++b) {
            std::int32_t mask = 0;
            for (int a = 0; a < 16; ++a) {
                if (distance[b] <= distance[a]) mask |= 1 << a;
            }
            masks[colour + static_cast<std::size_t>(b)] = mask;
        }
    }
    return masks;
}

}  // namespace

}  // namespace glyphoria

int main(int argc, char** argv) {
    using namespace glyphoria;
    Distance distance;
    if (argc < 3 || argc > 5 || !DistanceFor(argv[1], distance)) {
        std::fprintf(stderr,
                     "usage: glyphoria_colortablegen classic|ciede2000[:W]|oklab|din99d OUTPUT "
                     "[BYTES_OUTPUT [DOMINANCE_OUTPUT]]\n");
        return 2;
    }
    const std::vector<std::int32_t> table = BuildTable(argv[1], distance);
    if (*std::max_element(table.begin(), table.end()) > kMaxEntry ||
        *std::min_element(table.begin(), table.end()) < 0) {
        std::fprintf(stderr, "glyphoria_colortablegen: an entry lies outside 0..%d\n", kMaxEntry);
        return 1;
    }
    for (int output = 2; output < argc; ++output) {
        const bool written = output == 4 ? WriteTable(argv[output], BuildDominance(table), 2)
                                         : WriteTable(argv[output], table, output == 2 ? 4 : 1);
        if (!written) {
            std::fprintf(stderr, "glyphoria_colortablegen: cannot write %s\n", argv[output]);
            return 1;
        }
    }
    return 0;
}
