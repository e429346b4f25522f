// The clipboard. Text for terminals is GBK bytes; it goes on the clipboard both as Unicode text
// (for ordinary programs) and as the raw bytes under "text/plain;charset=GBK".
#pragma once

#include <string_view>

namespace glyphoria {

// Puts the bytes up to the first zero byte on the clipboard. True when the clipboard took them.
bool CopyTextToClipboard(std::string_view gbkBytes);

}  // namespace glyphoria
