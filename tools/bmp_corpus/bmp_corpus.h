// A corpus of broken and unusual BMP files, each with the outcome the reader must give: the
// picture it loads as, or a refusal. The corpus test runs every case; write_bmp_corpus writes the
// files and a manifest, which also serve as the BMP fuzzer's seeds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace glyphoria {

// What a file loads as: width x height pixels, blue, green, red, row 0 at the top.
struct ExpectedPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgr;
};

struct BmpCorpusCase {
    std::string name;  // also the file name, without ".bmp"
    std::vector<std::uint8_t> bytes;
    std::optional<ExpectedPicture> picture;  // empty: the reader must refuse the file
    std::string reason;                      // then the reason it gives
};

std::vector<BmpCorpusCase> BmpCorpus();

// One manifest line: "<name>.bmp refused" or "<name>.bmp loads <w>x<h> <checksum of the pixels>".
std::string ManifestLine(const BmpCorpusCase& corpusCase);

}  // namespace glyphoria
