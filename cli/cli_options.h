// The command line of glyphoria-cli, read into settings. Reading never exits: it says what is
// wrong, and the caller decides.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "library/conversion_settings.h"

constexpr char kStandardStream[] = "-";  // as a picture: standard input; as --ans: standard output

enum class TextEncoding { Gbk, Utf8 };

// The conversion settings (shared with the library) and what only the command line has.
struct CliOptions : ConversionSettings {
    std::vector<std::string> picturePaths;
    std::string ansPath = "ascii.ans";
    std::string bmpPath = "ascii.bmp";
    std::string outDir;  // several pictures: DIR/NAME.ans and DIR/NAME.bmp
    bool writeAns = true;
    bool writeBmp = true;
    bool fitTerminal = false;
    TextEncoding encoding = TextEncoding::Gbk;
    bool print = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
};

struct CliParseResult {
    std::optional<CliOptions> options;  // empty on bad usage
    std::string error;                  // one-line reason when options is empty
};

// Reads argv[1..].
CliParseResult ParseCommandLine(const std::vector<std::string>& args);

// The text of --help: the command line's own options and the conversion options' table.
std::string CliUsage();
