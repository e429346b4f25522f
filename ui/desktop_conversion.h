// The desktop program's conversions on the library's one route: PrepareConversion gives the
// converter the settings that do not depend on the picture, ConvertLoaded scales and converts
// with the settings' rates, offsets and colours. GO, the live preview, the grid view and the
// loading of a picture all reach the converter this way, from one ConversionSettings value.
#pragma once

#include <string>

#include "library/conversion_settings.h"

namespace glyphoria {

// GO's conversion: the loaded picture converted with `settings`, then written as the picture
// file and the text file, in that order. False when the settings are refused, memory ran out or
// a file could not be written (a failed write keeps the file that was there).
bool ConvertToWorkingFiles(CConverter& converter, const ConversionSettings& settings,
                           const std::string& ansPath, const std::string& bmpPath);

// The grid view's picture: the loaded picture scaled with the settings' rates and offsets as
// ConvertLoaded scales it, and not converted. The colours do not matter to the scale, so
// colours a conversion would refuse still scale. False when memory ran out.
bool ScaleForGrid(CConverter& converter, const ConversionSettings& settings);

}  // namespace glyphoria
