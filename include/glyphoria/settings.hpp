// Glyphoria's conversion settings: one value with a default for every field, handed whole to a
// glyphoria::Converter, which checks it. Fields are set directly or by option name and text
// (ApplyOption in <glyphoria/glyphoria.hpp>), as glyphoria-cli does from its command line.
#pragma once

#if !defined(GLYPHORIA_INSIDE_HPP)
#error "Only <glyphoria/glyphoria.hpp> can be included directly."
#endif

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glyphoria {

// The text of character-set preset 0..3 ("单字节", "三角形", "色块", "更多色块") as GBK bytes;
// empty for any other number.
GLYPHORIA_API std::string PresetText(int preset);

// The largest art, in characters: a scaled picture of up to 7000 x 14000 pixels, far beyond any
// screen or board, while the memory for it stays bounded.
inline constexpr int kMaxArtColumns = 1000;
inline constexpr int kMaxArtRows = 1000;

// The art's size in characters; a column is a half-width cell, so columns come in pairs.
struct ArtSizeRequest {
    int columns = 0;  // 0: not given; otherwise 2..kMaxArtColumns
    int rows = 0;     // 0: not given; otherwise 1..kMaxArtRows
    bool Given() const { return columns > 0 || rows > 0; }
};

// The largest scaled picture, in pixels (cells are 7 x 14): by default the largest art; the
// desktop program keeps its 800 x 600 world.
struct ScaleLimit {
    int width = 7 * kMaxArtColumns;
    int height = 14 * kMaxArtRows;
};

// How a pixel's colour is compared with the palette: Classic is the built-in distance of 5-bit
// red, green and blue; Perceptual the CIEDE2000 difference, which keeps warm mid-tones and skin
// in coherent colours.
enum class ColorMatch { Classic, Perceptual };

// Error diffusion: off unless `diffuse` is set. The difference between a cell's pixels and the
// colours its character draws, times `strength` (0 < strength <= 1), is added to the cells not
// yet converted, so areas between two palette colours turn into a mix of both instead of one
// flat slab. 0.08 keeps the error per pixel within a few percent of the undithered art and its
// lightness structure within 0.05 while cutting the error seen from a distance.
struct DitherSetting {
    bool diffuse = false;
    double strength = 0.08;
};

// How terminal text shows the bright colours 8..15: as the codes 90..97, or as bold with 30..37
// (for terminals that draw bold as bright). The GBK text keeps bold.
enum class BrightForm { Colors, Bold };

// How a board's text is encoded.
enum class BoardEncoding { Gbk, Big5, Big5Uao, Utf8 };

// How a two-colour character is written: the right half's colours between its lead and trail
// byte, or PTT's SGR 66 before the whole character ("ESC[1;37;66;33m": the parameters before 66
// colour the left half, those after it the right half).
enum class TwoColorForm { Split, Sgr66 };

// A bulletin board (or a terminal) the text can be made for, chosen by name (--board). Where its
// figures come from: docs/boards.md.
struct BoardTarget {
    const char* name;         // "smth", "ptt", "maple", "terminal"
    const char* description;  // one line for --help
    BoardEncoding encoding;
    const char* fileEscape;   // how each escape is written in the text file
    const char* pasteForms;   // how the board's editors and clients take colours, for people
    const char* lineEnd;
    int maxLineBytes;         // stored bytes per line, characters and codes (an escape is one
                              // byte); 0: no budget
    bool twoColor;            // two-colour characters by default
    TwoColorForm twoColorForm;
    bool resetEachLine;       // every line must end at white on black
    const char* palette;      // the palette its readers' usual client draws (NamedPalettes)
};

// The boards, in --help order.
GLYPHORIA_API const std::vector<BoardTarget>& BoardTargets();
// The board called `name`; null when there is none.
GLYPHORIA_API const BoardTarget* FindBoardTarget(std::string_view name);

// Whether each half of a full-width character may have colours of its own: as the board draws
// them, always, or never.
enum class TwoColorChoice { ByBoard, On, Off };

// How a character-set file is read.
enum class CharsetEncoding { Gbk, Big5Uao };

// Every field with its default, and the option that sets it. The defaults are for people at a
// terminal: every colour, the larger block set and the perceptual match.
struct ConversionSettings {
    static constexpr int kDefaultPreset = 3;
    static constexpr std::array<int, 16> kEveryColor{1, 1, 1, 1, 1, 1, 1, 1,
                                                     1, 1, 1, 1, 1, 1, 1, 1};

    // width, height, size: the art's size in characters (none: the rates decide). Columns are
    // kept as given; the conversion rounds an odd count down.
    ArtSizeRequest artSize;
    // Which of the three options set artSize, if one did: they exclude each other.
    const char* sizeOption = nullptr;
    // x-rate, y-rate: pixels of art per picture pixel, 0..100; not together with a size.
    double xRate = 1.0;
    double yRate = 1.0;
    bool ratesGiven = false;
    // dx, dy: offsets in picture pixels.
    int dx = 0;
    int dy = 0;
    // scale-limit: the scaled picture is cut at this size.
    ScaleLimit scaleLimit;
    // colors: the palette entries that may be used; at least two, one of them 0..7.
    std::array<int, 16> colorEnabled = kEveryColor;
    // palette: the colours the reader's client draws, which the picture is matched against and
    // the art drawn in; none given: the board's palette, or pcman without a board.
    std::optional<PaletteColors> palette;
    // preset, charset, charset-file: the character set as GBK bytes. Empty is a set of its own,
    // the space alone: a mosaic of background colours.
    std::string charsetGbk = PresetText(kDefaultPreset);
    // match: how pixels are compared with the palette.
    ColorMatch colorMatch = ColorMatch::Perceptual;
    // dither: off, or error diffusion at a strength.
    DitherSetting dither;
    // area-colour: how much the mean colour of each 7 x 7 block of a cell counts beside its
    // pixels, 0 (off) .. kMaxAreaColour: the art as it looks from a distance.
    static constexpr double kMaxAreaColour = 2.0;
    // The largest character set read from a file (`charset-file`) or kept by the desktop
    // program's remembered settings, in bytes of GBK.
    static constexpr long kMaxCharsetBytes = 1L << 20;
    static constexpr double kDefaultAreaColour = 0.1;
    double areaColour = kDefaultAreaColour;
    // cjk-width: the terminal draws ambiguous-width characters two columns wide.
    bool cjkWidth = false;
    // bright: how terminal text shows the colours 8..15.
    BrightForm brightForm = BrightForm::Colors;
    // max-pixels: pictures that declare more pixels are refused before they are decoded.
    std::int64_t maxPixels = std::int64_t{128} << 20;
    // bg: the colour, red, green, blue, under transparent parts of a picture.
    std::array<std::uint8_t, 3> background{255, 255, 255};
    // frame: the frame of an animated picture, counted from 1; 0: none asked for (the first).
    int frame = 0;
    // board: the board the text is made for (its encoding, shortest codes, every line within its
    // budget); empty: the GBK text of ascii.ans as it always was.
    std::string board;
    // max-line-bytes: a budget in stored bytes per line instead of the board's; 0: the board's.
    int maxLineBytes = 0;
    // two-colour: each half of a full-width character in colours of its own.
    TwoColorChoice twoColor = TwoColorChoice::ByBoard;
    // charset-encoding: how charset-file is read; it must come before charset-file.
    CharsetEncoding charsetEncoding = CharsetEncoding::Gbk;
    bool charsetFromFile = false;
};

// The desktop program's settings at start: rates 1, no offsets, black and bright white, preset
// 色块, the classic colour match, no dither, no area colour, the 800 x 600 scale limit.
GLYPHORIA_API ConversionSettings DesktopSettings();

}  // namespace glyphoria
