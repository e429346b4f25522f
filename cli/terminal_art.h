// The art of "ascii.ans" as this terminal shows it: UTF-8 instead of GBK, one ESC per sequence
// (the file doubles it), and the colours reset before every line end so the shell prompt that
// follows keeps its own colours.
#pragma once

#include <string>
#include <string_view>

std::string AnsiForTerminal(std::string_view ansBytes);
