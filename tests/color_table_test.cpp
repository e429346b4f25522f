/*
 * Checks the global colour distance table that Initialize fills, along with the progress texts
 * sent while it is built, so Initialize must run before any distance is looked up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/color_table.h"
#include "engine/converter.h"

namespace {

// Sixteen distances follow each colour, with 32 levels per channel.
int Entry(int r, int g, int b, int k) { return g_colorDistance[((r * 32 + g) * 32 + b) * 16 + k]; }

TEST(ColorTable, BuiltByInitializeWithItsProgressTexts) {
    std::vector<std::string> texts;
    SetStatusSink([&texts](const char* text) { texts.emplace_back(text); });
    CConverter converter;
    EXPECT_TRUE(converter.Initialize(nullptr));
    // The sink refers to the local texts, so it must be removed before the test returns.
    SetStatusSink(nullptr);
    ASSERT_EQ(texts.size(), 32u);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(texts[i], "r:" + std::to_string(i + 1) + "/32");

    EXPECT_EQ(Entry(0, 0, 0, 0), 0);
    // Differences add up over the channels: 3 * 31 = 93.
    EXPECT_EQ(Entry(31, 31, 31, 0), 93);
    EXPECT_EQ(Entry(31, 31, 31, 15), 0);
    EXPECT_EQ(Entry(0, 0, 0, 7), 72);
    EXPECT_EQ(Entry(16, 16, 16, 8), 0);
    // Levels are steps of 8, so 7 still counts as 0.
    const std::uint8_t nearBlack[3] = {7, 7, 7};
    EXPECT_EQ(ColorDistance(nearBlack, 0), 0);
    const std::uint8_t red[3] = {0, 0, 255};  // blue, green, red
    EXPECT_EQ(ColorDistance(red, 9), 0);
    EXPECT_EQ(ColorDistance(red, 1), 15);
}

}  // namespace
