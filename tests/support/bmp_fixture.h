// Builds BMP files in memory for tests: any depth, header size, palette count, row order, and
// pixel offset, so both well-formed and broken files can be made in a line or two.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace glyphoria {

struct BmpFixture {
    int depth = 24;
    int width = 1;
    int height = 1;  // negative: rows stored top-down
    std::uint32_t infoSize = 40;
    std::uint32_t compression = 0;
    std::uint32_t colorsUsed = 0;  // written to biClrUsed
    int paletteEntries = -1;       // entries written; -1: colorsUsed, or the full count
    std::int64_t offBits = -1;     // -1: right after the palette
    bool padLastRow = true;
    // Pixel (row, column) as a palette index (depths 1..8) or 0xRRGGBB (depth 24); row 0 = top.
    std::vector<std::vector<std::uint32_t>> pixels;
    std::vector<std::array<std::uint8_t, 3>> palette;  // red, green, blue

    std::vector<std::uint8_t> Bytes() const;
};

// A w x h fixture whose pixels are a deterministic pattern of indices or colours.
BmpFixture PatternFixture(int depth, int width, int height);

// The colour (blue, green, red) a fixture pixel should load as.
std::array<std::uint8_t, 3> ExpectedBgr(const BmpFixture& fixture, int row, int column);

std::string WriteTempFile(const std::string& name, const std::vector<std::uint8_t>& bytes);
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);

}  // namespace glyphoria
