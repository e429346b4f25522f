// Shell completion scripts for glyphoria-cli (bash, zsh, fish), made from the option table; the
// installed files in cli/share are these texts, and a test keeps them equal. Every script
// completes names with spaces as one word, keeps each option's help whole as its description
// and completes choice values as they are, whatever characters they hold: each text is quoted
// for the shell (and the completion function) that reads it.
#pragma once

#include <span>
#include <string>

#include "glyphoria/glyphoria.hpp"

namespace glyphoria {

std::string BashCompletion();
std::string ZshCompletion();
std::string FishCompletion();

// The same scripts made from another table, so that tests can try names, values and help texts
// the real table does not have.
std::string BashCompletion(std::span<const ConversionOption> options);
std::string ZshCompletion(std::span<const ConversionOption> options);
std::string FishCompletion(std::span<const ConversionOption> options);

}  // namespace glyphoria
