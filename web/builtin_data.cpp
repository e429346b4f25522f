// The font block and the default palette's colour-distance tables of the WebAssembly library.
// The native program links them as read-only data; here they are one compressed file the page
// loads beside the module (the block is mostly empty cells), copied into these arrays before the
// first converter starts. Only the byte tables travel, as differences between neighbouring blue
// levels (web/pack_data.py): the 32-bit tables hold the same entries and the dominance masks
// follow from them by the engine's own function.
#include "web/builtin_data.h"

#include <array>
#include <cstdint>

#include "engine/color_distance.h"
#include "res/font_block.h"

namespace glyphoria {

namespace {

constexpr std::size_t kTableEntries = kDistanceEntries;

}  // namespace

// The engine reads these by their plain names (engine/color_table.h, res/font_block.cpp); they
// are written once, by FinishBuiltInData, before any converter exists.
extern "C" {
alignas(64) std::uint8_t
    glyphoria_font_block[kFontBlockSize];  // NOLINT(readability-identifier-naming)
alignas(64) std::int32_t g_colorDistance[kTableEntries];
alignas(64) std::int32_t g_perceptualDistance[kTableEntries];
alignas(64) std::uint8_t g_colorDistanceBytes[kTableEntries];
alignas(64) std::uint8_t g_perceptualDistanceBytes[kTableEntries];
alignas(64) std::uint16_t g_colorDominance[kTableEntries];
alignas(64) std::uint16_t g_perceptualDominance[kTableEntries];
}

namespace {

constexpr std::size_t kDataSize = kFontBlockSize + 2 * kTableEntries;

// The packed file as it arrives; its parts are moved to their arrays by FinishBuiltInData.
std::uint8_t* g_incoming = nullptr;

// The byte table from its packed differences: entry k, red, green, then the blue levels.
void UndoDifferences(const std::uint8_t* differences, std::uint8_t* byteTable) {
    constexpr int kLevels = kDistanceLevels;
    for (int k = 0; k < 16; ++k) {
        for (int red = 0; red < kLevels; ++red) {
            for (int green = 0; green < kLevels; ++green) {
                unsigned value = 0;
                for (int blue = 0; blue < kLevels; ++blue) {
                    value = (value + *differences++) & 0xFFU;
                    const int colour = (red * kLevels + green) * kLevels + blue;
                    byteTable[static_cast<std::size_t>(colour) * 16 + k] =
                        static_cast<std::uint8_t>(value);
                }
            }
        }
    }
}

void DeriveTables(const std::uint8_t* differences, std::int32_t* entries, std::uint8_t* byteTable,
                  std::uint16_t* dominance) {
    UndoDifferences(differences, byteTable);
    for (std::size_t i = 0; i < kTableEntries; ++i) entries[i] = byteTable[i];
    for (std::size_t colour = 0; colour < kTableEntries; colour += 16) {
        DominanceMasksOf(&entries[colour], &dominance[colour]);
    }
}

}  // namespace

std::size_t BuiltInDataSize() {
    return kDataSize;
}

std::uint8_t* BuiltInDataBuffer() {
    if (g_incoming == nullptr) g_incoming = new std::uint8_t[kDataSize];
    return g_incoming;
}

void FinishBuiltInData() {
    if (g_incoming == nullptr) return;
    const std::uint8_t* part = g_incoming;
    std::copy(part, part + kFontBlockSize, glyphoria_font_block);
    part += kFontBlockSize;
    DeriveTables(part, g_colorDistance, g_colorDistanceBytes, g_colorDominance);
    part += kTableEntries;
    DeriveTables(part, g_perceptualDistance, g_perceptualDistanceBytes, g_perceptualDominance);
    delete[] g_incoming;
    g_incoming = nullptr;
}

const std::uint8_t* BuiltInFontBlock() {
    return glyphoria_font_block;
}

std::size_t BuiltInFontBlockSize() {
    return kFontBlockSize;
}

}  // namespace glyphoria
