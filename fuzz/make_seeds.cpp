// Writes the fuzzers' seed corpus: make_seeds <dir> fills <dir>/bmp (every file of the BMP corpus,
// with the expected outcomes in <dir>/bmp.manifest), <dir>/charset and <dir>/number.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/converter.h"
#include "tools/bmp_corpus/bmp_corpus.h"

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
    return {"0",    "-0",    "1e1",   " 2.5 \t", "abc",  "",     "100",
            "150",  "-5",    "5.5",   "0x1A",    "nan",  "-inf", "1e-320",
            "99999999999999999999", "-2147483649", "00000000000000000000000000000001234",
            "0.1",  "+7",    "1 2",   "\t-0\t"};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds <corpus directory>\n");
        return 2;
    }
    try {
        const fs::path root = argv[1];
        WriteBmpSeeds(root);
        WriteSeeds(root / "charset", CharsetSeeds());
        WriteSeeds(root / "number", NumberSeeds());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_seeds: %s\n", error.what());
        return 1;
    }
    return 0;
}
