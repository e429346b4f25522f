// glyphoria_colortablegen: writes a colour-distance table for the converter at build time, so
// that the program finds the default palette's tables ready in its read-only data instead of
// computing them at every start.
//
//   glyphoria_colortablegen classic|ciede2000[:W]|oklab|din99d OUTPUT [BYTES_OUTPUT
//                           [DOMINANCE_OUTPUT]]
//
// The table has 32 x 32 x 32 x 16 little-endian 32-bit entries, entry ((r * 32 + g) * 32 + b) * 16
// + k being the distance of the 5-bit colour (r, g, b) to entry k of the default palette, as
// engine/color_distance.h defines it (the run-time tables of other palettes use the same
// definitions); "ciede2000:W" counts lightness differences W times. BYTES_OUTPUT, when given,
// receives the same entries as one byte each (every entry fits), the form the fast scorers read.
// DOMINANCE_OUTPUT, when given, receives for every 5-bit colour its 16 dominance masks, 16-bit
// little-endian: the fast scorers AND these over a group of cells to find the colours that can
// never be chosen there.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/color_distance.h"

namespace glyphoria {

namespace {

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

std::vector<std::int32_t> BuildDominance(const std::vector<std::int32_t>& table) {
    std::vector<std::int32_t> masks(table.size());
    std::uint16_t colourMasks[16];
    for (std::size_t colour = 0; colour < table.size(); colour += 16) {
        DominanceMasksOf(&table[colour], colourMasks);
        std::copy(colourMasks, colourMasks + 16,
                  masks.begin() + static_cast<std::ptrdiff_t>(colour));
    }
    return masks;
}

}  // namespace

}  // namespace glyphoria

int main(int argc, char** argv) {
    using namespace glyphoria;
    const std::optional<DistanceMeasure> measure =
        argc >= 2 ? DistanceMeasureNamed(argv[1]) : std::nullopt;
    if (argc < 3 || argc > 5 || !measure) {
        std::fprintf(stderr,
                     "usage: glyphoria_colortablegen classic|ciede2000[:W]|oklab|din99d OUTPUT "
                     "[BYTES_OUTPUT [DOMINANCE_OUTPUT]]\n");
        return 2;
    }
    const std::vector<std::int32_t> table = DistanceEntries(*measure, g_palette);
    if (*std::max_element(table.begin(), table.end()) > kMaxDistanceEntry ||
        *std::min_element(table.begin(), table.end()) < 0) {
        std::fprintf(stderr, "glyphoria_colortablegen: an entry lies outside 0..%d\n",
                     kMaxDistanceEntry);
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
