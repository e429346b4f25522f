/*
 * Copies a text byte by byte, thinning runs of ESC.
 */
#include "common/escape_collapse.h"

namespace glyphoria {

std::string CollapseDoubledEscapes(std::string_view text) {
    constexpr char kEscape = 27;
    std::string kept;
    // The result is never longer than the input, so one allocation is enough.
    kept.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == kEscape && i > 0 && text[i - 1] == kEscape) continue;
        kept += text[i];
    }
    return kept;
}

}  // namespace glyphoria
