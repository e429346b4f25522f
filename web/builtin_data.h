// The built-in data of the WebAssembly library (the font block, the default palette's tables):
// the page hands the packed file over in one piece before it makes the first converter.
#pragma once

#include <cstddef>
#include <cstdint>

namespace glyphoria {

// The packed file's size: the font block, then the classic and the perceptual byte tables.
std::size_t BuiltInDataSize();
// Where the caller writes the packed file (BuiltInDataSize bytes).
std::uint8_t* BuiltInDataBuffer();
// Moves the written parts into the arrays the engine reads and frees the buffer.
void FinishBuiltInData();

}  // namespace glyphoria
