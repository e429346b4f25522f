// Values echoed in messages, made safe to print: control bytes and bytes that are not valid
// UTF-8 become visible escapes, so a file name cannot move the cursor, end the line or garble
// the terminal.
#pragma once

#include <string>
#include <string_view>

namespace glyphoria {

// Valid UTF-8 printable text unchanged; \n, \r, \t, \e, \\ and \xHH for everything else.
std::string VisibleText(std::string_view text);

}  // namespace glyphoria
