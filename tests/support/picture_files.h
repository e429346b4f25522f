// Picture files for the picture tests, made at test time: with ImageMagick, or byte by byte
// where a file must say something no tool writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture/picture_loader.h"

namespace glyphoria {

// Runs ImageMagick with `args` (an argument list, no shell); a failure fails the test.
void Convert(const std::vector<std::string>& args);

// ImageMagick writes `source` as `target` ("FORMAT:name") with the given options; the path.
std::string MakeWithImageMagick(const std::string& source, std::vector<std::string> options,
                                const std::string& target);

// Appends a PNG chunk of `type` holding `data`, with its length and checksum.
void PushPngChunk(std::vector<std::uint8_t>& bytes, const char* type,
                  const std::vector<std::uint8_t>& data);

// The PNG signature and a header chunk declaring an 8-bit RGB `width` x `height` picture.
std::vector<std::uint8_t> PngStart(std::uint32_t width, std::uint32_t height);

// A well-formed PNG start declaring `width` x `height`: header chunk, the first bytes of image
// data, end chunk. Decoding it in full would need `width` x `height` x 4 bytes.
std::vector<std::uint8_t> PngDeclaring(std::uint32_t width, std::uint32_t height);

// The picture door for the file at `path`, and for bytes in memory.
PictureResult DecodedFile(const std::string& path, const PictureLimits& limits = {});
PictureResult DecodedBytes(const std::vector<std::uint8_t>& bytes,
                           const PictureLimits& limits = {});

// A decoded picture's pixels as top-down red, green, blue, as the decoders give them.
std::vector<std::uint8_t> RgbOf(const DecodedPicture& picture);

}  // namespace glyphoria
