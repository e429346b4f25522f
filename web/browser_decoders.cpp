// The picture door's decoders in the browser (picture_decoders.h): the engine's own BMP reader,
// exactly as in the native library, then one row for every other picture kind, which checks the
// headers against the limits as the native decoders do and leaves the decoding to the browser:
// the page decodes such a picture itself and hands its pixels to Converter::ConvertRgb.
#include "web/browser_decoders.h"

#include <cctype>
#include <string>

#include "picture/declared_picture.h"
#include "picture/own_bmp_decoder.h"
#include "picture/picture_decoders.h"
#include "picture/picture_signature.h"
#include "picture/qt_decoder.h"

namespace glyphoria {

namespace {

bool g_leftToBrowser = false;

bool TakesAnything(OpenedPicture&) {
    return true;
}

std::string KindName(std::span<const std::uint8_t> bytes) {
    const char* kind = PictureKind(bytes.data(), bytes.size());
    std::string name = kind != nullptr ? kind : "picture";
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// Refuses what the native decoders refuse before decoding (no picture, a canvas beyond the
// limits, data that ends early); anything else is marked for the browser.
Refusal LeaveToBrowser(OpenedPicture& picture, const PictureLimits& limits, DecodedPicture&) {
    std::span<const std::uint8_t> bytes;
    if (Refusal read = picture.Bytes(bytes); !read.Ok()) return read;
    if (!LooksLikePicture(bytes.data(), bytes.size())) {
        return {RefusalCode::NotAPicture, "not a picture"};
    }
    const DeclaredPicture declared =
        ReadDeclaredPicture(bytes.data(), bytes.size(), limits.Frame());
    // Bytes a pixel takes while decoding, as the native decoder of the kind counts them: libpng
    // shrinks rows as it reads, Qt holds the canvas (twice for a later frame of a GIF).
    const int bytesPerPixel = KindName(bytes) == "PNG" ? 1 : QtBytesPerPixel(limits.Frame());
    if (Refusal fits = CheckDeclaredSize(declared.canvas, bytesPerPixel, limits); !fits.Ok()) {
        return fits;
    }
    if (!declared.whole) {
        return {RefusalCode::Damaged, "damaged " + KindName(bytes) + ": " + declared.damage};
    }
    if (Refusal frame = CheckFrame(declared.frames, limits); !frame.Ok()) return frame;
    g_leftToBrowser = true;
    return {RefusalCode::Unsupported, "decoded by the browser"};
}

}  // namespace

std::span<const PictureDecoder> PictureDecoders() {
    static const PictureDecoder decoders[] = {
        OwnBmpDecoder(),
        {"the browser", TakesAnything, LeaveToBrowser},
    };
    return decoders;
}

void ForgetBrowserDecoding() {
    g_leftToBrowser = false;
}

bool LeftToBrowser() {
    return g_leftToBrowser;
}

std::string PictureKindName(std::span<const std::uint8_t> bytes) {
    return KindName(bytes);
}

}  // namespace glyphoria
