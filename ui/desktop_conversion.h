// The desktop program's conversions on the library's one route: PrepareConversion gives the
// converter the settings that do not depend on the picture, ConvertLoaded scales and converts
// with the settings' rates, offsets and colours. GO, the live preview, the grid view and the
// loading of a picture all reach the converter this way, from one ConversionSettings value.
#pragma once

#include <string>

#include "library/conversion_settings.h"

namespace glyphoria {

// GO's conversion: the loaded picture converted with `settings`, then written as the picture
// file and the text file (the board's text for a board target), in that order. False when the
// settings are refused, memory ran out, a board's line budget was missed or a file could not be
// written (a failed write keeps the file that was there). For a board target, `refusal` gets
// the library's reason of a refusal or a missed budget.
bool ConvertToWorkingFiles(CConverter& converter, const ConversionSettings& settings,
                           const std::string& ansPath, const std::string& bmpPath,
                           std::string* refusal = nullptr);

// The grid view's picture: the loaded picture scaled with the settings' rates and offsets as
// ConvertLoaded scales it, and not converted. The colours do not matter to the scale, so
// colours a conversion would refuse still scale. False when memory ran out.
bool ScaleForGrid(CConverter& converter, const ConversionSettings& settings);

}  // namespace glyphoria
