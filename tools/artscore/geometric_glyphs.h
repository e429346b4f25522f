// Characters whose shape is pure geometry, for text that uses shapes the GBK font block lacks:
// the block elements U+2580..U+259F, the braille patterns U+2800..U+28FF and the block mosaics of
// U+1FB00..U+1FB8B (sextants, smooth-mosaic wedges, triangles and eighth blocks).
#pragma once

namespace glyphoria {

bool IsGeometric(char32_t c);

// Whether the point (u, v) of the cell, both 0..1 from the top-left corner, is ink. `row` and
// `column` are the pixel's place in the cell, for the shade patterns. Only for IsGeometric(c).
bool GeometricInk(char32_t c, double u, double v, int row, int column);

}  // namespace glyphoria
