#include "conversion.h"

#include <cstdio>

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

// The files of the art, replaced together; standard output is no file and is written after.
bool WriteFiles(Converter& converter, const CliOptions& options, const PictureTargets& targets) {
    ArtFiles files;
    if (targets.ansPath != kStandardStream) files.textPath = targets.ansPath;
    files.textEncoding = ChosenEncoding(options);
    files.bmpPath = targets.bmpPath;
    files.pngPath = targets.pngPath;
    return converter.WriteFiles(files) || ReportFailure(converter);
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
    if (!WriteFiles(converter, options, targets)) return false;
    if (targets.ansPath == kStandardStream) {
        const std::string text = converter.Text(ChosenEncoding(options));
        if (!ReportStandardOutputWrite(WriteStandardOutput(text))) return false;
    }
    if (targets.print) {
        const std::string text = converter.Text(Encoding::Utf8);
        return ReportStandardOutputWrite(WriteStandardOutput(text));
    }
    return true;
}

}  // namespace glyphoria
