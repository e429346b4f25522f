// Text for the Fterm terminal, which wants single escape characters where "ascii.ans" doubles
// them.
#pragma once

#include <string>
#include <string_view>

namespace glyphoria {

// Leaves out every ESC byte whose preceding byte in `text` is also ESC, so each run of ESC
// bytes becomes one.
std::string CollapseDoubledEscapes(std::string_view text);

}  // namespace glyphoria
