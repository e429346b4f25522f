#include "cli/cli_options.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "cli/charset_file.h"
#include "cli/visible_text.h"
#include "common/gbk_codec.h"

const char kCliUsage[] =
    "Usage: glyphoria-cli [OPTIONS] PICTURE...\n"
    "Turns pictures into colour character art: escape-coded text and a picture of how it looks.\n"
    "PICTURE is a BMP file or any picture format Qt reads (PNG, JPEG, ...); - reads standard "
    "input.\n"
    "\n"
    "Output:\n"
    "  -o, --ans FILE          escape-coded text, default ./ascii.ans; - writes standard output\n"
    "      --bmp FILE          rendered picture (24-bit BMP), default ./ascii.bmp\n"
    "      --no-ans, --no-bmp  write no text file / no picture file\n"
    "  -d, --out-dir DIR       for each PICTURE write DIR/NAME.ans and DIR/NAME.bmp\n"
    "      --encoding E        gbk (default: GBK, doubled ESC, CR LF, for bulletin boards) or\n"
    "                          utf8 (single ESC, as --print shows it, for terminals)\n"
    "  -p, --print             show the art on this terminal; alone, writes no file\n"
    "      --cjk-width         the terminal draws block and triangle characters two columns wide\n"
    "\n"
    "Size (in characters; one rate for both directions keeps the picture's aspect):\n"
    "  -w, --width COLS        art exactly COLS columns wide, 2..1000 (odd COLS gives COLS-1)\n"
    "  -H, --height ROWS       art exactly ROWS lines high, 1..1000\n"
    "  -s, --size COLSxROWS    the largest art that fits both\n"
    "      --fit-terminal      the largest art that fits this terminal\n"
    "      --x-rate R, --y-rate R  scale rates 0..100 instead (pixels per picture pixel), default "
    "1\n"
    "      --dx N, --dy N      offsets in picture pixels, default 0\n"
    "\n"
    "Conversion:\n"
    "      --colors LIST       enabled palette entries 0..15, comma-separated, default 0,15\n"
    "                          (0..7 normal colours, also backgrounds; 8..15 bright foregrounds)\n"
    "      --preset N          character set preset 0..3 (单字节, 三角形, 色块, 更多色块), default "
    "2\n"
    "      --charset TEXT      character set given as UTF-8 text\n"
    "      --charset-file FILE character set given as raw GBK bytes (at most 1 MiB)\n"
    "      --match MODE        colour match: classic (default) or perceptual\n"
    "\n"
    "  -q, --quiet             no progress on standard error\n"
    "  -h, --help              this text\n"
    "  -V, --version           the version\n"
    "\n"
    "Examples:\n"
    "  glyphoria-cli --width 80 photo.jpg          80-column art in ./ascii.ans and ./ascii.bmp\n"
    "  glyphoria-cli -p --fit-terminal photo.png   show the art on this terminal only\n"
    "  curl -s URL | glyphoria-cli -w 80 -o - - > art.ans   from a pipe to a pipe\n"
    "  glyphoria-cli -w 80 --encoding utf8 -o art.txt photo.jpg   text for modern terminals\n"
    "  glyphoria-cli -w 80 -d out/ *.jpg           out/NAME.ans and out/NAME.bmp for each\n"
    "\n"
    "Exit status: 0 done, 1 a picture or file failed, 2 bad command line.\n";

namespace {

struct OptionSpec {
    const char* longName;
    char shortName;  // 0: none
    bool takesValue;
};

constexpr OptionSpec kOptions[] = {
    {"--ans", 'o', true},    {"--bmp", 0, true},          {"--no-ans", 0, false},
    {"--no-bmp", 0, false},  {"--out-dir", 'd', true},    {"--encoding", 0, true},
    {"--print", 'p', false}, {"--cjk-width", 0, false},   {"--width", 'w', true},
    {"--height", 'H', true}, {"--size", 's', true},       {"--fit-terminal", 0, false},
    {"--x-rate", 0, true},   {"--y-rate", 0, true},       {"--dx", 0, true},
    {"--dy", 0, true},       {"--colors", 0, true},       {"--preset", 0, true},
    {"--charset", 0, true},  {"--charset-file", 0, true}, {"--match", 0, true},
    {"--quiet", 'q', false}, {"--help", 'h', false},      {"--version", 'V', false},
};

const OptionSpec* FindOption(const std::string& name) {
    for (const OptionSpec& spec : kOptions) {
        const bool isShort = name.size() == 2 && name[0] == '-' && name[1] == spec.shortName;
        if (name == spec.longName || (spec.shortName != 0 && isShort)) return &spec;
    }
    return nullptr;
}

bool ReadNumber(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return *end == '\0' && errno == 0 && std::isfinite(value);
}

bool ReadInteger(const std::string& text, long long low, long long high, int& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0' || errno != 0 || v < low || v > high) return false;
    value = static_cast<int>(v);
    return true;
}

bool ReadColors(const std::string& list, std::array<int, 16>& enabled) {
    enabled.fill(0);
    std::stringstream items(list);
    std::string item;
    bool any = false;
    while (std::getline(items, item, ',')) {
        int index = 0;
        if (!ReadInteger(item, 0, 15, index)) return false;
        enabled[index] = 1;
        any = true;
    }
    return any && list.back() != ',';
}

bool ReadColumns(const std::string& text, int& columns) {
    return ReadInteger(text, 2, kMaxArtColumns, columns);
}

bool ReadRows(const std::string& text, int& rows) {
    return ReadInteger(text, 1, kMaxArtRows, rows);
}

std::string Quoted(const std::string& value) {
    std::string quoted(1, '\'');
    quoted += VisibleText(value);
    quoted += '\'';
    return quoted;
}

// Applies a size option (--width, --height, --size); returns the reason when refused.
std::string ApplySize(const std::string& name, const std::string& value, ArtSizeRequest& size) {
    if (name == "--width" && !ReadColumns(value, size.columns)) {
        return "--width needs a column count 2..1000, not " + Quoted(value);
    }
    if (name == "--height" && !ReadRows(value, size.rows)) {
        return "--height needs a row count 1..1000, not " + Quoted(value);
    }
    if (name == "--size") {
        const auto x = value.find('x');
        if (x == std::string::npos || !ReadColumns(value.substr(0, x), size.columns) ||
            !ReadRows(value.substr(x + 1), size.rows)) {
            return "--size needs COLSxROWS with 2..1000 columns and 1..1000 rows, not " +
                   Quoted(value);
        }
    }
    return {};
}

// Applies one option that takes a value; returns the reason when the value is refused.
std::string ApplyValue(const std::string& name, const std::string& value, CliOptions& o,
                       const std::function<std::string(int)>& presetText) {
    if (name == "--ans") {
        o.ansPath = value;
    } else if (name == "--bmp") {
        o.bmpPath = value;
    } else if (name == "--out-dir") {
        o.outDir = value;
    } else if (name == "--encoding") {
        if (value != "gbk" && value != "utf8") return "--encoding needs gbk or utf8";
        o.encoding = value == "utf8" ? TextEncoding::Utf8 : TextEncoding::Gbk;
    } else if (name == "--width" || name == "--height" || name == "--size") {
        return ApplySize(name, value, o.artSize);
    } else if (name == "--x-rate" || name == "--y-rate") {
        double rate = 0;
        if (!ReadNumber(value, rate)) return name + " needs a number, not " + Quoted(value);
        if (rate < kMinScaleRate || rate > kMaxScaleRate)
            return name + " must lie between 0 and 100";
        (name == "--x-rate" ? o.xRate : o.yRate) = rate;
        o.ratesGiven = true;
    } else if (name == "--dx" || name == "--dy") {
        int offset = 0;
        if (!ReadInteger(value, INT_MIN, INT_MAX, offset)) {
            return name + " needs a whole number, not " + Quoted(value);
        }
        (name == "--dx" ? o.dx : o.dy) = offset;
    } else if (name == "--colors") {
        if (!ReadColors(value, o.colorEnabled)) {
            return "--colors needs palette entries 0..15 separated by commas, not " + Quoted(value);
        }
    } else if (name == "--preset") {
        int preset = 0;
        if (!ReadInteger(value, 0, 3, preset)) return "--preset needs 0, 1, 2 or 3";
        o.charsetGbk = presetText(preset);
    } else if (name == "--charset") {
        auto gbk = Utf8ToGbk(value);
        if (!gbk) return "--charset text has characters that GBK cannot hold";
        o.charsetGbk = *gbk;
    } else if (name == "--charset-file") {
        std::string error;
        if (!ReadCharsetFile(value, kMaxCharsetFileBytes, o.charsetGbk, error)) return error;
    } else if (name == "--match") {
        if (value != "classic" && value != "perceptual") {
            return "--match needs classic or perceptual, not " + Quoted(value);
        }
        o.colorMatch = value == "perceptual" ? ColorMatch::Perceptual : ColorMatch::Classic;
    }
    return {};
}

void SetFlag(const std::string& name, CliOptions& o) {
    if (name == "--no-ans") o.writeAns = false;
    if (name == "--no-bmp") o.writeBmp = false;
    if (name == "--print") o.print = true;
    if (name == "--cjk-width") o.cjkWidth = true;
    if (name == "--fit-terminal") o.fitTerminal = true;
    if (name == "--quiet") o.quiet = true;
    if (name == "--help") o.help = true;
    if (name == "--version") o.version = true;
}

bool IsOption(const std::string& arg) {
    return arg.size() >= 2 && arg[0] == '-';
}

// Splits "--name=value" and "-xVALUE"; `value` is set only when the argument carries one.
std::string SplitInlineValue(const std::string& arg, std::optional<std::string>& value) {
    if (arg.compare(0, 2, "--") == 0) {
        const auto equals = arg.find('=');
        if (equals == std::string::npos) return arg;
        value = arg.substr(equals + 1);
        return arg.substr(0, equals);
    }
    if (arg.size() > 2) value = arg.substr(2);
    return arg.substr(0, 2);
}

// Whether the options ask for something that cannot be done together; the reason if so.
std::string CheckCombination(const CliOptions& o, bool sizeGiven) {
    if (o.ratesGiven && sizeGiven) {
        return "--x-rate/--y-rate cannot be combined with --width, --height, --size or "
               "--fit-terminal";
    }
    if (o.print && o.writeAns && o.ansPath == kStandardStream) {
        return "--print and --ans - would both write to standard output";
    }
    if (o.picturePaths.size() > 1 && o.outDir.empty()) {
        return "several pictures need --out-dir DIR";
    }
    return {};
}

}  // namespace

CliParseResult ParseCommandLine(const std::vector<std::string>& args,
                                const std::function<std::string(int)>& presetText) {
    CliOptions o;
    o.charsetGbk = presetText(2);
    bool ansGiven = false, bmpGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--") {
            o.picturePaths.insert(o.picturePaths.end(), args.begin() + static_cast<long>(i) + 1,
                                  args.end());
            break;
        }
        if (!IsOption(args[i])) {
            o.picturePaths.push_back(args[i]);
            continue;
        }
        std::optional<std::string> value;
        const std::string name = SplitInlineValue(args[i], value);
        const OptionSpec* spec = FindOption(name);
        if (spec == nullptr) return {std::nullopt, "unknown option " + VisibleText(name)};
        const std::string longName = spec->longName;
        if (!spec->takesValue) {
            if (value) return {std::nullopt, longName + " takes no value"};
            SetFlag(longName, o);
            continue;
        }
        if (!value) {
            if (i + 1 >= args.size()) return {std::nullopt, longName + " needs a value"};
            value = args[++i];
        }
        ansGiven |= longName == "--ans";
        bmpGiven |= longName == "--bmp";
        std::string error = ApplyValue(longName, *value, o, presetText);
        if (!error.empty()) return {std::nullopt, error};
    }
    if (o.help || o.version) return {o, {}};
    if (o.picturePaths.empty())
        return {std::nullopt, "give a picture file (or - for standard input)"};
    if (!o.outDir.empty() && (ansGiven || bmpGiven)) {
        return {std::nullopt, "--out-dir names the files itself; leave out --ans and --bmp"};
    }
    // --print without any output named shows the art and writes no file.
    if (o.print && !ansGiven && !bmpGiven && o.outDir.empty()) o.writeAns = o.writeBmp = false;
    std::string error = CheckCombination(o, o.artSize.Given() || o.fitTerminal);
    if (!error.empty()) return {std::nullopt, error};
    return {o, {}};
}
