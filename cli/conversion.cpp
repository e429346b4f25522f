#include "conversion.h"

#include <cstdio>
#include <filesystem>

#include "standard_output.h"

namespace glyphoria {

namespace {

bool ReportStandardOutputWrite(int error) {
    if (error == 0) return true;
    ReportStandardOutputFailure(error);
    return false;
}

Encoding ChosenEncoding(const CliOptions& options) {
    if (!options.board.empty()) return Encoding::Board;
    return options.encoding == TextEncoding::Gbk ? Encoding::Gbk : Encoding::Utf8;
}

bool ReportFailure(const Converter& converter) {
    std::fprintf(stderr, "glyphoria-cli: %s\n", VisibleText(converter.Error()).c_str());
    return false;
}

bool WriteText(Converter& converter, const CliOptions& options, const std::string& path) {
    if (path == kStandardStream) {
        const std::string text = converter.Text(ChosenEncoding(options));
        return ReportStandardOutputWrite(WriteStandardOutput(text));
    }
    return converter.WriteText(path, ChosenEncoding(options)) || ReportFailure(converter);
}

void NoteCut(const CliOptions& options) {
    if (options.quiet) return;
    const ScaleLimit& limit = options.scaleLimit;
    std::fprintf(stderr,
                 "glyphoria-cli: the art is cut at %d x %d characters (--scale-limit %dx%d); "
                 "smaller rates keep the whole picture\n",
                 limit.width / 7, limit.height / 14, limit.width, limit.height);
}

// The first frame of an animation is converted unless another is asked for: say so then.
void NoteFrames(const Converter& converter, const CliOptions& options, const std::string& path) {
    if (options.quiet || converter.Frames() < 2 || options.frame != 0) return;
    std::fprintf(stderr,
                 "glyphoria-cli: %s: an animated GIF of %d frames; converting frame 1 "
                 "(--frame N picks another)\n",
                 VisibleText(path).c_str(), converter.Frames());
}

}  // namespace

bool WriteConvertedPicture(Converter& converter, const CliOptions& options,
                           const std::string& picture, const PictureTargets& targets) {
    NoteFrames(converter, options, picture);
    if (converter.ArtWasCut()) NoteCut(options);
    if (!targets.bmpPath.empty() && !converter.WriteArtBmp(targets.bmpPath)) {
        return ReportFailure(converter);
    }
    if (!targets.pngPath.empty() && !converter.WriteArtPng(targets.pngPath)) {
        return ReportFailure(converter);
    }
    if (!targets.htmlPath.empty()) {
        const std::string title = picture == kStandardStream
                                      ? "stdin"
                                      : std::filesystem::path(picture).filename().string();
        if (!converter.WriteHtml(targets.htmlPath, VisibleText(title))) {
            return ReportFailure(converter);
        }
    }
    if (!targets.ansPath.empty() && !WriteText(converter, options, targets.ansPath)) return false;
    if (targets.print) {
        const std::string text = converter.Text(Encoding::Utf8);
        return ReportStandardOutputWrite(WriteStandardOutput(text));
    }
    return true;
}

}  // namespace glyphoria
