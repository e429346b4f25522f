// The art of "ascii.ans" as a terminal shows it: UTF-8 instead of GBK, one ESC per sequence (the
// file doubles it), and the colours reset before every line end so the shell prompt that
// follows keeps its own colours.
//
// Bright foregrounds (palette 8..15, "1;3F" in the file) are written as the colours 90..97 by
// default: terminals that do not draw bold as bright would otherwise show them dark. The bold
// form keeps the file's sequence as it is.
//
// Every line keeps exactly the art's width in columns. Block, bar and triangle characters are
// East Asian "ambiguous" width: most terminals draw them one column wide, CJK terminals two. For
// the first kind each full-width cell is given its two columns with the closest rendering
// Unicode offers; for the second the characters are printed as they are. Full-width letters and
// hanzi are two columns everywhere and always printed as they are.
#pragma once

#include <string>
#include <string_view>

#include "glyphoria/glyphoria.hpp"  // BrightForm

namespace glyphoria {

enum class AmbiguousWidth { Narrow, Wide };

std::string AnsiForTerminal(std::string_view ansBytes, AmbiguousWidth ambiguous, BrightForm bright);

}  // namespace glyphoria
