#include "cli/conversion.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "cli/standard_output.h"
#include "engine/bmp_writer.h"
#include "io/atomic_file.h"
#include "library/terminal_art.h"
#include "library/visible_text.h"

namespace glyphoria {

namespace {

// Which file failed and why (`path`, when the system gave no reason of its own).
bool ReportWriteFailure(const std::string& path) {
    const FileFailure failure = LastWriteFailure();
    if (failure.error != 0) {
        std::fprintf(stderr, "glyphoria-cli: %s: %s\n", VisibleText(failure.path).c_str(),
                     std::strerror(failure.error));
    } else {
        std::fprintf(stderr, "glyphoria-cli: %s: could not be written\n",
                     VisibleText(path).c_str());
    }
    return false;
}

bool ReportStandardOutputWrite(int error) {
    if (error == 0) return true;
    ReportStandardOutputFailure(error);
    return false;
}

// The art as this terminal (or one like it) shows it.
std::string TerminalText(const CConverter& converter, const CliOptions& options) {
    const AmbiguousWidth width = options.cjkWidth ? AmbiguousWidth::Wide : AmbiguousWidth::Narrow;
    return AnsiForTerminal(converter.AnsiText(), width, options.brightForm);
}

// The text in the chosen encoding: the engine's bytes, or the terminal form of them.
std::string EncodedText(const CConverter& converter, const CliOptions& options) {
    if (options.encoding == TextEncoding::Gbk) return converter.AnsiText();
    return TerminalText(converter, options);
}

bool WriteTextFile(const std::string& path, const std::string& text) {
    AtomicFileWriter file(path);
    if (!file.Open()) return false;
    file.Write(text.data(), text.size());
    return file.Commit();
}

bool WriteText(CConverter& converter, const CliOptions& options, const std::string& path) {
    if (path == kStandardStream) {
        return ReportStandardOutputWrite(WriteStandardOutput(EncodedText(converter, options)));
    }
    const bool written = options.encoding == TextEncoding::Gbk
                             ? converter.WriteAnsi(path)
                             : WriteTextFile(path, EncodedText(converter, options));
    return written || ReportWriteFailure(path);
}

}  // namespace

bool ConvertLoadedPicture(CConverter& converter, const CliOptions& options,
                          const PictureTargets& targets, ProgressLine& progress) {
    const bool converted = ConvertLoaded(converter, options);
    progress.StopBands();
    return WriteConvertedPicture(converter, converted, options, targets);
}

bool WriteConvertedPicture(CConverter& converter, bool converted, const CliOptions& options,
                           const PictureTargets& targets) {
    if (converter.ScaleWasLimited() && !options.quiet) {
        const ScaleLimit& limit = options.scaleLimit;
        std::fprintf(stderr,
                     "glyphoria-cli: the art is cut at %d x %d characters (--scale-limit %dx%d); "
                     "smaller rates keep the whole picture\n",
                     limit.width / kHalfCellWidth, limit.height / kCellHeight, limit.width,
                     limit.height);
    }
    if (!converted) {
        // A failed scale has set the sizes to 0: the message names no size.
        std::fprintf(stderr, "glyphoria-cli: not enough memory for the art\n");
        return false;
    }
    if (!targets.bmpPath.empty() &&
        !WriteBmp(targets.bmpPath, converter.m_artWidth, converter.m_artHeight,
                  converter.m_artRaster, converter.m_artRaster.Width())) {
        return ReportWriteFailure(targets.bmpPath);
    }
    if (!targets.ansPath.empty() && !WriteText(converter, options, targets.ansPath)) return false;
    if (targets.print) {
        return ReportStandardOutputWrite(WriteStandardOutput(TerminalText(converter, options)));
    }
    return true;
}

}  // namespace glyphoria
