// Any bytes as a picture file of any kind: DecodePicture must either refuse them with a reason
// or give a picture fitted inside 800 x 600 whose pixels fill exactly its size; the picture must
// then load into the converter and convert cleanly. Of an animation the last frame is decoded
// too. Qt's image readers run as well (uninstrumented, but every byte they hand back is checked
// here under the sanitizers).
#include <algorithm>
#include <span>

#include "fuzz/fuzz_support.h"
#include "picture/picture_loader.h"
#include "picture/qt_decoder_link.h"

namespace glyphoria {

namespace {

constexpr char kSmallCharset[] = "#o.\xA8\x80";

CConverter& SetUp() {
    SetQtDecoder(&GlyphoriaQtDecode);
    CConverter& converter = FuzzConverter();
    converter.ParseCharset(kSmallCharset);
    return converter;
}

void CheckPicture(const DecodedPicture& picture) {
    if (picture.Width() < 1 || picture.Width() > 800 || picture.Height() < 1 ||
        picture.Height() > 600) {
        FuzzFailure("a decoded picture lies outside 800 x 600");
    }
    if (picture.pixels.bytes.size() !=
        static_cast<std::size_t>(picture.Width()) * picture.Height() * 3) {
        FuzzFailure("a decoded picture's pixels do not match its size");
    }
    if (picture.originalWidth < picture.Width() || picture.originalHeight < picture.Height()) {
        FuzzFailure("a decoded picture grew");
    }
    if (picture.frame < 1 || picture.frame > picture.frames) {
        FuzzFailure("a decoded frame the picture does not have");
    }
}

// The door's answer, checked: a picture within its limits, or a refusal with a reason.
PictureResult Decoded(std::span<const std::uint8_t> bytes, int frame) {
    PictureLimits limits;
    limits.frame = frame;
    PictureResult result = DecodePicture(PictureSource::Bytes(bytes), limits);
    if (result.picture) {
        CheckPicture(*result.picture);
    } else if (result.refusal.Ok() || result.refusal.Reason().empty()) {
        FuzzFailure("a refusal without a reason");
    }
    return result;
}

}  // namespace

}  // namespace glyphoria

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace glyphoria;
    static CConverter& converter = SetUp();
    const std::span<const std::uint8_t> bytes(data, size);
    PictureResult result = Decoded(bytes, 0);
    if (!result.picture) return 0;
    // The last frame the count names is there: it decodes, or is refused for its own damage.
    const int frames = result.picture->frames;
    if (frames > 1 && Decoded(bytes, frames).refusal.Code() == RefusalCode::NoSuchFrame) {
        FuzzFailure("a frame the picture's count includes is missing");
    }
    if (!LoadDecodedPicture(converter, std::move(result))) {
        FuzzFailure("a decoded picture did not load");
    }
    // Small rates keep every conversion quick, whatever the picture's size.
    converter.m_xRate = std::min(1.0, 112.0 / converter.m_srcWidth);
    converter.m_yRate = std::min(1.0, 56.0 / converter.m_srcHeight);
    if (!converter.Scale()) FuzzFailure("scaling failed");
    ConvertAndCheck(converter);
    return 0;
}
