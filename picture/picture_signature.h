// Recognising picture files by their first bytes, to tell "a picture of a kind we cannot read"
// from "not a picture at all".
#pragma once

#include <cstddef>
#include <cstdint>

namespace glyphoria {

// The kind of picture the bytes start like, named as Qt's image readers name their formats
// ("jpeg", "png", "webp", ...), or null when they start like no widely used picture kind.
// Kinds Qt has no reader for here are named too ("heif", "jxl", "psd", "qoi").
const char* PictureKind(const std::uint8_t* bytes, std::size_t size);

// True when the bytes start like a picture file of a widely used kind.
bool LooksLikePicture(const std::uint8_t* bytes, std::size_t size);

}  // namespace glyphoria
