/*
 * Encodes the top-left rectangle of a raster as a PNG in memory. PngFileBytes owns the libpng
 * structs, row buffer and output string. Encode drives the write calls, whose output libpng passes
 * to Append.
 */
#include "picture/png_encoder.h"

#include <png.h>

#include <csetjmp>
#include <vector>

namespace glyphoria {

namespace {

void Append(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), size);
}

void Flush(png_structp) {}

// Writes every row as red, green, blue; false when libpng gave up (it returns by longjmp).
bool Encode(png_structp png, png_infop info, int width, int height, const PixelRaster& raster,
            std::vector<png_byte>& row) {
    // A libpng error returns here by longjmp, which runs no destructors, so the row vector lives
    // in the caller.
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int r = 0; r < height; ++r) {
        const std::uint8_t* bgr = raster.Row(r);
        for (int c = 0; c < width; ++c) {
            // The raster stores blue first: bytes 10, 20, 30 become 30, 20, 10.
            row[3 * c] = bgr[3 * c + 2];
            row[3 * c + 1] = bgr[3 * c + 1];
            row[3 * c + 2] = bgr[3 * c];
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

std::string PngFileBytes(int width, int height, const PixelRaster& raster) {
    // A rectangle reaching past the raster also gives an empty string, not a clipped picture.
    if (width <= 0 || height <= 0 || width > raster.Width() || height > raster.Height()) return {};
    std::string bytes;
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return {};
    png_infop info = png_create_info_struct(png);
    bool written = false;
    if (info != nullptr) {
        png_set_write_fn(png, &bytes, Append, Flush);
        written = Encode(png, info, width, height, raster, row);
    }
    png_destroy_write_struct(&png, &info);
    // Bytes appended before an error are dropped, so a partial file is not returned.
    return written ? bytes : std::string();
}

}  // namespace glyphoria
