// Any offsets, rates, colours and picture size through the whole pipeline (Run): both band
// engines must finish and agree byte for byte, and the files must have their structure: one
// CR LF line per band, no characters where a band has no half-cell, and a picture file whose
// headers carry the art's sizes (never negative) and whose size matches them.
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/band_converter.h"
#include "engine/bmp_writer.h"
#include "engine/byte_order.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/settings_input.h"

namespace glyphoria {

namespace {

constexpr char kSmallCharset[] = "#o.\xA8\x80\xA8\x7B";
// The reference engine is slow under the sanitizers: small arts (at most this many half-cells)
// are converted by it and by every fast scorer, larger ones by one fast scorer, picked by the
// source height so that both get their turn (the BMP fuzzer compares them on every picture).
constexpr int kMaxComparedHalfCells = 240;

struct Paths {
    std::string ans, bmp;
};

Paths OutputPaths() {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("glyphoria-settings-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    return {(dir / "ascii.ans").string(), (dir / "ascii.bmp").string()};
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The pixel bytes repeated over the picture, row after row, in a source raster of the input's size.
void PaintSource(CConverter& converter, const SettingsInput& input) {
    static const std::uint8_t kPattern[] = {0x10, 0x80, 0xF0, 0x00, 0xFF, 0x40, 0x33};
    const std::uint8_t* bytes = input.pixelCount == 0 ? kPattern : input.pixels;
    const std::size_t count = input.pixelCount == 0 ? sizeof kPattern : input.pixelCount;
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(input.width);
    static std::vector<std::uint8_t> repeated;
    repeated.resize(rowBytes + count);
    for (std::size_t k = 0; k < repeated.size(); ++k) repeated[k] = bytes[k % count];
    converter.m_srcRaster.Resize(input.width, input.height);
    for (int r = 0; r < input.height; ++r) {
        std::memcpy(converter.m_srcRaster.Row(r), repeated.data() + r * rowBytes % count, rowBytes);
    }
}

struct Files {
    std::string ans, bmp;
};

Files RunWith(CConverter& converter, BandEngine engine, const Paths& paths) {
    converter.SetBandEngine(engine);
    if (!converter.Run(paths.ans, paths.bmp)) FuzzFailure("Run failed on writable paths");
    return {ReadWholeFile(paths.ans), ReadWholeFile(paths.bmp)};
}

std::uint32_t Le32(const std::string& bytes, std::size_t at) {
    return ReadLe32(reinterpret_cast<const std::uint8_t*>(bytes.data()) + at);
}

std::size_t CountLineEnds(const std::string& text) {
    std::size_t count = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos;
         at = text.find("\r\n", at + 2)) {
        ++count;
    }
    return count;
}

void CheckStructure(const CConverter& converter, const Files& files) {
    if (converter.m_scaledWidth > kRasterWidth || converter.m_scaledHeight > kRasterHeight) {
        FuzzFailure("the scaled picture is larger than the raster");
    }
    const int bands = BandCount(converter.m_scaledHeight);
    const int halfCells = HalfCellsPerBand(converter.m_scaledWidth);
    if (converter.m_artWidth != kHalfCellWidth * halfCells ||
        converter.m_artHeight != kCellHeight * bands) {
        FuzzFailure("the art sizes do not follow from the scaled sizes");
    }
    if (CountLineEnds(files.ans) != static_cast<std::size_t>(bands)) {
        FuzzFailure("the text file does not hold one line per band");
    }
    if (halfCells == 0 && files.ans.size() != 2 * static_cast<std::size_t>(bands)) {
        FuzzFailure("a band without half-cells wrote characters");
    }
    if (bands > 0 && files.ans.compare(files.ans.size() - 2, 2, "\r\n") != 0) {
        FuzzFailure("the text file does not end with CR LF");
    }
    const std::size_t pixelBytes =
        halfCells == 0 ? 0
                       : static_cast<std::size_t>(BmpRowLength24(converter.m_artWidth)) *
                             static_cast<std::size_t>(converter.m_artHeight);
    if (files.bmp.size() != kBmpHeadersSize + pixelBytes ||
        Le32(files.bmp, 2) != files.bmp.size()) {
        FuzzFailure("the picture file's size does not match its art");
    }
    if (Le32(files.bmp, 18) != static_cast<std::uint32_t>(converter.m_artWidth) ||
        Le32(files.bmp, 22) != static_cast<std::uint32_t>(converter.m_artHeight)) {
        FuzzFailure("the picture headers do not carry the art's sizes");
    }
}

void CheckEnginesAgree(CConverter& converter, const Paths& paths) {
    const FastKernel picked =
        converter.m_srcHeight % 2 == 0 || !FastKernelSupported(FastKernel::Avx2)
            ? FastKernel::Portable
            : FastKernel::Avx2;
    converter.SetFastKernel(picked);
    const Files fast = RunWith(converter, BandEngine::Fast, paths);
    CheckStructure(converter, fast);
    const int halfCells =
        BandCount(converter.m_scaledHeight) * HalfCellsPerBand(converter.m_scaledWidth);
    if (halfCells > kMaxComparedHalfCells) return;
    const Files reference = RunWith(converter, BandEngine::Reference, paths);
    CheckStructure(converter, reference);
    if (fast.ans != reference.ans || fast.bmp != reference.bmp) {
        FuzzFailure("the fast band engine wrote other files than the reference");
    }
    for (FastKernel kernel : kAllFastKernels) {
        if (kernel == picked || !FastKernelSupported(kernel)) continue;
        converter.SetFastKernel(kernel);
        if (RunWith(converter, BandEngine::Fast, paths).ans != fast.ans ||
            ReadWholeFile(paths.bmp) != fast.bmp) {
            FuzzFailure("the fast scorers wrote different files");
        }
    }
}

CConverter& SetUp() {
    CConverter& converter = FuzzConverter();
    converter.ParseCharset(kSmallCharset);
    return converter;
}

}  // namespace

}  // namespace glyphoria

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace glyphoria;
    static CConverter& converter = SetUp();
    static const Paths paths = OutputPaths();
    SettingsInput input;
    if (!DecodeSettings(data, size, input)) return 0;
    PaintSource(converter, input);
    converter.m_srcWidth = input.width;
    converter.m_srcHeight = input.height;
    int enabled[16];
    for (int k = 0; k < 16; ++k) enabled[k] = input.colours >> k & 1;
    converter.SetSettings(input.xRate, input.yRate, input.dx, input.dy, enabled);
    CheckEnginesAgree(converter, paths);
    return 0;
}
