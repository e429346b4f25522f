#include "cli/cli_options.h"

#include "library/visible_text.h"

namespace {

constexpr char kUsageStart[] =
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
    "\n"
    "Size (in characters; one rate for both directions keeps the picture's aspect):\n";

constexpr char kUsageFitTerminal[] =
    "      --fit-terminal      the largest art that fits this terminal\n"
    "\n"
    "Conversion:\n";

constexpr char kUsageEnd[] =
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

std::string UsageOf(OptionSection section) {
    std::string text;
    for (const ConversionOption& option : ConversionOptions()) {
        if (option.section == section) text += option.usage;
    }
    return text;
}

}  // namespace

std::string CliUsage() {
    return kUsageStart + UsageOf(OptionSection::Size) + kUsageFitTerminal +
           UsageOf(OptionSection::Conversion) + kUsageEnd;
}

namespace {

struct OptionSpec {
    const char* longName;
    char shortName;  // 0: none
    bool takesValue;
};

// The command line's own options; the conversion options come from their shared table.
constexpr OptionSpec kCliOnlyOptions[] = {
    {"--ans", 'o', true},    {"--bmp", 0, true},           {"--no-ans", 0, false},
    {"--no-bmp", 0, false},  {"--out-dir", 'd', true},     {"--encoding", 0, true},
    {"--print", 'p', false}, {"--fit-terminal", 0, false}, {"--quiet", 'q', false},
    {"--help", 'h', false},  {"--version", 'V', false},
};

bool Names(const std::string& name, const std::string& longName, char shortName) {
    const bool isShort = name.size() == 2 && name[0] == '-' && name[1] == shortName;
    return name == longName || (shortName != 0 && isShort);
}

// The option `name` ("--width" or "-w") stands for, with its long name; nullopt if none.
std::optional<OptionSpec> FindOption(const std::string& name) {
    for (const OptionSpec& spec : kCliOnlyOptions) {
        if (Names(name, spec.longName, spec.shortName)) return spec;
    }
    for (const ConversionOption& option : ConversionOptions()) {
        if (Names(name, std::string("--") + option.name, option.shortName)) {
            return OptionSpec{option.name, option.shortName, option.takesValue};
        }
    }
    return std::nullopt;
}

// Applies one option of the command line's own that takes a value; the reason when refused.
std::string ApplyValue(const std::string& name, const std::string& value, CliOptions& o) {
    if (name == "--ans") {
        o.ansPath = value;
    } else if (name == "--bmp") {
        o.bmpPath = value;
    } else if (name == "--out-dir") {
        o.outDir = value;
    } else if (name == "--encoding") {
        if (value != "gbk" && value != "utf8") return "--encoding needs gbk or utf8";
        o.encoding = value == "utf8" ? TextEncoding::Utf8 : TextEncoding::Gbk;
    }
    return {};
}

void SetFlag(const std::string& name, CliOptions& o) {
    if (name == "--no-ans") o.writeAns = false;
    if (name == "--no-bmp") o.writeBmp = false;
    if (name == "--print") o.print = true;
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
std::string CheckCombination(const CliOptions& o) {
    if (o.ratesGiven && (o.artSize.Given() || o.fitTerminal)) {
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

CliParseResult ParseCommandLine(const std::vector<std::string>& args) {
    CliOptions o;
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
        const std::optional<OptionSpec> spec = FindOption(name);
        if (!spec) return {std::nullopt, "unknown option " + VisibleText(name)};
        const bool shared = spec->longName[0] != '-';  // a conversion option, named without "--"
        const std::string longName = shared ? std::string("--") + spec->longName : spec->longName;
        if (!spec->takesValue) {
            if (value) return {std::nullopt, longName + " takes no value"};
            if (shared) {
                ApplyConversionOption(spec->longName, "", o, "--");
            } else {
                SetFlag(longName, o);
            }
            continue;
        }
        if (!value) {
            if (i + 1 >= args.size()) return {std::nullopt, longName + " needs a value"};
            value = args[++i];
        }
        ansGiven |= longName == "--ans";
        bmpGiven |= longName == "--bmp";
        std::string error = shared ? ApplyConversionOption(spec->longName, *value, o, "--")
                                   : ApplyValue(longName, *value, o);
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
    std::string error = CheckConversionSettings(o, "--");
    if (error.empty()) error = CheckCombination(o);
    if (!error.empty()) return {std::nullopt, error};
    return {o, {}};
}
