#include "cli/conversion.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "cli/standard_output.h"
#include "engine/bmp_writer.h"
#include "io/atomic_file.h"
#include "library/terminal_art.h"
#include "library/visible_text.h"

namespace glyphoria {

namespace {

// Which file failed and why: the refusal names the file and the system's reason.
bool ReportWriteFailure(const Refusal& failure) {
    std::fprintf(stderr, "glyphoria-cli: %s: %s\n", VisibleText(failure.Path()).c_str(),
                 failure.Reason().c_str());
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

// The text through the atomic writer, in either encoding (the GBK text is the engine's bytes,
// as WriteAnsi writes them), so that a refusal comes back with its reason.
Refusal WriteTextFile(const std::string& path, const std::string& text) {
    AtomicFileWriter file(path);
    if (Refusal opened = file.Open(); !opened.Ok()) return opened;
    file.Write(text.data(), text.size());
    return file.Commit();
}

bool WriteText(CConverter& converter, const CliOptions& options, const std::string& path) {
    if (path == kStandardStream) {
        return ReportStandardOutputWrite(WriteStandardOutput(EncodedText(converter, options)));
    }
    const Refusal written = WriteTextFile(path, EncodedText(converter, options));
    return written.Ok() || ReportWriteFailure(written);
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
    if (!targets.bmpPath.empty()) {
        const Refusal written =
            WriteBmp(targets.bmpPath, converter.m_artWidth, converter.m_artHeight,
                     converter.m_artRaster, converter.m_artRaster.Width());
        if (!written.Ok()) return ReportWriteFailure(written);
    }
    if (!targets.ansPath.empty() && !WriteText(converter, options, targets.ansPath)) return false;
    if (targets.print) {
        return ReportStandardOutputWrite(WriteStandardOutput(TerminalText(converter, options)));
    }
    return true;
}

}  // namespace glyphoria
