// Loading a picture named on the command line into the converter; "-" reads it from standard
// input.
#pragma once

#include <string>

#include "engine/converter.h"

// Largest picture read from standard input.
constexpr std::size_t kMaxPictureInputBytes = std::size_t{256} << 20;

// Loads the picture at `path` (kStandardStream: standard input); false when it is refused.
bool LoadPictureInput(CConverter& converter, const std::string& path);
