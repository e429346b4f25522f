// What a picture file declares about itself, read from its headers before any decoder sees it:
// the canvas it asks for, and whether its data is all there. Decoders are handed only files
// whose data is whole, so none of them completes a cut picture with invented pixels, and the
// canvas is checked against the limits before anything is allocated for it.
//
// Read here: BMP (every kind: uncompressed rows, RLE streams), PNG (every chunk), GIF (the
// logical screen, every frame up to the one to decode, and how many frames there are), WebP
// (the canvas and the RIFF container), TIFF (the first directory, its strips or tiles), the
// portable any-maps (the header; the rows of the binary kinds). JPEG is left to libjpeg, which
// reports both itself. Nothing is allocated, whatever the file declares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "picture/picture_fit.h"

namespace glyphoria {

struct DeclaredPicture {
    // The whole canvas the headers declare; 0 x 0 when not read here. Sides beyond INT_MAX
    // are given as INT_MAX.
    PictureSize canvas;
    // False when the file ends before the data its headers describe, and then what is missing
    // ("a chunk claims more bytes than the file holds").
    bool whole = true;
    const char* damage = nullptr;
    // The frames the file holds: more than one for an animated GIF, one for every other kind.
    int frames = 1;
    // What decoding it holds, where the kind says more than the decoder's own figure (0): bytes
    // for each pixel of the canvas (an animation keeps its canvas twice or more, 16-bit samples
    // take twice the room), and bytes beside the canvas (a TIFF's largest strip or tile).
    int bytesPerPixel = 0;
    std::int64_t bytesBeside = 0;
};

// Gives `length` bytes of a file from `offset`; false when it cannot (the file ends first, a read
// fails). Decoders that read as they go take their picture this way, without holding it.
using ReadBytesAt =
    std::function<bool(std::uint64_t offset, std::uint8_t* out, std::size_t length)>;

// The declared PNG of `size` bytes, reading only the frame of each chunk from `read`.
DeclaredPicture ReadDeclaredPng(const ReadBytesAt& read, std::uint64_t size);

// Reads the headers; of an animated GIF, every frame up to `frame` (1-based) must be whole,
// since a frame is laid over the ones before it.
DeclaredPicture ReadDeclaredPicture(const std::uint8_t* bytes, std::size_t size, int frame = 1);

}  // namespace glyphoria
