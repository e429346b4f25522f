// What the fast cell scorers need from the converter, prepared once per conversion: for every
// glyph the table entries whose sum is its ink or its background (nibble or row tables, whichever
// costs less for the character set), and the lane fills that
// keep colours that may not be chosen out of the minimum searches.
#pragma once

#include <vector>

#include "engine/fast_cell_kernels.h"

class FastScoringPlan {
  public:
    // False when the converter holds no character set with matching masks: the caller then
    // converts with the reference engine.
    bool Build(const CConverter& converter);

    // Valid while the plan lives and is not rebuilt.
    const FastKernelInput& Input() const { return m_input; }

  private:
    GlyphSumList AddGlyph(const GlyphMask& mask, int halfCells, bool rowTables);
    long ListGlyphs(const CConverter& converter, bool rowTables);

    std::vector<std::uint16_t> m_offsets;
    std::vector<GlyphSumList> m_singles;
    std::vector<GlyphSumList> m_doubles;
    FastKernelInput m_input{};
};
