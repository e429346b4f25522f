// Any bytes as a picture file of any kind: DecodePictureBytes must either refuse them with a
// reason or give a picture fitted inside 800 x 600 whose pixels fill exactly its size; the
// picture must then load into the converter and convert cleanly. Qt's image readers run too
// (uninstrumented, but every byte they hand back is checked here under the sanitizers).
#include <algorithm>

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
    if (picture.width < 1 || picture.width > 800 || picture.height < 1 || picture.height > 600) {
        FuzzFailure("a decoded picture lies outside 800 x 600");
    }
    if (picture.rgb.size() != static_cast<std::size_t>(picture.width) * picture.height * 3) {
        FuzzFailure("a decoded picture's pixels do not match its size");
    }
    if (picture.originalWidth < picture.width || picture.originalHeight < picture.height) {
        FuzzFailure("a decoded picture grew");
    }
}

}  // namespace

}  // namespace glyphoria

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace glyphoria;
    static CConverter& converter = SetUp();
    const PictureResult result = DecodePictureBytes(std::vector<std::uint8_t>(data, data + size));
    if (!result.picture) {
        if (result.refusal == PictureRefusal::None) FuzzFailure("a refusal without a reason");
        return 0;
    }
    CheckPicture(*result.picture);
    if (!LoadDecodedPicture(converter, *result.picture))
        FuzzFailure("a decoded picture did not load");
    // Small rates keep every conversion quick, whatever the picture's size.
    converter.m_xRate = std::min(1.0, 112.0 / converter.m_srcWidth);
    converter.m_yRate = std::min(1.0, 56.0 / converter.m_srcHeight);
    if (!converter.Scale()) FuzzFailure("scaling failed");
    ConvertAndCheck(converter);
    return 0;
}
