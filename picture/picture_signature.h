// Recognising picture files by their first bytes, to tell "a picture of a kind we cannot read"
// from "not a picture at all".
#pragma once

#include <cstddef>
#include <cstdint>

// True when the bytes start like a picture file of a widely used kind (BMP, PNG, JPEG, GIF,
// WebP, TIFF, PNM, HEIF/AVIF, JPEG XL, Photoshop, ICO, QOI).
bool LooksLikePicture(const std::uint8_t* bytes, std::size_t size);
