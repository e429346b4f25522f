#include "fuzz/fuzz_support.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace glyphoria {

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
    converter.SetWorkerCount(1);
    return converter;
}

bool IsInSets(const CConverter& converter, const CharCell* cells, int p, int n) {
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
        const CharCell* cells = converter.m_cellGrid.Row(band);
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
    int cellsPerBand = 0;
    std::vector<CharCell> cells;  // band after band, cellsPerBand cells each
    std::vector<std::uint8_t> art;
};

ConversionResult Capture(const CConverter& converter) {
    // The art raster is exactly the art's size after a conversion; the reads below rely on it.
    if (converter.DrawnArt().Width() != converter.m_artWidth ||
        converter.DrawnArt().Height() != converter.m_artHeight) {
        FuzzFailure("the art raster does not have the art's size");
    }
    const int bands = converter.m_artHeight / kCellHeight;
    const int cellsPerBand = converter.m_cellGrid.CellsPerRow();
    if (bands > 0 && cellsPerBand < converter.m_artWidth / kHalfCellWidth) {
        FuzzFailure("the cell grid is narrower than the art");
    }
    ConversionResult result{converter.m_artWidth, converter.m_artHeight, cellsPerBand, {}, {}};
    for (int band = 0; band < bands; ++band) {
        const CharCell* row = converter.m_cellGrid.Row(band);
        result.cells.insert(result.cells.end(), row, row + cellsPerBand);
    }
    for (int r = 0; r < converter.m_artHeight; ++r) {
        const std::uint8_t* row = converter.DrawnArt().Row(r);
        result.art.insert(result.art.end(), row, row + converter.m_artWidth * 3);
    }
    return result;
}

bool SameConversion(const ConversionResult& a, const ConversionResult& b) {
    if (a.artWidth != b.artWidth || a.artHeight != b.artHeight || a.art != b.art) return false;
    // Only the half-cells the art has count; a grid may be wider than its art.
    const int n = a.artWidth / kHalfCellWidth;
    const int bands = a.artHeight / kCellHeight;
    for (int band = 0; band < bands; ++band) {
        const auto rowA = a.cells.begin() + static_cast<std::ptrdiff_t>(band) * a.cellsPerBand;
        const auto rowB = b.cells.begin() + static_cast<std::ptrdiff_t>(band) * b.cellsPerBand;
        if (!std::equal(rowA, rowA + n, rowB)) return false;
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
    if (!converter.ConvertBandsReference()) FuzzFailure("the reference band engine failed");
    CheckCells(converter);
    const ConversionResult reference = Capture(converter);
    for (FastKernel kernel : kAllFastKernels) {
        if (!FastKernelSupported(kernel)) continue;
        converter.SetFastKernel(kernel);
        if (!converter.ConvertBandsFast()) FuzzFailure("the fast band engine failed");
        if (!SameConversion(reference, Capture(converter))) {
            FuzzFailure((std::string("the fast band engine with the ") + FastKernelName(kernel) +
                         " scorer differs from the reference")
                            .c_str());
        }
    }
}

}  // namespace glyphoria
