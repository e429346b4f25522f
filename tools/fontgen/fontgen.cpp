// fontgen: writes the built-in glyph font block of the converter.
//
// The block is 65,536 cells of 28 bytes (1,835,008 bytes, no header). The cell of the two-byte
// code (a, b) begins at (a * 256 + b) * 28 and holds 14 rows of 2 bytes, top row first; bit 0x80
// of a row's first byte is column 0, bit 0x04 of its second byte is column 13, and columns 14 and
// 15 are always 0.
//
//   first byte 0x01..0x7F  half-width glyph of a in columns 0..6, and of b in columns 7..13 when
//                          b < 0x80
//   first byte 0x81..0xFE  full-width glyph (columns 0..13) of the GBK character (a, b); blank for
//                          b < 0x40, b == 0x7F, b == 0xFF and codes the fonts lack
//   first byte 0x80, 0xFF  columns 0..6 blank, columns 7..13 the half-width glyph of b for
//                          b in 0x21..0x7E
//   first byte 0x00        never read, all zero
//
// Half-width glyphs come from a 7 x 14 bitmap font (misc-fixed 7x14), full-width glyphs from the
// 14-pixel bitmap strike of a Song face (WenQuanYi Bitmap Song 13px), with an optional second
// bitmap face (the 14-pixel strike of AR PL UMing) for the few codes the first lacks or draws
// larger than the cell. Only real bitmap strikes are used: a glyph that FreeType can only give as
// an outline counts as missing. Glyphs sit on one baseline (rows 0..11 above it, 12..13 below);
// a glyph whose ink would cross an edge of the cell is shifted inside. The 21 block and triangle
// characters of the presets get their exact fill patterns whatever the fonts hold.
//
// Usage: fontgen --half FONT --full FONT [--fallback FONT [--fallback-face N]] [--verbose] OUTPUT
//
// Same fonts give the same bytes. Statistics go to standard output, problems to standard error.

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/gbk_codec.h"
#include "io/atomic_file.h"
#include "res/font_block.h"

namespace glyphoria {

namespace {

constexpr int kRows = 14;
constexpr int kHalfWidth = 7;
constexpr int kFullWidth = 14;
constexpr int kPixelSize = 14;
// Pixel rows 0..11 of a cell lie above the baseline, rows 12 and 13 below it. Both fonts have an
// ascent of 12 pixels at 14 pixels, so their glyphs keep their designed vertical position.
constexpr int kBaselineRow = 12;

// A glyph of up to 14 x 14 pixels, 1 = ink.
struct Glyph {
    std::array<std::array<std::uint8_t, kFullWidth>, kRows> px{};

    bool Blank() const {
        for (const auto& row : px) {
            for (auto p : row) {
                if (p) return false;
            }
        }
        return true;
    }
};

struct Stats {
    bool verbose = false;  // list every shifted glyph
    int halfGlyphs = 0;
    int fullPrimary = 0;
    int fullFallback = 0;
    int fullMissing = 0;   // code maps to Unicode but no bitmap glyph in any face
    int fullUnmapped = 0;  // code has no Unicode mapping in iconv's GBK table
    int shifted = 0;       // glyphs moved to keep their ink inside the cell
    int clipped = 0;       // glyphs whose ink is larger than the cell (font defects)
    int outlineOnly = 0;   // glyphs that a face only has as outlines (rejected)
    int fillPatterns = 0;
};

class Face {
  public:
    Face(FT_Library lib, const std::string& path, int faceIndex) : m_path(path) {
        if (FT_New_Face(lib, path.c_str(), faceIndex, &m_face) != 0) {
            std::fprintf(stderr, "fontgen: cannot open font %s (face %d)\n", path.c_str(),
                         faceIndex);
            m_face = nullptr;
            return;
        }
        // Pick the bitmap strike of exactly 14 pixels per em vertically.
        int strike = -1;
        for (int i = 0; i < m_face->num_fixed_sizes; ++i) {
            if (m_face->available_sizes[i].y_ppem == kPixelSize * 64) {
                strike = i;
                break;
            }
        }
        if (strike < 0 || FT_Select_Size(m_face, strike) != 0) {
            std::fprintf(stderr, "fontgen: %s has no 14-pixel bitmap strike\n", path.c_str());
            FT_Done_Face(m_face);
            m_face = nullptr;
        }
    }
    ~Face() {
        if (m_face) FT_Done_Face(m_face);
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    bool Ok() const { return m_face != nullptr; }
    const std::string& Path() const { return m_path; }

    enum class Result { kMissing, kPlaced, kOversized };

    // Loads the bitmap glyph of Unicode code point u, placed on the common baseline in a cell of
    // `width` columns; a glyph whose ink would cross an edge of the cell is shifted inside.
    // kMissing: the face has no bitmap glyph for u. kOversized: the ink is taller or wider than
    // the cell (a defect of the font: stray pixels); on that axis the glyph keeps its designed
    // position and the ink outside the cell is dropped.
    Result Load(std::uint32_t u, int width, Glyph& out, Stats& stats) const {
        FT_UInt gi = FT_Get_Char_Index(m_face, u);
        if (gi == 0) return Result::kMissing;
        // No FT_LOAD_NO_SCALE (it would skip the bitmaps) and no FT_LOAD_RENDER: a glyph that
        // comes back as an outline is a glyph the strike lacks, and is rejected, never rasterised.
        if (FT_Load_Glyph(m_face, gi, FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO) != 0) {
            return Result::kMissing;
        }
        const FT_GlyphSlot slot = m_face->glyph;
        if (slot->format != FT_GLYPH_FORMAT_BITMAP) {
            ++stats.outlineOnly;
            return Result::kMissing;
        }
        const FT_Bitmap& bm = slot->bitmap;
        if (bm.pixel_mode != FT_PIXEL_MODE_MONO) {
            std::fprintf(stderr, "fontgen: %s U+%04X is not a monochrome bitmap; skipped\n",
                         m_path.c_str(), static_cast<unsigned>(u));
            return Result::kMissing;
        }
        const int rows = static_cast<int>(bm.rows);
        const int cols = static_cast<int>(bm.width);
        const int pitch = bm.pitch < 0 ? -bm.pitch : bm.pitch;
        auto ink = [&](int y, int x) {
            const unsigned char* row =
                bm.pitch >= 0 ? bm.buffer + y * pitch : bm.buffer + (rows - 1 - y) * pitch;
            return (row[x >> 3] & (0x80 >> (x & 7))) != 0;
        };
        // Bounding box of the ink.
        int top = rows, bottom = -1, left = cols, right = -1;
        for (int y = 0; y < rows; ++y) {
            for (int x = 0; x < cols; ++x) {
                if (ink(y, x)) {
                    if (y < top) top = y;
                    if (y > bottom) bottom = y;
                    if (x < left) left = x;
                    if (x > right) right = x;
                }
            }
        }
        out = Glyph{};
        if (bottom < 0) return Result::kPlaced;  // the font draws this character blank
        const int inkH = bottom - top + 1;
        const int inkW = right - left + 1;
        // Designed position of the ink's top-left pixel in the cell.
        const int dstTop = kBaselineRow - slot->bitmap_top + top;
        const int dstLeft = slot->bitmap_left + left;
        const bool oversized = inkH > kRows || inkW > width;
        const int placedTop = inkH > kRows ? dstTop : Clamp(dstTop, 0, kRows - inkH);
        const int placedLeft = inkW > width ? dstLeft : Clamp(dstLeft, 0, width - inkW);
        if (!oversized && (placedTop != dstTop || placedLeft != dstLeft)) {
            ++stats.shifted;
            if (stats.verbose) {
                std::printf("fontgen: U+%04X shifted by %d row(s), %d column(s) into the cell\n",
                            static_cast<unsigned>(u), placedTop - dstTop, placedLeft - dstLeft);
            }
        }
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                const int r = placedTop + (y - top);
                const int c = placedLeft + (x - left);
                if (r >= 0 && r < kRows && c >= 0 && c < width && ink(y, x)) out.px[r][c] = 1;
            }
        }
        return oversized ? Result::kOversized : Result::kPlaced;
    }

  private:
    static int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

    std::string m_path;
    FT_Face m_face = nullptr;
};

// The one character a UTF-8 text holds; 0 when it holds none or more than one.
std::uint32_t SingleCodePoint(const std::string& utf8) {
    if (utf8.empty()) return 0;
    const auto lead = static_cast<std::uint8_t>(utf8[0]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (utf8.size() != length) return 0;
    std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i)
        code = code << 6 | (static_cast<std::uint8_t>(utf8[i]) & 0x3Fu);
    return code;
}

// GBK -> Unicode through the shared codec. Returns 0 when the code has no mapping: the codec then
// writes U+FFFD for the refused bytes and passes the rest, so the result is never one character
// other than U+FFFD.
std::uint32_t DecodeGbk(unsigned lead, unsigned trail) {
    const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    const std::uint32_t code = SingleCodePoint(GbkToUtf8(std::string_view(pair, sizeof pair)));
    return code == 0xFFFD ? 0 : code;
}

// The fixed fill patterns of the block characters: does the 14 x 14 cell of `code` have ink at (r,
// c)?
struct FillPattern {
    std::uint16_t code;
    bool (*ink)(int r, int c);
};

constexpr FillPattern kFillPatterns[] = {
    {0xA880, [](int, int) { return true; }},                   // full block
    {0xA88D, [](int r, int c) { return c >= 13 - r; }},        // lower right triangle
    {0xA88E, [](int r, int c) { return c <= r; }},             // lower left triangle
    {0xA890, [](int r, int c) { return c >= r; }},             // upper right triangle
    {0xA88F, [](int r, int c) { return c <= 13 - r; }},        // upper left triangle
    {0xA887, [](int, int c) { return c <= 1; }},               // left one eighth block
    {0xA886, [](int, int c) { return c <= 2; }},               // left one quarter block
    {0xA885, [](int, int c) { return c <= 4; }},               // left three eighths block
    {0xA884, [](int, int c) { return c <= 6; }},               // left half block
    {0xA883, [](int, int c) { return c <= 8; }},               // left five eighths block
    {0xA882, [](int, int c) { return c <= 10; }},              // left three quarters block
    {0xA881, [](int, int c) { return c <= 12; }},              // left seven eighths block
    {0xA87E, [](int r, int) { return r >= 1; }},               // lower seven eighths block
    {0xA87D, [](int r, int) { return r >= 3; }},               // lower three quarters block
    {0xA87C, [](int r, int) { return r >= 5; }},               // lower five eighths block
    {0xA87B, [](int r, int) { return r >= 7; }},               // lower half block
    {0xA87A, [](int r, int) { return r >= 9; }},               // lower three eighths block
    {0xA879, [](int r, int) { return r >= 10; }},              // lower one quarter block
    {0xA878, [](int r, int) { return r >= 12; }},              // lower one eighth block
    {0xA88A, [](int, int c) { return c >= 12; }},              // right one eighth block
    {0xA889, [](int r, int c) { return r == 0 && c <= 12; }},  // upper one eighth block
};
static_assert(std::size(kFillPatterns) == 21);

// Writes `g`, columns 0..width-1, into the cell at `cell`, starting at cell column `col0`.
void PutGlyph(std::uint8_t* cell, const Glyph& g, int width, int col0) {
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < width; ++c) {
            if (!g.px[r][c]) continue;
            const int col = col0 + c;
            cell[2 * r + col / 8] |= static_cast<std::uint8_t>(0x80 >> (col % 8));
        }
    }
}

std::uint8_t* Cell(std::vector<std::uint8_t>& block, unsigned a, unsigned b) {
    return block.data() + FontCellOffset(a, b);
}

[[noreturn]] void Usage() {
    std::fprintf(stderr,
                 "usage: fontgen --half FONT --full FONT [--fallback FONT [--fallback-face N]] "
                 "[--verbose] OUTPUT\n"
                 "  --half      7 x 14 bitmap font for bytes 0x21..0x7E (misc-fixed 7x14.pcf.gz)\n"
                 "  --full      font with a 14-pixel bitmap strike for GBK characters\n"
                 "  --fallback  second bitmap font for GBK characters the first one lacks\n"
                 "  --verbose   list the glyphs moved to keep their ink inside the cell\n"
                 "  OUTPUT      file to write the 1,835,008-byte block to\n");
    std::exit(2);
}

// Writes the block so that a failed run never leaves a partial file behind.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& data) {
    AtomicFileWriter file(path);
    Refusal written = file.Open();
    if (written.Ok()) {
        file.Write(data.data(), data.size());
        written = file.Commit();
    }
    if (written.Ok()) return true;
    std::fprintf(stderr, "fontgen: cannot write %s\n", written.Message().c_str());
    return false;
}

// Fills `block` from the fonts by the cell rules. Returns false when a font is unusable.
bool BuildBlock(const Face& half, const Face& full, const Face* fallback,
                std::vector<std::uint8_t>& block, Stats& stats) {
    block.assign(kFontBlockSize, 0);

    // Half-width glyphs: blank for 0x00..0x20 and 0x7F.
    std::array<Glyph, 128> halfGlyphs{};
    for (unsigned c = 0x21; c <= 0x7E; ++c) {
        if (half.Load(c, kHalfWidth, halfGlyphs[c], stats) != Face::Result::kPlaced ||
            halfGlyphs[c].Blank()) {
            std::fprintf(stderr, "fontgen: %s has no bitmap glyph for 0x%02X\n",
                         half.Path().c_str(), c);
            return false;
        }
        ++stats.halfGlyphs;
    }

    // First byte 0x01..0x7F: two half-width glyphs side by side.
    for (unsigned a = 0x01; a <= 0x7F; ++a) {
        for (unsigned b = 0x00; b <= 0xFF; ++b) {
            std::uint8_t* cell = Cell(block, a, b);
            PutGlyph(cell, halfGlyphs[a], kHalfWidth, 0);
            if (b < 0x80) PutGlyph(cell, halfGlyphs[b], kHalfWidth, kHalfWidth);
        }
    }
    // First byte 0x80 and 0xFF: the second byte's half-width glyph on the right, for 0x21..0x7E.
    for (unsigned a : {0x80u, 0xFFu}) {
        for (unsigned b = 0x21; b <= 0x7E; ++b) {
            PutGlyph(Cell(block, a, b), halfGlyphs[b], kHalfWidth, kHalfWidth);
        }
    }
    // First byte 0x81..0xFE: full-width GBK glyphs.
    for (unsigned a = 0x81; a <= 0xFE; ++a) {
        for (unsigned b = 0x40; b <= 0xFE; ++b) {
            if (b == 0x7F) continue;
            const std::uint32_t u = DecodeGbk(a, b);
            if (u == 0) {
                ++stats.fullUnmapped;
                continue;
            }
            // The first face's glyph, unless it has none or a defective one that does not fit
            // the cell and the fallback face has one that fits.
            Glyph g;
            Face::Result used = full.Load(u, kFullWidth, g, stats);
            bool fromFallback = false;
            if (used != Face::Result::kPlaced && fallback) {
                Glyph alt;
                const Face::Result second = fallback->Load(u, kFullWidth, alt, stats);
                if (second == Face::Result::kPlaced ||
                    (second == Face::Result::kOversized && used == Face::Result::kMissing)) {
                    g = alt;
                    used = second;
                    fromFallback = true;
                }
            }
            if (used == Face::Result::kMissing) {
                ++stats.fullMissing;
                continue;
            }
            ++(fromFallback ? stats.fullFallback : stats.fullPrimary);
            if (used == Face::Result::kOversized) {
                ++stats.clipped;
                if (stats.verbose) {
                    std::printf(
                        "fontgen: GBK %02X%02X (U+%04X) is larger than the cell in every face; "
                        "stray pixels outside the cell dropped\n",
                        a, b, static_cast<unsigned>(u));
                }
            }
            PutGlyph(Cell(block, a, b), g, kFullWidth, 0);
        }
    }
    // The fill patterns replace whatever the font drew.
    for (const FillPattern& fp : kFillPatterns) {
        std::uint8_t* cell = Cell(block, fp.code >> 8, fp.code & 0xFF);
        std::memset(cell, 0, kFontCellBytes);
        Glyph g;
        for (int r = 0; r < kRows; ++r) {
            for (int c = 0; c < kFullWidth; ++c) g.px[r][c] = fp.ink(r, c) ? 1 : 0;
        }
        PutGlyph(cell, g, kFullWidth, 0);
        ++stats.fillPatterns;
    }
    return true;
}

int Run(const std::string& halfPath, const std::string& fullPath,
        const std::optional<std::string>& fallbackPath, int fallbackFace,
        const std::string& outPath, bool verbose) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        std::fprintf(stderr, "fontgen: FreeType initialisation failed\n");
        return 1;
    }
    bool ok = false;
    {
        const Face half(lib, halfPath, 0);
        const Face full(lib, fullPath, 0);
        std::optional<Face> fallback;
        if (fallbackPath) fallback.emplace(lib, *fallbackPath, fallbackFace);
        Stats stats;
        stats.verbose = verbose;
        std::vector<std::uint8_t> block;
        if (DecodeGbk(0xB0, 0xA1) == 0) {  // U+554A: no GBK conversion at all
            std::fprintf(stderr, "fontgen: iconv has no GBK converter\n");
        } else if (half.Ok() && full.Ok() && (!fallback || fallback->Ok()) &&
                   BuildBlock(half, full, fallback ? &*fallback : nullptr, block, stats)) {
            std::printf(
                "fontgen: %d half-width glyphs; full-width: %d from %s, %d from the fallback, "
                "%d missing, %d codes without Unicode mapping; %d outline-only glyphs rejected; "
                "%d glyphs shifted into the cell, %d clipped (--verbose lists them); %d fill "
                "patterns\n",
                stats.halfGlyphs, stats.fullPrimary, fullPath.c_str(), stats.fullFallback,
                stats.fullMissing, stats.fullUnmapped, stats.outlineOnly, stats.shifted,
                stats.clipped, stats.fillPatterns);
            ok = WriteFile(outPath, block);
        }
    }
    FT_Done_FreeType(lib);
    return ok ? 0 : 1;
}

}  // namespace

}  // namespace glyphoria

int main(int argc, char** argv) {
    using namespace glyphoria;
    std::string half, full, out;
    std::optional<std::string> fallback;
    int fallbackFace = 0;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) Usage();
            return argv[++i];
        };
        if (arg == "--half") {
            half = value();
        } else if (arg == "--full") {
            full = value();
        } else if (arg == "--fallback") {
            fallback = value();
        } else if (arg == "--verbose") {
            verbose = true;
        } else if (arg == "--fallback-face") {
            fallbackFace = std::atoi(value().c_str());
        } else if (arg.size() > 1 && arg[0] == '-') {
            Usage();
        } else if (out.empty()) {
            out = arg;
        } else {
            Usage();
        }
    }
    if (half.empty() || full.empty() || out.empty()) Usage();
    return Run(half, full, fallback, fallbackFace, out, verbose);
}
