// The size of the terminal the converter runs in.
#pragma once

#include <optional>

struct TerminalSize {
    int columns = 0;
    int rows = 0;
};

// The size of the terminal on standard output, standard error or standard input, in that order;
// nothing when none of them is a terminal.
std::optional<TerminalSize> CurrentTerminalSize();
