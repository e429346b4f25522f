#pragma once
#include <cstddef>
#include <cstdint>

namespace glyphoria {

// The layout of a glyph font block, shared by the engine, the tools that make or read a block and
// the tests: 65,536 cells of 28 bytes; the cell of the two-byte code (a, b) begins at
// (a * 256 + b) * 28 and holds 14 rows of 2 bytes, top row first; bit 0x80 of a row's first byte
// is column 0, columns 14 and 15 are 0. A single byte c has the cell (c, c).
constexpr int kFontCellRows = 14;
constexpr std::size_t kFontCellBytes = 2 * kFontCellRows;
constexpr std::size_t kFontCellCount = 65536;
constexpr std::size_t kFontBlockSize = kFontCellCount * kFontCellBytes;  // 1,835,008
static_assert(kFontBlockSize == 1835008);

// Where the cell of the code (lead, trail) begins, in bytes from the start of the block.
constexpr std::size_t FontCellOffset(unsigned lead, unsigned trail) {
    return (static_cast<std::size_t>(lead) * 256 + trail) * kFontCellBytes;
}

// The built-in glyph font block: 1,835,008 bytes, read-only, valid for the life of the process.
// Made at build time by tools/fontgen by the cell rules of the converter and linked into the
// program from the library glyphoria_fontblock; the same block is left in the build tree as
// songti105.bin.
const std::uint8_t* BuiltInFontBlock();

// The size of the linked block in bytes: always 1,835,008 (the build fails on a block of any
// other size). For checks.
std::size_t BuiltInFontBlockSize();

}  // namespace glyphoria
