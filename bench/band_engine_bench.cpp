// Band conversion speed: the reference engine against the fast engine on one picture, for the
// heavy case (all 16 colours, the single-byte preset followed by the "更多色块" preset), the
// default case (colours 0 and 15, the "色块" preset), the command line's case (all 16 colours,
// "更多色块") and a large character set (all 16 colours, "色块" and the 500, or --chinese COUNT,
// most common Chinese characters); --area gives the area term a strength. Prints the best time of
// each engine, their ratio, and whether both gave the same cells and pixels. The fast engine's
// processor time (all threads) is given too: on a shared machine it varies far less than the wall
// time. --fast-only times the fast engine alone (no reference run, no comparison), for
// side-by-side timing of two builds.
//
//   glyphoria_bench_bands [--picture FILE.bmp] [--kernel portable|avx2|avx512] [--threads N]
//   [--rounds N]
//                         [--match classic|perceptual] [--only heavy|default|terminal|chinese]
//                         [--dither none|diffuse[:STRENGTH]] [--area STRENGTH|default]
//                         [--chinese COUNT] [--fast-only]
//   glyphoria_bench_bands [--write-picture FILE.bmp] [--write-charset FILE]
// The second form only saves the generated picture and the heavy case's character set (GBK
// bytes), for whole-process comparisons (compare_chafa.sh).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "bench/test_picture.h"
#include "engine/bmp_writer.h"
#include "engine/converter.h"
#include "res/font_block.h"

namespace glyphoria {

namespace {

struct BenchCase {
    const char* name;
    std::vector<int> colors;
    std::vector<int> presets;  // character set: these presets' texts, one after another
    int chinese = 0;           // then this many of the most common Chinese characters
};

struct Options {
    std::string picture;       // empty: the generated test picture
    std::string writePicture;  // where to save the generated picture, if anywhere
    std::string writeCharset;  // where to save the heavy character set, if anywhere
    int rounds = 3;
    int threads = 0;
    const char* kernel = nullptr;
    ColorMatch match = ColorMatch::Classic;
    std::string only;  // run only the case of this name
    DitherSetting dither;
    double area = 0;        // the area term's strength
    int chinese = 500;      // Chinese characters in the large character set
    bool fastOnly = false;  // time the fast engine only, without checking it against the other
};

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--fast-only") {
            options.fastOnly = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        if (arg == "--picture") {
            options.picture = value;
        } else if (arg == "--write-picture") {
            options.writePicture = value;
        } else if (arg == "--write-charset") {
            options.writeCharset = value;
        } else if (arg == "--rounds") {
            options.rounds = std::max(1, std::atoi(value));
        } else if (arg == "--threads") {
            options.threads = std::atoi(value);
        } else if (arg == "--chinese") {
            options.chinese = std::max(1, std::atoi(value));
        } else if (arg == "--only") {
            options.only = value;
        } else if (arg == "--kernel") {
            options.kernel = value;
        } else if (arg == "--match" &&
                   (std::strcmp(value, "classic") == 0 || std::strcmp(value, "perceptual") == 0)) {
            options.match = value[0] == 'p' ? ColorMatch::Perceptual : ColorMatch::Classic;
        } else if (arg == "--dither" && std::strncmp(value, "diffuse", 7) == 0) {
            options.dither.diffuse = true;
            if (value[7] == ':') options.dither.strength = std::atof(value + 8);
        } else if (arg == "--area") {
            options.area = std::strcmp(value, "default") == 0
                               ? ConversionSettings::kDefaultAreaColour
                               : std::atof(value);
        } else if (arg == "--dither" && std::strcmp(value, "none") == 0) {
            options.dither.diffuse = false;
        } else {
            return false;
        }
    }
    return true;
}

// The best wall time and the best processor time (all threads) of `rounds` runs, in
// milliseconds. On a shared machine the processor time varies far less than the wall time.
struct Timing {
    double wall = 1e300;
    double cpu = 1e300;
};

double ProcessCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

template <class Run>
Timing BestMilliseconds(int rounds, Run run) {
    Timing best;
    for (int i = 0; i < rounds; ++i) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ProcessCpuMilliseconds();
        run();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        best.wall = std::min(best.wall, took.count());
        best.cpu = std::min(best.cpu, ProcessCpuMilliseconds() - cpuStart);
    }
    return best;
}

// The cells and the rendered picture of the last conversion.
struct Snapshot {
    int artWidth = 0;
    int artHeight = 0;
    std::vector<CharCell> cells;  // band after band, the grid's cells per band each
    std::vector<std::uint8_t> art;
};

Snapshot TakeSnapshot(const CConverter& converter) {
    Snapshot snapshot{converter.m_artWidth, converter.m_artHeight, {}, {}};
    snapshot.art.assign(converter.DrawnArt().bytes.begin(), converter.DrawnArt().bytes.end());
    const int bands = converter.m_artHeight / kCellHeight;
    const int cellsPerBand = converter.m_cellGrid.CellsPerRow();
    for (int band = 0; band < bands; ++band) {
        const CharCell* row = converter.m_cellGrid.Row(band);
        snapshot.cells.insert(snapshot.cells.end(), row, row + cellsPerBand);
    }
    return snapshot;
}

bool SameResult(const Snapshot& a, const Snapshot& b) {
    return a.artWidth == b.artWidth && a.artHeight == b.artHeight && a.art == b.art &&
           a.cells == b.cells;
}

const BenchCase kHeavy = {"heavy", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {0, 3}};
const BenchCase kDefault = {"default", {0, 15}, {2}};
// The command line's defaults: every colour, "更多色块".
const BenchCase kTerminal = {
    "terminal", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {3}};
const BenchCase kChinese500 = {
    "chinese", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, {2}, 500};

// The first `count` characters of GB2312's first level (the most common ones), as GBK bytes.
std::string CommonChineseCharacters(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += static_cast<char>(0xB0 + i / 94);
        text += static_cast<char>(0xA1 + i % 94);
    }
    return text;
}

std::string CharsetOf(const CConverter& converter, const BenchCase& benchCase) {
    std::string charset;
    for (int preset : benchCase.presets) charset += converter.GetPresetText(preset);
    return charset + CommonChineseCharacters(benchCase.chinese);
}

// False when the converter ran out of memory.
bool RunCase(CConverter& converter, const BenchCase& benchCase, int rounds, bool fastOnly) {
    int enabled[16] = {};
    for (int c : benchCase.colors) enabled[c] = 1;
    converter.SetSettings(1.0, 1.0, 0, 0, enabled);
    converter.ParseCharset(CharsetOf(converter, benchCase).c_str());
    if (!converter.Scale()) return false;

    bool converted = true;
    if (fastOnly) {
        const Timing fast = BestMilliseconds(
            rounds * 10, [&] { converted = converter.ConvertBandsFast() && converted; });
        std::printf(
            "%-8s %4d x %-4d %2zu colours %3d+%-3d glyphs  fast %7.3f ms (processor %7.3f ms)\n",
            benchCase.name, converter.m_scaledWidth, converter.m_scaledHeight,
            benchCase.colors.size(), converter.m_singleCount, converter.m_doubleCount, fast.wall,
            fast.cpu);
        return converted;
    }
    const Timing reference = BestMilliseconds(
        rounds, [&] { converted = converter.ConvertBandsReference() && converted; });
    const Snapshot expected = TakeSnapshot(converter);
    const Timing fast = BestMilliseconds(
        rounds * 10, [&] { converted = converter.ConvertBandsFast() && converted; });
    if (!converted) return false;
    const bool same = SameResult(expected, TakeSnapshot(converter));
    std::printf(
        "%-8s %4d x %-4d %2zu colours %3d+%-3d glyphs  reference %9.2f ms  fast %7.3f ms"
        " (processor %7.3f ms)  ratio %7.1f x  %s\n",
        benchCase.name, converter.m_scaledWidth, converter.m_scaledHeight, benchCase.colors.size(),
        converter.m_singleCount, converter.m_doubleCount, reference.wall, fast.wall, fast.cpu,
        reference.wall / fast.wall, same ? "same output" : "OUTPUT DIFFERS");
    return true;
}

bool WriteComparisonFiles(const CConverter& converter, const Options& options) {
    const PixelRaster& picture = converter.m_srcRaster;
    if (!options.writePicture.empty() && !WriteBmp(options.writePicture, kTestPictureWidth,
                                                   kTestPictureHeight, picture, picture.Width())) {
        std::fprintf(stderr, "cannot write %s\n", options.writePicture.c_str());
        return false;
    }
    if (!options.writeCharset.empty()) {
        const std::string charset = CharsetOf(converter, kHeavy);
        std::FILE* file = std::fopen(options.writeCharset.c_str(), "wb");
        const bool written = file != nullptr &&
                             std::fwrite(charset.data(), 1, charset.size(), file) == charset.size();
        if (file == nullptr || std::fclose(file) != 0 || !written) {
            std::fprintf(stderr, "cannot write %s\n", options.writeCharset.c_str());
            return false;
        }
    }
    return true;
}

bool ChooseKernel(CConverter& converter, const char* name) {
    FastKernel kernel = FastKernel::Portable;
    for (FastKernel candidate : kAllFastKernels) {
        if (std::strcmp(name, FastKernelName(candidate)) == 0) kernel = candidate;
    }
    if (!FastKernelSupported(kernel)) {
        std::fprintf(stderr, "this processor cannot run the %s kernel\n", name);
        return false;
    }
    converter.SetFastKernel(kernel);
    return true;
}

}  // namespace

}  // namespace glyphoria

int main(int argc, char** argv) {
    using namespace glyphoria;
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fprintf(
            stderr,
            "usage: glyphoria_bench_bands [--picture FILE.bmp] [--kernel portable|avx2|avx512] "
            "[--threads N] [--rounds N] [--match classic|perceptual]\n"
            "                             [--only heavy|default|terminal|chinese]\n"
            "                             [--dither none|diffuse[:STRENGTH]] [--area "
            "STRENGTH|default] "
            "[--chinese COUNT] [--fast-only]\n"
            "       glyphoria_bench_bands [--write-picture FILE.bmp] "
            "[--write-charset FILE]\n");
        return 2;
    }
    CConverter converter;
    converter.Initialize(BuiltInFontBlock());
    if (!options.writePicture.empty() || !options.writeCharset.empty()) {
        converter.m_srcRaster.Resize(kTestPictureWidth, kTestPictureHeight);
        PaintTestPicture(converter.m_srcRaster);
        return WriteComparisonFiles(converter, options) ? 0 : 1;
    }
    if (options.picture.empty()) {
        converter.m_srcRaster.Resize(kTestPictureWidth, kTestPictureHeight);
        PaintTestPicture(converter.m_srcRaster);
        converter.m_srcWidth = kTestPictureWidth;
        converter.m_srcHeight = kTestPictureHeight;
    } else if (!converter.LoadPicture(options.picture)) {
        std::fprintf(stderr, "cannot read %s\n", options.picture.c_str());
        return 1;
    }
    if (options.kernel != nullptr && !ChooseKernel(converter, options.kernel)) return 1;
    converter.SetWorkerCount(options.threads);
    converter.SetColorMatch(options.match);
    converter.SetDither(options.dither);
    converter.SetAreaStrength(options.area);
    std::printf("fast engine: %s kernel, %d threads%s; best of %d reference and %d fast runs\n",
                FastKernelName(converter.GetFastKernel()), converter.WorkerCount(),
                options.dither.diffuse ? ", error diffusion" : "", options.rounds,
                options.rounds * 10);
    BenchCase chinese = kChinese500;
    chinese.chinese = options.chinese;
    for (const BenchCase& benchCase : {kHeavy, kDefault, kTerminal, chinese}) {
        if (!options.only.empty() && options.only != benchCase.name) continue;
        if (!RunCase(converter, benchCase, options.rounds, options.fastOnly)) {
            std::fprintf(stderr, "out of memory in the %s case\n", benchCase.name);
            return 1;
        }
    }
    return 0;
}
