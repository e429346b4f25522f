// The fast cell scorers: for every half-cell of one band, the best single-byte glyph and the best
// double-byte glyph starting there, with their colours, exactly as BestGlyph would choose them.
//
// How they get there: each pixel's distances to all 16 colours form one vector of 16 lanes. For
// every cell row the scorer sums the pixels of every subset of columns 0..3 and of columns 4..6
// (a "nibble table"), once per half-cell. A glyph's ink sums for all colours at once are then a
// few table reads added up (FastScoringPlan lists which), its background sums are the cell total
// minus the ink sums, and the best colours are lane minima. Large character sets (hundreds of
// Chinese characters) read a "row table" instead: the sums of every subset of a row's 7 columns,
// one read per glyph row rather than two, for a table that costs more to build. All sums stay
// within 16 bits: a 196-pixel cell at most 167 from a colour (the largest entry either table may
// hold) sums to 32,732.
//
// Four neighbouring half-cells are scored together, glyph by glyph: their tables lie a fixed
// distance apart, so one offset read serves the four sums, which also run in independent chains.
//
// Row tables outgrow the first-level cache, and reading them is what large character sets wait
// for. Most groups of neighbouring half-cells have few colours worth scoring: a colour that lies
// no nearer than a lower-numbered one to every pixel of the group can never be chosen there (the
// lower one's sums are never larger, and ties go to the lower colour). When no more than eight
// colours are left, the group's tables (nibble or row tables, whichever costs less for the
// character set) hold only those eight lanes, and the entries of two
// neighbouring half-cells share one 32-byte vector: half the reads, the same sums, minima and
// choices. Such a "paired" table entry holds three vectors, pairing the group's slots as (0,2),
// (1,3) and (2,4): each candidate of the group, single- or double-byte, reads two of them whole.
//
// The scorers are compiled once per instruction set; FastKernelFor picks one at run time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/color_table.h"
#include "engine/converter.h"

namespace glyphoria {

// Entries per cell row of a nibble table: subsets of columns 0..3 at 0..15, of columns 4..6 at
// 16..23. Entries 0 and 16 are the empty subsets and are never read.
constexpr int kNibbleEntriesPerRow = 24;
constexpr int kNibbleEntriesPerCell = kCellHeight * kNibbleEntriesPerRow;
// Entries per cell row of a row table: every subset of columns 0..6; entry 0 is never read.
constexpr int kRowEntriesPerRow = 1 << kHalfCellWidth;
constexpr int kRowEntriesPerCell = kCellHeight * kRowEntriesPerRow;
constexpr int kColorLanes = 16;
constexpr int kLaneBytes = kColorLanes * 2;
// The lanes of a narrow table: the colours left in a group of cells, lowest first.
constexpr int kNarrowLanes = 8;
constexpr int kNarrowLaneBytes = kNarrowLanes * 2;
// Lane value of a colour that may not be chosen: above every real sum, so never a minimum.
constexpr std::uint16_t kLaneExcluded = 0x7FFF;

// Which table entries add up to one glyph's ink (or, when `complement` is set, its background:
// the shorter of the two lists is kept). Entries are byte offsets into a nibble table, or into
// a row table when the input says so.
struct GlyphSumList {
    std::uint32_t first;       // index of the first offset in GlyphListSet::offsets
    std::uint16_t leftCount;   // offsets into the glyph's own half-cell's table
    std::uint16_t rightCount;  // then offsets into the next half-cell's (double-byte glyphs)
    bool complement;
};

// Every glyph's list for one kind of table.
struct GlyphListSet {
    const std::uint16_t* offsets;
    const GlyphSumList* singles;
    const GlyphSumList* doubles;
};

// One kind of glyphs (single- or double-byte) as paired tables read them. Every glyph reads
// `reads` entries, at offsets[g * reads ...]: those of its own half-cell, then those of the next
// one (already moved on to that half-cell's vectors), then offset 0, an entry paired tables keep
// zero. A loop of one length for every glyph is one the processor predicts; lists of different
// lengths cost a mispredicted loop exit per glyph.
struct PairedGlyphLists {
    const std::uint32_t* offsets;
    const std::uint8_t* complement;  // per glyph, as GlyphSumList::complement
    int reads;                       // even
};

// Everything a scorer reads, as plain pointers.
struct FastKernelInput {
    const std::uint8_t* colorDistance;  // the byte table of the converter's colour match
    int singleCount;
    int doubleCount;
    bool rowTables;      // bands read row tables rather than nibble tables
    GlyphListSet lists;  // offsets into the tables bands read
    // Offsets into nibble tables, which cells scored one at a time read: for one cell they cost
    // less to build than row tables.
    GlyphListSet nibbleLists;
    // For paired tables: the colour dominance masks of the colour match, the tables' kind, and
    // the glyphs' lists with offsets into them. Null: every group reads full tables.
    const ColorDominance* dominance;
    bool pairedRowTables;
    bool widePairs;  // paired entries are kWidePairedEntryBytes long (the AVX-512 scorer's)
    PairedGlyphLists pairedSingles;
    PairedGlyphLists pairedDoubles;
    // The area term (area_term.h), null when off: every glyph is then tried in every pair of
    // colours, and singleBlockInk (2 per glyph) and doubleBlockInk (4 per glyph) give the ink of
    // its blocks. Paired tables are not read.
    const AreaTerm* area;
    const std::uint8_t* singleBlockInk;
    const std::uint8_t* doubleBlockInk;
    std::uint16_t enabledColors;                    // bit k: colour k may be chosen
    alignas(32) std::uint16_t fgFill[kColorLanes];  // 0 for an enabled colour, else kLaneExcluded
    alignas(32) std::uint16_t bgFill[kColorLanes];  // the same for backgrounds (colours 0..7)
};

// The choice for one candidate, as BestGlyph returns it.
struct CellChoice {
    int score;
    int glyph;
    int fg;  // 0..15
    int bg;  // 0..7
};

struct BandChoices {
    explicit BandChoices(int halfCells)
        : single(static_cast<std::size_t>(halfCells)),
          doubles(static_cast<std::size_t>(halfCells)) {}
    std::vector<CellChoice> single;
    std::vector<CellChoice> doubles;  // entries 0 .. n - 2, only when there are double glyphs
};

// Half-cells whose candidates are scored together: each table entry offset read serves all of
// them, and their sums run in independent chains.
constexpr int kGroupHalfCells = 4;
// The tables of a group lie one after another: the half-cell before the group (where the first
// double-byte candidate starts) and the group's own.
constexpr int kTableSlots = kGroupHalfCells + 1;
// Distance from one slot's table to the next: the table and some padding, so that the same entry
// of neighbouring tables does not fall into the same cache set (row tables are a multiple of
// 4 KiB long).
constexpr std::size_t kSlotPadding = 5 * 64;
constexpr std::size_t kNibbleTableBytes =
    std::size_t{kNibbleEntriesPerCell} * kLaneBytes + kSlotPadding;
constexpr std::size_t kRowTableBytes = std::size_t{kRowEntriesPerCell} * kLaneBytes + kSlotPadding;
// A paired table entry: three vectors of two half-cells' narrow lanes each. The AVX-512 scorer
// lays them out as two 64-byte halves, (0,2)(1,3) and (1,3)(2,4), so that each half a glyph reads
// is one aligned register: the second vector is stored twice.
constexpr int kPairedVectors = 3;
constexpr std::size_t kPairedEntryBytes = kPairedVectors * kLaneBytes;
constexpr std::size_t kWidePairedEntryBytes = 4 * kLaneBytes;
// Where in an entry the vectors (1,3) and (2,4) that a half-cell's next neighbour reads begin
// (every entry begins with (0,2) and (1,3)).
constexpr std::size_t kPairedSecondHalf = kLaneBytes;
constexpr std::size_t kWidePairedSecondHalf = 2 * kLaneBytes;
constexpr std::size_t kPairedTableBytes = std::size_t{kRowEntriesPerCell} * kWidePairedEntryBytes;

// Working memory of one scorer: the nibble tables of neighbouring half-cells, one after another,
// and likewise their row tables, and the paired table, made the first time a scorer needs them.
struct KernelScratch {
    // Zeroed, as slots a group does not fill may still be read (their results are dropped).
    alignas(64) std::uint8_t nibbleTables[kTableSlots * kNibbleTableBytes] = {};
    // The others are not: a group fills every slot of them before reading any, and memory that
    // a conversion never reads (the row part of a paired table filled as nibble tables, row
    // tables when every group is paired) is then never touched.

    std::uint8_t* NibbleTable(int slot) { return nibbleTables + slot * kNibbleTableBytes; }
    std::uint8_t* RowTable(int slot) {
        return Slot(m_rowTables, kTableSlots, kRowTableBytes, slot);
    }
    std::uint8_t* PairedTable() { return Slot(m_pairedTables, 1, kPairedTableBytes, 0); }
    // At least `bytes` of 64-byte aligned memory for the area term's per-glyph sums, kept for
    // the next group.
    std::uint8_t* AreaStore(std::size_t bytes) {
        const std::size_t blocks = (bytes + sizeof(AlignedBlock) - 1) / sizeof(AlignedBlock);
        if (blocks > m_areaBlocks) {
            m_areaStore = std::make_unique_for_overwrite<AlignedBlock[]>(blocks);
            m_areaBlocks = blocks;
        }
        return reinterpret_cast<std::uint8_t*>(m_areaStore.get());
    }

  private:
    struct alignas(64) AlignedBlock {
        std::uint8_t bytes[64];
    };
    // Table `index` of `count`, each tableBytes long (a multiple of 64); all are made at once.
    static std::uint8_t* Slot(std::unique_ptr<AlignedBlock[]>& tables, int count,
                              std::size_t tableBytes, int index) {
        // Not zeroed: every table is filled before it is read.
        if (!tables) {
            tables = std::make_unique_for_overwrite<AlignedBlock[]>(count * tableBytes /
                                                                    sizeof(AlignedBlock));
        }
        return reinterpret_cast<std::uint8_t*>(tables.get()) + index * tableBytes;
    }
    std::unique_ptr<AlignedBlock[]> m_rowTables;
    std::unique_ptr<AlignedBlock[]> m_pairedTables;
    std::unique_ptr<AlignedBlock[]> m_areaStore;
    std::size_t m_areaBlocks = 0;
};

// bandPixels: the band's top-left pixel in the scaled picture, pixel rows rowBytes apart; n: the
// half-cells of the band. Fills out.single[0 .. n-1] and, if there are double glyphs,
// out.doubles[0 .. n-2].
using BandScorer = void (*)(const FastKernelInput& input, const std::uint8_t* bandPixels,
                            std::size_t rowBytes, int n, BandChoices& out, KernelScratch& scratch);

void ScoreBandPortable(const FastKernelInput& input, const std::uint8_t* bandPixels,
                       std::size_t rowBytes, int n, BandChoices& out, KernelScratch& scratch);
#if GLYPHORIA_AVX2_KERNEL  // set by the build together with the units' -mavx2 and -mavx512*
void ScoreBandAvx2(const FastKernelInput& input, const std::uint8_t* bandPixels,
                   std::size_t rowBytes, int n, BandChoices& out, KernelScratch& scratch);
void ScoreBandAvx512(const FastKernelInput& input, const std::uint8_t* bandPixels,
                     std::size_t rowBytes, int n, BandChoices& out, KernelScratch& scratch);
#endif

// The best single-byte (halfCells 1) or double-byte (2) candidate of the one cell whose top-left
// pixel is cellPixels, as BestGlyph chooses it; for cells converted one at a time.
using CellScorer = CellChoice (*)(const FastKernelInput& input, const std::uint8_t* cellPixels,
                                  std::size_t rowBytes, int halfCells, KernelScratch& scratch);

CellChoice ScoreCellPortable(const FastKernelInput& input, const std::uint8_t* cellPixels,
                             std::size_t rowBytes, int halfCells, KernelScratch& scratch);
#if GLYPHORIA_AVX2_KERNEL
CellChoice ScoreCellAvx2(const FastKernelInput& input, const std::uint8_t* cellPixels,
                         std::size_t rowBytes, int halfCells, KernelScratch& scratch);
CellChoice ScoreCellAvx512(const FastKernelInput& input, const std::uint8_t* cellPixels,
                           std::size_t rowBytes, int halfCells, KernelScratch& scratch);
#endif

// The scorers of `kernel`, or the portable ones where this processor does not run it.
BandScorer FastKernelFor(FastKernel kernel);
CellScorer FastCellScorerFor(FastKernel kernel);

}  // namespace glyphoria
