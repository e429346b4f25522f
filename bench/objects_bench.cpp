// Throughput of conversion objects side by side: the test picture converted again and again by
// one object on one thread, then by several objects, each on a thread of its own, at the same
// time. Each object converts with one worker thread, so the figure is the gain from objects that
// share nothing, not from the fast engine's own bands-over-threads. The art of every object is
// compared with the single object's, so a speed-up can never come from a different result.
//
//   glyphoria_bench_objects [--objects N] [--seconds S] [--heavy]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/test_picture.h"
#include "engine/converter.h"
#include "res/font_block.h"

namespace glyphoria {

namespace {

using Clock = std::chrono::steady_clock;

struct Options {
    int objects = 2;
    double seconds = 3.0;
    bool heavy = false;  // 16 colours and preset 3 instead of black, white and preset 2
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--objects") == 0 && hasValue) {
            options.objects = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--seconds") == 0 && hasValue) {
            options.seconds = std::atof(argv[++i]);
        } else if (std::strcmp(argv[i], "--heavy") == 0) {
            options.heavy = true;
        } else {
            return false;
        }
    }
    return options.objects >= 1 && options.seconds > 0;
}

void Prepare(CConverter& converter, const Options& options) {
    converter.Initialize(BuiltInFontBlock());
    int colors[16] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    if (options.heavy) std::fill(std::begin(colors), std::end(colors), 1);
    converter.SetSettings(1.0, 1.0, 0, 0, colors);
    converter.ParseCharset(converter.GetPresetText(options.heavy ? 3 : 2).c_str());
    converter.SetWorkerCount(1);
    converter.m_srcRaster.Resize(kTestPictureWidth, kTestPictureHeight);
    PaintTestPicture(converter.m_srcRaster);
    converter.m_srcWidth = kTestPictureWidth;
    converter.m_srcHeight = kTestPictureHeight;
}

struct Run {
    long conversions = 0;
    std::string text;
};

// Converts until `seconds` have passed since `start`.
Run ConvertFor(const Options& options, Clock::time_point start) {
    CConverter converter;
    Prepare(converter, options);
    Run run;
    const auto end = start + std::chrono::duration<double>(options.seconds);
    while (Clock::now() < end) {
        converter.Scale();
        converter.ConvertBands();
        ++run.conversions;
    }
    run.text = converter.AnsiText();
    return run;
}

// Conversions per second of `objects` objects converting at once, and whether all gave `text`.
double Throughput(const Options& options, int objects, const std::string& text, bool& same) {
    std::vector<Run> runs(static_cast<std::size_t>(objects));
    std::vector<std::thread> threads;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < objects; ++i) {
        threads.emplace_back(
            [&, i] { runs[static_cast<std::size_t>(i)] = ConvertFor(options, start); });
    }
    for (std::thread& thread : threads) thread.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    long conversions = 0;
    for (const Run& run : runs) {
        conversions += run.conversions;
        same = same && (text.empty() || run.text == text);
    }
    return static_cast<double>(conversions) / elapsed;
}

}  // namespace

}  // namespace glyphoria

int main(int argc, char** argv) {
    using namespace glyphoria;
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: glyphoria_bench_objects [--objects N] [--seconds S] [--heavy]\n");
        return 2;
    }
    bool same = true;
    Run reference = ConvertFor(options, Clock::now() - std::chrono::hours(1));  // one conversion
    const double one = Throughput(options, 1, reference.text, same);
    const double many = Throughput(options, options.objects, reference.text, same);
    std::printf("%s settings, 800 x 600 picture, one worker thread per object\n",
                options.heavy ? "heavy" : "default");
    std::printf("1 object:  %8.1f conversions/s\n", one);
    std::printf("%d objects: %8.1f conversions/s  (%.2fx)\n", options.objects, many, many / one);
    std::printf("%s\n", same ? "same art from every object" : "ART DIFFERS");
    return same ? 0 : 1;
}
