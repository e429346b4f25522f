#include "tools/artscore/geometric_glyphs.h"

#include <algorithm>

namespace glyphoria {

namespace {

bool BlockElementInk(char32_t c, double u, double v, int row, int column) {
    if (c == 0x2580) return v < 0.5;                                       // upper half
    if (c >= 0x2581 && c <= 0x2588) return v >= 1.0 - (c - 0x2580) / 8.0;  // lower eighths
    if (c >= 0x2589 && c <= 0x258F) return u < (0x2590 - c) / 8.0;         // left eighths
    if (c == 0x2590) return u >= 0.5;                                      // right half
    if (c >= 0x2591 && c <= 0x2593) {                                      // shades
        const int level = static_cast<int>(c - 0x2590);                    // 1, 2, 3 quarters
        const int position = (row % 2) * 2 + (column + row / 2) % 2;
        constexpr int kOrder[4] = {0, 2, 3, 1};
        return kOrder[position] < level;
    }
    if (c == 0x2594) return v < 1.0 / 8.0;   // upper eighth
    if (c == 0x2595) return u >= 7.0 / 8.0;  // right eighth
    // Quadrants 2596..259F: bits upper-left 1, upper-right 2, lower-left 4, lower-right 8.
    constexpr int kQuadrants[10] = {4,         8,         1, 1 | 4 | 8, 1 | 8,
                                    1 | 2 | 4, 1 | 2 | 8, 2, 2 | 4,     2 | 4 | 8};
    const int quadrant = (u < 0.5 ? 0 : 1) + (v < 0.5 ? 0 : 2);
    return (kQuadrants[c - 0x2596] >> quadrant & 1) != 0;
}

bool BrailleInk(char32_t c, double u, double v) {
    // Dots 1..8: bits 0..7 at (column, row) of a 2 x 4 grid.
    constexpr int kColumn[8] = {0, 0, 0, 1, 1, 1, 0, 1};
    constexpr int kRow[8] = {0, 1, 2, 0, 1, 2, 3, 3};
    const int column = u < 0.5 ? 0 : 1;
    const int row = std::min(static_cast<int>(v * 4.0), 3);
    // Each dot covers the middle of its grid place, not all of it.
    const double du = u * 2.0 - column - 0.5;
    const double dv = v * 4.0 - row - 0.5;
    if (du * du * 4.0 + dv * dv * 4.0 > 1.0) return false;
    for (int bit = 0; bit < 8; ++bit) {
        if ((c - 0x2800) >> bit & 1 && kColumn[bit] == column && kRow[bit] == row) return true;
    }
    return false;
}

bool SextantInk(char32_t c, double u, double v) {
    // U+1FB00..1FB3B: patterns 1..62 of a 2 x 3 grid (bit 2 * row + column) without the two
    // half blocks (21 and 42), which have older code points.
    int pattern = static_cast<int>(c - 0x1FB00) + 1;
    if (pattern >= 21) ++pattern;
    if (pattern >= 42) ++pattern;
    const int bit = 2 * std::min(static_cast<int>(v * 3.0), 2) + (u < 0.5 ? 0 : 1);
    return (pattern >> bit & 1) != 0;
}

// The smooth-mosaic wedges U+1FB3C..1FB67. The first 22 fill the side of a line that holds the
// lower-left or lower-right corner; the next 22 fill the other side of the same lines. Line ends
// lie on the sextant grid: x 0, 1/2, 1 and y 0, 1/3, 2/3, 1.
bool WedgeInk(char32_t c, double u, double v) {
    struct Wedge {
        double x1, y1, x2, y2;
        bool lowerLeft;  // the filled side holds the lower-left corner, else the lower-right
    };
    constexpr double a = 1.0 / 3.0, b = 2.0 / 3.0, h = 0.5;
    constexpr Wedge kWedges[22] = {
        {0, b, h, 1, true},  {0, b, 1, 1, true},  {0, a, h, 1, true},  {0, a, 1, 1, true},
        {0, 0, h, 1, true},  {0, a, h, 0, false}, {0, a, 1, 0, false}, {0, b, h, 0, false},
        {0, b, 1, 0, false}, {0, 1, h, 0, false}, {0, b, 1, a, false}, {h, 1, 1, b, false},
        {0, 1, 1, b, false}, {h, 1, 1, a, false}, {0, 1, 1, a, false}, {h, 1, 1, 0, false},
        {h, 0, 1, a, true},  {0, 0, 1, a, true},  {h, 0, 1, b, true},  {0, 0, 1, b, true},
        {h, 0, 1, 1, true},  {0, a, 1, b, true},
    };
    const int index = static_cast<int>(c - 0x1FB3C);
    const Wedge& w = kWedges[index % 22];
    const auto side = [&w](double x, double y) {
        return (w.x2 - w.x1) * (y - w.y1) - (w.y2 - w.y1) * (x - w.x1);
    };
    const double corner = side(w.lowerLeft ? 0.0 : 1.0, 1.0);
    const bool cornerSide = side(u, v) * corner > 0;
    return index < 22 ? cornerSide : !cornerSide;
}

// U+1FB68..1FB8B: triangles between the diagonals, and blocks of eighths.
bool TriangleOrEighthsInk(char32_t c, double u, double v) {
    const bool left = u < v && u < 1 - v;
    const bool upper = v < u && v < 1 - u;
    const bool right = u > v && u > 1 - v;
    const bool lower = v > u && v > 1 - u;
    const int eighthColumn = std::min(static_cast<int>(u * 8), 7);
    const int eighthRow = std::min(static_cast<int>(v * 8), 7);
    switch (c) {
        case 0x1FB68:
            return !left;
        case 0x1FB69:
            return !upper;
        case 0x1FB6A:
            return !right;
        case 0x1FB6B:
            return !lower;
        case 0x1FB6C:
            return left;
        case 0x1FB6D:
            return upper;
        case 0x1FB6E:
            return right;
        case 0x1FB6F:
            return lower;
        case 0x1FB7C:
            return eighthColumn == 0 || eighthRow == 7;
        case 0x1FB7D:
            return eighthColumn == 0 || eighthRow == 0;
        case 0x1FB7E:
            return eighthColumn == 7 || eighthRow == 0;
        case 0x1FB7F:
            return eighthColumn == 7 || eighthRow == 7;
        case 0x1FB80:
            return eighthRow == 0 || eighthRow == 7;
        case 0x1FB81:
            return eighthRow == 0 || eighthRow == 2 || eighthRow == 4 || eighthRow == 7;
        default:
            break;
    }
    constexpr int kEighths[5] = {2, 3, 5, 6, 7};
    if (c >= 0x1FB70 && c <= 0x1FB75) return eighthColumn == static_cast<int>(c - 0x1FB70) + 1;
    if (c >= 0x1FB76 && c <= 0x1FB7B) return eighthRow == static_cast<int>(c - 0x1FB76) + 1;
    if (c >= 0x1FB82 && c <= 0x1FB86) return eighthRow < kEighths[c - 0x1FB82];
    return 8 - eighthColumn <= kEighths[c - 0x1FB87];  // 1FB87..1FB8B: right blocks
}

}  // namespace

bool IsGeometric(char32_t c) {
    return (c >= 0x2580 && c <= 0x259F) || (c >= 0x2800 && c <= 0x28FF) ||
           (c >= 0x1FB00 && c <= 0x1FB8B);
}

bool GeometricInk(char32_t c, double u, double v, int row, int column) {
    if (c >= 0x1FB68) return TriangleOrEighthsInk(c, u, v);
    if (c >= 0x1FB3C) return WedgeInk(c, u, v);
    if (c >= 0x1FB00) return SextantInk(c, u, v);
    if (c >= 0x2800) return BrailleInk(c, u, v);
    return BlockElementInk(c, u, v, row, column);
}

}  // namespace glyphoria
