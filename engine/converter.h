// The conversion engine's public interface.
//
// CConverter owns everything a conversion changes: the user's settings, the character set in use
// with its glyph masks, the three pictures (loaded, scaled, art) sized to the work, the cell grid,
// its progress sink and its engine choices. It borrows only read-only data shared by every
// object: the glyph font block and the colour tables (the built-in ones, or those of its palette,
// shared by every converter of that palette). Operations answer true or false and show nothing;
// progress texts go to the object's status sink. One object is used by one thread at a time;
// objects on different threads never touch each other's data.
//
// The operations are spread over a few files, in the order a conversion runs them:
//   glyph_font.cpp        Initialize, BuildMasks, FreeMasks: glyph shapes from the font block
//   charset.cpp           ParseCharset, FreeCharset, GetPresetText and the preset tables
//   converter.cpp         SetSettings, SetColorMatch, SetPalette, ConvertBands, Run,
//                         CheckColorChoice
//   bmp_reader.cpp        LoadPicture;  load_pixels.cpp  LoadPixels, TakePicture
//   scaler.cpp            Scale
//   cell_scoring.cpp      ScoreGlyph, BestGlyph
//   band_converter.cpp    ConvertBandsReference;  band_converter_fast.cpp  ConvertBandsFast
//   ansi_writer.cpp       WriteAnsi, AnsiText
// The cell grid is declared in char_cell.h, the status sink in status_sink.h.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/area_term.h"
#include "engine/char_cell.h"
#include "engine/line_code.h"
#include "engine/palette.h"
#include "engine/raster.h"
#include "engine/status_sink.h"
#include "engine/thread_pool.h"
#include "glyphoria/glyphoria.hpp"  // ColorMatch, DitherSetting
#include "io/refusal.h"
#include "res/font_block.h"  // the font block's layout (kFontBlockSize, FontCellOffset)

namespace glyphoria {

constexpr int kScoreSentinel = -1000000000;  // "no candidate yet", and the score of an empty set
constexpr int kCellHeight = 14;              // pixel rows per band
constexpr int kHalfCellWidth = 7;            // pixel columns of a single-byte character
constexpr int kFullCellWidth = 2 * kHalfCellWidth;  // pixel columns of a double-byte character

// The unpacked shape of one glyph: 14 rows, 1 = ink, 0 = background. Single-byte glyphs use
// columns 0..6, double-byte glyphs columns 0..13.
struct GlyphMask {
    std::array<std::array<std::uint8_t, 14>, kCellHeight> rows{};
};

using DoubleChar = std::array<char, 3>;  // lead byte, trail byte, terminating zero

struct ColorTables;  // color_table.h

// Which implementation ConvertBands uses. The reference is the plain definition of the result;
// any other implementation must give the same bytes.
enum class BandEngine { Reference, Fast };

// The fast engine's cell scorer: one per instruction set, all giving the same bytes.
enum class FastKernel { Portable, Avx2, Avx512 };
inline constexpr FastKernel kAllFastKernels[] = {FastKernel::Portable, FastKernel::Avx2,
                                                 FastKernel::Avx512};
// Whether this processor runs `kernel`, and the best kernel it runs.
bool FastKernelSupported(FastKernel kernel);
FastKernel BestFastKernel();
// "portable", "avx2" or "avx512".
const char* FastKernelName(FastKernel kernel);

class CConverter {
  public:
    CConverter();
    virtual ~CConverter();
    CConverter(const CConverter&) = delete;
    CConverter& operator=(const CConverter&) = delete;

    // Start-up: clears the six sizes, keeps the font block (1,835,008 bytes, borrowed for the
    // life of the process) and builds the colour distance table. Always true.
    bool Initialize(const std::uint8_t* fontBlock);

    // Copies the settings as they are, without checks.
    void SetSettings(double xRate, double yRate, int dx, int dy, const int colorEnabled[16]);

    // Character set: replaces both lists and their masks from a zero-terminated GBK text.
    // The single-byte list always starts with the space; repeated characters are taken once.
    // The masks are rebuilt for the new lists (BuildMasks).
    void ParseCharset(const char* text);
    // Empties both character lists.
    void FreeCharset();
    // Unpacks the glyph of every listed character from the font block (all blank without one).
    void BuildMasks();
    // Drops the glyph masks.
    void FreeMasks();
    // The text of preset 0..3 ("单字节", "三角形", "色块", "更多色块") as GBK bytes.
    std::string GetPresetText(int preset) const;

    // Loads a BMP file into m_srcRaster and sets m_srcWidth/m_srcHeight. A refused file changes
    // nothing. LoadPicture answers as the desktop program asks; LoadPictureChecked says why a
    // file was refused (naming the path).
    bool LoadPicture(const std::string& path);
    Refusal LoadPictureChecked(const std::string& path);
    // Loads a picture given as top-down red, green, blue pixels (3 bytes each, rows without
    // gaps), exactly as a BMP file of those pixels would load. Sizes outside 1..800 x 1..600, or
    // beyond the scale limit where that is larger, are refused and change nothing.
    bool LoadPixels(const std::uint8_t* rgbTopDown, int width, int height);
    // Takes a decoded picture whose pixels are already in the raster layout (blue, green, red,
    // the picture in the raster's top-left corner) as the loaded picture, without copying them:
    // the raster is kept, cut to width x height. Refused, changing nothing and leaving `picture`
    // as it was, for the sizes LoadPixels refuses or a raster smaller than the picture.
    Refusal TakePicture(PixelRaster&& picture, int width, int height);

    // Scales and offsets the loaded picture into m_scaledRaster, at most as large as the scale
    // limit. False, with nothing converted, when the memory for it cannot be had.
    bool Scale();
    // The largest scaled picture, in pixels: 800 x 600 until set. Used from the next Scale on.
    void SetScaleLimit(int width, int height);
    // Whether the last Scale cut characters off the art at the scale limit (pixels beyond the
    // last whole cell, which no conversion uses, do not count).
    bool ScaleWasLimited() const { return m_scaleLimited; }

    // Scores one glyph over the cell at (x, y); the set is the double-byte one when isDouble.
    // fg receives the foreground 0..15, bg the background 0..7 that score best with it.
    int ScoreGlyph(int x, int y, bool isDouble, int glyph, int& fg, int& bg) const;
    // The best glyph of a set for the cell at (x, y); kScoreSentinel for an empty set.
    int BestGlyph(int x, int y, bool isDouble, int& fg, int& bg, int& glyph) const;

    // Converts the scaled picture band by band into m_cellGrid (and m_artRaster, when error
    // diffusion needs the drawn pixels). False, with an empty art, when the memory for it
    // cannot be had.
    // ConvertBands runs the engine chosen by SetBandEngine; the two below run one directly.
    bool ConvertBands();
    bool ConvertBandsReference();
    bool ConvertBandsFast();

    // The art picture of the last conversion, m_artWidth x m_artHeight pixels: drawn from the
    // cells the first time it is asked for (safe from several threads). Throws std::bad_alloc
    // when the memory for it cannot be had.
    const PixelRaster& DrawnArt() const;
    // Whether the conversion draws the art as it goes: error diffusion reads the drawn pixels.
    bool DrawsWhileConverting() const { return m_dither.diffuse; }

    // Writes m_cellGrid as escape-coded text. False when the file cannot be written; a failed
    // write keeps the previous file.
    bool WriteAnsi(const std::string& path);
    // The bytes WriteAnsi writes, for callers that send them elsewhere.
    std::string AnsiText() const;

    // Scale, convert, write the picture file, write the text file.
    bool Run(const std::string& ansPath, const std::string& bmpPath);

    // Used from the next conversion on; Fast until set.
    void SetBandEngine(BandEngine engine) { m_bandEngine = engine; }
    // How lines are coded, from the next conversion on: the plain text until set. With a budget,
    // a conversion whose lines cannot fit it even with the fewest codes fails, and
    // LineBudgetMissed says so.
    void SetLineCode(const LineCode& code) { m_lineCode = code; }
    const LineCode& GetLineCode() const { return m_lineCode; }
    bool LineBudgetMissed() const { return m_lineBudgetMissed; }
    // The board text of the art: the shortest codes written with `escape`, the line end
    // `lineEnd`, each double-byte character through `mapDouble` (lead and trail byte in, the
    // target's two bytes out; none: as they are).
    std::string BoardText(const std::string& escape, const std::string& lineEnd,
                          const std::function<std::array<char, 2>(char, char)>& mapDouble) const;

    // Used from the next conversion on; Classic until set.
    void SetColorMatch(ColorMatch match);
    ColorMatch GetColorMatch() const { return m_colorMatch; }
    // The reader's 16 colours, which the picture is matched against and the art drawn in, from
    // the next conversion on; g_palette until set. Both setters take the colour tables of the
    // palette and match at once (color_tables_cache.h): the built-in ones for g_palette, tables
    // built on this object's threads for another palette the first time it is asked for. They
    // throw std::bad_alloc, changing nothing, when the memory for those cannot be had.
    void SetPalette(const Palette& palette);
    const Palette& GetPalette() const { return m_palette; }
    // The colour tables of the palette and match in use; every scorer reads these.
    const ColorTables& GetColorTables() const { return *m_colorTables; }
    // Used from the next conversion on; off until set.
    void SetDither(const DitherSetting& dither) { m_dither = dither; }
    const DitherSetting& GetDither() const { return m_dither; }
    // How much each block's mean colour counts (area_term.h), 0 (off) ..
    // ConversionSettings::kMaxAreaColour, from the next conversion on; off until set.
    void SetAreaStrength(double strength);
    double GetAreaStrength() const { return m_areaStrength; }
    // The area term as the current conversion scores it.
    const AreaTerm& Area() const { return m_areaTerm; }
    // The fast engine's scorer and threads, from the next conversion on: the best kernel this
    // processor runs and, until a count is set, as many threads of its pool's budget as the work
    // keeps busy; an unsupported kernel is ignored, a worker count of 0 restores the default.
    void SetFastKernel(FastKernel kernel);
    FastKernel GetFastKernel() const { return m_fastKernel; }
    void SetWorkerCount(int workers) { m_workerCount = workers > 0 ? workers : 0; }
    int WorkerCount() const;
    // Whether SetWorkerCount fixed the count; otherwise the fast engine gives a conversion no
    // more threads than its work keeps busy (ThreadsForWork).
    bool WorkerCountSet() const { return m_workerCount > 0; }
    // Where the fast engine's helper threads come from: the process's pool until set. The pool
    // must outlive the conversions that use it.
    void SetThreadPool(ThreadPool& pool) { m_pool = &pool; }
    ThreadPool& Pool() const { return *m_pool; }

    // Where this object's progress texts go ("r:%d/%d", "y:%d/%d"); dropped until set. The sink
    // is called on the thread that runs the operation.
    void SetStatusSink(StatusSink sink) { m_statusSink = std::move(sink); }
    void ShowStatus(const char* text) const {
        if (m_statusSink) m_statusSink(text);
    }

    int m_doubleCount = 0;
    int m_singleCount = 0;
    std::vector<DoubleChar> m_doubleChars;
    std::vector<std::uint8_t> m_singleChars;
    std::vector<GlyphMask> m_doubleMasks;
    std::vector<GlyphMask> m_singleMasks;
    const std::uint8_t* m_font = nullptr;
    int m_srcHeight = 0;
    int m_srcWidth = 0;
    int m_scaledHeight = 0;
    int m_scaledWidth = 0;
    int m_artHeight = 0;
    int m_artWidth = 0;
    double m_xRate = 1.0;
    double m_yRate = 1.0;
    int m_dx = 0;
    int m_dy = 0;
    std::array<int, 16> m_colorEnabled{};

    PixelRaster m_srcRaster{0, 0};          // the loaded picture
    PixelRaster m_scaledRaster{0, 0};       // the scaled and offset picture
    mutable PixelRaster m_artRaster{0, 0};  // the drawn art, once DrawnArt() has drawn it
    CellGrid m_cellGrid;                    // the converted text

  private:
    bool SizeArt(int bands, int halfCells);
    // The area term made ready for this conversion's palette and strength: false, with the art
    // emptied, when the memory for it cannot be had.
    bool PrepareArea();
    // After a conversion for the board's line code: false, with the art emptied, when a band did
    // not fit or the memory for it could not be had.
    bool FinishBoardBands(const class BoardBands& bands);
    // A conversion whose lines cannot fit the board's budget: false, with the art emptied.
    bool RefuseBoardBands();

    LineCode m_lineCode;
    bool m_lineBudgetMissed = false;
    mutable std::mutex m_drawingArt;  // held while DrawnArt() draws
    mutable bool m_artDrawn = false;  // m_artRaster holds the last conversion's art
    BandEngine m_bandEngine = BandEngine::Fast;
    ColorMatch m_colorMatch = ColorMatch::Classic;
    Palette m_palette = g_palette;
    std::shared_ptr<const ColorTables> m_colorTables;
    DitherSetting m_dither;
    double m_areaStrength = 0;
    AreaTerm m_areaTerm;
    FastKernel m_fastKernel = BestFastKernel();
    int m_workerCount = 0;
    ThreadPool* m_pool = &ThreadPool::Shared();
    int m_maxScaledWidth = kRasterWidth;
    int m_maxScaledHeight = kRasterHeight;
    bool m_scaleLimited = false;
    StatusSink m_statusSink;
};

// Whether a colour choice may be converted: at least two colours, at least one of them a
// background colour (entries 0..7). GO and the command-line converter check it before Run.
enum class ColorChoice { Usable, TooFewColors, NoBackground };
ColorChoice CheckColorChoice(const std::array<int, 16>& colorEnabled);

// The colour choice both programs start with: black (entry 0) and bright white (entry 15).
inline constexpr std::array<int, 16> kDefaultColorChoice{1, 0, 0, 0, 0, 0, 0, 0,
                                                         0, 0, 0, 0, 0, 0, 0, 1};

// The scale rates (pixels per picture pixel) both programs accept, bounds included.
inline constexpr double kMinScaleRate = 0.0;
inline constexpr double kMaxScaleRate = 100.0;

// The text of preset 0..3 as GBK bytes, from the tables below; empty for any other number.
std::string PresetCharset(int preset);

// Preset tables: 94 printable ASCII bytes, 26 double-byte GBK codes (lead, trail), and how many
// of each the four presets take.
extern const std::array<std::uint8_t, 94> g_presetSingleChars;
extern const std::array<std::array<std::uint8_t, 2>, 26> g_presetDoubleChars;
extern const std::array<int, 4> g_presetSingleCount;
extern const std::array<int, 4> g_presetDoubleCount;

}  // namespace glyphoria
