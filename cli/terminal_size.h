// The size of the terminal the converter runs in, or the size to fit without one.
#pragma once

#include <optional>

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

}  // namespace glyphoria
