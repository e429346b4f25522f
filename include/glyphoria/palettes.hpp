// The colours readers' clients draw: the 16 a board's colour numbers turn into on the reader's
// screen, by client. A conversion matches the picture against one such palette and draws its art
// in it (the option palette); docs/palettes.md gives each table with its source.
#pragma once

#if !defined(GLYPHORIA_INSIDE_HPP)
#error "Only <glyphoria/glyphoria.hpp> can be included directly."
#endif

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace glyphoria {

// 16 colours, red, green, blue, in the order of the colour numbers: 0 black, 1 red, 2 green,
// 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white, then 8..15 their bright forms (SGR 1 with 3n).
using PaletteColors = std::array<std::array<std::uint8_t, 3>, 16>;

// A palette by name, as the clients that draw it have it by default.
struct NamedPalette {
    const char* name;     // "pcman", "putty", ... as --palette takes it
    const char* clients;  // the clients (or the program) that draw it
    const char* source;   // where the values come from: repository, commit, file and lines
    PaletteColors colors;
};

// The palettes, "pcman" (the default) first.
GLYPHORIA_API const std::vector<NamedPalette>& NamedPalettes();
// The palette called `name`; null when there is none.
GLYPHORIA_API const NamedPalette* FindNamedPalette(std::string_view name);
// The default palette's name.
inline constexpr char kDefaultPaletteName[] = "pcman";

}  // namespace glyphoria
