// The area term: what it does to a flat area between two palette colours, how its option reads,
// and that the settings reach the converter. That every engine, kernel and thread count gives
// the same bytes with it is fast_engine_test's and board_band_test's.
#include "engine/area_term.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/converter.h"
#include "library/conversion_settings.h"
#include "tests/support/conversion_fixture.h"

namespace glyphoria {

namespace {

double Linear(int byte) {
    const double c = byte / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

struct FlatArt {
    double meanError;  // of the art's mean colour, in linear light, against the picture's
    int colours;       // different colours the art's pixels show
};

// Converts a flat picture of one grey and measures the art.
FlatArt ConvertFlatGrey(int grey, double strength) {
    CConverter converter;
    Prepare(converter, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15},
            PresetCharset(3).c_str());
    converter.SetColorMatch(ColorMatch::Perceptual);
    converter.SetAreaStrength(strength);
    constexpr int kWidth = 20 * kHalfCellWidth;
    constexpr int kHeight = 2 * kCellHeight;
    const std::vector<std::uint8_t> picture(std::size_t{kWidth} * kHeight * 3,
                                            static_cast<std::uint8_t>(grey));
    EXPECT_TRUE(converter.LoadPixels(picture.data(), kWidth, kHeight));
    EXPECT_TRUE(converter.Scale() && converter.ConvertBands());
    double sum = 0;
    std::set<int> colours;
    for (int y = 0; y < converter.m_artHeight; ++y) {
        for (int x = 0; x < converter.m_artWidth; ++x) {
            const std::uint8_t* p = converter.DrawnArt().Pixel(y, x);
            sum += (Linear(p[0]) + Linear(p[1]) + Linear(p[2])) / 3;
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
    }
    const double mean = sum / (converter.m_artWidth * converter.m_artHeight);

    return {std::abs(mean - Linear(grey)), static_cast<int>(colours.size())};
}

// A grey between black and the palette's dark grey is a flat slab of the nearer one per pixel;
// a strong enough term mixes both, nearer the picture's mean.
TEST(AreaTerm, MixesTwoColoursWhereThePictureLiesBetweenThem) {
    const FlatArt plain = ConvertFlatGrey(96, 0);
    const FlatArt area = ConvertFlatGrey(96, 1.0);
    EXPECT_EQ(plain.colours, 1);
    EXPECT_GT(area.colours, 1);
    EXPECT_LT(area.meanError, 0.7 * plain.meanError);
}

// A picture in a palette colour is drawn in it, with or without the term.
TEST(AreaTerm, KeepsAPaletteColourFlat) {
    const FlatArt area = ConvertFlatGrey(128, 1.0);
    EXPECT_EQ(area.colours, 1);
    EXPECT_LT(area.meanError, 1e-9);
}

TEST(AreaTerm, OptionValues) {
    struct Case {
        const char* text;
        bool accepted;
        double strength;
    };
    const Case cases[] = {
        {"0", true, 0},     {"0.15", true, 0.15}, {".5", true, 0.5},  {"2", true, 2},
        {"2.0", true, 2},   {"2.01", false, 0},   {"-0.1", false, 0}, {"", false, 0},
        {"1e-1", false, 0}, {"0x1", false, 0},    {" 0.2", false, 0}, {"nan", false, 0},
        {".", false, 0},    {"0.2.1", false, 0},  {"inf", false, 0},
    };
    for (const Case& c : cases) {
        ConversionSettings settings;
        settings.areaColour = 0.7;  // a refused value must keep this
        const std::string refusal = ApplyOption(settings, "area-colour", c.text, "--");
        if (!c.accepted) {
            EXPECT_EQ(refusal, "--area-colour needs a strength from 0 (off) to 2, not '" +
                                   std::string(c.text) + "'")
                << c.text;
            EXPECT_EQ(settings.areaColour, 0.7) << c.text;
            continue;
        }
        EXPECT_EQ(refusal, "") << c.text;
        EXPECT_EQ(settings.areaColour, c.strength) << c.text;
    }
}

TEST(AreaTerm, SettingsReachTheConverter) {
    EXPECT_EQ(DesktopSettings().areaColour, 0);
    EXPECT_GT(ConversionSettings{}.areaColour, 0);
    ConversionSettings settings;
    ASSERT_EQ(ApplyOption(settings, "area-colour", "0.4", ""), "");
    CConverter converter;
    ASSERT_EQ(PrepareConversion(converter, settings, ""), "");
    EXPECT_EQ(converter.GetAreaStrength(), 0.4);
}

}  // namespace

}  // namespace glyphoria
