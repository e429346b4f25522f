// A window's own result of its last successful GO, kept in memory: the bytes of "ascii.ans" and
// "ascii.bmp" exactly as that GO wrote them. COPY, Fterm COPY and the two Save commands use it,
// so that another window's GO, which writes the same working files, cannot hand over its art.
#pragma once

#include <string>

#include "engine/converter.h"

namespace glyphoria {

struct KeptResult {
    std::string ansBytes;
    std::string bmpBytes;
};

// The result of `converter` right after GO has written its files: its text and its art picture as
// the files hold them.
KeptResult KeepResult(const CConverter& converter);

// The bytes WriteBmp writes for the top-left width x height rectangle of a raster whose rows are
// `rowPixels` wide.
std::string BmpFileBytes(int width, int height, const PixelRaster& raster, int rowPixels);

}  // namespace glyphoria
