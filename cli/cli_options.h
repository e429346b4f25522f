// The command line of glyphoria-cli, read into settings. Reading never exits: it says what is
// wrong, and the caller decides.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/converter.h"

struct CliOptions {
    std::string picturePath;
    std::string ansPath = "ascii.ans";
    std::string bmpPath = "ascii.bmp";
    double xRate = 1.0;
    double yRate = 1.0;
    int dx = 0;
    int dy = 0;
    std::array<int, 16> colorEnabled{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    std::string charsetGbk;  // the character set as GBK bytes
    ColorMatch colorMatch = ColorMatch::Classic;
    bool print = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
};

struct CliParseResult {
    std::optional<CliOptions> options;  // empty on bad usage
    std::string error;                  // one-line reason when options is empty
};

// Reads argv[1..]; `presetText(n)` gives preset n's GBK text (the default is preset 2).
CliParseResult ParseCommandLine(const std::vector<std::string>& args,
                                const std::function<std::string(int)>& presetText);

extern const char kCliUsage[];
