// The clipboard. Text for terminals is GBK bytes; it goes on the clipboard both as Unicode text
// (for ordinary programs) and as the raw bytes under "text/plain;charset=GBK".
#pragma once

#include <string_view>

namespace glyphoria {

// Puts the bytes up to the first zero byte on the clipboard. True when the clipboard took them.
bool CopyTextToClipboard(std::string_view gbkBytes);

// Puts text of another encoding on the clipboard: `utf8` as Unicode text and `rawBytes` under
// "text/plain;charset=CHARSET" (say "Big5"), for clients that paste the board's own bytes.
bool CopyEncodedTextToClipboard(std::string_view utf8, std::string_view rawBytes,
                                const char* charset);

}  // namespace glyphoria
