#include "res/font_block.h"

namespace glyphoria {

// Defined in font_block.S: the bytes of songti105.bin in the read-only data of the program, and
// their number as the assembler counted them.
extern "C" const std::uint8_t glyphoria_font_block[];
extern "C" const std::uint64_t glyphoria_font_block_size;

const std::uint8_t* BuiltInFontBlock() {
    return glyphoria_font_block;
}

std::size_t BuiltInFontBlockSize() {
    return static_cast<std::size_t>(glyphoria_font_block_size);
}

}  // namespace glyphoria
