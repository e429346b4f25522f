/*
 * Carries one converted picture to its targets in two stages. WriteConvertedPicture writes the
 * files at once, but gathers messages and standard-output text in a BatchOutcome without touching
 * either stream; ShowOutcome prints that outcome later. The split lets pictures finish on several
 * threads while the caller still shows them in their order.
 */
#include "conversion.h"

#include <cstdio>
#include <filesystem>

#include "standard_output.h"

namespace glyphoria {

namespace {

// A board decides the encoding by itself: with one set, --encoding has no effect on the text.
Encoding ChosenEncoding(const CliOptions& options) {
    if (!options.board.empty()) return Encoding::Board;
    return options.encoding == TextEncoding::Gbk ? Encoding::Gbk : Encoding::Utf8;
}

void Say(BatchOutcome& outcome, const std::string& text) {
    outcome.messages.append("glyphoria-cli: ").append(text).append("\n");
}

// Drops the text kept so far, so a failed picture puts nothing on standard output; notes gathered
// earlier stay ahead of the error.
BatchOutcome& Fail(BatchOutcome& outcome, const Converter& converter) {
    Say(outcome, VisibleText(converter.Error()));
    outcome.ok = false;
    outcome.kept.clear();
    return outcome;
}

// The files of the art, replaced together, and its HTML page after them; standard output is no
// file and is written after.
bool WriteFiles(Converter& converter, const CliOptions& options, const std::string& picture,
                const PictureTargets& targets) {
    ArtFiles files;
    // For "-" textPath stays empty, and the text is fetched from the converter after the files are
    // written.
    if (targets.ansPath != kStandardStream) files.textPath = targets.ansPath;
    files.textEncoding = ChosenEncoding(options);
    files.bmpPath = targets.bmpPath;
    files.pngPath = targets.pngPath;
    if (!converter.WriteFiles(files)) return false;
    if (targets.htmlPath.empty()) return true;
    const std::string title =
        picture == kStandardStream ? "stdin" : std::filesystem::path(picture).filename().string();
    return converter.WriteHtml(targets.htmlPath, VisibleText(title));
}

void NoteCut(BatchOutcome& outcome, const CliOptions& options) {
    if (options.quiet) return;
    // The limit counts 7 units to a character's width and 14 to its height, rounded down: 700x1400
    // is reported as 100 x 100 characters.
    const ScaleLimit& limit = options.scaleLimit;
    Say(outcome, "the art is cut at " + std::to_string(limit.width / 7) + " x " +
                     std::to_string(limit.height / 14) + " characters (--scale-limit " +
                     std::to_string(limit.width) + "x" + std::to_string(limit.height) +
                     "); smaller rates keep the whole picture");
}

// The first frame of an animation is converted unless another is asked for: say so then.
void NoteFrames(BatchOutcome& outcome, const Converter& converter, const CliOptions& options,
                const std::string& path) {
    if (options.quiet || converter.Frames() < 2 || options.frame != 0) return;
    Say(outcome, VisibleText(path) + ": an animated GIF of " + std::to_string(converter.Frames()) +
                     " frames; converting frame 1 (--frame N picks another)");
}

}  // namespace

BatchOutcome WriteConvertedPicture(Converter& converter, const CliOptions& options,
                                   const std::string& picture, const PictureTargets& targets) {
    BatchOutcome outcome{true, {}, {}};
    NoteFrames(outcome, converter, options, picture);
    if (converter.ArtWasCut()) NoteCut(outcome, options);
    if (!WriteFiles(converter, options, picture, targets)) return Fail(outcome, converter);
    if (targets.ansPath == kStandardStream) {
        // Empty text alone is no failure; only an error set with it is. Files written above stay
        // in place either way.
        outcome.kept = converter.Text(ChosenEncoding(options));
        // Read art can fail to be written for a board (a line beyond its budget).
        if (outcome.kept.empty() && !converter.Error().empty()) return Fail(outcome, converter);
    }
    if (targets.print) outcome.kept += converter.Text(Encoding::Utf8);
    return outcome;
}

bool ShowOutcome(const BatchOutcome& outcome) {
    if (!outcome.messages.empty()) std::fputs(outcome.messages.c_str(), stderr);
    // With nothing to print, standard output is left alone, so a failure there can't affect this
    // picture.
    if (outcome.kept.empty()) return outcome.ok;
    const int error = WriteStandardOutput(outcome.kept);
    if (error == 0) return outcome.ok;
    ReportStandardOutputFailure(error);
    return false;
}

}  // namespace glyphoria
