#include "cli/picture_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/bounded_input.h"
#include "cli/cli_options.h"
#include "cli/memory_hints.h"
#include "library/visible_text.h"
#include "res/ui/ui_texts.h"

namespace {

// A stream (standard input, a pipe) read whole in bounded steps: beyond the limit it is refused
// at once.
PictureInput DecodeStream(int descriptor, const PictureLimits& limits) {
    const BoundedRead read = ReadAllWithin(descriptor, kMaxPictureInputBytes);
    switch (read.status) {
        case BoundedReadStatus::Complete:
            return {DecodePictureBytes(read.bytes, limits), {}};
        case BoundedReadStatus::TooLarge:
            return {{std::nullopt, PictureRefusal::Unsupported},
                    "too large: more than " + std::to_string(kMaxPictureInputBytes) + " bytes"};
        case BoundedReadStatus::Failed:
            break;
    }
    return {{std::nullopt, PictureRefusal::Damaged}, std::strerror(read.error)};
}

// Whether `path` leads to a pipe, which is read as a stream rather than refused as not a file.
bool IsPipe(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

PictureInput DecodePipe(const std::string& path, const PictureLimits& limits) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return {{std::nullopt, PictureRefusal::Damaged}, std::strerror(errno)};
    PictureInput input = DecodeStream(descriptor, limits);
    ::close(descriptor);
    return input;
}

PictureInput DecodeAny(const std::string& path, const PictureLimits& limits) {
    if (path == kStandardStream) return DecodeStream(STDIN_FILENO, limits);
    if (IsPipe(path)) return DecodePipe(path, limits);
    return {DecodePictureFile(path, limits), {}};
}

}  // namespace

PictureInput DecodePictureInput(const std::string& path, const PictureLimits& limits) {
    PictureInput input = DecodeAny(path, limits);
    if (!input.result.picture && input.reason.empty()) {
        input.reason = RefusalReason(input.result.refusal, limits);
    }
    return input;
}

void ReportPictureRefusal(const std::string& path, const PictureInput& input) {
    const char* reason =
        input.reason.empty() ? RefusalReason(input.result.refusal) : input.reason.c_str();
    std::fprintf(stderr, "%s\nglyphoria-cli: %s: %s\n", texts::kLoadFailed,
                 VisibleText(path).c_str(), reason);
}

bool LoadPictureResult(CConverter& converter, const std::string& path, const PictureInput& input,
                       ProgressLine& progress) {
    const PictureResult& result = input.result;
    if (!result.picture || !LoadDecodedPicture(converter, *result.picture)) {
        ReportPictureRefusal(path, input);
        return false;
    }
    const std::string fit = FitDescription(*result.picture);
    if (!fit.empty()) progress.Show(fit);
    return true;
}

bool LoadPictureInput(CConverter& converter, const std::string& path, ProgressLine& progress,
                      const ConversionSettings& settings) {
    // The loader tries the engine's reader first too, so this gives the same picture. A pipe is
    // read once, as a stream.
    if (path != kStandardStream && !IsPipe(path) && converter.LoadPicture(path)) {
        if (WithinPixelLimit(converter, settings)) return true;
        const PictureLimits& limits = settings.pictureLimits;
        ReportPictureRefusal(path, {{std::nullopt, PictureRefusal::TooLarge},
                                    RefusalReason(PictureRefusal::TooLarge, limits)});
        return false;
    }
    PrepareHeapForPicture();
    return LoadPictureResult(converter, path, DecodePictureInput(path, PictureLimitsFor(settings)),
                             progress);
}
