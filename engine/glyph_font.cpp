// Glyph masks: each character in use unpacked from the font block to one byte per pixel, so that
// scoring tests a byte instead of extracting bits.
#include "engine/color_table.h"
#include "engine/converter.h"

namespace glyphoria {

namespace {

const std::uint8_t* CellOf(const std::uint8_t* font, unsigned first, unsigned second) {
    return font + FontCellOffset(first, second);
}

GlyphMask UnpackCell(const std::uint8_t* cell, int columns) {
    GlyphMask mask;
    for (int r = 0; r < kCellHeight; ++r) {
        for (int k = 0; k < columns; ++k) {
            const std::uint8_t rowByte = cell[2 * r + k / 8];
            mask.rows[r][k] = (rowByte & (0x80 >> (k % 8))) != 0 ? 1 : 0;
        }
    }
    return mask;
}

}  // namespace

bool CConverter::Initialize(const std::uint8_t* fontBlock) {
    m_srcHeight = m_srcWidth = 0;
    m_scaledHeight = m_scaledWidth = 0;
    m_artHeight = m_artWidth = 0;
    m_font = fontBlock;
    return BuildColorTable(*this);
}

void CConverter::BuildMasks() {
    m_singleMasks.clear();
    m_doubleMasks.clear();
    if (m_font == nullptr) {  // no font block: every glyph is blank
        m_singleMasks.resize(m_singleChars.size());
        m_doubleMasks.resize(m_doubleChars.size());
        return;
    }
    m_singleMasks.reserve(m_singleChars.size());
    for (std::uint8_t c : m_singleChars) {
        m_singleMasks.push_back(UnpackCell(CellOf(m_font, c, c), kHalfCellWidth));
    }
    m_doubleMasks.reserve(m_doubleChars.size());
    for (const DoubleChar& pair : m_doubleChars) {
        const auto lead = static_cast<std::uint8_t>(pair[0]);
        const auto trail = static_cast<std::uint8_t>(pair[1]);
        m_doubleMasks.push_back(UnpackCell(CellOf(m_font, lead, trail), 2 * kHalfCellWidth));
    }
}

void CConverter::FreeMasks() {
    m_singleMasks.clear();
    m_singleMasks.shrink_to_fit();
    m_doubleMasks.clear();
    m_doubleMasks.shrink_to_fit();
}

}  // namespace glyphoria
