// The command line of glyphoria-cli, read into settings. Reading never exits: it says what is
// wrong, and the caller decides.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "glyphoria/glyphoria.hpp"

namespace glyphoria {

constexpr char kStandardStream[] = "-";  // as a picture: standard input; as --ans: standard output

enum class TextEncoding { Gbk, Utf8 };

// The conversion settings (shared with the library) and what only the command line has.
struct CliOptions : ConversionSettings {
    std::vector<std::string> picturePaths;
    std::string ansPath = "ascii.ans";
    std::string bmpPath = "ascii.bmp";
    std::string pngPath;   // empty: no PNG picture
    std::string htmlPath;  // empty: no HTML page
    std::string artPath;   // board art read instead of a picture; kStandardStream: standard input
    ArtFileEncoding artEncoding = ArtFileEncoding::Detect;
    bool refitLines = false;  // lines of --art beyond the board's budget chosen anew
    std::string outDir;       // DIR/NAME.ans and DIR/NAME.bmp for each picture
    bool writeAns = true;
    bool writeBmp = true;
    bool fitTerminal = false;  // asked for, or --print without a size
    TextEncoding encoding = TextEncoding::Gbk;
    bool encodingGiven = false;
    bool print = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
    bool listPresets = false;
    std::int64_t memoryBudget = 0;  // bytes for pictures decoded at once; 0: the library's own
};

struct CliParseResult {
    std::optional<CliOptions> options;  // empty on bad usage
    std::string error;                  // one-line reason when options is empty
};

// Reads argv[1..]: short options may be bundled (-pq), long ones shortened to any unique
// prefix (--wid), values given apart or joined (-w80, --width=80). Options may follow the pictures;
// "--" ends them. Uses getopt_long's process-wide state: one call at a time.
CliParseResult ParseCommandLine(const std::vector<std::string>& args);

// Every option of the command line, its own and the conversion options, in --help order.
std::span<const ConversionOption> CliOptionTable();

}  // namespace glyphoria
