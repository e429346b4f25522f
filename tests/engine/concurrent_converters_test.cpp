// Conversion objects own everything they change: two of them, on two threads, with different
// pictures and settings, give exactly the bytes each gives alone, and one object's conversion
// never changes another's results.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/converter.h"
#include "res/font_block.h"
#include "tests/support/bmp_fixture.h"

namespace glyphoria {

namespace {

struct Job {
    int width;
    int height;
    unsigned seed;
    std::array<int, 16> colors;
    int preset;
    ColorMatch match;
    double xRate;
    double yRate;
    int workers;
};

struct Result {
    std::string text;
    std::vector<std::uint8_t> art;
    int artWidth = 0;
    int artHeight = 0;
    std::vector<std::string> progress;

    // The defaulted comparison covers every member, so the progress texts must match in number and
    // order along with the text and the art.
    bool operator==(const Result&) const = default;
};

// Smooth colour ramps with a little noise: every cell has something to choose.
std::vector<std::uint8_t> Picture(const Job& job) {
    std::vector<std::uint8_t> rgb;
    unsigned state = job.seed;
    for (int y = 0; y < job.height; ++y) {
        for (int x = 0; x < job.width; ++x) {
            state = state * 1103515245u + 12345u;
            // The top five bits of a 32-bit state give 0 to 31. The byte mask below lets the ramps
            // wrap: at x = 199 in a width of 200 the ramp is 253, and a noise of 31 makes 284,
            // stored as 28.
            const int noise = static_cast<int>(state >> 27);
            rgb.push_back(static_cast<std::uint8_t>((x * 255 / job.width + noise) & 0xFF));
            rgb.push_back(static_cast<std::uint8_t>((y * 255 / job.height + 2 * noise) & 0xFF));
            rgb.push_back(static_cast<std::uint8_t>((job.seed + x * y) & 0xFF));
        }
    }
    return rgb;
}

// ASSERT_TRUE returns from its function on failure, so this one must return void, and a failed
// load does not stop the caller. The sink keeps a reference to `progress`, so each converter needs
// its own vector, kept alive while its conversions run.
void Prepare(CConverter& converter, const Job& job, std::vector<std::string>& progress) {
    converter.SetStatusSink([&progress](const char* text) { progress.emplace_back(text); });
    converter.Initialize(BuiltInFontBlock());
    converter.ParseCharset(converter.GetPresetText(job.preset).c_str());
    converter.SetColorMatch(job.match);
    converter.SetWorkerCount(job.workers);
    converter.SetSettings(job.xRate, job.yRate, 0, 0, job.colors.data());
    const std::vector<std::uint8_t> rgb = Picture(job);
    ASSERT_TRUE(converter.LoadPixels(rgb.data(), job.width, job.height));
}

Result Convert(CConverter& converter, std::vector<std::string>& progress) {
    // Drops any texts from preparation and earlier rounds, so the result holds just this run's.
    progress.clear();
    Result result;
    EXPECT_TRUE(converter.Scale());
    EXPECT_TRUE(converter.ConvertBands());
    result.text = converter.AnsiText();
    result.art.assign(converter.DrawnArt().bytes.begin(), converter.DrawnArt().bytes.end());
    result.artWidth = converter.m_artWidth;
    result.artHeight = converter.m_artHeight;
    result.progress = progress;
    return result;
}

Result ConvertAlone(const Job& job) {
    CConverter converter;
    std::vector<std::string> progress;
    Prepare(converter, job, progress);
    return Convert(converter, progress);
}

// The two jobs differ in every field, so a setting shared by accident between converters has a
// chance to show in the output.
const Job kJobs[] = {
    {200,
     150,
     7,
     {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
     3,
     ColorMatch::Perceptual,
     1.0,
     1.0,
     1},
    {320,
     100,
     11,
     {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
     2,
     ColorMatch::Classic,
     1.5,
     0.8,
     2},
};

TEST(ConcurrentConverters, TwoObjectsOnTwoThreadsGiveTheBytesOfEachAlone) {
    const Result expected[2] = {ConvertAlone(kJobs[0]), ConvertAlone(kJobs[1])};
    // Without this, results swapped between the threads could pass unnoticed.
    ASSERT_NE(expected[0].text, expected[1].text);
    ASSERT_FALSE(expected[0].progress.empty());
    Result actual[2];
    std::thread threads[2];
    for (int i = 0; i < 2; ++i) {
        // `i` is captured by value because the loop goes on changing it. Each thread writes only
        // its own element of `actual`, so no lock is needed there, and the last of the three
        // rounds is the one compared.
        threads[i] = std::thread([i, &actual] {
            CConverter converter;
            std::vector<std::string> progress;
            Prepare(converter, kJobs[i], progress);
            for (int round = 0; round < 3; ++round) actual[i] = Convert(converter, progress);
        });
    }
    // Joining comes before any read of `actual`: it makes the threads' writes visible, and
    // destroying a thread that is still joinable would terminate the program.
    for (std::thread& thread : threads) thread.join();
    EXPECT_TRUE(actual[0] == expected[0]);
    EXPECT_TRUE(actual[1] == expected[1]);
}

TEST(ConcurrentConverters, OneObjectsConversionLeavesAnothersResultsAlone) {
    CConverter first, second;
    std::vector<std::string> firstProgress, secondProgress;
    Prepare(first, kJobs[0], firstProgress);
    Prepare(second, kJobs[1], secondProgress);
    const Result before = Convert(first, firstProgress);
    // `before` already has its copy of the texts, so anything found here later arrived after the
    // first conversion had ended.
    firstProgress.clear();
    Convert(second, secondProgress);
    EXPECT_EQ(first.AnsiText(), before.text);
    EXPECT_TRUE(std::equal(before.art.begin(), before.art.end(), first.DrawnArt().bytes.begin(),
                           first.DrawnArt().bytes.end()));
    EXPECT_TRUE(firstProgress.empty()) << "the second object's progress reached the first's sink";
}

// The BMP reader keeps each read's palette and rows to itself: paletted files of different depths
// read on two threads at once load exactly as each does alone.
TEST(ConcurrentConverters, BmpFilesReadOnTwoThreadsLoadAsAlone) {
    std::string paths[2];
    PixelRaster::Bytes expected[2];
    const BmpFixture fixtures[2] = {PatternFixture(8, 301, 207), PatternFixture(4, 123, 301)};
    for (int i = 0; i < 2; ++i) {
        paths[i] = testing::TempDir() + "concurrent-" + std::to_string(i) + ".bmp";
        const std::vector<std::uint8_t> bytes = fixtures[i].Bytes();
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is loaded below; binary mode keeps newline bytes as they are.
        std::ofstream(paths[i], std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        CConverter alone;
        ASSERT_TRUE(alone.LoadPicture(paths[i]));
        expected[i] = alone.m_srcRaster.bytes;
    }
    bool same[2] = {true, true};
    std::thread threads[2];
    for (int i = 0; i < 2; ++i) {
        threads[i] = std::thread([&, i] {
            CConverter converter;
            for (int round = 0; round < 20; ++round) {
                // Once false, the flag stays false and the short circuit skips further loads, so
                // one bad round out of 20 is enough to fail. Each thread touches only its own
                // flag.
                same[i] = same[i] && converter.LoadPicture(paths[i]) &&
                          converter.m_srcRaster.bytes == expected[i];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_TRUE(same[0]);
    EXPECT_TRUE(same[1]);
}

}  // namespace

}  // namespace glyphoria
