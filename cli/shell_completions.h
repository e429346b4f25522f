// Shell completion scripts for glyphoria-cli (bash, zsh, fish), made from the option table; the
// installed files in cli/share are these texts, and a test keeps them equal. Every script
// completes names with spaces as one word.
#pragma once

#include <string>

namespace glyphoria {

std::string BashCompletion();
std::string ZshCompletion();
std::string FishCompletion();

}  // namespace glyphoria
