#include "cli/cli_options.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "common/gbk_codec.h"

const char kCliUsage[] =
    "Usage: glyphoria-cli [OPTIONS] PICTURE.bmp\n"
    "Turns a BMP picture into colour character art: escape-coded GBK text and a picture of it.\n"
    "\n"
    "  --ans FILE              escape-coded text, default ./ascii.ans\n"
    "  --bmp FILE              rendered picture, default ./ascii.bmp\n"
    "  --x-rate R, --y-rate R  scale rates 0..100, default 1\n"
    "  --dx N, --dy N          offsets in source pixels, default 0\n"
    "  --colors LIST           enabled palette entries 0..15, comma-separated, default 0,15\n"
    "  --preset N              character set preset 0..3 (单字节, 三角形, 色块, 更多色块), default 2\n"
    "  --charset TEXT          character set given as UTF-8 text\n"
    "  --charset-file FILE     character set given as raw GBK bytes\n"
    "  --match MODE            colour match: classic (default) or perceptual\n"
    "  --print                 also show the art on this terminal\n"
    "  --quiet                 no progress\n"
    "  --help, --version\n";

namespace {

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

bool ReadWholeFile(const std::string& path, std::string& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

// Applies one option that takes a value; returns the reason when the value is refused.
std::string ApplyValue(const std::string& name, const std::string& value, CliOptions& o,
                       const std::function<std::string(int)>& presetText) {
    if (name == "--ans") {
        o.ansPath = value;
    } else if (name == "--bmp") {
        o.bmpPath = value;
    } else if (name == "--x-rate" || name == "--y-rate") {
        double rate = 0;
        if (!ReadNumber(value, rate)) return name + " needs a number, not '" + value + "'";
        if (rate < 0 || rate > 100) return name + " must lie between 0 and 100";
        (name == "--x-rate" ? o.xRate : o.yRate) = rate;
    } else if (name == "--dx" || name == "--dy") {
        int offset = 0;
        if (!ReadInteger(value, INT_MIN, INT_MAX, offset)) {
            return name + " needs a whole number, not '" + value + "'";
        }
        (name == "--dx" ? o.dx : o.dy) = offset;
    } else if (name == "--colors") {
        if (!ReadColors(value, o.colorEnabled)) {
            return "--colors needs palette entries 0..15 separated by commas, not '" + value + "'";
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
        if (!ReadWholeFile(value, o.charsetGbk)) return "cannot read character set file " + value;
    } else if (name == "--match") {
        if (value != "classic" && value != "perceptual") {
            return "--match needs classic or perceptual, not '" + value + "'";
        }
        o.colorMatch = value == "perceptual" ? ColorMatch::Perceptual : ColorMatch::Classic;
    } else {
        return "unknown option " + name;
    }
    return {};
}

void SetFlag(const std::string& name, CliOptions& o) {
    if (name == "--print") o.print = true;
    if (name == "--quiet") o.quiet = true;
    if (name == "--help") o.help = true;
    if (name == "--version") o.version = true;
}

bool TakesValue(const std::string& name) {
    static const char* const kNames[] = {"--ans",    "--bmp",     "--x-rate",  "--y-rate",
                                         "--dx",     "--dy",      "--colors",  "--preset",
                                         "--charset", "--charset-file", "--match"};
    for (const char* n : kNames) {
        if (name == n) return true;
    }
    return false;
}

}  // namespace

CliParseResult ParseCommandLine(const std::vector<std::string>& args,
                                const std::function<std::string(int)>& presetText) {
    CliOptions o;
    o.charsetGbk = presetText(2);
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        if (arg == "--") {
            positional.insert(positional.end(), args.begin() + static_cast<long>(i) + 1, args.end());
            break;
        }
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
            positional.push_back(arg);
            continue;
        }
        std::string value;
        const auto equals = arg.find('=');
        const bool inlineValue = equals != std::string::npos;
        if (inlineValue) {
            value = arg.substr(equals + 1);
            arg.resize(equals);
        }
        if (arg == "--print" || arg == "--quiet" || arg == "--help" || arg == "--version") {
            if (inlineValue) return {std::nullopt, arg + " takes no value"};
            SetFlag(arg, o);
            continue;
        }
        if (!TakesValue(arg)) return {std::nullopt, "unknown option " + arg};
        if (!inlineValue) {
            if (i + 1 >= args.size()) return {std::nullopt, arg + " needs a value"};
            value = args[++i];
        }
        std::string error = ApplyValue(arg, value, o, presetText);
        if (!error.empty()) return {std::nullopt, error};
    }
    if (o.help || o.version) return {o, {}};
    if (positional.size() != 1) return {std::nullopt, "give exactly one picture file"};
    o.picturePath = positional[0];
    return {o, {}};
}
