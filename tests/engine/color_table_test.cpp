#include "engine/color_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/converter.h"
#include "tests/support/scoped_status_sink.h"

namespace glyphoria {

namespace {

int Entry(int r, int g, int b, int k) {
    return g_colorDistance[((r * 32 + g) * 32 + b) * 16 + k];
}

TEST(ColorTable, BuiltByInitializeWithItsProgressTexts) {
    std::vector<std::string> texts;
    {
        CConverter converter;
        const ScopedStatusSink recording(converter,
                                         [&texts](const char* text) { texts.emplace_back(text); });
        EXPECT_TRUE(converter.Initialize(nullptr));
    }
    ASSERT_EQ(texts.size(), 32u);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(texts[i], "r:" + std::to_string(i + 1) + "/32");

    EXPECT_EQ(Entry(0, 0, 0, 0), 0);
    EXPECT_EQ(Entry(31, 31, 31, 0), 93);
    EXPECT_EQ(Entry(31, 31, 31, 15), 0);
    EXPECT_EQ(Entry(0, 0, 0, 7), 72);
    EXPECT_EQ(Entry(16, 16, 16, 8), 0);
    const std::uint8_t nearBlack[3] = {7, 7, 7};
    EXPECT_EQ(ColorDistance(nearBlack, 0), 0);
    const std::uint8_t red[3] = {0, 0, 255};  // blue, green, red
    EXPECT_EQ(ColorDistance(red, 9), 0);
    EXPECT_EQ(ColorDistance(red, 1), 15);
}

}  // namespace

namespace {

int PerceptualEntry(int r, int g, int b, int k) {
    return g_perceptualDistance[((r * 32 + g) * 32 + b) * 16 + k];
}

TEST(ColorTable, TheMatchSelectsTheTable) {
    EXPECT_EQ(&ColorTableFor(ColorMatch::Classic), &g_colorDistance);
    EXPECT_EQ(&ColorTableFor(ColorMatch::Perceptual), &g_perceptualDistance);
    CConverter converter;
    EXPECT_EQ(converter.GetColorMatch(), ColorMatch::Classic);
}

// The fast scorers read the byte tables: each must hold its match's entries exactly.
TEST(ColorTable, ByteTablesHoldTheSameEntries) {
    for (const ColorMatch match : {ColorMatch::Classic, ColorMatch::Perceptual}) {
        const ColorTable& wide = ColorTableFor(match);
        const CompactColorTable& bytes = CompactColorTableFor(match);
        EXPECT_TRUE(std::equal(wide.begin(), wide.end(), bytes.begin()))
            << (match == ColorMatch::Classic ? "classic" : "perceptual");
    }
    EXPECT_NE(&CompactColorTableFor(ColorMatch::Classic),
              &CompactColorTableFor(ColorMatch::Perceptual));
}

// Every entry fits the fast scorers' 16-bit sums over a 196-pixel cell (at most 167), and no
// entry is negative.
// Bit a of mask b says that palette entry b lies no farther from the colour than entry a, in the
// byte entries the fast scorers sum.
TEST(ColorTable, DominanceMasksCompareTheByteEntries) {
    for (const ColorMatch match : {ColorMatch::Classic, ColorMatch::Perceptual}) {
        const CompactColorTable& distance = CompactColorTableFor(match);
        const DominanceTable& dominance = DominanceTableFor(match);
        for (std::size_t colour = 0; colour < dominance.size(); ++colour) {
            const std::uint8_t* entries = &distance[colour * 16];
            for (int b = 0; b < 16; ++b) {
                for (int a = 0; a < 16; ++a) {
                    const bool notFarther = entries[b] <= entries[a];
                    if (((dominance[colour].notFartherThan[b] >> a) & 1) != notFarther) {
                        FAIL() << "colour " << colour << ", entries " << b << " and " << a;
                    }
                }
            }
        }
    }
}

TEST(ColorTable, PerceptualEntriesStayWithinTheSixteenBitSums) {
    const auto [smallest, largest] =
        std::minmax_element(g_perceptualDistance.begin(), g_perceptualDistance.end());
    EXPECT_GE(*smallest, 0);
    EXPECT_LE(*largest, 167);
    EXPECT_GT(*largest, 93);  // a real table, not the classic one or zeros
}

// Black to white is 100 CIEDE2000 units, 125 in the table; each palette colour is its own bin's
// nearest entry.
TEST(ColorTable, PerceptualDistancesFollowCiede2000) {
    EXPECT_NEAR(PerceptualEntry(31, 31, 31, 0), 125, 2);
    EXPECT_NEAR(PerceptualEntry(0, 0, 0, 15), 125, 2);
    for (int k = 0; k < 16; ++k) {
        const PaletteEntry& entry = g_palette[k];
        const int r = entry[2] / 8;
        const int g = entry[1] / 8;
        const int b = entry[0] / 8;
        EXPECT_LE(PerceptualEntry(r, g, b, k), 4) << "palette entry " << k;
        for (int other = 0; other < 16; ++other) {
            if (other == k) continue;
            EXPECT_GT(PerceptualEntry(r, g, b, other), PerceptualEntry(r, g, b, k));
        }
    }
}

// Warm mid-tones: an orange (255, 128, 0) lies nearest to dark yellow by the levels' Manhattan
// distance, but looks nearest to red.
TEST(ColorTable, PerceptualMatchKeepsOrangeWarm) {
    const std::uint8_t orange[3] = {0, 128, 255};  // blue, green, red
    const auto nearest = [&orange](const ColorTable& table) {
        int best = 0;
        for (int k = 1; k < 16; ++k) {
            if (ColorDistance(table, orange, k) < ColorDistance(table, orange, best)) best = k;
        }
        return best;
    };
    EXPECT_EQ(nearest(g_colorDistance), 3);
    EXPECT_EQ(nearest(g_perceptualDistance), 9);
}

}  // namespace

}  // namespace glyphoria
