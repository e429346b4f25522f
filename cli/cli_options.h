// The command line of glyphoria-cli, read into settings. Reading never exits: it says what is
// wrong, and the caller decides.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/art_size.h"
#include "engine/converter.h"

constexpr char kStandardStream[] = "-";  // as a picture: standard input; as --ans: standard output

enum class TextEncoding { Gbk, Utf8 };

struct CliOptions {
    std::vector<std::string> picturePaths;
    std::string ansPath = "ascii.ans";
    std::string bmpPath = "ascii.bmp";
    std::string outDir;  // several pictures: DIR/NAME.ans and DIR/NAME.bmp
    bool writeAns = true;
    bool writeBmp = true;
    double xRate = 1.0;
    double yRate = 1.0;
    bool ratesGiven = false;
    ArtSizeRequest artSize;  // columns are kept as given; odd counts are rounded down later
    bool fitTerminal = false;
    int dx = 0;
    int dy = 0;
    std::array<int, 16> colorEnabled = kDefaultColorChoice;
    std::string charsetGbk;  // the character set as GBK bytes
    TextEncoding encoding = TextEncoding::Gbk;
    bool cjkWidth = false;  // the terminal draws ambiguous-width characters two columns wide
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

// Largest character-set file accepted by --charset-file.
constexpr long kMaxCharsetFileBytes = 1L << 20;

extern const char kCliUsage[];
