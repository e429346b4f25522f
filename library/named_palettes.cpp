// The palettes readers' clients draw by default, each from the client's own source at the commit
// named (docs/palettes.md gives every table with its lines, and how each client draws bright).
// Values as 0xRRGGBB in the order of the colour numbers, 0..7 then their bright forms 8..15.
// Left out: macOS Terminal.app, whose values are second-hand only (docs/palettes.md, "Not
// confirmed").
#include <array>
#include <cstdint>
#include <iterator>

#include "glyphoria/glyphoria.hpp"

namespace glyphoria {

namespace {

// Keeps a compile-time table of client palettes and hands it out in two ways: whole, as a vector,
// or one entry, found by its key. The sixteen 0xRRGGBB words of a row go through Colors, which
// splits them into separate bytes while compiling. The first call to NamedPalettes copies the
// table into a function-local vector that lives until the program ends. FindNamedPalette searches
// that same vector, so a pointer it returns stays good for the run and is not the caller's to
// delete.
constexpr PaletteColors Colors(const std::array<std::uint32_t, 16>& rgb) {
    // The braces give the entries a value before the loop fills them; a constexpr function could
    // not leave them uninitialised before C++20.
    PaletteColors colors{};
    // The array type fixes the count at sixteen: a seventeenth value in a row does not compile,
    // but a row with too few does, and the missing ones become 0x000000, black.
    for (std::size_t k = 0; k < rgb.size(); ++k) {
        // The casts keep the lowest eight bits of each shifted word. For 0xc19c00 the shifts give
        // 0xc1, 0xc19c and 0xc19c00, which are cut to red 0xc1, green 0x9c and blue 0x00.
        colors[k] = {static_cast<std::uint8_t>(rgb[k] >> 16),
                     static_cast<std::uint8_t>(rgb[k] >> 8), static_cast<std::uint8_t>(rgb[k])};
    }
    return colors;
}

// A row holds the key that FindNamedPalette matches, a description for people, the source of the
// values and the colours. Keys must be unique, since the search stops at the first match. Two rows
// may hold equal colours under different keys, as pcman and windows-console do. A bright form need
// not be lighter: konsole has 0xed1515 at 1 and 0xc0392b at 9. The palette row in
// library/option_table.cpp lists the same keys by hand, so a new key belongs there too.
constexpr NamedPalette kPalettes[] = {
    {"pcman", "PCManX, PCMan Combo, PttChrome, term.ptt.cc",
     "github.com/pcman-bbs/pcmanx 6978048d5bb23ae734466ddff7b824ce6a8c6cc9 "
     "src/core/termdata.cpp:45-63 CTermCharAttr::m_DefaultColorTable",
     Colors({0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xc0c0c0,
             0x808080, 0xff0000, 0x00ff00, 0xffff00, 0x0000ff, 0xff00ff, 0x00ffff, 0xffffff})},
    {"putty", "PuTTY",
     "github.com/github/putty 7003b43963aef6cdf2841c2a882a684025f1d806 settings.c:1136-1145 "
     "defaults[] Colour6..Colour21",
     Colors({0x000000, 0xbb0000, 0x00bb00, 0xbbbb00, 0x0000bb, 0xbb00bb, 0x00bbbb, 0xbbbbbb,
             0x555555, 0xff5555, 0x55ff55, 0xffff55, 0x5555ff, 0xff55ff, 0x55ffff, 0xffffff})},
    {"xterm", "xterm",
     "github.com/ThomasDickey/xterm-snapshots 6380a3eaed857c182ea6cfa78cd706966b2628d0 "
     "charproc.c:649-664 COLOR_RES, main.h:218,222",
     Colors({0x000000, 0xcd0000, 0x00cd00, 0xcdcd00, 0x0000ee, 0xcd00cd, 0x00cdcd, 0xe5e5e5,
             0x7f7f7f, 0xff0000, 0x00ff00, 0xffff00, 0x5c5cff, 0xff00ff, 0x00ffff, 0xffffff})},
    {"windows-console", "the Windows console before Windows 10 1709 (its legacy table)",
     "github.com/microsoft/terminal 20588130d8ef2ba40eb56bdae88e04cce7fc5b5d "
     "src/tools/ColorTool/schemes/cmd-legacy.ini:1-17",
     Colors({0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xc0c0c0,
             0x808080, 0xff0000, 0x00ff00, 0xffff00, 0x0000ff, 0xff00ff, 0x00ffff, 0xffffff})},
    {"campbell", "the Windows console since Windows 10 1709 (Campbell)",
     "github.com/microsoft/terminal 20588130d8ef2ba40eb56bdae88e04cce7fc5b5d "
     "src/types/colorTable.cpp:11-28 campbellColorTable",
     Colors({0x0c0c0c, 0xc50f1f, 0x13a10e, 0xc19c00, 0x0037da, 0x881798, 0x3a96dd, 0xcccccc,
             0x767676, 0xe74856, 0x16c60c, 0xf9f1a5, 0x3b78ff, 0xb4009e, 0x61d6d6, 0xf2f2f2})},
    {"windows-terminal", "Windows Terminal (its default scheme, Campbell)",
     "github.com/microsoft/terminal 20588130d8ef2ba40eb56bdae88e04cce7fc5b5d "
     "src/cascadia/TerminalSettingsModel/defaults.json:43,62,130-150",
     Colors({0x0c0c0c, 0xc50f1f, 0x13a10e, 0xc19c00, 0x0037da, 0x881798, 0x3a96dd, 0xcccccc,
             0x767676, 0xe74856, 0x16c60c, 0xf9f1a5, 0x3b78ff, 0xb4009e, 0x61d6d6, 0xf2f2f2})},
    {"vte", "VTE's own table (a bare VteTerminal)",
     "github.com/GNOME/vte 1f53b4811edf8832439856d5ee359e4b15ca4f2b src/vte.cc:2431-2439 "
     "Terminal::set_colors",
     Colors({0x000000, 0xc00000, 0x00c000, 0xc0c000, 0x0000c0, 0xc000c0, 0x00c0c0, 0xc0c0c0,
             0x3f3f3f, 0xff3f3f, 0x3fff3f, 0xffff3f, 0x3f3fff, 0xff3fff, 0x3fffff, 0xffffff})},
    {"gnome-terminal", "GNOME Terminal's default profile",
     "github.com/GNOME/gnome-terminal 707ccd1effdaa37fc365b722fd6efd73dc08b7a7 "
     "src/org.gnome.Terminal.gschema.xml:315-331 palette",
     Colors({0x1e1e1e, 0xc01c28, 0x26a269, 0xa2734c, 0x12488b, 0xa347ba, 0x2aa1b3, 0xcfcfcf,
             0x5d5d5d, 0xf66151, 0x33d17a, 0xe9ad0c, 0x2a7bde, 0xc061cb, 0x33c7de, 0xffffff})},
    {"tango", "GNOME Terminal's Tango palette (the default of older releases)",
     "github.com/GNOME/gnome-terminal 707ccd1effdaa37fc365b722fd6efd73dc08b7a7 "
     "src/terminal-profile-editor.cc:219-235 terminal_palettes",
     Colors({0x2e3436, 0xcc0000, 0x4e9a06, 0xc4a000, 0x3465a4, 0x75507b, 0x06989a, 0xd3d7cf,
             0x555753, 0xef2929, 0x8ae234, 0xfce94f, 0x729fcf, 0xad7fa8, 0x34e2e2, 0xeeeeec})},
    {"konsole", "Konsole's default profile (Breeze)",
     "github.com/KDE/konsole a626e1b9cbe70eba2329435338ded3db2e028ea0 "
     "data/color-schemes/Breeze.colorscheme:10-80",
     Colors({0x232627, 0xed1515, 0x11d116, 0xf67400, 0x1d99f3, 0x9b59b6, 0x1abc9c, 0xfcfcfc,
             0x7f8c8d, 0xc0392b, 0x1cdc9a, 0xfdbc4b, 0x3daee9, 0x8e44ad, 0x16a085, 0xffffff})},
    {"alacritty", "Alacritty",
     "github.com/alacritty/alacritty bdb72b32eeb074e3a0b8559d8ccac458237474a3 "
     "alacritty/src/config/color.rs:202-211,229-241",
     Colors({0x181818, 0xac4242, 0x90a959, 0xf4bf75, 0x6a9fb5, 0xaa759f, 0x75b5aa, 0xd8d8d8,
             0x6b6b6b, 0xc55555, 0xaac474, 0xfeca88, 0x82b8c8, 0xc28cb8, 0x93d3c3, 0xf8f8f8})},
    {"chafa", "what chafa assumes a 16-colour terminal draws",
     "github.com/hpjansson/chafa 6b4d23e24d0075b17f3a928b361c20e8a434caf9 "
     "chafa/internal/chafa-palette.c:69-75 term_colors_256",
     Colors({0x000000, 0x800000, 0x007000, 0x707000, 0x000070, 0x700070, 0x007070, 0xc0c0c0,
             0x404040, 0xff0000, 0x00ff00, 0xffff00, 0x0000ff, 0xff00ff, 0x00ffff, 0xffffff})},
};

}  // namespace

const std::vector<NamedPalette>& NamedPalettes() {
    // Built once, on the first call; the language makes that initialisation happen once even when
    // several threads arrive together.
    static const std::vector<NamedPalette> palettes(std::begin(kPalettes), std::end(kPalettes));
    return palettes;
}

// The match is exact and case-sensitive, and on the key alone: "putty" finds a row, "PuTTY" does
// not, although that is the row's description.
const NamedPalette* FindNamedPalette(std::string_view name) {
    for (const NamedPalette& palette : NamedPalettes()) {
        // The loop variable is a reference, so this is the address of the vector's own element and
        // not of a copy that ends with the loop.
        if (name == palette.name) return &palette;
    }
    // Null is the answer for an unknown or empty name, so a caller has to test the pointer before
    // using it.
    return nullptr;
}

}  // namespace glyphoria
