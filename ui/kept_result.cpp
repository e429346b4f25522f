#include "ui/kept_result.h"

#include "engine/bmp_writer.h"

namespace glyphoria {

std::string BmpFileBytes(int width, int height, const PixelRaster& raster, int rowPixels) {
    return BmpFileImage(width, height, raster, rowPixels).Bytes();
}

KeptResult KeepResult(const CConverter& converter) {
    const PixelRaster& art = converter.DrawnArt();
    return {converter.AnsiText(),
            BmpFileBytes(converter.m_artWidth, converter.m_artHeight, art, art.Width())};
}

}  // namespace glyphoria
