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

}  // namespace

bool WriteConvertedPicture(Converter& converter, const CliOptions& options,
                           const PictureTargets& targets) {
    if (converter.ArtWasCut()) NoteCut(options);
    if (!targets.bmpPath.empty() && !converter.WriteArtBmp(targets.bmpPath)) {
        return ReportFailure(converter);
    }
    if (!targets.ansPath.empty() && !WriteText(converter, options, targets.ansPath)) return false;
    if (targets.print) {
        const std::string text = converter.Text(Encoding::Utf8);
        return ReportStandardOutputWrite(WriteStandardOutput(text));
    }
    return true;
}

}  // namespace glyphoria
