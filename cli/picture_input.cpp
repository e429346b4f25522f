#include "cli/picture_input.h"

#include <unistd.h>

#include <cstdio>

#include "cli/memory_hints.h"
#include "library/visible_text.h"

namespace glyphoria {

namespace {

PictureSource SourceFor(const std::string& path) {
    if (path == kStandardStream) return PictureSource::Stream(STDIN_FILENO, kStandardStream);
    return PictureSource::File(path, PictureSource::Pipes::ReadAsStream);
}

// On the thread that converts the picture: its heap is prepared once the picture is more than a
// BMP file the engine reads.
PictureSource PreparedSourceFor(const std::string& path) {
    PictureSource source = SourceFor(path);
    source.WithPreparation(PrepareHeapForPicture);
    return source;
}

// The first frame of an animation is converted unless another is asked for: say so then.
void NoteFrames(const std::string& path, const DecodedPicture& picture, const CliOptions& options) {
    if (options.quiet || picture.frames < 2 || options.pictureLimits.frame != 0) return;
    std::fprintf(stderr,
                 "glyphoria-cli: %s: an animated GIF of %d frames; converting frame 1 "
                 "(--frame N picks another)\n",
                 VisibleText(path).c_str(), picture.frames);
}

}  // namespace

PictureInput DecodePictureInput(const std::string& path, const PictureLimits& limits) {
    return {DecodePicture(SourceFor(path), limits)};
}

void ReportPictureRefusal(const std::string& path, const PictureInput& input) {
    const Refusal& refusal = input.result.refusal;
    const std::string reason = refusal.Ok() ? "no picture was decoded" : refusal.Reason();
    std::fprintf(stderr, "glyphoria-cli: %s: %s\n", VisibleText(path).c_str(), reason.c_str());
}

bool LoadPictureInput(CConverter& converter, const std::string& path, ProgressLine& progress,
                      const CliOptions& options) {
    PictureInput input = {DecodePicture(PreparedSourceFor(path), PictureLimitsFor(options))};
    if (input.result.picture) NoteFrames(path, *input.result.picture, options);
    std::string fit;
    const Refusal loaded = LoadDecodedPicture(converter, std::move(input.result), &fit);
    if (!loaded.Ok()) {
        ReportPictureRefusal(path, {loaded});
        return false;
    }
    if (!fit.empty()) progress.Show(fit);
    return true;
}

}  // namespace glyphoria
