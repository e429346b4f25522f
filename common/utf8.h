// UTF-8 one character at a time, for the places that look at single characters: visible
// escapes of outside text, the terminal preview and the art scorer. Whole texts between UTF-8
// and GBK go through gbk_codec.h.
#pragma once

#include <string>
#include <string_view>

namespace glyphoria {

// Length of the valid UTF-8 sequence at the start of `text` (1 for an ASCII byte) and its code
// point in `code`; 0 when `text` is empty or does not start with a valid sequence (a stray or
// cut-short byte, an overlong form, a surrogate, a code point beyond U+10FFFF).
int DecodeUtf8(std::string_view text, char32_t& code);

// Appends the UTF-8 form of `code` (at most U+10FFFF).
void AppendUtf8(char32_t code, std::string& out);

// Whether `code` changes the layout of the text around it instead of showing: C0, DEL and C1
// controls, line and paragraph separators, direction marks, embeddings and isolates. Texts from
// outside are shown with such characters escaped (the desktop program's dialogs, the command
// line's messages).
bool ActsInsteadOfShowing(char32_t code);

}  // namespace glyphoria
