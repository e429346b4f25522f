// Reads uncompressed BMP files of 1, 4, 8 or 24 bits per pixel into a raster.
//
// The reader honours the pixel-data offset, the info-header size (the palette starts right after
// the info header; headers shorter than 40 bytes are refused) and the palette count; it reads
// bottom-up and top-down files. Everything is checked before the first pixel is written, so a
// refused file leaves the target raster and the caller's sizes exactly as they were. A pixel
// whose palette index lies beyond the file's palette reads as black.
// Only regular files are read; anything else (FIFO, device, directory) is refused without
// blocking. Every refusal says what was wrong ("pixel data ends early: 30 of 240 bytes"); those
// of the functions taking a path name the path.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/raster.h"
#include "io/refusal.h"

namespace glyphoria {

// A file's palette, red, green, blue; entries the file lacks are black.
using BmpPalette = std::array<std::array<std::uint8_t, 3>, 256>;

// Where a file's pixel rows are and how to decode them; filled by ReadBmpHeaders. Each read has
// its own, so reads on several threads never meet.
struct BmpLayout {
    int depth = 0;                // 1, 4, 8 or 24
    int width = 0;                // at least 1
    int height = 0;               // number of rows, at least 1
    bool topDown = false;         // first stored row is the top row
    std::int64_t rowLength = 0;   // stored row length in bytes, padding included
    std::int64_t pixelBytes = 0;  // bytes from the first row to the last pixel of the last row
    std::int64_t pixelStart = 0;  // file offset of the first row
    BmpPalette palette{};         // for depths 1, 4 and 8
};

// biWidth and biHeight as the file states them; refused when the headers cannot be read.
Refusal ProbeBmpSize(const std::string& path, int& width, int& height);

// The refusal of a picture of `width` x `height` pixels as the headers state them (a negative
// height: rows stored top-down) that the reader does not take: a width below 1, a height of 0,
// or more than 800 x 600. Ok for every size it takes.
Refusal CheckBmpSize(std::int64_t width, std::int64_t height);

// Reads the picture into rows of `rowPixels` pixels of `target`. On success width and height
// hold the picture's size (height positive, whatever the row order in the file).
Refusal ReadBmp(const std::string& path, int& width, int& height, PixelRaster& target,
                int rowPixels, OnReadFailure onFailure = OnReadFailure::KeepRaster);
// The same for a file that is already open (also a memory stream), read from its start.
Refusal ReadBmpStream(std::FILE* file, int& width, int& height, PixelRaster& target, int rowPixels,
                      OnReadFailure onFailure = OnReadFailure::KeepRaster);
// The same into `picture`, which is made the picture's size first (its rows exactly the
// picture's width); a refusal may leave it resized, with any content.
Refusal ReadBmpPicture(std::FILE* file, PixelRaster& picture, int& width, int& height);

// True when the file, read from its start, is a BMP of a kind this reader reads (uncompressed,
// 1, 4, 8 or 24 bits, an info header of 40 bytes or more, within 800 x 600). ReadBmpStream
// refuses such a file only when it is damaged; BMP files of other kinds are for other decoders.
bool IsOwnBmpKind(std::FILE* file);

// Parses and checks the headers (sizes beyond the 800 x 600 raster are refused), reads the
// palette into the layout, checks that the file holds every pixel row and leaves the file at
// the first row.
Refusal ReadBmpHeaders(std::FILE* file, BmpLayout& layout);

// Decodes one stored row of `width` pixels into blue, green, red triples at `targetRow`.
void DecodeBmpRow(const std::uint8_t* storedRow, std::uint8_t* targetRow, const BmpLayout& layout);

}  // namespace glyphoria
