// What the fast cell scorers need from the converter, prepared once per conversion: for every
// glyph the table entries whose sum is its ink or its background (nibble or row tables, whichever
// costs less for the character set), and the lane fills that
// keep colours that may not be chosen out of the minimum searches.
#pragma once

#include <vector>

#include "engine/fast_cell_kernels.h"

namespace glyphoria {

class FastScoringPlan {
  public:
    // False when the converter holds no character set with matching masks: the caller then
    // converts with the reference engine.
    bool Build(const CConverter& converter);

    // Valid while the plan lives and is not rebuilt.
    const FastKernelInput& Input() const { return m_input; }

  private:
    // Every glyph's table entries for one kind of table.
    struct GlyphLists {
        std::vector<std::uint16_t> offsets;
        std::vector<GlyphSumList> singles;
        std::vector<GlyphSumList> doubles;
        long reads = 0;  // the table reads of one half-cell: singles once, doubles twice

        GlyphListSet View() const { return {offsets.data(), singles.data(), doubles.data()}; }
    };

    // One kind of glyphs laid out for paired tables (PairedGlyphLists).
    struct PaddedLists {
        std::vector<std::uint32_t> offsets;
        std::vector<std::uint8_t> complement;
        int reads = 0;

        PairedGlyphLists View() const { return {offsets.data(), complement.data(), reads}; }
    };

    static GlyphLists ListGlyphs(const CConverter& converter, bool rowTables);
    static std::vector<std::uint8_t> BlockInkOf(const std::vector<GlyphMask>& masks, int count,
                                                int halfCells);
    static void PadForPairedTables(const GlyphLists& lists, const std::vector<GlyphSumList>& kind,
                                   bool widePairs, PaddedLists& out);

    // Both kinds: the full tables read one, paired tables (large character sets) either.
    // Every glyph's ink per block, for the area term.
    std::vector<std::uint8_t> m_singleBlockInk;
    std::vector<std::uint8_t> m_doubleBlockInk;
    GlyphLists m_nibbleLists;
    GlyphLists m_rowLists;
    PaddedLists m_pairedSingles;
    PaddedLists m_pairedDoubles;
    FastKernelInput m_input{};
};

}  // namespace glyphoria
