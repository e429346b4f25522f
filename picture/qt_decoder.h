// The Qt side of picture decoding, kept in a library of its own (libglyphoria_qtdecode.so) so that
// a program that only meets BMP files never loads Qt. This header is Qt-free: it names the one
// entry point that the loader looks up in the library.
#pragma once

#include <cstddef>
#include <cstdint>

#include "io/refusal.h"
#include "picture/picture_limits.h"
#include "picture/rgb_picture.h"

namespace glyphoria {

// Decodes `size` bytes of any picture kind Qt's image readers know (PNG, JPEG, WebP, GIF, TIFF,
// every BMP kind, PPM, ...) into `out` as top-down RGB fitted inside 800 x 600: orientation tags
// applied, transparency laid over the limits' background (white unless asked); large JPEG files
// are shrunk while decoding, never below their fitted size. Of an animation it decodes the
// limits' frame, jumping to it where the format allows and reading the frames before it
// otherwise. Within `limits`: a declared size beyond them is refused as TooLarge before decoding,
// and Qt allocates no more than the budget. Memory the system cannot give is a NoMemory refusal.
// The caller hands over only whole files (see declared_picture.h): Qt's readers complete some cut
// pictures. Sets `refusal` (Ok when decoded). Safe to call from any one thread at a time; needs no
// application object.
extern "C" void GlyphoriaQtDecode(const std::uint8_t* bytes, std::size_t size,
                                  const PictureLimits* limits, RgbPicture* out, Refusal* refusal);

using QtDecodeFunction = void (*)(const std::uint8_t* bytes, std::size_t size,
                                  const PictureLimits* limits, RgbPicture* out, Refusal* refusal);

// Qt holds a decoded picture in at most 4 bytes a pixel (8-bit formats); deeper ones are bounded
// by the allocation limit. A later frame of an animation is laid over the ones before it, and
// Qt then holds the canvas twice.
inline constexpr int kQtBytesPerPixel = 4;
inline constexpr int QtBytesPerPixel(int frame) {
    return frame > 1 ? 2 * kQtBytesPerPixel : kQtBytesPerPixel;
}

// Rows are turned into red, green, blue this many at a time, in 4 bytes a pixel at most.
inline constexpr int kQtStripRows = 64;
inline constexpr std::int64_t QtStripBytes(int width) {
    return std::int64_t{width} * kQtStripRows * kQtBytesPerPixel;
}

inline constexpr char kQtDecodeSymbol[] = "GlyphoriaQtDecode";
inline constexpr char kQtDecodeLibrary[] = "libglyphoria_qtdecode.so";

}  // namespace glyphoria
