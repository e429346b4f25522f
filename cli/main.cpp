// glyphoria-cli: the command-line converter, a program on the public library: the options make
// one settings value, which a glyphoria::Converter converts with, for one picture, or a
// glyphoria::Batch, for many into a folder, several at once.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cli_options.h"
#include "conversion.h"
#include "glyphoria/glyphoria.hpp"
#include "help_text.h"
#include "interrupt_watcher.h"
#include "memory_hints.h"
#include "output_targets.h"
#include "picture_input.h"
#include "progress.h"
#include "standard_output.h"
#include "terminal_size.h"

namespace glyphoria {

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int UsageError(const std::string& reason) {
    std::fprintf(stderr, "glyphoria-cli: %s (see --help)\n", reason.c_str());
    return kExitUsage;
}

int PrintText(const std::string& text) {
    const int error = WriteStandardOutput(text);
    if (error == 0) return EXIT_SUCCESS;
    ReportStandardOutputFailure(error);
    return kExitFailure;
}

// The size of the terminal to fit, saying so when there is no terminal to ask.
ArtSizeRequest TerminalRequest(const CliOptions& o) {
    const FittingSize fitting = FittingTerminalSize();
    const TerminalSize& terminal = fitting.size;
    if (fitting.source == TerminalSizeSource::Default && !o.quiet) {
        std::fprintf(stderr,
                     "glyphoria-cli: no terminal and no COLUMNS and LINES: fitting %d x %d\n",
                     terminal.columns, terminal.rows);
    }
    return RequestForTerminal(terminal.columns, terminal.rows);
}

// The size the user asked for in characters, with odd column counts made even (and said so).
ArtSizeRequest ResolveArtSize(const CliOptions& o) {
    ArtSizeRequest size = o.fitTerminal ? TerminalRequest(o) : o.artSize;
    if (size.columns % 2 != 0) {
        if (!o.quiet) {
            std::fprintf(stderr,
                         "glyphoria-cli: columns come in pairs; the art is %d columns wide\n",
                         size.columns - 1);
        }
        size.columns -= 1;
    }
    return size;
}

// The name of a picture's outputs in --out-dir: its file name without the extension.
std::string OutputName(const std::string& picturePath) {
    if (picturePath == kStandardStream) return "stdin";
    return std::filesystem::path(picturePath).stem().string();
}

PictureTargets TargetsFor(const CliOptions& o, const std::string& picturePath) {
    PictureTargets targets;
    targets.print = o.print;
    if (o.outDir.empty()) {
        if (o.writeAns) targets.ansPath = o.ansPath;
        if (o.writeBmp) targets.bmpPath = o.bmpPath;
        targets.pngPath = o.pngPath;
        targets.htmlPath = o.htmlPath;
        return targets;
    }
    const std::filesystem::path base = std::filesystem::path(o.outDir) / OutputName(picturePath);
    if (o.writeAns) targets.ansPath = base.string() + ".ans";
    if (o.writeBmp) targets.bmpPath = base.string() + ".bmp";
    return targets;
}

// The files named on the command line, without standard input.
std::vector<std::string> PictureFiles(const CliOptions& o) {
    std::vector<std::string> files;
    for (const std::string& picture : o.picturePaths) {
        if (picture != kStandardStream) files.push_back(picture);
    }
    return files;
}

// Every file the run would write, for every picture.
std::vector<OutputFile> AllOutputFiles(const CliOptions& o) {
    std::vector<OutputFile> outputs;
    for (const std::string& picture : o.picturePaths) {
        const PictureTargets targets = TargetsFor(o, picture);
        if (!targets.ansPath.empty() && targets.ansPath != kStandardStream) {
            outputs.push_back({targets.ansPath, "text file"});
        }
        if (!targets.bmpPath.empty()) outputs.push_back({targets.bmpPath, "picture file"});
        if (!targets.pngPath.empty()) outputs.push_back({targets.pngPath, "PNG picture"});
        if (!targets.htmlPath.empty()) outputs.push_back({targets.htmlPath, "HTML page"});
    }
    return outputs;
}

// Refuses, before anything is converted, outputs that would overwrite a picture (of any place in
// a batch: a link in the folder may lead to a picture still to be read) or each other.
std::string CheckAllTargets(const CliOptions& o) {
    std::set<std::string> names;
    for (const std::string& picture : o.picturePaths) {
        if (!o.outDir.empty() && !names.insert(OutputName(picture)).second) {
            return "two pictures would both write " + VisibleText(OutputName(picture)) + ".ans";
        }
        const PictureTargets targets = TargetsFor(o, picture);
        std::string reason = CheckOutputsDiffer({{"--ans", targets.ansPath},
                                                 {"--print", targets.print ? kStandardStream : ""},
                                                 {"--bmp", targets.bmpPath},
                                                 {"--png", targets.pngPath},
                                                 {"--html", targets.htmlPath}});
        if (!reason.empty()) return reason;
    }
    return CheckOutputsSparePictures(PictureFiles(o), AllOutputFiles(o));
}

int ConvertOne(const CliOptions& o) {
    Converter converter;
    // Checked before: nothing here is refused.
    converter.Configure(o);
    const std::string& picture = o.picturePaths.front();
    ProgressLine progress(o.quiet);
    converter.SetBeforeDecoding(PrepareHeapForPicture);
    progress.FollowBands(converter);
    const bool converted = ConvertPictureInput(converter, picture);
    progress.StopBands();
    if (!converted) return kExitFailure;
    const bool shown =
        ShowOutcome(WriteConvertedPicture(converter, o, picture, TargetsFor(o, picture)));
    return shown ? EXIT_SUCCESS : kExitFailure;
}

// Writes a picture of a batch on the thread that converted it; what must come in the order of
// the pictures (messages, text for standard output) is kept for the caller.
BatchOutcome FinishBatchPicture(BatchPicture& result, const std::string& picture,
                                const CliOptions& o) {
    if (!result.converted) {
        return {false, "glyphoria-cli: " + VisibleText(result.converter.Error()) + "\n", {}};
    }
    return WriteConvertedPicture(result.converter, o, picture, TargetsFor(o, picture));
}

// Shows a picture's outcome; art for the terminal stands under its picture's name.
bool ShowBatchPicture(BatchOutcome outcome, const std::string& picture, const CliOptions& o) {
    if (o.print && outcome.ok) outcome.kept.insert(0, "==> " + VisibleText(picture) + " <==\n");
    return ShowOutcome(outcome);
}

// Converts every picture into --out-dir or onto the terminal, several at once; each picture's
// files are written as soon as it is converted, and what it says or prints comes in the order
// of the pictures. A failed picture is reported and the others go on.
int ConvertMany(const CliOptions& o) {
    std::error_code error;
    if (!o.outDir.empty()) std::filesystem::create_directories(o.outDir, error);
    if (error) {
        std::fprintf(stderr, "glyphoria-cli: %s: %s\n", VisibleText(o.outDir).c_str(),
                     error.message().c_str());
        return kExitFailure;
    }
    ProgressLine progress(o.quiet);
    // Every decoded photograph then reuses freed heap memory instead of fresh pages.
    PrepareHeapForPicture();
    Batch batch(o.picturePaths, o, [&o](std::size_t i, BatchPicture& result) {
        return FinishBatchPicture(result, o.picturePaths[i], o);
    });
    const int count = static_cast<int>(o.picturePaths.size());
    int failures = 0;
    for (int i = 0; i < count; ++i) {
        const std::string& picture = o.picturePaths[static_cast<std::size_t>(i)];
        progress.ShowPicture(i + 1, count, std::filesystem::path(picture).filename().string());
        BatchOutcome outcome = batch.Take(static_cast<std::size_t>(i));
        // Neither a message nor the art stands under a progress line.
        progress.Finish();
        failures += ShowBatchPicture(std::move(outcome), picture, o) ? 0 : 1;
    }
    return failures == 0 ? EXIT_SUCCESS : kExitFailure;
}

// Reads the board art of --art and writes the outputs named, as a converted picture's.
int ConvertArt(const CliOptions& o) {
    CliOptions art = o;
    art.picturePaths = {o.artPath};
    const std::string collision = CheckAllTargets(art);
    if (!collision.empty()) return UsageError(collision);
    const std::string unwritable = CheckOutputsWritable(AllOutputFiles(art));
    if (!unwritable.empty()) {
        std::fprintf(stderr, "glyphoria-cli: %s\n", unwritable.c_str());
        return kExitFailure;
    }
    Converter converter;
    converter.Configure(o);  // checked before: nothing here is refused
    if (!ReadArtInput(converter, o)) return kExitFailure;
    if (o.refitLines && !RefitArtLines(converter, o)) return kExitFailure;
    const bool shown =
        ShowOutcome(WriteConvertedPicture(converter, o, o.artPath, TargetsFor(o, o.artPath)));
    return shown ? EXIT_SUCCESS : kExitFailure;
}

int Convert(CliOptions o) {
    const std::string refusal = CheckSettings(o, "--");
    if (!refusal.empty()) {
        std::fprintf(stderr, "glyphoria-cli: %s\n", refusal.c_str());
        return kExitFailure;
    }
    if (!o.artPath.empty()) return ConvertArt(o);
    const std::string collision = CheckAllTargets(o);
    if (!collision.empty()) return UsageError(collision);
    // In a batch the output folder is made later; its files are refused as they are written.
    const std::string unwritable = o.outDir.empty() ? CheckOutputsWritable(AllOutputFiles(o)) : "";
    if (!unwritable.empty()) {
        std::fprintf(stderr, "glyphoria-cli: %s\n", unwritable.c_str());
        return kExitFailure;
    }
    o.artSize = ResolveArtSize(o);
    if (o.memoryBudget > 0) SetMemoryBudget(o.memoryBudget);
    const bool one = o.outDir.empty() && o.picturePaths.size() == 1;
    return one ? ConvertOne(o) : ConvertMany(o);
}

}  // namespace

}  // namespace glyphoria

int main(int argc, char** argv) {
    using namespace glyphoria;
    StartInterruptWatcher();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = ParseCommandLine(args);
    if (!parsed.options) return UsageError(parsed.error);
    const CliOptions& o = *parsed.options;
    if (o.help) return PrintText(CliUsage());
    if (o.listPresets) return PrintText(PresetList());
    if (o.version) return PrintText(std::string("glyphoria-cli ") + GLYPHORIA_VERSION + "\n");
    return Convert(o);
}
