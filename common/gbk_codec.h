// Conversion between UTF-8 and the GBK code page (936), through glibc iconv.
//
// GBK bytes exist only at the program's boundaries: the character-set text handed to the engine,
// the bytes of "ascii.ans" and the clipboard. Everything else is UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace glyphoria {

// UTF-8 text as GBK bytes; nothing when a character has no GBK code or the input is not UTF-8.
std::optional<std::string> Utf8ToGbk(std::string_view utf8);

// GBK bytes as UTF-8 text. Control bytes such as ESC pass through unchanged. A byte sequence that
// is not valid GBK becomes U+FFFD, so the result is always complete.
std::string GbkToUtf8(std::string_view gbk);

}  // namespace glyphoria
