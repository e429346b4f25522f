// What the page's form offers, as JSON: the option table's rows (name, value name, choices,
// help), the boards, the readers' palettes, the presets and the colours' names.
#pragma once

#include <string>

namespace glyphoria {

std::string DescriptionJson();

}  // namespace glyphoria
