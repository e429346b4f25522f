// The Qt side of picture decoding, kept in a library of its own (libglyphoria_qtdecode.so) so that
// a program that only meets BMP files never loads Qt. This header is Qt-free: it names the one
// entry point that the loader looks up in the library.
#pragma once

#include <cstddef>
#include <cstdint>

#include "picture/decoded_picture.h"
#include "picture/picture_limits.h"

namespace glyphoria {

// Decodes `size` bytes of any picture kind Qt's image readers know (PNG, JPEG, WebP, GIF first
// frame, TIFF, every BMP kind, PPM, ...) into `out` as top-down RGB fitted inside 800 x 600:
// orientation tags applied, transparency laid over the limits' background (white unless asked);
// large JPEG files are shrunk while decoding, never below their fitted size. Within `limits`: a
// declared size beyond them is refused as TooLarge before decoding, and Qt allocates no more than
// the budget. Memory the system cannot give is a NoMemory refusal. The caller hands over only whole
// files (see declared_picture.h): Qt's readers complete some cut pictures. Returns the
// PictureRefusal as int (0 = decoded). Safe to call from any one thread at a time; needs no
// application object.
extern "C" int GlyphoriaQtDecode(const std::uint8_t* bytes, std::size_t size,
                                 const PictureLimits* limits, DecodedPicture* out);

using QtDecodeFunction = int (*)(const std::uint8_t* bytes, std::size_t size,
                                 const PictureLimits* limits, DecodedPicture* out);

// Qt holds a decoded picture in at most 4 bytes a pixel (8-bit formats); deeper ones are bounded
// by the allocation limit.
inline constexpr int kQtBytesPerPixel = 4;

inline constexpr char kQtDecodeSymbol[] = "GlyphoriaQtDecode";
inline constexpr char kQtDecodeLibrary[] = "libglyphoria_qtdecode.so";

}  // namespace glyphoria
