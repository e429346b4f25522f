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

namespace glyphoria {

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
    std::fprintf(stderr, "glyphoria-cli: %s: %s\n", VisibleText(path).c_str(), reason);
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
    const PictureLimits limits = PictureLimitsFor(settings);
    // Standard input and pipes are read once, as streams; files go through the loader's one
    // entry, which reads a BMP file of the engine's kind straight into the converter.
    if (path == kStandardStream || IsPipe(path)) {
        PrepareHeapForPicture();
        return LoadPictureResult(converter, path, DecodePictureInput(path, limits), progress);
    }
    std::string fit;
    const PictureRefusal refusal =
        LoadPictureFile(converter, path, fit, limits, PrepareHeapForPicture);
    if (refusal != PictureRefusal::None) {
        PictureInput refused;
        refused.result.refusal = refusal;
        refused.reason = RefusalReason(refusal, limits);
        ReportPictureRefusal(path, refused);
        return false;
    }
    if (!fit.empty()) progress.Show(fit);
    return true;
}

}  // namespace glyphoria
