// The size of the terminal the converter runs in, or the size to fit without one.
#pragma once

#include <optional>

#include "glyphoria/glyphoria.hpp"  // ArtSizeRequest

namespace glyphoria {

struct TerminalSize {
    int columns = 0;
    int rows = 0;
};

// The size of the terminal on standard output, standard error or standard input, in that order;
// nothing when none of them is a terminal.
std::optional<TerminalSize> CurrentTerminalSize();

// Where FittingTerminalSize found its size.
enum class TerminalSizeSource { Terminal, Environment, Default };

struct FittingSize {
    TerminalSize size;
    TerminalSizeSource source = TerminalSizeSource::Terminal;
};

// The terminal's size; without a terminal the COLUMNS and LINES variables (each on its own, as
// a shell sets them), and for what they do not give 80 columns and 24 rows.
FittingSize FittingTerminalSize();

// A terminal of `columns` x `rows` as the art's size: the widest even column count that fits and
// one row less than the terminal, for the prompt that follows; both within the art limits.
ArtSizeRequest RequestForTerminal(int columns, int rows);

}  // namespace glyphoria
