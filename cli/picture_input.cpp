#include "cli/picture_input.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "cli/bounded_input.h"
#include "cli/cli_options.h"
#include "cli/memory_hints.h"
#include "library/visible_text.h"
#include "res/ui/ui_texts.h"

namespace {

// All of standard input, read in bounded steps: beyond the limit it is refused at once.
PictureInput DecodeStandardInput(const PictureLimits& limits) {
    const BoundedRead read = ReadAllWithin(STDIN_FILENO, kMaxPictureInputBytes);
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

}  // namespace

PictureInput DecodePictureInput(const std::string& path, const PictureLimits& limits) {
    PictureInput input = path != kStandardStream ? PictureInput{DecodePictureFile(path, limits), {}}
                                                 : DecodeStandardInput(limits);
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
                       bool showFit) {
    const PictureResult& result = input.result;
    if (!result.picture || !LoadDecodedPicture(converter, *result.picture)) {
        ReportPictureRefusal(path, input);
        return false;
    }
    const std::string fit = FitDescription(*result.picture);
    if (showFit && !fit.empty()) std::fprintf(stderr, "%s\n", fit.c_str());
    return true;
}

bool LoadPictureInput(CConverter& converter, const std::string& path, bool showFit,
                      const ConversionSettings& settings) {
    // The loader tries the engine's reader first too, so this gives the same picture.
    if (path != kStandardStream && converter.LoadPicture(path)) {
        if (WithinPixelLimit(converter, settings)) return true;
        const PictureLimits& limits = settings.pictureLimits;
        ReportPictureRefusal(path, {{std::nullopt, PictureRefusal::TooLarge},
                                    RefusalReason(PictureRefusal::TooLarge, limits)});
        return false;
    }
    PrepareHeapForPicture();
    return LoadPictureResult(converter, path, DecodePictureInput(path, PictureLimitsFor(settings)),
                             showFit);
}
