// How many pixels the LZW data of a GIF frame decodes to, found without decoding a pixel: only
// the length of the string each code stands for is kept. A frame whose data ends before its
// last pixel would be completed with the background by a decoder.
#pragma once

#include <cstddef>
#include <cstdint>

#include "picture/byte_reader.h"

namespace glyphoria {

// The pixels the data sub-blocks from `firstBlock` decode to with the given minimum code size,
// counted up to `needed` (counting stops there); 0 for a code size GIF does not allow.
std::uint64_t GifPixelCount(const ByteReader& file, std::size_t firstBlock, int minCodeSize,
                            std::uint64_t needed);

}  // namespace glyphoria
