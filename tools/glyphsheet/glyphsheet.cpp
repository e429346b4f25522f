// glyphsheet: draws glyphs of the built-in font block into a 24-bit BMP, scaled up, so that a
// person can check them (docs/glyph-sheet.png is made from its output).
//
// Usage: glyphsheet OUTPUT.bmp [SCALE]
//
// Every glyph is taken from the block exactly as the converter takes it: a
// single-byte character c from columns 0..6 of cell (c, c), a double-byte character from columns
// 0..13 of its cell. Sample glyphs are drawn black on cells of alternating background colour, so
// that each cell's edges are visible and ink cut off at an edge would show; headings are drawn
// in blue from the block as well.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "common/gbk_codec.h"
#include "engine/bmp_writer.h"
#include "io/atomic_file.h"
#include "res/font_block.h"

namespace glyphoria {

namespace {

constexpr int kRows = 14;
constexpr int kLineColumns = 64;  // half-width columns per sample line
constexpr int kMargin = 7;        // pixels (before scaling) around the sheet
constexpr int kLineGap = 4;       // pixels between lines

struct Rgb {
    std::uint8_t r, g, b;
};
constexpr Rgb kPaper{255, 255, 255};
constexpr Rgb kCellA{255, 255, 255};
constexpr Rgb kCellB{214, 228, 247};
constexpr Rgb kInk{0, 0, 0};
constexpr Rgb kHeadingInk{20, 60, 170};

// One glyph to draw: its cell and its width (7 or 14 columns).
struct Glyph {
    unsigned lead, trail;
    int width;
};

struct Line {
    std::vector<Glyph> glyphs;
    bool heading;
};

// UTF-8 text of this source -> GBK bytes, through the shared codec.
std::string ToGbk(const std::string& utf8) {
    std::optional<std::string> gbk = Utf8ToGbk(utf8);
    if (!gbk) {
        std::fprintf(stderr, "glyphsheet: cannot convert \"%s\" to GBK\n", utf8.c_str());
        std::exit(1);
    }
    return *gbk;
}

// Splits GBK bytes into glyphs the way the character-set parser does: a byte of 0x80
// or above takes the next byte with it.
std::vector<Glyph> Glyphs(const std::string& gbk) {
    std::vector<Glyph> g;
    for (std::size_t i = 0; i < gbk.size(); ++i) {
        const auto b = static_cast<unsigned char>(gbk[i]);
        if (b >= 0x80 && i + 1 < gbk.size()) {
            g.push_back({b, static_cast<unsigned char>(gbk[++i]), 14});
        } else {
            g.push_back({b, b, 7});
        }
    }
    return g;
}

class Sheet {
  public:
    void Heading(const std::string& utf8) { m_lines.push_back({Glyphs(ToGbk(utf8)), true}); }

    // Sample glyphs, wrapped at kLineColumns half-width columns.
    void Samples(const std::vector<Glyph>& glyphs) {
        Line line{{}, false};
        int used = 0;
        for (const Glyph& g : glyphs) {
            const int cols = g.width / 7;
            if (used + cols > kLineColumns) {
                m_lines.push_back(line);
                line.glyphs.clear();
                used = 0;
            }
            line.glyphs.push_back(g);
            used += cols;
        }
        if (!line.glyphs.empty()) m_lines.push_back(line);
    }
    void Samples(const std::string& utf8) { Samples(Glyphs(ToGbk(utf8))); }

    bool Write(const char* path, int scale) const {
        int width = 0;
        for (const Line& l : m_lines) {
            int w = 0;
            for (const Glyph& g : l.glyphs) w += g.width;
            if (w > width) width = w;
        }
        width += 2 * kMargin;
        const int height =
            2 * kMargin + static_cast<int>(m_lines.size()) * (kRows + kLineGap) - kLineGap;
        std::vector<Rgb> px(static_cast<std::size_t>(width) * height, kPaper);

        const std::uint8_t* block = BuiltInFontBlock();
        int y0 = kMargin;
        for (const Line& l : m_lines) {
            int x0 = kMargin;
            int index = 0;
            for (const Glyph& g : l.glyphs) {
                const std::uint8_t* cell = block + FontCellOffset(g.lead, g.trail);
                const Rgb back = l.heading ? kPaper : (index++ % 2 ? kCellB : kCellA);
                for (int r = 0; r < kRows; ++r) {
                    for (int k = 0; k < g.width; ++k) {
                        const bool ink = (cell[2 * r + k / 8] & (0x80 >> (k % 8))) != 0;
                        px[static_cast<std::size_t>(y0 + r) * width + x0 + k] =
                            ink ? (l.heading ? kHeadingInk : kInk) : back;
                    }
                }
                x0 += g.width;
            }
            y0 += kRows + kLineGap;
        }
        return WriteBmp(path, px, width, height, scale);
    }

  private:
    // Writes the sheet, each pixel as a square of scale x scale, through the engine's BMP headers
    // and file writer.
    static bool WriteBmp(const char* path, const std::vector<Rgb>& px, int w, int h, int scale) {
        const int sw = w * scale, sh = h * scale;
        AtomicFileWriter file(path);
        if (const Refusal opened = file.Open(); !opened.Ok()) {
            std::fprintf(stderr, "glyphsheet: cannot create %s\n", opened.Message().c_str());
            return false;
        }
        const auto headers = BmpHeaders(sw, sh);
        std::vector<std::uint8_t> bytes(headers.begin(), headers.end());
        std::vector<std::uint8_t> row(static_cast<std::size_t>(BmpRowLength24(sw)), 0);
        for (int y = sh - 1; y >= 0; --y) {  // BMP rows are stored bottom-up
            for (int x = 0; x < sw; ++x) {
                const Rgb& c = px[static_cast<std::size_t>(y / scale) * w + x / scale];
                row[3 * x] = c.b;
                row[3 * x + 1] = c.g;
                row[3 * x + 2] = c.r;
            }
            bytes.insert(bytes.end(), row.begin(), row.end());
        }
        file.Write(bytes.data(), bytes.size());
        const Refusal written = file.Commit();
        if (written.Ok()) return true;
        std::fprintf(stderr, "glyphsheet: cannot write %s\n", written.Message().c_str());
        return false;
    }

    std::vector<Line> m_lines;
};

}  // namespace

}  // namespace glyphoria

int main(int argc, char** argv) {
    using namespace glyphoria;
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: glyphsheet OUTPUT.bmp [SCALE]\n");
        return 2;
    }
    const int scale = argc == 3 ? std::atoi(argv[2]) : 3;
    if (scale < 1 || scale > 16) {
        std::fprintf(stderr, "glyphsheet: SCALE must be 1..16\n");
        return 2;
    }

    Sheet sheet;
    sheet.Heading("Glyphoria built-in glyph font block (songti105.bin), 14 px cells. 字模一览");
    sheet.Heading("Preset 0, the 94 single-byte characters (cells (c,c), columns 0-6):");
    sheet.Samples(
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
        "!@#$%^&*()[]{}<>_/\\|-+=\"'`~,.:;?");
    sheet.Heading("Presets 1-3, the 26 double-byte characters (fill patterns and drawn shapes):");
    sheet.Samples("█◢◣◥◤▏▎▍▌▋▊▉▇▆▅▄▃▂▁▕▲▼◆●★▔");
    sheet.Heading("A-Z a-z 0-9:");
    sheet.Samples("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789");
    sheet.Heading("Common GBK characters:");
    sheet.Samples(
        "中文字符画高像素的人大小上下左右前后天地日月山水火木金土"
        "东南西北春夏秋冬风雨雪电图片颜色彩黑白红绿蓝黄青紫灰亮暗"
        "我你他她们这那是不在有和了就都也很会说看听写读想爱国家"
        "龍鬱鑫齉爨羸饕餮犇骉鱻靐");
    sheet.Heading("GBK punctuation, symbols, other scripts:");
    sheet.Samples(
        "，。、；：？！“”‘’《》（）【】「」…—～·￥％＃＆＊＠"
        "ＡＢＣａｂｃ０１２αβγΩЖЯあいうアイウ─│┌┐└┘├┤┬┴┼");
    sheet.Heading("Fallback face (UMing 14 px) and clipped glyphs: ⅰⅱⅲⅸ 狆 锕 揾");
    sheet.Samples("ⅰⅱⅲⅳⅴⅵⅶⅸⅹ狆锕揾");
    sheet.Heading("Cells (0x80,b) and (0xFF,b): right half only; (0x41,0x42) two halves:");
    sheet.Samples({{0x80, 'A', 14},
                   {0x80, 'g', 14},
                   {0x80, '~', 14},
                   {0xFF, 'Z', 14},
                   {0xFF, '0', 14},
                   {0xFF, '@', 14},
                   {0x41, 0x42, 14},
                   {0x67, 0x79, 14}});
    return sheet.Write(argv[1], scale) ? 0 : 1;
}
