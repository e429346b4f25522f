#include "engine/palette.h"

namespace glyphoria {

const Palette g_palette = {{
    {0, 0, 0},        // black
    {0, 0, 128},      // dark red
    {0, 128, 0},      // dark green
    {0, 128, 128},    // dark yellow
    {128, 0, 0},      // dark blue
    {128, 0, 128},    // dark magenta
    {128, 128, 0},    // dark cyan
    {192, 192, 192},  // light grey
    {128, 128, 128},  // dark grey
    {0, 0, 255},      // red
    {0, 255, 0},      // green
    {0, 255, 255},    // yellow
    {255, 0, 0},      // blue
    {255, 0, 255},    // magenta
    {255, 255, 0},    // cyan
    {255, 255, 255},  // white
}};

}  // namespace glyphoria
