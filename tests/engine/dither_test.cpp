// Error diffusion between bands: both engines and every thread count give the same bytes, the
// scaled picture is left as it was, off changes nothing, the carried error brings the drawn
// colours closer to the picture on average, the row arithmetic is the same in every
// implementation, and the option's values are read strictly.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/converter.h"
#include "engine/diffusion_rows.h"
#include "engine/fast_band_scheduler.h"
#include "engine/fast_scoring_plan.h"
#include "library/conversion_settings.h"
#include "res/font_block.h"
#include "tests/support/conversion_fixture.h"
#include "tests/support/scoped_status_sink.h"

namespace glyphoria {

namespace {

// Everything a conversion leaves behind that a caller sees.
struct Result {
    bool ran = false;
    std::string text;
    std::vector<std::uint8_t> art;
    std::vector<std::string> progress;
    std::vector<std::uint8_t> scaledAfter;

    bool operator==(const Result& other) const {
        return ran == other.ran && text == other.text && art == other.art &&
               progress == other.progress && scaledAfter == other.scaledAfter;
    }
};

using Painter = std::function<void(int x, int y, std::uint8_t bgr[3])>;

// A converter holding a width x height picture painted by `paint`, all 16 colours or `colours`.
void Load(CConverter& converter, int width, int height, const Painter& paint,
          const std::array<int, 16>& colours) {
    converter.Initialize(BuiltInFontBlock());
    converter.m_srcRaster.Resize(width, height);
    converter.m_srcWidth = width;
    converter.m_srcHeight = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) paint(x, y, converter.m_srcRaster.Pixel(y, x));
    }
    converter.SetSettings(1.0, 1.0, 0, 0, colours.data());
}

Result Convert(CConverter& converter) {
    Result result;
    {
        const ScopedStatusSink recording(
            converter, [&](const char* text) { result.progress.emplace_back(text); });
        result.ran = converter.Scale() && converter.ConvertBands();
    }
    result.text = converter.AnsiText();
    const PixelRaster& art = converter.DrawnArt();
    for (int r = 0; r < converter.m_artHeight; ++r) {
        result.art.insert(result.art.end(), art.Row(r), art.Row(r) + art.RowBytes());
    }
    const PixelRaster& scaled = converter.m_scaledRaster;
    for (int r = 0; r < converter.m_scaledHeight; ++r) {
        result.scaledAfter.insert(result.scaledAfter.end(), scaled.Row(r),
                                  scaled.Row(r) + std::size_t(converter.m_scaledWidth) * 3);
    }
    return result;
}

std::array<int, 16> AllColours() {
    std::array<int, 16> all{};
    all.fill(1);
    return all;
}

// Pictures between palette colours, where diffusion has something to do.
struct Picture {
    const char* name;
    Painter paint;
};

const std::vector<Picture>& Pictures() {
    static const std::vector<Picture> pictures = {
        {"dusk gradient",
         [](int x, int y, std::uint8_t bgr[3]) {
             bgr[0] = static_cast<std::uint8_t>(90 + y);
             bgr[1] = static_cast<std::uint8_t>(40 + y / 2 + x / 8);
             bgr[2] = static_cast<std::uint8_t>(160 - y / 2);
         }},
        {"flat grey 100", [](int, int, std::uint8_t bgr[3]) { std::fill_n(bgr, 3, 100); }},
        {"noise",
         [](int x, int y, std::uint8_t bgr[3]) {
             std::mt19937 random(static_cast<unsigned>(y * 1000 + x));
             for (int k = 0; k < 3; ++k) bgr[k] = static_cast<std::uint8_t>(random());
         }},
    };
    return pictures;
}

struct EngineVariant {
    BandEngine engine;
    FastKernel kernel;
    int workers;
};

std::vector<EngineVariant> FastVariants() {
    std::vector<EngineVariant> variants;
    for (FastKernel kernel : kAllFastKernels) {
        if (!FastKernelSupported(kernel)) continue;
        for (int workers : {1, 2, 3, 7, 64})
            variants.push_back({BandEngine::Fast, kernel, workers});
    }
    return variants;
}

Result ConvertWith(CConverter& converter, const EngineVariant& variant) {
    converter.SetBandEngine(variant.engine);
    converter.SetFastKernel(variant.kernel);
    converter.SetWorkerCount(variant.workers);
    return Convert(converter);
}

TEST(Dither, FastEngineMatchesTheReferenceForEveryKernelAndThreadCount) {
    for (const Picture& picture : Pictures()) {
        for (const ColorMatch match : {ColorMatch::Classic, ColorMatch::Perceptual}) {
            for (const int preset : {0, 2, 3}) {
                for (const double strength : {DitherSetting{}.strength, 0.3, 0.75, 1.0}) {
                    CConverter converter;
                    Load(converter, 170, 60, picture.paint, AllColours());
                    converter.SetColorMatch(match);
                    converter.ParseCharset(converter.GetPresetText(preset).c_str());
                    converter.SetDither({true, strength});
                    const std::string what = std::string(picture.name) + ", preset " +
                                             std::to_string(preset) + ", strength " +
                                             std::to_string(strength) +
                                             (match == ColorMatch::Classic ? ", classic" : "");
                    const Result expected =
                        ConvertWith(converter, {BandEngine::Reference, FastKernel::Portable, 1});
                    ASSERT_TRUE(expected.ran) << what;
                    ASSERT_EQ(expected.progress.size(), 4u) << what;
                    for (const EngineVariant& variant : FastVariants()) {
                        EXPECT_TRUE(ConvertWith(converter, variant) == expected)
                            << what << "; kernel " << static_cast<int>(variant.kernel) << ", "
                            << variant.workers << " threads";
                    }
                }
            }
        }
    }
}

// A large character set: bands are scored in row tables, and the cells the carried error changes
// are scored again one at a time.
TEST(Dither, LargeCharacterSetsMatchTheReference) {
    CConverter converter;
    Load(converter, 98, 42, Pictures()[0].paint, AllColours());
    converter.ParseCharset((converter.GetPresetText(2) + CommonChineseCharacters(300)).c_str());
    FastScoringPlan plan;
    ASSERT_TRUE(plan.Build(converter));
    ASSERT_TRUE(plan.Input().rowTables);
    converter.SetDither({true, 0.75});
    const Result expected =
        ConvertWith(converter, {BandEngine::Reference, FastKernel::Portable, 1});
    ASSERT_TRUE(expected.ran);
    for (const EngineVariant& variant : FastVariants()) {
        EXPECT_TRUE(ConvertWith(converter, variant) == expected)
            << "kernel " << static_cast<int>(variant.kernel) << ", " << variant.workers
            << " threads";
    }
}

// Wide art, whose bands are scored in slices on several threads, and art too small for a cell.
TEST(Dither, WideAndTinyArtMatchTheReference) {
    struct Size {
        int width, height;
        double xRate;
    };
    for (const Size size : {Size{800, 30, 6.0}, Size{13, 20, 1.0}, Size{15, 13, 1.0},
                            Size{14, 14, 1.0}, Size{1, 1, 1.0}}) {
        CConverter converter;
        Load(converter, size.width, size.height, Pictures()[0].paint, AllColours());
        converter.SetScaleLimit(size.width * 6, 600);
        converter.SetSettings(size.xRate, 1.0, 0, 0, AllColours().data());
        converter.ParseCharset(converter.GetPresetText(2).c_str());
        converter.SetColorMatch(ColorMatch::Perceptual);
        converter.SetDither({true, 0.5});
        const std::string what = std::to_string(size.width) + " x " + std::to_string(size.height);
        const Result expected =
            ConvertWith(converter, {BandEngine::Reference, FastKernel::Portable, 1});
        ASSERT_TRUE(expected.ran) << what;
        for (const EngineVariant& variant : FastVariants()) {
            EXPECT_TRUE(ConvertWith(converter, variant) == expected)
                << what << "; kernel " << static_cast<int>(variant.kernel) << ", "
                << variant.workers << " threads";
        }
    }
}

// Wide bands are scored in slices on several threads; when a thread cannot be started, from the
// first band on or from a later one, the calling thread scores its slice too.
TEST(Dither, FailedThreadStartsGiveTheSameBytes) {
    CConverter converter;
    Load(converter, 800, 14 * 3, Pictures()[0].paint, AllColours());
    converter.SetScaleLimit(800 * 6, 600);
    converter.SetSettings(6.0, 1.0, 0, 0, AllColours().data());
    converter.ParseCharset(converter.GetPresetText(3).c_str());
    converter.SetColorMatch(ColorMatch::Perceptual);
    converter.SetDither({true, 0.5});
    const Result expected =
        ConvertWith(converter, {BandEngine::Reference, FastKernel::Portable, 1});
    ASSERT_TRUE(expected.ran);
    for (const int failingStart : {1, 2}) {
        std::atomic<int> starts{0};
        ThreadPool pool(3, [&](std::function<void()> work) {
            if (++starts >= failingStart) throw std::runtime_error("no thread");
            return std::thread(std::move(work));
        });
        converter.SetThreadPool(pool);
        const Result result = ConvertWith(converter, {BandEngine::Fast, FastKernel::Portable, 3});
        converter.SetThreadPool(ThreadPool::Shared());
        EXPECT_TRUE(result == expected) << "starts fail from the " << failingStart << "th";
        // A helper was asked for; whether a second start comes depends on whether the pool's
        // first thread is free by then.
        EXPECT_GE(starts, 1);
    }
}

TEST(Dither, ChangesTheArtButLeavesTheScaledPictureAsItWas) {
    CConverter converter;
    Load(converter, 210, 84, Pictures()[0].paint, AllColours());
    converter.ParseCharset(converter.GetPresetText(3).c_str());
    for (const BandEngine engine : {BandEngine::Reference, BandEngine::Fast}) {
        converter.SetBandEngine(engine);
        converter.SetDither({});
        const Result plain = Convert(converter);
        converter.SetDither({true, 0.75});
        const Result dithered = Convert(converter);
        EXPECT_NE(dithered.text, plain.text);
        EXPECT_EQ(dithered.scaledAfter, plain.scaledAfter);
        // And the next conversion without it is as if it had never been on.
        converter.SetDither({});
        EXPECT_TRUE(Convert(converter) == plain);
    }
}

TEST(Dither, OffGivesTheSameBytesWhateverTheStrength) {
    for (const BandEngine engine : {BandEngine::Reference, BandEngine::Fast}) {
        CConverter untouched;
        Load(untouched, 170, 56, Pictures()[0].paint, AllColours());
        untouched.ParseCharset(untouched.GetPresetText(3).c_str());
        untouched.SetBandEngine(engine);
        const Result expected = Convert(untouched);
        CConverter off;
        Load(off, 170, 56, Pictures()[0].paint, AllColours());
        off.ParseCharset(off.GetPresetText(3).c_str());
        off.SetBandEngine(engine);
        off.SetDither({false, 0.2});
        EXPECT_TRUE(Convert(off) == expected);
    }
}

// Mean of one channel of the art's pixels (blue, green, red all alike for greys).
double MeanLevel(const Result& result) {
    double sum = 0;
    for (std::size_t i = 0; i < result.art.size(); i += 3) sum += result.art[i];
    return sum / static_cast<double>(result.art.size() / 3);
}

// A flat grey of 100 between black and dark grey (128): without diffusion every pixel becomes
// 128; with it, black is mixed in. At full strength the error is kept whole and the mean comes
// close to 100; three quarters of it lets part of it go, but still mixes.
TEST(Dither, MixesTheTwoNearestColoursOfAFlatGreyToItsLevel) {
    std::array<int, 16> blackAndGrey{};
    blackAndGrey[0] = blackAndGrey[8] = 1;
    const auto meanAt = [&](DitherSetting dither) {
        CConverter converter;
        Load(converter, 140, 14 * 12, Pictures()[1].paint, blackAndGrey);
        converter.ParseCharset(converter.GetPresetText(2).c_str());
        converter.SetDither(dither);
        return MeanLevel(Convert(converter));
    };
    EXPECT_EQ(meanAt({}), 128.0);
    const double full = meanAt({true, 1.0});
    const double threeQuarters = meanAt({true, 0.75});
    EXPECT_LT(std::abs(full - 100.0), 6.0) << full;
    EXPECT_LT(std::abs(threeQuarters - 100.0), 16.0) << threeQuarters;
}

#if GLYPHORIA_AVX2_KERNEL
// Rows of random values, most of them at or near the ends of 0..255 where clamping and the
// largest errors are.
std::vector<std::uint8_t> RandomValues(std::mt19937& random, std::size_t count) {
    std::vector<std::uint8_t> values(count);
    for (auto& value : values) {
        const int kind = static_cast<int>(random() % 4);
        value = static_cast<std::uint8_t>(kind == 0   ? random() % 4
                                          : kind == 1 ? 252 + random() % 4
                                                      : random() % 256);
    }
    return values;
}

TEST(Dither, RowCarriesAreTheSameInEveryImplementation) {
    if (!DiffusionRowsUseAvx2()) GTEST_SKIP() << "this processor has no AVX2";
    std::mt19937 random(7);
    const int strengths[] = {1, 2, 37, 128, 129, 255, 256};
    const int widths[][2] = {{21, 21}, {21, 42}, {42, 21}, {42, 42}};
    for (int strength : strengths) {
        for (const auto& width : widths) {
            // A cell and the one after it, in rows 100 values long (as in a wider picture).
            constexpr std::size_t kStride = 100;
            const auto wanted = RandomValues(random, kStride * kCellHeight);
            const auto drawn = RandomValues(random, kStride * kCellHeight);
            auto portable = wanted;
            auto avx2 = wanted;
            const bool portableChanged = CarryRowsRightPortable(
                portable.data(), kStride, drawn.data(), kStride, width[0], width[1], strength);
            const bool avx2Changed = CarryRowsRightAvx2(avx2.data(), kStride, drawn.data(), kStride,
                                                        width[0], width[1], strength);
            EXPECT_EQ(avx2, portable) << strength << " " << width[0] << " " << width[1];
            EXPECT_EQ(avx2Changed, portableChanged);
        }
        for (int values : {21, 22, 24, 37, 42, 63, 2400, 2401}) {
            const auto wanted = RandomValues(random, values);
            const auto drawn = RandomValues(random, values);
            auto portable = RandomValues(random, values);
            auto avx2 = portable;
            std::vector<std::int16_t> error(values);
            CarryRowBelowPortable(wanted.data(), drawn.data(), portable.data(), error.data(),
                                  values, strength);
            CarryRowBelowAvx2(wanted.data(), drawn.data(), avx2.data(), error.data(), values,
                              strength);
            EXPECT_EQ(avx2, portable) << strength << " " << values;
        }
    }
}

TEST(Dither, UnchangedRowsAreReportedAsSuch) {
    // An error of 10 rounds to nothing at the lowest strength and to 5 at the highest.
    constexpr std::size_t kStride = 42;
    std::vector<std::uint8_t> wanted(kStride * kCellHeight, 100);
    std::vector<std::uint8_t> drawn(kStride * kCellHeight, 90);
    for (auto carry : {CarryRowsRightPortable, CarryRowsRightAvx2}) {
        auto row = wanted;
        EXPECT_FALSE(carry(row.data(), kStride, drawn.data(), kStride, 21, 21, 1));
        EXPECT_EQ(row, wanted);
        EXPECT_TRUE(carry(row.data(), kStride, drawn.data(), kStride, 21, 21, 256));
    }
}
#endif

TEST(Dither, OptionValues) {
    struct Case {
        const char* text;
        bool accepted;
        bool diffuse;
        double strength;
    };
    const double usual = DitherSetting{}.strength;
    const Case cases[] = {
        {"none", true, false, usual},
        {"diffuse", true, true, usual},
        {"diffuse:1", true, true, 1.0},
        {"diffuse:0.5", true, true, 0.5},
        {"diffuse:.25", true, true, 0.25},
        {"diffuse:0.001", true, true, 0.001},
        {"diffuse:0", false, false, 0},
        {"diffuse:1.01", false, false, 0},
        {"diffuse:-0.5", false, false, 0},
        {"diffuse:", false, false, 0},
        {"diffuse:abc", false, false, 0},
        {"diffuse:1e-1", false, false, 0},
        {"diffuse:0x1", false, false, 0},
        {"diffuse: 0.5", false, false, 0},
        {"diffuse0.5", false, false, 0},
        {"Diffuse", false, false, 0},
        {"", false, false, 0},
        {"ordered", false, false, 0},
        {"diffuse:nan", false, false, 0},
        {"diffuse:.", false, false, 0},
    };
    for (const Case& c : cases) {
        ConversionSettings settings;
        settings.dither = {true, 0.4};  // a refused value must keep this
        const std::string refusal = ApplyOption(settings, "dither", c.text, "--");
        if (!c.accepted) {
            EXPECT_EQ(refusal,
                      "--dither needs none or diffuse[:STRENGTH] with 0 < STRENGTH <= 1, not '" +
                          std::string(c.text) + "'")
                << c.text;
            EXPECT_TRUE(settings.dither.diffuse) << c.text;
            EXPECT_EQ(settings.dither.strength, 0.4) << c.text;
            continue;
        }
        EXPECT_EQ(refusal, "") << c.text;
        EXPECT_EQ(settings.dither.diffuse, c.diffuse) << c.text;
        EXPECT_EQ(settings.dither.strength, c.strength) << c.text;
    }
}

TEST(Dither, SettingsReachTheConverter) {
    ConversionSettings settings;
    ASSERT_EQ(ApplyOption(settings, "dither", "diffuse:0.5", ""), "");
    CConverter converter;
    ASSERT_EQ(PrepareConversion(converter, settings, ""), "");
    EXPECT_TRUE(converter.GetDither().diffuse);
    EXPECT_EQ(converter.GetDither().strength, 0.5);
}

}  // namespace

}  // namespace glyphoria
