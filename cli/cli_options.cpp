#include "cli_options.h"

#include <getopt.h>

#include <algorithm>
#include <array>
#include <charconv>

namespace glyphoria {

namespace {

// An option only the command line has: its description and the parser of its value.
struct CliOwnOption {
    ConversionOption option;
    std::string (*parse)(const std::string& value, CliOptions& o);
};

std::string ParseEncoding(const std::string& value, CliOptions& o) {
    if (value == "gbk") {
        o.encoding = TextEncoding::Gbk;
    } else if (value == "utf8" || value == "utf-8") {
        o.encoding = TextEncoding::Utf8;
    } else {
        return "--encoding needs gbk or utf8, not '" + VisibleText(value) + "'";
    }
    o.encodingGiven = true;
    return {};
}

std::string ParseArtEncoding(const std::string& value, CliOptions& o) {
    if (value == "gbk") {
        o.artEncoding = ArtFileEncoding::Gbk;
    } else if (value == "big5") {
        o.artEncoding = ArtFileEncoding::Big5;
    } else if (value == "utf8" || value == "utf-8") {
        o.artEncoding = ArtFileEncoding::Utf8;
    } else {
        return "--art-encoding needs gbk, big5 or utf8, not '" + VisibleText(value) + "'";
    }
    return {};
}

// Megabytes, 1 .. 1048576 (a tebibyte).
std::string ParseMemoryBudget(const std::string& value, CliOptions& o) {
    constexpr long long kMostMegabytes = 1LL << 20;
    long long megabytes = 0;
    const char* end = value.data() + value.size();
    const auto read = std::from_chars(value.data(), end, megabytes);
    if (read.ec != std::errc() || read.ptr != end || megabytes < 1 || megabytes > kMostMegabytes) {
        return "--memory-budget needs megabytes 1.." + std::to_string(kMostMegabytes) + ", not '" +
               VisibleText(value) + "'";
    }
    o.memoryBudget = static_cast<std::int64_t>(megabytes) << 20;
    return {};
}

// The command line's own options, beside the conversion options' shared table.
const CliOwnOption kCliOnlyOptions[] = {
    {{"ans", 'o', "FILE", nullptr, OptionSection::Output,
      "escape-coded text, default ./ascii.ans; - writes standard output"},
     [](const std::string& value, CliOptions& o) { return o.ansPath = value, std::string(); }},
    {{"bmp", 0, "FILE", nullptr, OptionSection::Output,
      "rendered picture (24-bit BMP), default ./ascii.bmp;\n"
      "none with --ans - or --print alone unless this names one"},
     [](const std::string& value, CliOptions& o) { return o.bmpPath = value, std::string(); }},
    {{"png", 0, "FILE", nullptr, OptionSection::Output,
      "the rendered picture as PNG too, the same pixels in a fraction\n"
      "of the BMP's size (--no-bmp for the PNG alone)"},
     [](const std::string& value, CliOptions& o) { return o.pngPath = value, std::string(); }},
    {{"html", 0, "FILE", nullptr, OptionSection::Output,
      "the art as a self-contained HTML page, in the palette's colours"},
     [](const std::string& value, CliOptions& o) { return o.htmlPath = value, std::string(); }},
    {{"art", 0, "FILE", nullptr, OptionSection::Output,
      "read board art (.ans: GBK, Big5 or UTF-8) instead of a picture;\n"
      "- reads standard input. --png, --bmp, --html draw it, -o writes\n"
      "it again (for --board, --encoding); only the files named are written"},
     [](const std::string& value, CliOptions& o) { return o.artPath = value, std::string(); }},
    {{"art-encoding", 0, "E", "gbk big5 utf8", OptionSection::Output,
      "how --art is encoded: gbk, big5 (with UAO) or utf8;\n"
      "default: told by its bytes"},
     ParseArtEncoding},
    {{"refit-lines", 0, nullptr, nullptr, OptionSection::Output,
      "with --art and --board: choose the characters and colours of a line\n"
      "beyond the board's budget anew from its picture, not refuse it"},
     [](const std::string&, CliOptions& o) { return o.refitLines = true, std::string(); }},
    {{"no-ans", 0, nullptr, nullptr, OptionSection::Output, "write no text file"},
     [](const std::string&, CliOptions& o) { return o.writeAns = false, std::string(); }},
    {{"no-bmp", 0, nullptr, nullptr, OptionSection::Output, "write no picture file"},
     [](const std::string&, CliOptions& o) { return o.writeBmp = false, std::string(); }},
    {{"out-dir", 'd', "DIR", nullptr, OptionSection::Output,
      "for each PICTURE write DIR/NAME.ans and DIR/NAME.bmp"},
     [](const std::string& value, CliOptions& o) { return o.outDir = value, std::string(); }},
    {{"encoding", 0, "E", "gbk utf8", OptionSection::Output,
      "gbk (default: GBK, doubled ESC, CR LF, for bulletin boards) or\n"
      "utf8 (single ESC, as --print shows it, for terminals)"},
     ParseEncoding},
    {{"print", 'p', nullptr, nullptr, OptionSection::Output,
      "show the art on this terminal, fitted to it unless a size is given;\n"
      "alone, writes no file; several pictures are shown one under another"},
     [](const std::string&, CliOptions& o) { return o.print = true, std::string(); }},
    {{"fit-terminal", 0, nullptr, nullptr, OptionSection::Size,
      "the largest art that fits this terminal\n"
      "(without one: COLUMNS x LINES, else 80 x 24)"},
     [](const std::string&, CliOptions& o) { return o.fitTerminal = true, std::string(); }},
    {{"memory-budget", 0, "MB", nullptr, OptionSection::Other,
      "memory that the pictures decoded at once may take\n"
      "together, in megabytes (default 768)"},
     ParseMemoryBudget},
    {{"list-presets", 0, nullptr, nullptr, OptionSection::Other,
      "show the character set presets and what they contain"},
     [](const std::string&, CliOptions& o) { return o.listPresets = true, std::string(); }},
    {{"quiet", 'q', nullptr, nullptr, OptionSection::Other,
      "no progress or notes on standard error"},
     [](const std::string&, CliOptions& o) { return o.quiet = true, std::string(); }},
    {{"help", 'h', nullptr, nullptr, OptionSection::Other, "this text"},
     [](const std::string&, CliOptions& o) { return o.help = true, std::string(); }},
    {{"version", 'V', nullptr, nullptr, OptionSection::Other, "the version"},
     [](const std::string&, CliOptions& o) { return o.version = true, std::string(); }},
};

const CliOwnOption* FindCliOwnOption(std::string_view name) {
    for (const CliOwnOption& row : kCliOnlyOptions) {
        if (name == row.option.name) return &row;
    }
    return nullptr;
}

// Both tables' descriptions, ordered by section (and within one, as declared).
std::vector<ConversionOption> JoinedTable() {
    std::vector<ConversionOption> table;
    for (const CliOwnOption& row : kCliOnlyOptions) table.push_back(row.option);
    const auto& shared = ConversionOptions();
    table.insert(table.end(), shared.begin(), shared.end());
    std::stable_sort(table.begin(), table.end(), [](const auto& a, const auto& b) {
        return static_cast<int>(a.section) < static_cast<int>(b.section);
    });
    return table;
}

// Whether the options ask for something that cannot be done together; the reason if so.
std::string CheckCombination(const CliOptions& o, bool printOnly, bool fitTerminalGiven) {
    if (o.ratesGiven && (o.artSize.Given() || o.fitTerminal)) {
        return "--x-rate/--y-rate cannot be combined with --width, --height, --size or "
               "--fit-terminal";
    }
    if (fitTerminalGiven && o.sizeOption != nullptr) {
        return std::string("--fit-terminal and --") + o.sizeOption + " cannot be combined";
    }
    if (o.encodingGiven && !o.board.empty()) {
        return "--encoding and --board cannot be combined: the board decides the text's encoding";
    }
    if (o.print && o.writeAns && o.ansPath == kStandardStream) {
        return "--print and --ans - would both write to standard output";
    }
    if (!o.writeAns && !o.writeBmp && o.pngPath.empty() && o.htmlPath.empty() && !o.print) {
        return "--no-ans and --no-bmp leave nothing to write; add --print to show the art";
    }
    if (o.picturePaths.size() > 1 && o.outDir.empty() && !printOnly) {
        return "several pictures need --out-dir DIR (or --print alone)";
    }
    return {};
}

// The arguments as getopt_long wants them: argv[0] and writable copies of the rest.
class ArgumentVector {
  public:
    explicit ArgumentVector(const std::vector<std::string>& args) : m_texts(args) {
        m_texts.insert(m_texts.begin(), "glyphoria-cli");
        for (std::string& text : m_texts) m_pointers.push_back(text.data());
        m_pointers.push_back(nullptr);
    }
    int Count() const { return static_cast<int>(m_texts.size()); }
    char** Values() { return m_pointers.data(); }
    // As getopt_long has reordered them: the options first, then the pictures.
    std::string At(int index) const { return m_pointers[static_cast<std::size_t>(index)]; }

  private:
    std::vector<std::string> m_texts;
    std::vector<char*> m_pointers;
};

// getopt_long's tables, made from the option table: a long option's result is 256 + its index.
struct GetoptTables {
    std::vector<option> longOptions;
    std::string shortOptions = ":";  // ':' first: a missing value is told apart from an unknown
};

constexpr int kLongBase = 256;

GetoptTables MakeGetoptTables(std::span<const ConversionOption> table) {
    GetoptTables tables;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const ConversionOption& entry = table[i];
        const int hasArg = entry.valueName != nullptr ? required_argument : no_argument;
        tables.longOptions.push_back(
            {entry.name, hasArg, nullptr, kLongBase + static_cast<int>(i)});
        if (entry.shortName == 0) continue;
        tables.shortOptions += entry.shortName;
        if (entry.valueName != nullptr) tables.shortOptions += ':';
    }
    tables.longOptions.push_back({nullptr, 0, nullptr, 0});
    return tables;
}

// The long options that start with `typed` (the text after "--", up to any '=').
std::vector<std::string> LongNamesStartingWith(std::span<const ConversionOption> table,
                                               const std::string& typed) {
    std::vector<std::string> names;
    for (const ConversionOption& entry : table) {
        const std::string name = entry.name;
        if (name == typed) return {name};
        if (name.starts_with(typed)) names.push_back(name);
    }
    return names;
}

// Why getopt_long refused the argument `arg` ('?' for `result`, or ':' for a missing value):
// `shortOption` is the refused short option, or 0 or a long option's result for a long one.
std::string RefusalOf(std::span<const ConversionOption> table, const std::string& arg, int result,
                      int shortOption) {
    if (shortOption > 0 && shortOption < kLongBase) {
        std::string shown(1, '-');
        shown += VisibleText(std::string(1, static_cast<char>(shortOption)));
        return result == ':' ? shown + " needs a value" : "unknown option " + shown;
    }
    const std::string typed = arg.substr(2, arg.find('=') - 2);
    const std::vector<std::string> names = LongNamesStartingWith(table, typed);
    if (names.size() > 1) {
        std::string reason = "ambiguous option --" + VisibleText(typed) + ": could be";
        for (const std::string& name : names) reason += " --" + name;
        return reason;
    }
    if (names.empty()) return "unknown option --" + VisibleText(typed);
    if (result == ':') return "--" + names.front() + " needs a value";
    return "--" + names.front() + " takes no value";
}

// Applies one option with its value, by its own row's parser; the reason when refused.
std::string ApplyOption(const ConversionOption& entry, const char* value, CliOptions& o) {
    const std::string text = value != nullptr ? value : "";
    if (const CliOwnOption* own = FindCliOwnOption(entry.name)) return own->parse(text, o);
    return ApplyOption(o, entry.name, text, "--");
}

struct ParseState {
    CliOptions options;
    bool ansGiven = false;
    bool bmpGiven = false;
    bool fitTerminalGiven = false;
};

// Reads the options with getopt_long, leaving the pictures in `state`; the reason when refused.
std::string ReadOptions(const std::vector<std::string>& args, ParseState& state) {
    const std::span<const ConversionOption> table = CliOptionTable();
    const GetoptTables tables = MakeGetoptTables(table);
    ArgumentVector argv(args);
    opterr = 0;
    optind = 0;  // 0, not 1: glibc starts afresh, so that every call reads its own arguments
    for (;;) {
        const int result = getopt_long(argv.Count(), argv.Values(), tables.shortOptions.c_str(),
                                       tables.longOptions.data(), nullptr);
        if (result == -1) break;
        if (result == '?' || result == ':') {
            // A refused long option is the argument just passed; a short one is named by optopt.
            return RefusalOf(table, argv.At(std::max(1, optind - 1)), result, optopt);
        }
        const auto found = std::find_if(table.begin(), table.end(), [&](const auto& entry) {
            return result >= kLongBase
                       ? &entry == &table[static_cast<std::size_t>(result - kLongBase)]
                       : entry.shortName == result;
        });
        const std::string name = found->name;
        state.ansGiven |= name == "ans";
        state.bmpGiven |= name == "bmp";
        state.fitTerminalGiven |= name == "fit-terminal";
        std::string error = ApplyOption(*found, optarg, state.options);
        if (!error.empty()) return error;
    }
    for (int i = optind; i < argv.Count(); ++i) state.options.picturePaths.push_back(argv.At(i));
    return {};
}

// Board art instead of a picture: only the outputs named are written.
CliParseResult ArtCommandLine(ParseState& state) {
    CliOptions& o = state.options;
    if (!o.picturePaths.empty()) {
        return {std::nullopt, "--art reads board art instead of a picture: give one or the other"};
    }
    if (!o.outDir.empty()) return {std::nullopt, "--art and --out-dir cannot be combined"};
    if (o.refitLines && o.board.empty()) return {std::nullopt, "--refit-lines needs --board"};
    if (o.encodingGiven && !o.board.empty()) {
        return {std::nullopt,
                "--encoding and --board cannot be combined: the board decides the text's encoding"};
    }
    o.writeAns = o.writeAns && state.ansGiven;
    o.writeBmp = o.writeBmp && state.bmpGiven;
    if (!o.writeAns && !o.writeBmp && o.pngPath.empty() && o.htmlPath.empty() && !o.print) {
        return {std::nullopt,
                "--art needs something to write: --ans FILE, --bmp, --png, --html or "
                "--print"};
    }
    if (o.print && o.writeAns && o.ansPath == kStandardStream) {
        return {std::nullopt, "--print and --ans - would both write to standard output"};
    }
    return {o, {}};
}

}  // namespace

std::span<const ConversionOption> CliOptionTable() {
    static const std::vector<ConversionOption> table = JoinedTable();
    return table;
}

CliParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseState state;
    const std::string refusal = ReadOptions(args, state);
    if (!refusal.empty()) return {std::nullopt, refusal};
    CliOptions& o = state.options;
    if (o.help || o.version || o.listPresets) return {o, {}};
    if (!o.artPath.empty()) return ArtCommandLine(state);
    if (o.refitLines) return {std::nullopt, "--refit-lines is for --art"};
    if (o.picturePaths.empty()) {
        return {std::nullopt, "give a picture file (or - for standard input)"};
    }
    if (!o.outDir.empty() && (state.ansGiven || state.bmpGiven || !o.pngPath.empty())) {
        return {std::nullopt, "--out-dir names the files itself; leave out --ans, --bmp and --png"};
    }
    if (!o.outDir.empty() && !o.htmlPath.empty()) {
        return {std::nullopt, "--out-dir names the files itself; leave out --html"};
    }
    // --print without any output named shows the art and writes no file.
    const bool printOnly =
        o.print && !state.ansGiven && !state.bmpGiven && o.pngPath.empty() && o.outDir.empty();
    if (printOnly) o.writeAns = o.writeBmp = false;
    // Text to standard output: a pipe needs no picture file beside it.
    if (o.writeAns && o.ansPath == kStandardStream && !state.bmpGiven) o.writeBmp = false;
    // Shown on a terminal without a size: as large as the terminal.
    if (o.print && !o.artSize.Given() && !o.ratesGiven) o.fitTerminal = true;
    // Settings that read well but cannot be converted (too few colours) are the conversion's
    // to refuse.
    const std::string error = CheckCombination(o, printOnly, state.fitTerminalGiven);
    if (!error.empty()) return {std::nullopt, error};
    return {o, {}};
}

}  // namespace glyphoria
