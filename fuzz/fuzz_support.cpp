#include "fuzz/fuzz_support.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/fast_band_scheduler.h"
#include "engine/fast_cell_kernels.h"

void FuzzFailure(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

namespace {

std::vector<std::uint8_t> MakeFontBlock() {
    std::vector<std::uint8_t> block(kFontBlockSize);
    std::uint32_t state = 2463534242u;  // xorshift32: every glyph a different, repeatable shape
    for (std::uint8_t& b : block) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        b = static_cast<std::uint8_t>(state);
    }
    return block;
}

CConverter& SetUpConverter() {
    static const std::vector<std::uint8_t> fontBlock = MakeFontBlock();
    static CConverter converter;
    converter.Initialize(fontBlock.data());
    int allColours[16];
    std::fill(std::begin(allColours), std::end(allColours), 1);
    converter.SetSettings(1.0, 1.0, 0, 0, allColours);
    SetFastWorkerCount(1);
    return converter;
}

bool IsInSets(const CConverter& converter, const CellRow& cells, int p, int n) {
    const CharCell& cell = cells[p];
    if (cell.m_char > 0) {
        const auto ch = static_cast<std::uint8_t>(cell.m_char);
        return std::find(converter.m_singleChars.begin(), converter.m_singleChars.end(), ch) !=
               converter.m_singleChars.end();
    }
    if (p + 1 >= n) return false;  // a double-byte character needs its trail cell
    const DoubleChar pair = {static_cast<char>(cell.m_char), static_cast<char>(cells[p + 1].m_char),
                             0};
    return std::find(converter.m_doubleChars.begin(), converter.m_doubleChars.end(), pair) !=
           converter.m_doubleChars.end();
}

bool HasValidColours(const CharCell& cell) {
    return cell.m_fg >= 0 && cell.m_fg < 8 && cell.m_bg >= 0 && cell.m_bg < 8 &&
           (cell.m_bright == 0 || cell.m_bright == 1) && cell.m_underline == 0 && cell.m_blink == 0;
}

void CheckCells(const CConverter& converter) {
    const int bands = converter.m_artHeight / kCellHeight;
    const int n = converter.m_artWidth / kHalfCellWidth;
    for (int band = 0; band < bands; ++band) {
        const CellRow& cells = g_cellGrid[band];
        for (int p = 0; p<n; p += cells[p].m_char> 0 ? 1 : 2) {
            if (!IsInSets(converter, cells, p, n))
                FuzzFailure("a cell holds a character not in the set");
            if (!HasValidColours(cells[p])) FuzzFailure("a cell has colours out of range");
        }
    }
}

struct ConversionResult {
    int artWidth = 0;
    int artHeight = 0;
    std::vector<CellRow> rows;
    std::vector<std::uint8_t> art;
};

ConversionResult Capture(const CConverter& converter) {
    ConversionResult result{converter.m_artWidth, converter.m_artHeight, {}, {}};
    result.rows.assign(g_cellGrid.begin(),
                       g_cellGrid.begin() + converter.m_artHeight / kCellHeight);
    for (int r = 0; r < converter.m_artHeight; ++r) {
        const std::uint8_t* row = g_artRaster.Row(r);
        result.art.insert(result.art.end(), row, row + converter.m_artWidth * 3);
    }
    return result;
}

bool SameConversion(const ConversionResult& a, const ConversionResult& b) {
    if (a.artWidth != b.artWidth || a.artHeight != b.artHeight || a.art != b.art) return false;
    const int n = a.artWidth / kHalfCellWidth;
    for (std::size_t band = 0; band < a.rows.size(); ++band) {
        if (!std::equal(a.rows[band].begin(), a.rows[band].begin() + n, b.rows[band].begin())) {
            return false;
        }
    }
    return true;
}

}  // namespace

CConverter& FuzzConverter() {
    static CConverter& converter = SetUpConverter();
    return converter;
}

MemoryFile::MemoryFile() {
    m_fd = memfd_create("glyphoria-fuzz-input", 0);
    if (m_fd < 0) FuzzFailure("memfd_create failed");
    m_path = "/proc/self/fd/" + std::to_string(m_fd);
}

MemoryFile::~MemoryFile() {
    close(m_fd);
}

void MemoryFile::Replace(const std::uint8_t* data, std::size_t size) {
    if (ftruncate(m_fd, 0) != 0) FuzzFailure("ftruncate failed");
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = pwrite(m_fd, data + written, size - written, static_cast<off_t>(written));
        if (n <= 0) FuzzFailure("pwrite failed");
        written += static_cast<std::size_t>(n);
    }
}

void ConvertAndCheck(CConverter& converter) {
    converter.ConvertBandsReference();
    CheckCells(converter);
    const ConversionResult reference = Capture(converter);
    for (FastKernel kernel : {FastKernel::Portable, FastKernel::Avx2}) {
        if (!FastKernelSupported(kernel)) continue;
        UseFastKernel(kernel);
        converter.ConvertBandsFast();
        if (!SameConversion(reference, Capture(converter))) {
            FuzzFailure(kernel == FastKernel::Portable
                            ? "the portable fast band engine differs from the reference"
                            : "the AVX2 fast band engine differs from the reference");
        }
    }
}
