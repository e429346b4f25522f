// Tests of the built-in glyph font block on the raw bytes of BuiltInFontBlock().

#include "res/font_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace glyphoria {

namespace {

constexpr std::size_t kSize = 1835008;
constexpr int kRows = 14;

const std::uint8_t* Cell(unsigned a, unsigned b) {
    return BuiltInFontBlock() + FontCellOffset(a, b);
}

bool Ink(unsigned a, unsigned b, int r, int c) {
    return (Cell(a, b)[2 * r + c / 8] & (0x80 >> (c % 8))) != 0;
}

bool CellZero(unsigned a, unsigned b) {
    const std::uint8_t* cell = Cell(a, b);
    for (std::size_t i = 0; i < kFontCellBytes; ++i) {
        if (cell[i] != 0) return false;
    }
    return true;
}

// Ink of columns [c0, c0 + w) of a cell, as text rows of '#' and '.', for readable failures.
std::string Picture(unsigned a, unsigned b, int c0, int w) {
    std::string s;
    for (int r = 0; r < kRows; ++r) {
        for (int c = c0; c < c0 + w; ++c) s += Ink(a, b, r, c) ? '#' : '.';
        s += '\n';
    }
    return s;
}

// Bounding box of the ink in columns [c0, c0 + w); empty when there is none.
struct Box {
    int top = kRows, bottom = -1, left = 99, right = -1;
    bool Empty() const { return bottom < 0; }
    int Height() const { return bottom - top + 1; }
    int Width() const { return right - left + 1; }
};

Box InkBox(unsigned a, unsigned b, int c0, int w) {
    Box box;
    for (int r = 0; r < kRows; ++r) {
        for (int c = c0; c < c0 + w; ++c) {
            if (!Ink(a, b, r, c)) continue;
            box.top = std::min(box.top, r);
            box.bottom = std::max(box.bottom, r);
            box.left = std::min(box.left, c - c0);
            box.right = std::max(box.right, c - c0);
        }
    }
    return box;
}

// The half-width glyph of byte c, as the converter takes it: columns 0..6 of cell (c, c).
Box HalfBox(unsigned c) {
    return InkBox(c, c, 0, 7);
}

bool HalfBlank(unsigned c) {
    return c <= 0x20 || c == 0x7F;
}

TEST(FontBlock, HasTheSizeOfSixtyFiveThousandCells) {
    ASSERT_NE(BuiltInFontBlock(), nullptr);
    EXPECT_EQ(BuiltInFontBlockSize(), kSize);
    EXPECT_EQ(kSize, 65536u * 28u);
    // The last byte is the last byte of cell (0xFF, 0xFF), which is blank.
    EXPECT_EQ(BuiltInFontBlock()[kSize - 1], 0);
}

TEST(FontBlock, IsTheGeneratedFileInTheBuildTree) {
#ifdef GLYPHORIA_BUILD_DIR
    const std::string path = std::string(GLYPHORIA_BUILD_DIR) + "/songti105.bin";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "cannot open " << path;
    const std::vector<char> file((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
    ASSERT_EQ(file.size(), kSize);
    EXPECT_TRUE(
        std::equal(file.begin(), file.end(), reinterpret_cast<const char*>(BuiltInFontBlock())));
#else
    GTEST_SKIP() << "GLYPHORIA_BUILD_DIR not defined";
#endif
}

TEST(FontBlock, ColumnsFourteenAndFifteenAreZeroInEveryCell) {
    const std::uint8_t* block = BuiltInFontBlock();
    std::size_t bad = 0;
    for (std::size_t row = 0; row < kSize / 2; ++row) {
        if (block[2 * row + 1] & 0x03) ++bad;
    }
    EXPECT_EQ(bad, 0u);
}

TEST(FontBlock, FirstByteZeroIsAllZero) {
    for (unsigned b = 0; b < 256; ++b) EXPECT_TRUE(CellZero(0x00, b)) << "cell (0x00, " << b << ")";
}

struct Fill {
    unsigned code;
    const char* name;
    bool (*ink)(int r, int c);
};

// The fill-pattern table, written out independently of the generator.
const Fill kFills[] = {
    {0xA880, "full block", [](int, int) { return true; }},
    {0xA88D, "lower right triangle", [](int r, int c) { return c >= 13 - r; }},
    {0xA88E, "lower left triangle", [](int r, int c) { return c <= r; }},
    {0xA890, "upper right triangle", [](int r, int c) { return c >= r; }},
    {0xA88F, "upper left triangle", [](int r, int c) { return c <= 13 - r; }},
    {0xA887, "left 1/8", [](int, int c) { return c < 2; }},
    {0xA886, "left 1/4", [](int, int c) { return c < 3; }},
    {0xA885, "left 3/8", [](int, int c) { return c < 5; }},
    {0xA884, "left 1/2", [](int, int c) { return c < 7; }},
    {0xA883, "left 5/8", [](int, int c) { return c < 9; }},
    {0xA882, "left 3/4", [](int, int c) { return c < 11; }},
    {0xA881, "left 7/8", [](int, int c) { return c < 13; }},
    {0xA87E, "lower 7/8", [](int r, int) { return r > 0; }},
    {0xA87D, "lower 3/4", [](int r, int) { return r > 2; }},
    {0xA87C, "lower 5/8", [](int r, int) { return r > 4; }},
    {0xA87B, "lower 1/2", [](int r, int) { return r > 6; }},
    {0xA87A, "lower 3/8", [](int r, int) { return r > 8; }},
    {0xA879, "lower 1/4", [](int r, int) { return r > 9; }},
    {0xA878, "lower 1/8", [](int r, int) { return r > 11; }},
    {0xA88A, "right 1/8", [](int, int c) { return c > 11; }},
    {0xA889, "upper 1/8 (13 pixels)", [](int r, int c) { return r == 0 && c < 13; }},
};

TEST(FontBlock, BlockAndTriangleCharactersAreTheExactFillPatterns) {
    for (const Fill& f : kFills) {
        SCOPED_TRACE(f.name);
        const unsigned a = f.code >> 8, b = f.code & 0xFF;
        bool same = true;
        int count = 0;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < 16; ++c) {
                const bool want = c < 14 && f.ink(r, c);
                if (Ink(a, b, r, c) != want) same = false;
                count += want;
            }
        }
        EXPECT_TRUE(same) << std::hex << f.code << ":\n" << Picture(a, b, 0, 16);
        if (f.code == 0xA880) {
            EXPECT_EQ(count, 196);
        }
        if (f.code == 0xA889) {
            EXPECT_EQ(count, 13);
        }
    }
}

TEST(FontBlock, ControlBytesSpaceAndDeleteAreBlank) {
    for (unsigned a = 0x01; a <= 0x7F; ++a) {
        if (!HalfBlank(a)) continue;
        EXPECT_TRUE(CellZero(a, a)) << "cell (" << a << ", " << a << ")";
        for (unsigned b = 0; b < 256; ++b) {
            EXPECT_TRUE(InkBox(a, b, 0, 7).Empty()) << "left half of (" << a << ", " << b << ")";
        }
    }
}

TEST(FontBlock, SingleByteCellsHoldTwoHalfWidthGlyphs) {
    for (unsigned a = 0x01; a <= 0x7F; ++a) {
        for (unsigned b = 0x00; b <= 0xFF; ++b) {
            for (int r = 0; r < kRows; ++r) {
                for (int c = 0; c < 7; ++c) {
                    // Left half: a's glyph, whatever b is.
                    ASSERT_EQ(Ink(a, b, r, c), Ink(a, a, r, c)) << a << "," << b;
                    // Right half: b's glyph for b < 0x80 (blank for b = 0x00), else blank.
                    const bool right = b != 0 && b < 0x80 && Ink(b, b, r, c);
                    ASSERT_EQ(Ink(a, b, r, 7 + c), right) << a << "," << b;
                }
            }
        }
    }
}

TEST(FontBlock, LeadBytes80AndFFHoldOnlyTheSecondBytesHalfWidthGlyph) {
    for (unsigned a : {0x80u, 0xFFu}) {
        for (unsigned b = 0x00; b <= 0xFF; ++b) {
            EXPECT_TRUE(InkBox(a, b, 0, 7).Empty()) << a << "," << b;
            for (int r = 0; r < kRows; ++r) {
                for (int c = 0; c < 7; ++c) {
                    const bool want = b >= 0x21 && b <= 0x7E && Ink(b, b, r, c);
                    ASSERT_EQ(Ink(a, b, r, 7 + c), want) << a << "," << b;
                }
            }
        }
    }
    EXPECT_FALSE(InkBox(0x80, 'A', 7, 7).Empty());
    EXPECT_FALSE(InkBox(0xFF, '~', 7, 7).Empty());
}

TEST(FontBlock, DoubleByteCellsOutsideTheGbkTrailRangeAreBlank) {
    for (unsigned a = 0x81; a <= 0xFE; ++a) {
        for (unsigned b = 0x00; b < 0x40; ++b) EXPECT_TRUE(CellZero(a, b)) << a << "," << b;
        EXPECT_TRUE(CellZero(a, 0x7F)) << a;
        EXPECT_TRUE(CellZero(a, 0xFF)) << a;
    }
}

TEST(FontBlock, PrintableAsciiGlyphsAreDrawn) {
    for (unsigned c = 0x21; c <= 0x7E; ++c) {
        EXPECT_FALSE(HalfBox(c).Empty()) << "0x" << std::hex << c;
    }
    // The letter A's mask starts at byte 467,740 of the block.
    EXPECT_EQ(Cell('A', 'A') - BuiltInFontBlock(), 467740);
}

TEST(FontBlock, LettersAndDigitsSitOnACommonBaselineWithTheirInkInside) {
    const Box x = HalfBox('x');
    ASSERT_FALSE(x.Empty());
    for (const char* s : {"ABCDEFGHIJKLMNOPRSTUVWXYZ", "abcdefhiklmnorstuvwxz", "0123456789"}) {
        for (const char* p = s; *p; ++p) {
            const Box box = HalfBox(static_cast<unsigned char>(*p));
            ASSERT_FALSE(box.Empty()) << *p;
            // Letters without descenders (all but Q g j p q y) and digits end on the baseline.
            EXPECT_EQ(box.bottom, x.bottom) << *p << "\n" << Picture(*p, *p, 0, 7);
            EXPECT_GE(box.Height(), 5) << *p;
        }
    }
    // Capitals and digits are taller than the x-height, and no glyph touches the cell top:
    // nothing was cut off above.
    for (char c : std::string("AHMWZ05789bdhklf")) {
        const Box box = HalfBox(static_cast<unsigned char>(c));
        EXPECT_LT(box.top, x.top) << c;
        EXPECT_GE(box.Height(), 8) << c;
        EXPECT_GT(box.top, 0) << c << "\n" << Picture(c, c, 0, 7);
    }
    // Descenders reach below the baseline, still inside the 14 rows.
    for (char c : std::string("gjpqy")) {
        const Box box = HalfBox(static_cast<unsigned char>(c));
        EXPECT_GE(box.bottom, x.bottom + 2) << c << "\n" << Picture(c, c, 0, 7);
        EXPECT_LE(box.bottom, kRows - 1);
    }
    // Wide letters use most of the 7 columns.
    for (char c : std::string("MWmw")) EXPECT_GE(HalfBox(static_cast<unsigned char>(c)).Width(), 5);
}

struct Hanzi {
    unsigned code;
    const char* name;
};

TEST(FontBlock, CommonChineseCharactersAreFullSizeGlyphs) {
    // 中 D6D0, 高 B8DF, 字 D7D6, 人 C8CB, 画 BBAD.
    for (const Hanzi& h : {Hanzi{0xD6D0, "zhong"}, Hanzi{0xB8DF, "gao"}, Hanzi{0xD7D6, "zi"},
                           Hanzi{0xC8CB, "ren"}, Hanzi{0xBBAD, "hua"}}) {
        SCOPED_TRACE(h.name);
        const unsigned a = h.code >> 8, b = h.code & 0xFF;
        const Box box = InkBox(a, b, 0, 14);
        const std::string pic = Picture(a, b, 0, 14);
        ASSERT_FALSE(box.Empty());
        // A 14-pixel Song glyph spans most of the cell both ways.
        EXPECT_GE(box.Height(), 11) << pic;
        EXPECT_GE(box.Width(), 11) << pic;
        EXPECT_LE(box.right, 13);
    }
    // 中: a vertical stroke through the middle from top to bottom of its ink.
    const Box zhong = InkBox(0xD6, 0xD0, 0, 14);
    int longest = 0;
    for (int c = 0; c < 14; ++c) {
        int n = 0;
        for (int r = 0; r < kRows; ++r) n += Ink(0xD6, 0xD0, r, c);
        longest = std::max(longest, n);
    }
    EXPECT_EQ(longest, zhong.Height()) << Picture(0xD6, 0xD0, 0, 14);
}

TEST(FontBlock, EveryGb2312HanziIsDrawn) {
    // GB2312 level 1 and 2: rows B0..F7, trail A1..FE, without D7FA..D7FE.
    int blank = 0;
    std::string first;
    for (unsigned a = 0xB0; a <= 0xF7; ++a) {
        for (unsigned b = 0xA1; b <= 0xFE; ++b) {
            if (a == 0xD7 && b >= 0xFA) continue;
            if (CellZero(a, b)) {
                if (blank++ == 0) first = std::to_string(a) + "," + std::to_string(b);
            }
        }
    }
    EXPECT_EQ(blank, 0) << "first blank: " << first;
}

TEST(FontBlock, FontDrawnPresetCharactersHaveTheirShapes) {
    const unsigned up = 0xA1F8, down = 0xA88B, diamond = 0xA1F4, circle = 0xA1F1, star = 0xA1EF;
    for (unsigned code : {up, down, diamond, circle, star}) {
        const Box box = InkBox(code >> 8, code & 0xFF, 0, 14);
        ASSERT_FALSE(box.Empty()) << std::hex << code;
        EXPECT_GE(box.Height(), 7) << std::hex << code << "\n"
                                   << Picture(code >> 8, code & 0xFF, 0, 14);
        EXPECT_GE(box.Width(), 7) << std::hex << code;
        // Not one of the fill patterns.
        for (const Fill& f : kFills) EXPECT_NE(code, f.code);
    }
    auto rowWidth = [](unsigned code, int r) {
        int n = 0;
        for (int c = 0; c < 14; ++c) n += Ink(code >> 8, code & 0xFF, r, c);
        return n;
    };
    // ▲ widens downwards, ▼ narrows downwards.
    const Box upBox = InkBox(up >> 8, up & 0xFF, 0, 14);
    EXPECT_LT(rowWidth(up, upBox.top), rowWidth(up, upBox.bottom)) << Picture(0xA1, 0xF8, 0, 14);
    const Box downBox = InkBox(down >> 8, down & 0xFF, 0, 14);
    EXPECT_GT(rowWidth(down, downBox.top), rowWidth(down, downBox.bottom))
        << Picture(0xA8, 0x8B, 0, 14);
    // ◆ and ● are widest in their middle rows.
    for (unsigned code : {diamond, circle}) {
        const Box box = InkBox(code >> 8, code & 0xFF, 0, 14);
        const int mid = (box.top + box.bottom) / 2;
        EXPECT_GT(rowWidth(code, mid), rowWidth(code, box.top)) << std::hex << code;
        EXPECT_GT(rowWidth(code, mid), rowWidth(code, box.bottom)) << std::hex << code;
    }
}

}  // namespace

}  // namespace glyphoria
