// Telling GBK, Big5 and UTF-8 art apart by its bytes, escape sequences left out.
#pragma once

#include <string_view>

#include "glyphoria/glyphoria.hpp"

namespace glyphoria {

struct DetectedEncoding {
    ArtFileEncoding encoding = ArtFileEncoding::Gbk;
    bool certain = true;
};

// UTF-8 when every byte above 0x7F is part of a valid UTF-8 character; otherwise GBK or Big5,
// whichever reads the text as more of the characters art is made of (blocks, shapes, hanzi) and
// fewer invalid or private-use ones. Certain unless both read it about as well. ASCII alone is GBK.
DetectedEncoding DetectArtEncoding(std::string_view bytes);

}  // namespace glyphoria
