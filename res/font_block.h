#pragma once
#include <cstddef>
#include <cstdint>

// The built-in glyph font block: 1,835,008 bytes, read-only, valid for the life of the process.
//
// 65,536 cells of 28 bytes (engine/converter.h: kFontBlockSize); the cell of the two-byte code
// (a, b) begins at (a * 256 + b) * 28 and holds 14 rows of 2 bytes, top row first; bit 0x80 of a
// row's first byte is column 0, columns 14 and 15 are 0. Made at build time by tools/fontgen by
// the cell rules of the converter and linked into the program from the library
// glyphoria_fontblock; the same block is left in the build tree as songti105.bin.
const std::uint8_t* BuiltInFontBlock();

// The size of the linked block in bytes: always 1,835,008 (the build fails on a block of any
// other size). For checks.
std::size_t BuiltInFontBlockSize();
