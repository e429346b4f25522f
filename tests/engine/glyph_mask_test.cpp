// Glyph masks built from the real built-in font block.
#include <gtest/gtest.h>

#include <string>

#include "engine/converter.h"
#include "res/font_block.h"

namespace glyphoria {

namespace {

// Checks the glyph masks that the converter builds from the built-in font block, by parsing a
// short text and looking into the resulting mask lists. Each test starts with a fresh converter,
// which must be given the font block before the first parse. The helpers return references into
// that converter's own lists, so a mask has to be read before the next parse rebuilds them. Fill
// patterns are compared pixel by pixel, drawn glyphs only by how much ink they have.
class GlyphMasks : public ::testing::Test {
  protected:
    void SetUp() override { m_converter.Initialize(BuiltInFontBlock()); }
    const GlyphMask& DoubleMask(const char* gbk) {
        m_converter.ParseCharset(gbk);
        // The text must hold one two-byte character; if parsing gave no mask, at() throws and the
        // test fails instead of reading outside the list.
        return m_converter.m_doubleMasks.at(0);
    }
    const GlyphMask& SingleMask(char c) {
        const char text[] = {c, 0};
        m_converter.ParseCharset(text);
        // Entry 0 exists even for an empty text and serves the space; another character, such as
        // 'A', is found at 1.
        return m_converter.m_singleMasks.at(c == ' ' ? 0 : 1);
    }
    CConverter m_converter;
};

// Adding up the values counts pixels only because a mask holds nothing but 0 and 1, which
// FillPatternsAreExact checks. Callers pass 7 columns for half-width glyphs and 14 for full ones.
int InkCount(const GlyphMask& mask, int columns) {
    int ink = 0;
    for (const auto& row : mask.rows) {
        for (int k = 0; k < columns; ++k) ink += row[k];
    }
    return ink;
}

TEST_F(GlyphMasks, FillPatternsAreExact) {
    struct Pattern {
        const char* gbk;
        bool (*set)(int r, int k);
    };
    // The triangles include their diagonal: with k >= 13 - r, row 0 has only column 13 set and row
    // 13 has all fourteen.
    const Pattern patterns[] = {
        {"\xA8\x80", [](int, int) { return true; }},
        {"\xA8\x8D", [](int r, int k) { return k >= 13 - r; }},
        {"\xA8\x8E", [](int r, int k) { return k <= r; }},
        {"\xA8\x90", [](int r, int k) { return k >= r; }},
        {"\xA8\x8F", [](int r, int k) { return k <= 13 - r; }},
        {"\xA8\x87", [](int, int k) { return k <= 1; }},
        {"\xA8\x86", [](int, int k) { return k <= 2; }},
        {"\xA8\x85", [](int, int k) { return k <= 4; }},
        {"\xA8\x84", [](int, int k) { return k <= 6; }},
        {"\xA8\x83", [](int, int k) { return k <= 8; }},
        {"\xA8\x82", [](int, int k) { return k <= 10; }},
        {"\xA8\x81", [](int, int k) { return k <= 12; }},
        {"\xA8\x7E", [](int r, int) { return r >= 1; }},
        {"\xA8\x7D", [](int r, int) { return r >= 3; }},
        {"\xA8\x7C", [](int r, int) { return r >= 5; }},
        {"\xA8\x7B", [](int r, int) { return r >= 7; }},
        {"\xA8\x7A", [](int r, int) { return r >= 9; }},
        {"\xA8\x79", [](int r, int) { return r >= 10; }},
        {"\xA8\x78", [](int r, int) { return r >= 12; }},
        {"\xA8\x8A", [](int, int k) { return k >= 12; }},
        {"\xA8\x89", [](int r, int k) { return r == 0 && k <= 12; }},
    };
    for (const auto& p : patterns) {
        const GlyphMask& mask = DoubleMask(p.gbk);
        for (int r = 0; r < 14; ++r) {
            for (int k = 0; k < 14; ++k) {
                // The byte is masked with 0xFF because a signed char would print 0x80 as ffffff80.
                ASSERT_EQ(mask.rows[r][k], p.set(r, k) ? 1 : 0)
                    << std::hex << (p.gbk[1] & 0xFF) << " row " << std::dec << r << " col " << k;
            }
        }
    }
}

TEST_F(GlyphMasks, BlankAndDrawnGlyphs) {
    for (char c : {' ', '\x01', '\x1B', '\x7F'}) EXPECT_EQ(InkCount(SingleMask(c), 7), 0) << int(c);
    for (char c : std::string("AZaz09#@?")) EXPECT_GT(InkCount(SingleMask(c), 7), 4) << c;
    // 中, 高, 字 and the drawn preset shapes: ink, and not filling the whole cell.
    for (const char* gbk : {"\xD6\xD0", "\xB8\xDF", "\xD7\xD6", "\xA1\xF8", "\xA8\x8B", "\xA1\xF4",
                            "\xA1\xF1", "\xA1\xEF"}) {
        const int ink = InkCount(DoubleMask(gbk), 14);
        EXPECT_GT(ink, 15) << std::hex << (gbk[0] & 0xFF) << (gbk[1] & 0xFF);
        // 196 is 14 x 14, the ink of a completely filled cell.
        EXPECT_LT(ink, 196) << std::hex << (gbk[0] & 0xFF) << (gbk[1] & 0xFF);
    }
}

TEST_F(GlyphMasks, ReparsingLeavesNoStaleMasks) {
    m_converter.ParseCharset("AB\xA8\x80\xA8\x84");
    // This has to be a copy, since a reference would show the second parse's masks and compare
    // them with themselves.
    const auto first = m_converter.m_doubleMasks;
    m_converter.ParseCharset("AB\xA8\x80\xA8\x84");
    ASSERT_EQ(m_converter.m_doubleMasks.size(), 2u);
    EXPECT_EQ(m_converter.m_doubleMasks[0].rows, first[0].rows);
    EXPECT_EQ(m_converter.m_doubleMasks[1].rows, first[1].rows);
    // An empty text must drop both double masks and the entries of A and B, leaving only entry 0.
    m_converter.ParseCharset("");
    EXPECT_EQ(m_converter.m_singleMasks.size(), 1u);
    EXPECT_TRUE(m_converter.m_doubleMasks.empty());
}

}  // namespace

}  // namespace glyphoria
