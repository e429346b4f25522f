// A window's own result of a conversion, kept in memory: GO's, exactly as it wrote "ascii.ans"
// and "ascii.bmp", or a live preview's, as GO would write it. COPY, Fterm COPY, ANSI and the
// two Save commands use it, so that another window's GO, which writes the same working files,
// cannot hand over its art.
#pragma once

#include <string>

#include "engine/converter.h"
#include "library/conversion_settings.h"

namespace glyphoria {

struct KeptResult {
    std::string ansBytes;  // the text as "ascii.ans" holds it: the board target's, else GBK
    std::string bmpBytes;
    std::string gbkBytes;  // the GBK text with doubled escapes, whatever the target
    std::string board;     // the board target the text was made for; empty: none
    ArtGrid cells;         // the art's cells and the colours they are drawn in, for the HTML page
    PaletteColors palette{};
    std::string textRefusal;  // why the target cannot take edited or opened cells; ansBytes empty
};

// The text of "ascii.ans" for the settings: the board's text (UTF-8 for the terminal), or the
// GBK text without a board.
std::string TargetText(const CConverter& converter, const ConversionSettings& settings);

// The result of `converter` right after it converted with `settings`: its text and its art
// picture as GO writes them.
KeptResult KeepResult(const CConverter& converter, const ConversionSettings& settings);

// The bytes WriteBmp writes for the top-left width x height rectangle of a raster whose rows are
// `rowPixels` wide.
std::string BmpFileBytes(int width, int height, const PixelRaster& raster, int rowPixels);

// The kept art as UTF-8 text for a terminal (one ESC a sequence, colours reset at each line end),
// so that `cat` shows it; its picture as PNG bytes; and the HTML page glyphoria-cli --html
// writes, titled `title` (the picture's file name).
std::string TerminalText(const KeptResult& kept);
std::string PngBytes(const KeptResult& kept);
std::string HtmlBytes(const KeptResult& kept, const std::string& title);

}  // namespace glyphoria
