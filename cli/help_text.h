// The texts glyphoria-cli shows about itself: --help and --list-presets, both made from the
// option table, the palette's names, the readers' palettes and the presets.
#pragma once

#include <string>

#include "glyphoria/glyphoria.hpp"

namespace glyphoria {

// The text of --help.
std::string CliUsage();

// The text of --list-presets: each preset's number, names and characters (UTF-8).
std::string PresetList();

// The option as --help names it: "-w, --width COLS" or "--x-rate R".
std::string OptionSynopsis(const ConversionOption& option);

// What the user reads about the colours: each palette entry's number and name.
std::string ColorListText(const char* indent);

// The palettes --palette names, each with the clients that draw it.
std::string PaletteListText(const char* indent);

}  // namespace glyphoria
