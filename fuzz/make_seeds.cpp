// Writes the fuzzers' seed corpus: make_seeds <dir> fills <dir>/bmp (every file of the BMP corpus,
// with the expected outcomes in <dir>/bmp.manifest), <dir>/charset, <dir>/number and
// <dir>/settings.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/converter.h"
#include "fuzz/settings_input.h"
#include "tools/bmp_corpus/bmp_corpus.h"

namespace glyphoria {

namespace fs = std::filesystem;

namespace {

void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

// Writes each seed as <dir>/<index>; the index keeps the names stable from run to run.
void WriteSeeds(const fs::path& dir, const std::vector<std::string>& seeds) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    for (std::size_t i = 0; i < seeds.size(); ++i) WriteFile(dir / std::to_string(i), seeds[i]);
}

void WriteBmpSeeds(const fs::path& root) {
    const fs::path dir = root / "bmp";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string manifest;
    for (const BmpCorpusCase& c : BmpCorpus()) {
        WriteFile(dir / (c.name + ".bmp"), std::string(c.bytes.begin(), c.bytes.end()));
        manifest += ManifestLine(c) + "\n";
    }
    WriteFile(root / "bmp.manifest", manifest);
}

std::vector<std::string> CharsetSeeds() {
    CConverter converter;
    std::vector<std::string> seeds;
    for (int preset = 0; preset < 4; ++preset) seeds.push_back(converter.GetPresetText(preset));
    seeds.insert(seeds.end(), {
                                  "",
                                  " \t\r\n",
                                  "AAB A",
                                  "BA\r\nAB",
                                  "\x81\x41",           // a lead byte takes a letter as its trail
                                  "#\xA8",              // a lead byte at the very end
                                  "\x1b[0m\x7f\x01",    // control bytes are characters too
                                  "\xA8\x80\xA8\x80#",  // a repeated double-byte character
                                  std::string("ab\0cd", 5),
                              });
    return seeds;
}

std::vector<std::string> NumberSeeds() {
    return {"0",
            "-0",
            "1e1",
            " 2.5 \t",
            "abc",
            "",
            "100",
            "150",
            "-5",
            "5.5",
            "0x1A",
            "nan",
            "-inf",
            "1e-320",
            "99999999999999999999",
            "-2147483649",
            "00000000000000000000000000000001234",
            "0.1",
            "+7",
            "1 2",
            "\t-0\t"};
}

// Settings at the edges: offsets across the 32-bit range, rates of 0, below 0, above 100, NaN
// and infinite, scaled sizes under one cell; colours 0 and 15, or all sixteen.
std::vector<std::string> SettingsSeeds() {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    const std::string pixels = "\x10\x80\xF0\x00\xFF\x40\x33\x99\x05";
    struct Seed {
        int dx, dy;
        double xRate, yRate;
        int width, height;
        std::uint16_t colours;
    };
    const Seed seeds[] = {
        {0, 0, 1.0, 1.0, 28, 28, 0xFFFF},          {-1000000, 0, 1.0, 1.0, 800, 600, 0x8001},
        {kMin, 0, 1.0, 1.0, 800, 600, 0x8001},     {0, kMin, 1.0, 1.0, 800, 600, 0x8001},
        {kMax, kMax, 0.5, 0.05, 800, 600, 0x8001}, {-84, 0, 1.0, 1.0, 70, 28, 0xFFFF},
        {-83, 0, 1.0, 1.0, 70, 28, 0xFFFF},        {0, 0, 0.1, 1.0, 100, 28, 0xFFFF},
        {0, 0, 1.0, 0.25, 28, 40, 0xFFFF},         {0, 0, kNaN, 1.0, 30, 14, 0x8001},
        {0, 0, 1.0, kInfinity, 30, 14, 0x8001},    {0, 0, -1.0, 1.0, 30, 28, 0x8001},
        {0, 0, 0.0, 0.0, 30, 28, 0x8001},          {0, 0, 100.0, 1.0, 4, 14, 0x8001},
        {3, -2, 1.7, 0.6, 60, 50, 0x00FF},
    };
    std::vector<std::string> encoded;
    for (const Seed& s : seeds) {
        encoded.push_back(
            EncodeSettings(s.dx, s.dy, s.xRate, s.yRate, s.width, s.height, s.colours, pixels));
    }
    return encoded;
}

}  // namespace

}  // namespace glyphoria

int main(int argc, char** argv) {
    using namespace glyphoria;
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds <corpus directory>\n");
        return 2;
    }
    try {
        const fs::path root = argv[1];
        WriteBmpSeeds(root);
        WriteSeeds(root / "charset", CharsetSeeds());
        WriteSeeds(root / "number", NumberSeeds());
        WriteSeeds(root / "settings", SettingsSeeds());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_seeds: %s\n", error.what());
        return 1;
    }
    return 0;
}
