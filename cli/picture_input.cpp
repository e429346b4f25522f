/*
 * Feeds the converter from a file or standard input and reports the outcome on standard error. Art
 * takes two steps in a fixed order: ReadArtInput loads it, then RefitArtLines works on the
 * converter's cells and puts the fitted grid back. The quiet option silences the notes on a
 * successful step, while refusals are still printed.
 */
#include "picture_input.h"

#include <unistd.h>

#include <cstdio>

#include "cli_options.h"

namespace glyphoria {

bool ConvertPictureInput(Converter& converter, const std::string& path) {
    const bool converted = path == kStandardStream
                               ? converter.ConvertStream(STDIN_FILENO, kStandardStream)
                               : converter.ConvertFile(path);
    if (!converted) ReportPictureRefusal(converter);
    return converted;
}

namespace {

const char* EncodingName(ArtFileEncoding encoding) {
    switch (encoding) {
        case ArtFileEncoding::Big5:
            return "big5";
        case ArtFileEncoding::Utf8:
            return "utf8";
        // Detect has no name of its own and shares the gbk answer, so the result can always be
        // printed.
        case ArtFileEncoding::Gbk:
        case ArtFileEncoding::Detect:
            break;
    }
    return "gbk";
}

// The three notes are independent, so one reading can print none or several of them.
void NoteReading(const ArtReading& reading, const std::string& path) {
    const std::string name = VisibleText(path);
    if (!reading.encodingCertain) {
        std::fprintf(stderr,
                     "glyphoria-cli: %s: read as %s, which its bytes did not tell for sure "
                     "(--art-encoding gbk, big5 or utf8 chooses)\n",
                     name.c_str(), EncodingName(reading.encoding));
    }
    if (reading.skippedSequences > 0) {
        std::fprintf(stderr, "glyphoria-cli: %s: %d escape sequences other than colours left out\n",
                     name.c_str(), reading.skippedSequences);
    }
    if (reading.invalidCharacters > 0) {
        std::fprintf(stderr, "glyphoria-cli: %s: %d bytes of no %s character read as U+FFFD\n",
                     name.c_str(), reading.invalidCharacters, EncodingName(reading.encoding));
    }
}

}  // namespace

bool ReadArtInput(Converter& converter, const CliOptions& options) {
    const std::string& path = options.artPath;
    const bool read =
        path == kStandardStream
            ? converter.ReadArtStream(STDIN_FILENO, kStandardStream, options.artEncoding)
            : converter.ReadArtFile(path, options.artEncoding);
    if (!read) {
        ReportPictureRefusal(converter);
        return false;
    }
    // Reached only after a successful read, so the notes describe this art and not a refused one.
    if (!options.quiet) NoteReading(converter.LastReading(), path);
    return true;
}

bool RefitArtLines(Converter& converter, const CliOptions& options) {
    // The budget check works on the cells already in the converter, so the art has to be read
    // before this call.
    FittedGrid fitted = FitToLineBudget(converter.Cells(), options);
    // Returning here skips SetCells, so a grid that failed to fit is not handed to the converter.
    if (!fitted.Ok()) {
        std::fprintf(stderr, "glyphoria-cli: %s: %s\n", VisibleText(options.artPath).c_str(),
                     VisibleText(fitted.error).c_str());
        return false;
    }
    if (!options.quiet && !fitted.rechosenLines.empty()) {
        std::string lines;
        // The separator is empty for the first number only: 3 and 7 become "3, 7", and a single 3
        // stays "3", reported with "line" instead of "lines".
        for (const int line : fitted.rechosenLines) {
            lines.append(lines.empty() ? "" : ", ").append(std::to_string(line));
        }
        std::fprintf(stderr, "glyphoria-cli: %s: %s %s chosen anew to fit board %s\n",
                     VisibleText(options.artPath).c_str(),
                     fitted.rechosenLines.size() == 1 ? "line" : "lines", lines.c_str(),
                     options.board.c_str());
    }
    converter.SetCells(std::move(fitted.grid));
    return true;
}

void ReportPictureRefusal(const Converter& converter) {
    std::fprintf(stderr, "glyphoria-cli: %s\n", VisibleText(converter.Error()).c_str());
}

}  // namespace glyphoria
