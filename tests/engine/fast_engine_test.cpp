// The fast band conversion against the reference one: random pictures, settings and character
// sets must give the same cells, the same rendered pixels, the same files and the same progress
// texts, for every cell scorer this processor runs and for one or several threads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <new>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/band_search.h"
#include "engine/converter.h"
#include "engine/fast_band_scheduler.h"
#include "engine/fast_band_search.h"
#include "engine/fast_cell_kernels.h"
#include "engine/fast_scoring_plan.h"
#include "res/font_block.h"
#include "tests/support/conversion_fixture.h"
#include "tests/support/scoped_status_sink.h"

namespace glyphoria {

namespace {

using Random = std::mt19937;

int Uniform(Random& random, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
}

// ---- band segmentation ----

std::vector<int> StepsOf(const std::vector<int>& path, int n) {
    std::vector<int> steps;
    for (int p = 0; p < n; p += path[p]) steps.push_back(path[p]);
    return steps;
}

std::vector<int> RecursiveSteps(const std::vector<int>& singles, const std::vector<int>& doubles) {
    const int n = static_cast<int>(singles.size());
    std::vector<int> bestScore(n + 1, kScoreSentinel), curPath(n), bestPath(n);
    bestScore[0] = 0;
    SegmentBand(curPath.data(), 0, bestPath.data(), bestScore.data(), singles.data(),
                doubles.data(), n);
    return StepsOf(bestPath, n);
}

std::vector<int> BackwardSteps(const std::vector<int>& singles, const std::vector<int>& doubles) {
    const int n = static_cast<int>(singles.size());
    std::vector<int> suffixBest(n + 1), path(n);
    SegmentBandBackward(singles.data(), doubles.data(), n, suffixBest.data(), path.data());
    return StepsOf(path, n);
}

TEST(FastBandSearch, SameSegmentationAsTheRecursiveSearch) {
    Random random(20261215);
    for (int trial = 0; trial < 3000; ++trial) {
        const int n = trial < 115 ? trial : Uniform(random, 0, kRasterWidth / kHalfCellWidth);
        // Narrow ranges make equal totals common; wide ones reach the real extremes.
        const int spread = std::vector<int>{0, 1, 3, 9114}[trial % 4];
        const bool noDoubles = trial % 7 == 0;
        std::vector<int> singles(n), doubles(n);
        for (int i = 0; i < n; ++i) {
            singles[i] = -Uniform(random, 0, spread);
            doubles[i] = noDoubles ? kScoreSentinel : -Uniform(random, 0, 2 * spread);
        }
        if (n > 0) doubles[n - 1] = Uniform(random, 0, 1) == 0 ? 1000000 : kScoreSentinel;
        ASSERT_EQ(BackwardSteps(singles, doubles), RecursiveSteps(singles, doubles))
            << "trial " << trial << ", n " << n << ", spread " << spread;
    }
}

// ---- band scheduling ----

TEST(FastBandScheduler, ConvertsEveryBandOnceAndReportsInOrderOnTheCallingThread) {
    ThreadPool pool(4);
    for (int workers : {1, 2, 5}) {
        const int bands = 42;
        std::vector<std::atomic<int>> conversions(bands);
        std::atomic<bool> badWorker{false};
        std::vector<int> reported;
        bool reportedElsewhere = false;
        const std::thread::id caller = std::this_thread::get_id();
        RunBandsInOrder(
            pool, bands, workers,
            [&](int band, int worker) {
                // Early bands take longest, so later ones tend to finish first.
                std::this_thread::sleep_for(std::chrono::microseconds((bands - band) * 50));
                if (worker < 0 || worker >= workers) badWorker = true;
                ++conversions[band];
            },
            [&](int band) {
                if (std::this_thread::get_id() != caller) reportedElsewhere = true;
                if (conversions[band] != 1) reportedElsewhere = true;
                reported.push_back(band);
            });
        std::vector<int> expected(bands);
        for (int b = 0; b < bands; ++b) expected[b] = b;
        EXPECT_EQ(reported, expected) << workers << " workers";
        EXPECT_FALSE(reportedElsewhere) << workers << " workers";
        EXPECT_FALSE(badWorker) << workers << " workers";
        for (int b = 0; b < bands; ++b) EXPECT_EQ(conversions[b], 1) << "band " << b;
    }
}

// Helper threads that cannot be started, whatever the reason: the threads that did start (the
// calling one at least) convert every band, and progress stays in order on the calling thread.
struct StartFailure {
    const char* name;
    int failingStart;  // 1 = the first helper
    std::function<void()> fail;
};

const StartFailure kStartFailures[] = {
    {"no threads left", 1,
     [] {
         throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
     }},
    {"no memory", 2, [] { throw std::bad_alloc(); }},
    {"any standard exception", 1, [] { throw std::runtime_error("refused"); }},
    {"something else thrown", 3, [] { throw 42; }},
};

// A pool whose n-th and every later thread start fails.
ThreadPool::Starter FailingStarts(const StartFailure& failure, std::atomic<int>& starts) {
    return [&starts, failure](std::function<void()> work) {
        if (++starts >= failure.failingStart) failure.fail();
        return std::thread(std::move(work));
    };
}

TEST(FastBandScheduler, FailedThreadStartsFallBackToTheRunningThreads) {
    for (const StartFailure& failure : kStartFailures) {
        SCOPED_TRACE(failure.name);
        std::atomic<int> starts{0};
        ThreadPool pool(6, FailingStarts(failure, starts));
        const int bands = 20;
        std::vector<std::atomic<int>> conversions(bands);
        std::vector<int> reported;
        bool reportedElsewhere = false;
        const std::thread::id caller = std::this_thread::get_id();
        RunBandsInOrder(
            pool, bands, 6, [&](int band, int) { ++conversions[band]; },
            [&](int band) {
                if (std::this_thread::get_id() != caller) reportedElsewhere = true;
                reported.push_back(band);
            });
        std::vector<int> expected(bands);
        for (int b = 0; b < bands; ++b) expected[b] = b;
        EXPECT_EQ(reported, expected);
        EXPECT_FALSE(reportedElsewhere);
        for (int b = 0; b < bands; ++b) EXPECT_EQ(conversions[b], 1) << "band " << b;
    }
}

// ---- whole conversions ----

// A font block of random bits: every glyph a different random shape.
const std::uint8_t* RandomFontBlock() {
    static const std::vector<std::uint8_t> block = [] {
        std::vector<std::uint8_t> bytes(kFontBlockSize);
        Random random(7);
        for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
        return bytes;
    }();
    return block.data();
}

enum class PictureKind { Noise, Flat, PaletteBlocks, FewColours, Gradient };

void PaintPicture(CConverter& converter, Random& random, PictureKind kind, int width, int height,
                  const Palette& palette = g_palette) {
    converter.m_srcRaster.Resize(width, height);
    std::vector<std::array<std::uint8_t, 3>> colours;
    for (int i = 0; i < 4; ++i) {
        const auto& entry = palette[Uniform(random, 0, 15)];
        colours.push_back(kind == PictureKind::FewColours
                              ? std::array<std::uint8_t, 3>{std::uint8_t(random()),
                                                            std::uint8_t(random()),
                                                            std::uint8_t(random())}
                              : entry);
    }
    const int blockSize = Uniform(random, 1, 20);
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            std::uint8_t* pixel = converter.m_srcRaster.Pixel(r, c);
            switch (kind) {
                case PictureKind::Noise:
                    for (int k = 0; k < 3; ++k) pixel[k] = static_cast<std::uint8_t>(random());
                    break;
                case PictureKind::Flat:
                    std::copy(colours[0].begin(), colours[0].end(), pixel);
                    break;
                case PictureKind::PaletteBlocks: {
                    const auto& colour = colours[(r / blockSize * 7 + c / blockSize) % 4];
                    std::copy(colour.begin(), colour.end(), pixel);
                    break;
                }
                case PictureKind::FewColours: {
                    const auto& colour = colours[Uniform(random, 0, 3)];
                    std::copy(colour.begin(), colour.end(), pixel);
                    break;
                }
                case PictureKind::Gradient:  // between two colours, left to right, a little grain
                    for (int k = 0; k < 3; ++k) {
                        const int value =
                            (colours[0][k] * (width - c) + colours[1][k] * c) / width +
                            Uniform(random, -6, 6);
                        pixel[k] = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
                    }
                    break;
            }
        }
    }
}

// A converter on the random font block with a noise picture of the given size as the loaded one.
void LoadNoisePicture(CConverter& converter, unsigned seed, int width, int height) {
    Random random(seed);
    converter.Initialize(RandomFontBlock());
    converter.m_srcWidth = width;
    converter.m_srcHeight = height;
    PaintPicture(converter, random, PictureKind::Noise, width, height);
}

// A character-set text of random bytes: control bytes, duplicates, separators, double-byte
// pairs with any trail byte; with `withDoubles` false only single-byte characters.
std::string RandomCharset(Random& random, bool withDoubles) {
    std::string text;
    const int length = Uniform(random, 0, 60);
    for (int i = 0; i < length; ++i) {
        const int b = withDoubles ? Uniform(random, 1, 255) : Uniform(random, 1, 127);
        text += static_cast<char>(b);
    }
    return text;
}

std::array<int, 16> RandomColours(Random& random) {
    std::array<int, 16> enabled{};
    switch (Uniform(random, 0, 3)) {
        case 0:  // all sixteen
            enabled.fill(1);
            break;
        case 1:  // one pair: a background and any other colour
            enabled[Uniform(random, 0, 7)] = 1;
            enabled[Uniform(random, 0, 15)] = Uniform(random, 1, 9);  // any non-zero flag
            break;
        default:
            for (int& flag : enabled) flag = Uniform(random, 0, 1);
            enabled[Uniform(random, 0, 7)] = 1;
            break;
    }
    return enabled;
}

std::vector<std::uint8_t> FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Everything a conversion leaves behind.
struct Outcome {
    bool ran = false;
    int artWidth = 0;
    int artHeight = 0;
    std::vector<std::vector<CharCell>> cells;  // band by band
    std::vector<std::uint8_t> art;
    std::vector<std::uint8_t> ansFile;
    std::vector<std::uint8_t> bmpFile;
    std::vector<std::string> progress;
    bool progressOnCallingThread = true;
};

bool operator==(const Outcome& a, const Outcome& b) {
    return a.ran == b.ran && a.artWidth == b.artWidth && a.artHeight == b.artHeight &&
           a.cells == b.cells && a.art == b.art && a.ansFile == b.ansFile &&
           a.bmpFile == b.bmpFile && a.progress == b.progress;
}

// Runs the whole pipeline with one band engine, starting from the same leftover cells and
// pixels each time, so that a cell or pixel the conversion leaves unwritten shows.
Outcome Convert(CConverter& converter, BandEngine engine) {
    CellGrid& grid = converter.m_cellGrid;
    for (int band = 0; band < grid.Bands(); ++band) {
        std::fill_n(grid.Row(band), grid.CellsPerRow(), CharCell{'?', 1, 2, 1, 0, 0});
    }
    PixelRaster::Bytes& art = converter.m_artRaster.bytes;
    for (std::size_t i = 0; i < art.size(); ++i) art[i] = static_cast<std::uint8_t>(i * 7);
    // Named after the process: other test runs may be converting at the same time.
    const std::string stem = testing::TempDir() + "fast_engine_test_" + std::to_string(getpid());
    const std::string ans = stem + ".ans";
    const std::string bmp = stem + ".bmp";
    std::remove(ans.c_str());
    std::remove(bmp.c_str());

    Outcome outcome;
    const std::thread::id caller = std::this_thread::get_id();
    converter.SetBandEngine(engine);
    {
        const ScopedStatusSink recording(converter, [&](const char* text) {
            outcome.progress.emplace_back(text);
            if (std::this_thread::get_id() != caller) outcome.progressOnCallingThread = false;
        });
        outcome.ran = converter.Run(ans, bmp);
    }
    outcome.artWidth = converter.m_artWidth;
    outcome.artHeight = converter.m_artHeight;
    for (int band = 0; band < grid.Bands(); ++band) {
        outcome.cells.emplace_back(grid.Row(band), grid.Row(band) + grid.CellsPerRow());
    }
    outcome.art.assign(art.begin(), art.end());
    outcome.ansFile = FileBytes(ans);
    outcome.bmpFile = FileBytes(bmp);
    std::remove(ans.c_str());
    std::remove(bmp.c_str());
    return outcome;
}

struct Variant {
    FastKernel kernel;
    int workers;
};

std::vector<Variant> VariantsToCompare() {
    std::vector<Variant> variants;
    for (FastKernel kernel : kAllFastKernels) {
        if (!FastKernelSupported(kernel)) continue;
        variants.push_back({kernel, 1});
        variants.push_back({kernel, 3});
    }
    return variants;
}

// Converts with the reference engine, then with every fast variant, and compares.
void ExpectSameAsReference(CConverter& converter, const std::string& description) {
    const Outcome expected = Convert(converter, BandEngine::Reference);
    ASSERT_TRUE(expected.ran) << description;
    const FastKernel usual = converter.GetFastKernel();
    for (const Variant& variant : VariantsToCompare()) {
        converter.SetFastKernel(variant.kernel);
        converter.SetWorkerCount(variant.workers);
        const Outcome actual = Convert(converter, BandEngine::Fast);
        EXPECT_TRUE(actual == expected)
            << description << "; kernel " << static_cast<int>(variant.kernel) << ", "
            << variant.workers << " threads";
        EXPECT_TRUE(actual.progressOnCallingThread) << description;
    }
    converter.SetFastKernel(usual);
    converter.SetWorkerCount(0);
}

// Random pictures, settings and character sets, converted by every engine in one colour match and
// palette (the pictures' few colours are the palette's); withArea: each trial with the area term
// at one of several strengths, some with diffusion.
void CompareOnRandomTrials(ColorMatch match, unsigned seed, int trials,
                           const Palette& palette = g_palette, bool withArea = false) {
    Random random(seed);
    CConverter converter;
    converter.SetColorMatch(match);
    converter.SetPalette(palette);
    for (int trial = 0; trial < trials; ++trial) {
        if (withArea) {
            converter.SetAreaStrength(std::vector<double>{0.05, 0.3, 1.0, 2.0}[trial % 4]);
            converter.SetDither(trial % 3 == 2 ? DitherSetting{true, 0.3} : DitherSetting{});
        }
        converter.Initialize(trial % 4 == 3 ? BuiltInFontBlock() : RandomFontBlock());
        const auto kind = static_cast<PictureKind>(trial % 4);
        const bool fullWidth = trial % 10 == 9;
        converter.m_srcWidth = fullWidth ? kRasterWidth : Uniform(random, 0, 200);
        converter.m_srcHeight = fullWidth ? Uniform(random, 14, 30) : Uniform(random, 0, 60);
        PaintPicture(converter, random, kind, converter.m_srcWidth, converter.m_srcHeight, palette);
        const std::array<int, 16> colours = RandomColours(random);
        const double xRate = trial % 5 == 0 ? Uniform(random, 30, 250) / 100.0 : 1.0;
        converter.SetSettings(xRate, 1.0, Uniform(random, -3, 3), Uniform(random, -3, 3),
                              colours.data());
        converter.ParseCharset(RandomCharset(random, trial % 3 != 0).c_str());

        std::string description =
            "trial " + std::to_string(trial) + ": " + std::to_string(converter.m_srcWidth) + " x " +
            std::to_string(converter.m_srcHeight) + ", " + std::to_string(converter.m_singleCount) +
            " single and " + std::to_string(converter.m_doubleCount) + " double glyphs";
        ExpectSameAsReference(converter, description);
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(FastBandConversion, RandomPicturesSettingsAndCharacterSets) {
    CompareOnRandomTrials(ColorMatch::Classic, 1215, 40);
}

TEST(FastBandConversion, RandomPicturesInThePerceptualMatch) {
    CompareOnRandomTrials(ColorMatch::Perceptual, 1516, 40);
}

TEST(FastBandConversion, RandomPicturesWithTheAreaTerm) {
    CompareOnRandomTrials(ColorMatch::Perceptual, 2027, 40, g_palette, true);
    CompareOnRandomTrials(ColorMatch::Classic, 104, 20, g_palette, true);
}

// 16 random colours, some of them close to each other, where ties are frequent.
Palette RandomPalette(unsigned seed) {
    Random random(seed);
    Palette palette{};
    for (PaletteEntry& entry : palette) {
        for (std::uint8_t& channel : entry) channel = static_cast<std::uint8_t>(random());
    }
    palette[5] = palette[12];
    palette[6] = {static_cast<std::uint8_t>(palette[1][0] ^ 1), palette[1][1], palette[1][2]};
    return palette;
}

TEST(FastBandConversion, RandomPicturesUnderARandomPalette) {
    CompareOnRandomTrials(ColorMatch::Classic, 2718, 30, RandomPalette(31));
    CompareOnRandomTrials(ColorMatch::Perceptual, 2818, 30, RandomPalette(41));
    CompareOnRandomTrials(ColorMatch::Perceptual, 2918, 20, RandomPalette(51), true);
}

TEST(FastBandConversion, PresetsOnTheBuiltInFont) {
    Random random(42);
    CConverter converter;
    converter.Initialize(BuiltInFontBlock());
    converter.m_srcWidth = kRasterWidth;
    converter.m_srcHeight = 42;
    PaintPicture(converter, random, PictureKind::Noise, kRasterWidth, 42);
    std::array<int, 16> all{};
    all.fill(1);
    converter.SetSettings(1.0, 1.0, 0, 0, all.data());
    for (const ColorMatch match : {ColorMatch::Classic, ColorMatch::Perceptual}) {
        converter.SetColorMatch(match);
        const std::string mode = match == ColorMatch::Classic ? "classic, " : "perceptual, ";
        for (int preset = 0; preset < 4; ++preset) {
            converter.ParseCharset(converter.GetPresetText(preset).c_str());
            ExpectSameAsReference(converter, mode + "preset " + std::to_string(preset));
        }
        converter.ParseCharset((converter.GetPresetText(0) + converter.GetPresetText(3)).c_str());
        ExpectSameAsReference(converter, mode + "preset 0 and preset 3");
    }
}

// Hundreds of Chinese characters make the fast engine read row tables instead of nibble tables;
// the bytes stay the reference engine's.
TEST(FastBandConversion, LargeChineseCharacterSetsReadRowTables) {
    Random random(7);
    CConverter converter;
    converter.Initialize(BuiltInFontBlock());
    converter.m_srcWidth = 150;
    converter.m_srcHeight = 30;
    PaintPicture(converter, random, PictureKind::Noise, 150, 30);
    std::array<int, 16> all{};
    all.fill(1);
    converter.SetSettings(1.0, 1.0, 0, 0, all.data());
    const std::string chinese = CommonChineseCharacters(300);
    for (const ColorMatch match : {ColorMatch::Classic, ColorMatch::Perceptual}) {
        converter.SetColorMatch(match);
        converter.ParseCharset((converter.GetPresetText(2) + chinese).c_str());
        FastScoringPlan plan;
        ASSERT_TRUE(plan.Build(converter));
        EXPECT_TRUE(plan.Input().rowTables);
        ExpectSameAsReference(converter, "300 Chinese characters");
        converter.SetAreaStrength(0.4);
        ExpectSameAsReference(converter, "300 Chinese characters, area term");
        converter.SetAreaStrength(0);
        converter.ParseCharset(converter.GetPresetText(2).c_str());
        ASSERT_TRUE(plan.Build(converter));
        EXPECT_FALSE(plan.Input().rowTables);
    }
}

// The scorers take neighbouring half-cells in groups; every band width, from a single half-cell
// to two groups and more, in both kinds of table, gives the reference engine's cells, the
// double-byte candidates across group borders included.
TEST(FastBandConversion, EveryBandWidthAcrossScoringGroups) {
    const std::string chinese = CommonChineseCharacters(300);  // enough for row tables
    CConverter converter;
    std::array<int, 16> all{};
    all.fill(1);
    for (const std::string& extra : {std::string(), chinese}) {
        for (int halfCells = 1; halfCells <= 11; ++halfCells) {
            LoadNoisePicture(converter, 40u + static_cast<unsigned>(halfCells),
                             halfCells * kHalfCellWidth, 2 * kCellHeight);
            converter.SetSettings(1.0, 1.0, 0, 0, all.data());
            converter.ParseCharset(("#o\xA8\x80\xA8\x7B" + extra).c_str());
            FastScoringPlan plan;
            ASSERT_TRUE(plan.Build(converter));
            EXPECT_EQ(plan.Input().rowTables, !extra.empty());
            ExpectSameAsReference(converter, std::to_string(halfCells) + " half-cells, " +
                                                 std::to_string(converter.m_doubleCount) +
                                                 " double glyphs");
        }
    }
}

// Large character sets read paired tables where a group of cells leaves no more than eight
// colours worth scoring, and full tables elsewhere; a gradient changes the colours left from
// group to group. Every kind of picture, colour set and kind of paired table gives the reference
// engine's bytes.
TEST(FastBandConversion, PairedTablesWhereFewColoursAreLeft) {
    Random random(2412);
    CConverter converter;
    converter.Initialize(BuiltInFontBlock());
    for (const int chinese : {300, 1500}) {  // paired nibble tables, paired row tables
        const std::string charset = converter.GetPresetText(2) + CommonChineseCharacters(chinese);
        for (const ColorMatch match : {ColorMatch::Classic, ColorMatch::Perceptual}) {
            converter.SetColorMatch(match);
            for (const PictureKind kind :
                 {PictureKind::Gradient, PictureKind::Flat, PictureKind::PaletteBlocks,
                  PictureKind::FewColours, PictureKind::Noise}) {
                const int width = Uniform(random, 1, 80);
                converter.m_srcWidth = width;
                converter.m_srcHeight = 2 * kCellHeight;
                PaintPicture(converter, random, kind, width, 2 * kCellHeight);
                const std::array<int, 16> colours = RandomColours(random);
                converter.SetSettings(1.0, 1.0, 0, 0, colours.data());
                converter.ParseCharset(charset.c_str());
                FastScoringPlan plan;
                ASSERT_TRUE(plan.Build(converter));
                ASSERT_NE(plan.Input().dominance, nullptr);
                EXPECT_EQ(plan.Input().pairedRowTables, chinese > 1000);
                ExpectSameAsReference(converter, std::to_string(chinese) + " characters, picture " +
                                                     std::to_string(static_cast<int>(kind)) + ", " +
                                                     std::to_string(width) + " wide");
            }
        }
    }
}

// Settings without a background colour are refused by the form and the command line. Both
// engines still finish a whole conversion: colours chosen for the ink, background colour 0, every
// cell filled; and with no colour at all, spaces on colour 0.
TEST(FastBandConversion, NoBackgroundColourStillGivesACompleteConversion) {
    CConverter converter;
    LoadNoisePicture(converter, 3, 30, 28);
    const int brightOnly[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1};
    converter.SetSettings(1.0, 1.0, 0, 0, brightOnly);
    converter.ParseCharset("AB\xA8\x80");
    const Outcome outcome = Convert(converter, BandEngine::Fast);
    ASSERT_TRUE(outcome.ran);
    EXPECT_EQ(outcome.progress, (std::vector<std::string>{"y:1/2", "y:2/2"}));
    for (int band = 0; band < 2; ++band) {
        for (int i = 0; i < 4; ++i) {
            const CharCell& cell = outcome.cells[band][i];
            EXPECT_EQ(cell.m_bg, 0) << "band " << band << ", cell " << i;
            EXPECT_TRUE(cell.m_bright == 1 && (cell.m_fg == 0 || cell.m_fg == 2 || cell.m_fg == 7))
                << "band " << band << ", cell " << i;
        }
    }
    EXPECT_FALSE(outcome.ansFile.empty());
    ExpectSameAsReference(converter, "no background colour");
    const int none[16] = {};
    converter.SetSettings(1.0, 1.0, 0, 0, none);
    ExpectSameAsReference(converter, "no colour at all");
}

// A whole conversion whose helper threads cannot start gives the same result as the reference.
TEST(FastBandConversion, FailedThreadStartsGiveTheSameConversion) {
    CConverter converter;
    LoadNoisePicture(converter, 5, 100, 70);
    std::array<int, 16> all{};
    all.fill(1);
    converter.SetSettings(1.0, 1.0, 0, 0, all.data());
    converter.ParseCharset("#o\xA8\x80\xA8\x7B");
    for (const StartFailure& failure : kStartFailures) {
        std::atomic<int> starts{0};
        ThreadPool pool(4, FailingStarts(failure, starts));
        converter.SetThreadPool(pool);
        ExpectSameAsReference(converter, failure.name);
        converter.SetThreadPool(ThreadPool::Shared());
    }
}

}  // namespace

}  // namespace glyphoria
