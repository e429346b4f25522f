#include "picture/picture_loader.h"

#include <new>
#include <utility>

#include "engine/memory_budget.h"
#include "picture/picture_decoders.h"

namespace glyphoria {

namespace {

PictureResult Decode(const PictureSource& source, const PictureLimits& given) {
    OpenedPicture picture;
    // A stream is held whole, and its bytes count against the budget: no more is read than that,
    // and one that goes beyond it is too large to decode.
    if (Refusal opened = picture.Open(source, given.memoryBudget); !opened.Ok()) {
        const bool beyondBudget =
            opened.Code() == RefusalCode::TooLarge && given.memoryBudget < kMaxPictureFileBytes;
        return beyondBudget ? TooLargeFor(given).At(source.Name()) : opened;
    }
    // What the decoder declares it holds, reserved until the picture is decoded and fitted.
    MemoryBudget::Hold hold(MemoryBudget::Process());
    PictureLimits limits = given;
    limits.reserve = [&hold](std::int64_t bytes) { hold.GrowTo(bytes); };
    for (const PictureDecoder& decoder : PictureDecoders()) {
        if (!decoder.takes(picture)) continue;
        DecodedPicture decoded;
        if (Refusal refusal = decoder.decode(picture, limits, decoded); !refusal.Ok()) {
            return refusal.At(source.Name());
        }
        return decoded;
    }
    return Refusal(RefusalCode::NotAPicture, "not a picture", source.Name());
}

}  // namespace

// Memory the system cannot give refuses the one picture that asked for it; a batch goes on.
PictureResult DecodePicture(const PictureSource& source, const PictureLimits& limits) {
    try {
        return Decode(source, limits);
    } catch (const std::bad_alloc&) {
        return NoMemory().At(source.Name());
    }
}

Refusal LoadDecodedPicture(CConverter& converter, PictureResult decoded, std::string* fit) {
    if (fit != nullptr) fit->clear();
    if (!decoded.picture) {
        if (!decoded.refusal.Ok()) return decoded.refusal;
        return {RefusalCode::NotAPicture, "no picture was decoded"};
    }
    DecodedPicture& picture = *decoded.picture;
    std::string description = FitDescription(picture);
    const int width = picture.Width(), height = picture.Height();
    if (Refusal taken = converter.TakePicture(std::move(picture.pixels), width, height);
        !taken.Ok()) {
        return taken;
    }
    if (fit != nullptr) *fit = std::move(description);
    return {};
}

std::string FitDescription(const DecodedPicture& picture) {
    if (picture.Width() == picture.originalWidth && picture.Height() == picture.originalHeight)
        return {};
    return std::to_string(picture.originalWidth) + "×" + std::to_string(picture.originalHeight) +
           " → " + std::to_string(picture.Width()) + "×" + std::to_string(picture.Height());
}

}  // namespace glyphoria
