#include "ui/desktop_conversion.h"

#include "engine/bmp_writer.h"

namespace glyphoria {

bool ConvertToWorkingFiles(CConverter& converter, const ConversionSettings& settings,
                           const std::string& ansPath, const std::string& bmpPath) {
    if (!PrepareConversion(converter, settings, "").empty()) return false;
    if (!ConvertLoaded(converter, settings)) return false;
    const PixelRaster& art = converter.DrawnArt();
    return WriteBmp(bmpPath, converter.m_artWidth, converter.m_artHeight, art, art.Width()) &&
           converter.WriteAnsi(ansPath);
}

bool ScaleForGrid(CConverter& converter, const ConversionSettings& settings) {
    // Refused colours leave the converter as it was, with the desktop's scale limit, which the
    // converter has from its start.
    PrepareConversion(converter, settings, "");
    return ScaleLoaded(converter, settings);
}

}  // namespace glyphoria
