// Conversions for a reader's palette other than the built-in one: its colour tables are built
// with the generator's definitions (so for the default palette they are the built-in tables byte
// for byte), its colours decide the choices and draw the art, every engine, scorer and thread
// count gives the same bytes for it, and a converter keeps its tables however many others are
// built meanwhile.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/color_table.h"
#include "engine/color_tables_cache.h"
#include "engine/converter.h"
#include "library/conversion_settings.h"
#include "tests/support/board_screen.h"
#include "tests/support/conversion_fixture.h"

namespace glyphoria {

namespace {

constexpr ColorMatch kMatches[] = {ColorMatch::Classic, ColorMatch::Perceptual};

const char* MatchName(ColorMatch match) {
    return match == ColorMatch::Classic ? "classic" : "perceptual";
}

Palette NamedEnginePalette(const char* name) {
    const NamedPalette* named = FindNamedPalette(name);
    if (named == nullptr) {
        ADD_FAILURE() << "no palette " << name;
        return g_palette;
    }
    return EnginePalette(named->colors);
}

// pcman's table with red and blue exchanged, dark and bright: the picture's colours keep their
// values but not their numbers.
Palette RedAndBlueExchanged() {
    Palette palette = g_palette;
    std::swap(palette[1], palette[4]);
    std::swap(palette[9], palette[12]);
    return palette;
}

TEST(PaletteTables, BuiltForTheDefaultPaletteTheyAreTheBuiltInTables) {
    ThreadPool pool(3);
    for (const ColorMatch match : kMatches) {
        SCOPED_TRACE(MatchName(match));
        const ColorTables& builtIn = BuiltInColorTables(match);
        for (const int workers : {1, 3}) {
            const std::shared_ptr<const ColorTables> built =
                BuildColorTables(g_palette, match, pool, workers);
            EXPECT_TRUE(*built->distance == *builtIn.distance) << workers << " threads";
            EXPECT_EQ(std::memcmp(built->dominance->data(), builtIn.dominance->data(),
                                  sizeof(DominanceTable)),
                      0)
                << workers << " threads";
        }
        // A converter of the default palette reads the built-in tables: nothing is built.
        CConverter converter;
        converter.SetColorMatch(match);
        converter.SetPalette(g_palette);
        EXPECT_EQ(converter.GetColorTables().distance, builtIn.distance);
    }
}

// In the classic match a colour's entries are the Manhattan distances of its levels to the
// palette's own levels; in the perceptual one each palette colour is nearest to itself.
TEST(PaletteTables, DistancesAreToThePalettesOwnColours) {
    for (const char* name : {"putty", "campbell"}) {
        const Palette palette = NamedEnginePalette(name);
        for (const ColorMatch match : kMatches) {
            SCOPED_TRACE(std::string(name) + ", " + MatchName(match));
            const std::shared_ptr<const ColorTables> tables =
                ColorTablesFor(palette, match, ThreadPool::Shared(), 2);
            const CompactColorTable& distances = *tables->distance;
            for (int k = 0; k < 16; ++k) {
                const std::uint8_t* pixel = palette[k].data();
                for (int other = 0; other < 16; ++other) {
                    const int distance = ColorDistance(distances, pixel, other);
                    if (match == ColorMatch::Classic) {
                        int levels = 0;
                        for (int c = 0; c < 3; ++c)
                            levels += std::abs(pixel[c] / 8 - palette[other][c] / 8);
                        EXPECT_EQ(distance, levels) << "colour " << k << " to " << other;
                    } else if (other != k) {
                        EXPECT_GT(distance, ColorDistance(distances, pixel, k))
                            << "colour " << k << " to " << other;
                    }
                }
            }
        }
    }
}

// A cell whose left half is pcman's bright red and right half its dark blue takes the half block
// in those colours: 9 on 4 in pcman's numbers, 12 on 1 where red and blue are exchanged. The art
// shows the same red and blue either way.
TEST(PaletteConversion, TheChoicesFollowThePalette) {
    const struct {
        const char* name;
        Palette palette;
        int fg;
        int bg;
    } cases[] = {{"pcman", g_palette, 9, 4},
                 {"red and blue exchanged", RedAndBlueExchanged(), 12, 1}};
    for (const auto& c : cases) {
        for (const ColorMatch match : kMatches) {
            for (const BandEngine engine : {BandEngine::Reference, BandEngine::Fast}) {
                SCOPED_TRACE(std::string(c.name) + ", " + MatchName(match) +
                             (engine == BandEngine::Fast ? ", fast" : ", reference"));
                CConverter converter;
                Prepare(converter, {0, 1, 4, 9, 12, 15}, "\xA8\x80\xA8\x84");
                converter.SetColorMatch(match);
                converter.SetPalette(c.palette);
                converter.SetBandEngine(engine);
                FillScaled(converter, 0, 0, kHalfCellWidth, kCellHeight, 0, 0, 255);
                FillScaled(converter, kHalfCellWidth, 0, kHalfCellWidth, kCellHeight, 128, 0, 0);
                converter.m_scaledWidth = kFullCellWidth;
                converter.m_scaledHeight = kCellHeight;
                ASSERT_TRUE(converter.ConvertBands());
                const CharCell& lead = converter.m_cellGrid.Row(0)[0];
                EXPECT_EQ(lead.m_fg + 8 * lead.m_bright, c.fg);
                EXPECT_EQ(lead.m_bg, c.bg);
                const std::uint8_t red[3] = {0, 0, 255}, blue[3] = {128, 0, 0};
                EXPECT_EQ(std::memcmp(converter.DrawnArt().Pixel(5, 3), red, 3), 0);
                EXPECT_EQ(std::memcmp(converter.DrawnArt().Pixel(5, 10), blue, 3), 0);
            }
        }
    }
}

// How the lines are coded and whether the error is diffused.
struct Mode {
    const char* name;
    LineCode code;
    bool dither;
};

const Mode kModes[] = {
    {"plain text", {}, false},
    {"dithered", {}, true},
    {"board, 159 bytes", {true, 159, 1, false, true}, false},
    {"two-colour board, 159 bytes", {true, 159, 1, true, true}, false},
    {"two-colour board, SGR 66, dithered", {true, 511, 1, true, true, true}, true},
};

// Everything a conversion leaves that a reader sees: the text and the art.
struct Result {
    bool ran = false;
    std::string text;
    std::vector<std::uint8_t> art;
    bool operator==(const Result&) const = default;
};

// A noisy ramp of 60 columns and 4 rows converted with `palette` in `mode`.
struct PaletteRun {
    PaletteRun(const Palette& palette, ColorMatch match, const Mode& mode) {
        std::array<int, 16> all{};
        all.fill(1);
        converter.Initialize(BuiltInFontBlock());
        converter.SetSettings(1.0, 1.0, 0, 0, all.data());
        converter.ParseCharset((PresetCharset(0) + PresetCharset(3)).c_str());
        converter.SetColorMatch(match);
        converter.SetPalette(palette);
        converter.SetLineCode(mode.code);
        if (mode.dither) converter.SetDither({true, 0.25});
        const int width = 60 * kHalfCellWidth, height = 4 * kCellHeight;
        const std::vector<std::uint8_t> picture = RampPicture(width, height);
        loaded = converter.LoadPixels(picture.data(), width, height);
        this->mode = mode;
    }

    Result Convert(BandEngine engine, FastKernel kernel, int workers) {
        converter.SetBandEngine(engine);
        converter.SetFastKernel(kernel);
        converter.SetWorkerCount(workers);
        Result result;
        result.ran = loaded && converter.Scale() && converter.ConvertBands();
        result.text = Text();
        result.art.assign(converter.DrawnArt().bytes.begin(), converter.DrawnArt().bytes.end());
        return result;
    }

    std::string Text() const {
        return mode.code.boardText ? converter.BoardText("\x1b", "\r\n", {}) : converter.AnsiText();
    }

    // The text read as a terminal reads it and drawn in `palette`, against the art.
    std::string DifferenceFromDrawnText(const Palette& palette) const {
        const BoardTextForm form = mode.code.boardText ? BoardTextForm{"\x1b", "\r\n", false}
                                                       : BoardTextForm{"\x1b\x1b", "\r\n", true};
        const BoardScreen screen = ReadBoardText(Text(), form);
        return DifferenceFromArt(DrawBoardScreen(screen, MaskLookup(converter), palette),
                                 converter);
    }

    CConverter converter;
    Mode mode;
    bool loaded = false;
};

// Under another palette the reference engine, every fast scorer this processor runs and several
// thread counts give the same text and art, and the art is the text drawn in that palette.
TEST(PaletteConversion, EveryEngineScorerAndThreadCountGivesTheSameBytes) {
    const std::pair<const char*, Palette> palettes[] = {
        {"putty", NamedEnginePalette("putty")},
        {"gnome-terminal", NamedEnginePalette("gnome-terminal")},
        {"red and blue exchanged", RedAndBlueExchanged()},
    };
    for (const auto& [name, palette] : palettes) {
        for (const ColorMatch match : kMatches) {
            for (const Mode& mode : kModes) {
                SCOPED_TRACE(std::string(name) + ", " + MatchName(match) + ", " + mode.name);
                PaletteRun conversion(palette, match, mode);
                const Result expected =
                    conversion.Convert(BandEngine::Reference, FastKernel::Portable, 1);
                ASSERT_TRUE(expected.ran);
                EXPECT_EQ(conversion.DifferenceFromDrawnText(palette), "");
                for (const FastKernel kernel : kAllFastKernels) {
                    if (!FastKernelSupported(kernel)) continue;
                    for (const int workers : {1, 3}) {
                        EXPECT_TRUE(conversion.Convert(BandEngine::Fast, kernel, workers) ==
                                    expected)
                            << FastKernelName(kernel) << ", " << workers << " threads";
                    }
                }
            }
        }
    }
}

// The same picture in pcman and in PuTTY's palette: different art, each drawn in its own colours.
TEST(PaletteConversion, AnotherPaletteGivesOtherArtInItsOwnColours) {
    const Palette putty = NamedEnginePalette("putty");
    for (const ColorMatch match : kMatches) {
        SCOPED_TRACE(MatchName(match));
        PaletteRun classic(g_palette, match, kModes[0]);
        PaletteRun other(putty, match, kModes[0]);
        const Result inPcman = classic.Convert(BandEngine::Fast, BestFastKernel(), 0);
        const Result inPutty = other.Convert(BandEngine::Fast, BestFastKernel(), 0);
        ASSERT_TRUE(inPcman.ran && inPutty.ran);
        EXPECT_NE(inPcman.text, inPutty.text);
        EXPECT_EQ(other.DifferenceFromDrawnText(putty), "");
        EXPECT_NE(other.DifferenceFromDrawnText(g_palette), "");
    }
}

// pcman's table with entry 0 made `shade`: a palette no other test asks for.
Palette Shaded(std::uint8_t shade) {
    Palette palette = g_palette;
    palette[0] = {shade, 1, 2};
    return palette;
}

// The tables a converter holds stay its own while more palettes than are kept are built by
// others, and a palette asked for again while it is kept is the same set, not built anew.
TEST(PaletteTables, AConverterKeepsItsTablesWhileOthersAreBuilt) {
    const Palette first = Shaded(200);
    PaletteRun conversion(first, ColorMatch::Classic, kModes[2]);
    const Result before = conversion.Convert(BandEngine::Fast, BestFastKernel(), 0);
    ASSERT_TRUE(before.ran);
    const ColorTables* held = &conversion.converter.GetColorTables();
    EXPECT_EQ(ColorTablesFor(first, ColorMatch::Classic, ThreadPool::Shared(), 1).get(), held);
    for (int k = 1; k <= 2 * kKeptColorTables; ++k) {
        ColorTablesFor(Shaded(static_cast<std::uint8_t>(200 + k)), ColorMatch::Classic,
                       ThreadPool::Shared(), 1);
    }
    EXPECT_TRUE(conversion.Convert(BandEngine::Fast, BestFastKernel(), 0) == before);
    // A converter that asks for the palette now has its tables built anew, to the same art.
    PaletteRun again(first, ColorMatch::Classic, kModes[2]);
    EXPECT_TRUE(again.Convert(BandEngine::Reference, FastKernel::Portable, 1) == before);
}

// Converters on several threads that ask for the same new palette at once, and for another one,
// get tables built once and give the bytes each gives alone.
TEST(PaletteTables, ConvertersOnSeveralThreadsShareThePalettesTables) {
    const Palette palettes[2] = {Shaded(100), Shaded(101)};
    constexpr int kThreads = 4;
    Result actual[kThreads];
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([i, &palettes, &actual] {
            PaletteRun run(palettes[i % 2], ColorMatch::Perceptual, kModes[i % 2]);
            actual[i] = run.Convert(BandEngine::Fast, BestFastKernel(), 2);
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int i = 0; i < kThreads; ++i) {
        PaletteRun alone(palettes[i % 2], ColorMatch::Perceptual, kModes[i % 2]);
        const Result expected = alone.Convert(BandEngine::Reference, FastKernel::Portable, 1);
        ASSERT_TRUE(expected.ran);
        EXPECT_TRUE(actual[i] == expected) << "thread " << i;
    }
}

}  // namespace

}  // namespace glyphoria
