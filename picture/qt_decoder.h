// The Qt side of picture decoding, kept in a library of its own (libglyphoria_qtdecode.so) so that
// a program that only meets BMP files never loads Qt. This header is Qt-free: it names the one
// entry point that the loader looks up in the library.
#pragma once

#include <cstddef>
#include <cstdint>

#include "picture/decoded_picture.h"

// Decodes `size` bytes of any picture kind Qt's image readers know (PNG, JPEG, WebP, GIF first
// frame, TIFF, every BMP kind, PPM, ...) into `out` as top-down RGB: orientation tags applied,
// transparency laid over white. Large JPEG files are shrunk while decoding, never below their
// fitted size; everything else comes at its own size (the caller fits it). Memory is capped:
// a picture that would need more is refused as Unsupported. Returns the PictureRefusal as int
// (0 = decoded). Safe to call from any one thread at a time; needs no application object.
extern "C" int GlyphoriaQtDecode(const std::uint8_t* bytes, std::size_t size, DecodedPicture* out);

using QtDecodeFunction = int (*)(const std::uint8_t* bytes, std::size_t size, DecodedPicture* out);

inline constexpr char kQtDecodeSymbol[] = "GlyphoriaQtDecode";
inline constexpr char kQtDecodeLibrary[] = "libglyphoria_qtdecode.so";
