#include "engine/fast_scoring_plan.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/color_table.h"

namespace glyphoria {

namespace {

// Byte offset of a nibble-table entry: row r, subset `bits` of columns 0..3 (high = false) or of
// columns 4..6 (high = true).
std::uint16_t NibbleEntryOffset(int r, bool high, int bits) {
    return static_cast<std::uint16_t>((r * kNibbleEntriesPerRow + (high ? 16 : 0) + bits) *
                                      kLaneBytes);
}

// Byte offset of a row-table entry: row r, subset `bits` of columns 0..6.
std::uint16_t RowEntryOffset(int r, int bits) {
    return static_cast<std::uint16_t>((r * kRowEntriesPerRow + bits) * kLaneBytes);
}

// The ink pixels of each row of the half-cell that starts at mask column `column0`, as bits
// (bit c: column c is ink; a mask value of 1 is ink, anything else background, as in scoring).
using HalfCellInk = std::array<int, kCellHeight>;

HalfCellInk InkOf(const GlyphMask& mask, int column0) {
    HalfCellInk ink{};
    for (int r = 0; r < kCellHeight; ++r) {
        for (int c = 0; c < kHalfCellWidth; ++c) {
            if (mask.rows[r][column0 + c] == 1) ink[r] |= 1 << c;
        }
    }
    return ink;
}

// Writes the table entries covering the pixels whose bits are set in `rows` XOR `flip` to `out`
// (room for two a row); returns how many.
int ListHalfCell(const HalfCellInk& rows, int flip, bool rowTables, std::uint16_t* out) {
    int count = 0;
    for (int r = 0; r < kCellHeight; ++r) {
        const int bits = rows[r] ^ flip;
        if (rowTables) {
            if (bits != 0) out[count++] = RowEntryOffset(r, bits);
            continue;
        }
        if ((bits & 15) != 0) out[count++] = NibbleEntryOffset(r, false, bits & 15);
        if ((bits >> 4) != 0) out[count++] = NibbleEntryOffset(r, true, bits >> 4);
    }
    return count;
}

// Table work for one half-cell, in lane additions and stores: building a nibble table and a row
// table, against the reads every glyph makes (measured to within a few per cent).
constexpr long kNibbleTableCost = kCellHeight * 17;
constexpr long kRowTableCost = kCellHeight * 127;
// The same for paired tables, per half-cell, against the glyphs' reads counted as above: three
// vectors an entry for four half-cells, each vector stored costing about ten reads (measured
// with 500 and 2,000 Chinese characters: nibble tables win the first, row tables the second).
constexpr long kPairedNibbleTableCost = 10 * kCellHeight * 24 * 3 / 4;
constexpr long kPairedRowTableCost = 10 * kCellHeight * 128 * 3 / 4;

// Appends the glyph's entries to `offsets`: those of its ink, or of its background when fewer.
GlyphSumList AddGlyph(const GlyphMask& mask, int halfCells, bool rowTables,
                      std::vector<std::uint16_t>& offsets) {
    constexpr int kAllColumns = (1 << kHalfCellWidth) - 1;
    std::uint16_t lists[2][2][2 * kCellHeight];  // [ink, background][half-cell]
    int counts[2][2] = {};
    for (int h = 0; h < halfCells; ++h) {
        const HalfCellInk ink = InkOf(mask, h * kHalfCellWidth);
        counts[0][h] = ListHalfCell(ink, 0, rowTables, lists[0][h]);
        counts[1][h] = ListHalfCell(ink, kAllColumns, rowTables, lists[1][h]);
    }
    const bool complement = counts[1][0] + counts[1][1] < counts[0][0] + counts[0][1];
    const int kept = complement ? 1 : 0;
    GlyphSumList sumList{static_cast<std::uint32_t>(offsets.size()),
                         static_cast<std::uint16_t>(counts[kept][0]),
                         static_cast<std::uint16_t>(counts[kept][1]), complement};
    for (int h = 0; h < halfCells; ++h) {
        offsets.insert(offsets.end(), lists[kept][h], lists[kept][h] + counts[kept][h]);
    }
    return sumList;
}

}  // namespace

// A double glyph is read twice a half-cell: starting there and ending there.
FastScoringPlan::GlyphLists FastScoringPlan::ListGlyphs(const CConverter& converter,
                                                        bool rowTables) {
    GlyphLists lists;
    for (int g = 0; g < converter.m_singleCount; ++g) {
        lists.singles.push_back(AddGlyph(converter.m_singleMasks[g], 1, rowTables, lists.offsets));
    }
    const auto singleReads = static_cast<long>(lists.offsets.size());
    for (int g = 0; g < converter.m_doubleCount; ++g) {
        lists.doubles.push_back(AddGlyph(converter.m_doubleMasks[g], 2, rowTables, lists.offsets));
    }
    lists.reads = singleReads + 2 * (static_cast<long>(lists.offsets.size()) - singleReads);
    return lists;
}

// An entry's offset in a paired table is its offset in a table of one vector an entry, scaled to
// the paired entry's size; the next half-cell's entries lie the second half of an entry on.
void FastScoringPlan::PadForPairedTables(const GlyphLists& lists,
                                         const std::vector<GlyphSumList>& kind, bool widePairs,
                                         PaddedLists& out) {
    const std::uint32_t entryBytes = widePairs ? kWidePairedEntryBytes : kPairedEntryBytes;
    const std::uint32_t secondHalf = widePairs ? kWidePairedSecondHalf : kPairedSecondHalf;
    int longest = 0;
    for (const GlyphSumList& list : kind)
        longest = std::max(longest, list.leftCount + list.rightCount);
    out.reads = (longest + 1) / 2 * 2;
    out.offsets.assign(kind.size() * static_cast<std::size_t>(out.reads), 0);
    out.complement.clear();
    std::uint32_t* next = out.offsets.data();
    for (const GlyphSumList& list : kind) {
        const std::uint16_t* const offsets = lists.offsets.data() + list.first;
        for (int j = 0; j < list.leftCount + list.rightCount; ++j) {
            next[j] = std::uint32_t{offsets[j]} / kLaneBytes * entryBytes +
                      (j < list.leftCount ? 0 : secondHalf);
        }
        next += out.reads;
        out.complement.push_back(list.complement ? 1 : 0);
    }
}

std::vector<std::uint8_t> FastScoringPlan::BlockInkOf(const std::vector<GlyphMask>& masks,
                                                      int count, int halfCells) {
    std::vector<std::uint8_t> ink;
    const int blocks = halfCells * kBlocksPerHalfCell;
    ink.reserve(static_cast<std::size_t>(count) * static_cast<std::size_t>(blocks));
    for (int g = 0; g < count; ++g) {
        const auto glyph = BlockInk(masks[static_cast<std::size_t>(g)], halfCells);
        ink.insert(ink.end(), glyph.begin(), glyph.begin() + blocks);
    }
    return ink;
}

bool FastScoringPlan::Build(const CConverter& converter) {
    const int singles = converter.m_singleCount;
    const int doubles = converter.m_doubleCount;
    if (singles < 1 || doubles < 0 || converter.m_singleMasks.size() < std::size_t(singles) ||
        converter.m_singleChars.size() < std::size_t(singles) ||
        converter.m_doubleMasks.size() < std::size_t(doubles) ||
        converter.m_doubleChars.size() < std::size_t(doubles)) {
        return false;
    }
    // Without a background colour (callers refuse such settings) the plain engine converts:
    // scores then have no background part, which the lanes do not model.
    if (std::none_of(converter.m_colorEnabled.begin(), converter.m_colorEnabled.begin() + 8,
                     [](int flag) { return flag != 0; })) {
        return false;
    }
    m_input.enabledColors = 0;
    for (int k = 0; k < kColorLanes; ++k) {
        const bool enabled = converter.m_colorEnabled[k] != 0;
        if (enabled) m_input.enabledColors |= static_cast<std::uint16_t>(1 << k);
        m_input.fgFill[k] = enabled ? 0 : kLaneExcluded;
        m_input.bgFill[k] = enabled && k < 8 ? 0 : kLaneExcluded;
    }

    // Row tables pay for themselves once the glyphs' reads they save outweigh their building.
    m_nibbleLists = ListGlyphs(converter, false);
    m_rowLists = ListGlyphs(converter, true);
    m_input.rowTables = m_rowLists.reads + kRowTableCost < m_nibbleLists.reads + kNibbleTableCost;
    const GlyphLists& lists = m_input.rowTables ? m_rowLists : m_nibbleLists;
    // Large character sets, whose glyph reads outweigh everything else, also get paired tables
    // for the groups of cells with few colours (fast_cell_kernels.h), of their own kind: a
    // paired read serves twice the cells, a paired entry costs more to build.
    m_input.dominance = nullptr;
    m_input.pairedSingles = m_input.pairedDoubles = PairedGlyphLists{};
    // The scorer the converter runs reads paired entries laid out wide or not.
    m_input.widePairs = converter.GetFastKernel() == FastKernel::Avx512;
    // With the area term every glyph is tried in every pair of colours, which paired tables'
    // few lanes do not hold.
    const bool area = converter.Area().Active();
    m_input.area = area ? &converter.Area() : nullptr;
    if (area) {
        m_singleBlockInk = BlockInkOf(converter.m_singleMasks, singles, 1);
        m_doubleBlockInk = BlockInkOf(converter.m_doubleMasks, doubles, 2);
        m_input.singleBlockInk = m_singleBlockInk.data();
        m_input.doubleBlockInk = m_doubleBlockInk.data();
    }
    if (m_input.rowTables && !area) {
        m_input.pairedRowTables =
            m_rowLists.reads + kPairedRowTableCost < m_nibbleLists.reads + kPairedNibbleTableCost;
        const GlyphLists& paired = m_input.pairedRowTables ? m_rowLists : m_nibbleLists;
        PadForPairedTables(paired, paired.singles, m_input.widePairs, m_pairedSingles);
        PadForPairedTables(paired, paired.doubles, m_input.widePairs, m_pairedDoubles);
        m_input.dominance = converter.GetColorTables().dominance->data();
        m_input.pairedSingles = m_pairedSingles.View();
        m_input.pairedDoubles = m_pairedDoubles.View();
    }
    m_input.colorDistance = converter.GetColorTables().distance->data();
    m_input.lists = lists.View();
    m_input.nibbleLists = m_nibbleLists.View();
    m_input.singleCount = singles;
    m_input.doubleCount = doubles;
    return true;
}

}  // namespace glyphoria
