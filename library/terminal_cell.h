// One full-width cell of the art drawn in exactly two terminal columns where ambiguous-width
// characters take one: full block, shades and horizontal bars doubled, left bars as a full block
// plus the partial block that completes the width, right bars as a background column before the
// bar, anything else as the character plus a background column.
#pragma once

#include <string>

namespace glyphoria {

// Whether every terminal draws the code point two columns wide (East Asian Wide or Fullwidth).
bool IsWideCodePoint(char32_t code);

// The UTF-8 text that draws `code` across two columns in a terminal with one-column ambiguous
// characters; `code` as it is when it is wide already.
std::string TwoColumnRendering(char32_t code);

// UTF-8 for one code point.
std::string Utf8Of(char32_t code);

}  // namespace glyphoria
