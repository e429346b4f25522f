// The manual page of glyphoria-cli (roff), made from the same option table as --help; the
// installed cli/share/glyphoria-cli.1 is this text, and a test keeps the two equal.
#pragma once

#include <string>

namespace glyphoria {

std::string ManPage();

}  // namespace glyphoria
