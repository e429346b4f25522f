// glyphoria-cli: the command-line converter. The same engine calls as GO of the desktop program:
// settings, character set, picture, the colour checks, then the conversion.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/terminal_art.h"
#include "engine/converter.h"
#include "picture/picture_loader.h"
#include "res/font_block.h"
#include "res/ui/ui_texts.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int Fail(const char* message) {
    std::fprintf(stderr, "%s\n", message);
    return kExitFailure;
}

// Shows the band progress on stderr: one updating line on a terminal, one line each elsewhere.
void InstallProgress(bool quiet) {
    if (quiet) return;
    const bool terminal = isatty(STDERR_FILENO) != 0;
    SetStatusSink([terminal](const char* text) {
        std::fprintf(stderr, terminal ? "\r%s" : "%s\n", text);
        std::fflush(stderr);
    });
}

void EndProgress(bool quiet) {
    if (!quiet && isatty(STDERR_FILENO) != 0) std::fputc('\n', stderr);
    SetStatusSink(nullptr);
}

void PrintArt(const std::string& ansPath) {
    std::ifstream file(ansPath, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::cout << AnsiForTerminal(bytes) << std::flush;
}

// Loads any picture kind; a refusal gets the program's message and a line naming the reason.
bool LoadPictureOrSayWhy(CConverter& converter, const std::string& path, bool quiet) {
    std::string fit;
    const PictureRefusal refusal = LoadPictureFile(converter, path, fit);
    if (refusal != PictureRefusal::None) {
        std::fprintf(stderr, "%s\nglyphoria-cli: %s: %s\n", texts::kLoadFailed, path.c_str(),
                     RefusalReason(refusal));
        return false;
    }
    if (!quiet && !fit.empty()) std::fprintf(stderr, "%s\n", fit.c_str());
    return true;
}

int Convert(CConverter& converter, const CliOptions& o) {
    converter.SetSettings(o.xRate, o.yRate, o.dx, o.dy, o.colorEnabled.data());
    converter.ParseCharset(o.charsetGbk.c_str());
    if (!LoadPictureOrSayWhy(converter, o.picturePath, o.quiet)) return kExitFailure;
    const ColorChoice colors = CheckColorChoice(o.colorEnabled);
    if (colors == ColorChoice::TooFewColors) return Fail(texts::kNeedTwoColors);
    if (colors == ColorChoice::NoBackground) return Fail(texts::kNeedBackground);
    InstallProgress(o.quiet);
    const bool converted = converter.Run(o.ansPath, o.bmpPath);
    EndProgress(o.quiet);
    if (!converted) return Fail(texts::kConversionFailed);
    if (o.print) PrintArt(o.ansPath);
    return EXIT_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
    CConverter converter;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = ParseCommandLine(
        args, [&converter](int preset) { return converter.GetPresetText(preset); });
    if (!parsed.options) {
        std::fprintf(stderr, "glyphoria-cli: %s (see --help)\n", parsed.error.c_str());
        return kExitUsage;
    }
    const CliOptions& o = *parsed.options;
    if (o.help) {
        std::fputs(kCliUsage, stdout);
        return EXIT_SUCCESS;
    }
    if (o.version) {
        std::printf("glyphoria-cli %s\n", GLYPHORIA_VERSION);
        return EXIT_SUCCESS;
    }
    converter.Initialize(BuiltInFontBlock());
    return Convert(converter, o);
}
