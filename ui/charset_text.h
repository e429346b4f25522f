// The character-set box holds Unicode text; the converter takes GBK bytes.
#pragma once

#include <string>

namespace glyphoria {

// The UTF-8 text as GBK bytes; a character that GBK cannot express becomes "?", as the system
// code page conversion writes it.
std::string CharsetTextToGbk(const std::string& utf8);

}  // namespace glyphoria
