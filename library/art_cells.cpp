/*
 * Converts between rows of half-width engine cells and rows of whole characters. A wide character
 * is two neighbouring engine cells, each with one GBK byte and its own colours, and becomes one
 * grid cell that keeps the colours of both halves. ArtGridOf puts U+FFFD where it cannot decode
 * and carries on, whereas EngineRowOf stops at the first character it cannot encode and reports
 * its place.
 */
#include "library/art_cells.h"

#include <algorithm>
#include <cstdio>
#include <unordered_set>

#include "engine/band_converter.h"
#include "library/art_characters.h"

namespace glyphoria {

namespace {

// "U+4E2D" for a message.
std::string CodeName(char32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
    return text;
}

std::string Where(int line, int column) {
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

// Counts half-width columns, not cells: "a", U+4E2D, "b" are 3 cells but 4 columns. `row` must be
// below rows.size(), as nothing here checks it.
int ArtGrid::ColumnsOf(std::size_t row) const {
    int columns = 0;
    for (const GridCell& cell : rows[row]) columns += cell.wide ? 2 : 1;
    return columns;
}

int ArtGrid::Columns() const {
    int widest = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) widest = std::max(widest, ColumnsOf(r));
    return widest;
}

CellColors ColorsOf(const CharCell& cell) {
    CellColors colors;
    colors.foreground = static_cast<std::uint8_t>(cell.m_fg);
    colors.background = static_cast<std::uint8_t>(cell.m_bg);
    colors.bright = cell.m_bright != 0;
    colors.blink = cell.m_blink != 0;
    return colors;
}

void SetColors(CharCell& cell, int character, const CellColors& colors) {
    cell.Set(character, colors.foreground, colors.background, colors.bright ? 1 : 0, 0,
             colors.blink ? 1 : 0);
}

ArtGrid ArtGridOf(const CConverter& converter) {
    ArtGrid grid;
    const CellGrid& cells = converter.m_cellGrid;
    const int n = std::min(HalfCellsPerBand(converter.m_artWidth), cells.CellsPerRow());
    const int bands = std::min(BandCount(converter.m_artHeight), cells.Bands());
    // The floor of 0 matters because a negative count would turn into a huge size_t.
    grid.rows.resize(static_cast<std::size_t>(std::max(bands, 0)));
    for (int r = 0; r < bands; ++r) {
        const CharCell* row = cells.Row(r);
        GridRow& out = grid.rows[static_cast<std::size_t>(r)];
        for (int p = 0; p < n;) {
            GridCell cell;
            cell.colors = ColorsOf(row[p]);
            cell.right = cell.colors;
            // Bytes from 0x80 up are held as negative numbers (0xD6 as -42), so a positive value
            // is a single-byte character. Anything else needs a partner; the last column has none,
            // so it becomes one half-width U+FFFD and row[p + 1] is not read beyond n.
            if (row[p].m_char > 0 || p + 1 >= n) {
                cell.character = static_cast<char32_t>(row[p].m_char > 0 ? row[p].m_char : 0xFFFD);
                out.push_back(cell);
                p += 1;
                continue;
            }
            // The casts undo the sign: -42 and -48 become 0xD6 and 0xD0, the GBK pair of U+4E2D.
            const auto lead = static_cast<std::uint8_t>(row[p].m_char);
            const auto trail = static_cast<std::uint8_t>(row[p + 1].m_char);
            const char32_t code = DoubleByteCharacter(DoubleByteSet::Gbk, lead, trail);
            cell.character = code != 0 ? code : 0xFFFD;
            cell.wide = true;
            cell.right = ColorsOf(row[p + 1]);
            out.push_back(cell);
            p += 2;
        }
    }
    return grid;
}

// On an error the cells and the charset text hold just the characters before the failing one, so
// `error` has to be looked at before either is used.
EngineRow EngineRowOf(const GridRow& row, int line) {
    EngineRow out;
    out.cells.reserve(row.size() * 2);
    std::unordered_set<char32_t> listed;
    int column = 1;
    for (const GridCell& cell : row) {
        const char32_t code = cell.character;
        if (!cell.wide) {
            if (code < 0x20 || code > 0x7E) {
                out.error = Where(line, column) + ": " + CodeName(code) +
                            (code < 0x80 ? " is a control character"
                                         : " is a half-width character the text cannot hold "
                                           "(its single-byte characters are ASCII)");
                return out;
            }
            out.cells.emplace_back();
            SetColors(out.cells.back(), static_cast<int>(code), cell.colors);
        } else {
            const auto pair = GbkPairOf(code);
            if (!pair) {
                out.error = Where(line, column) + ": " + CodeName(code) + " has no GBK code";
                return out;
            }
            out.cells.emplace_back();
            SetColors(out.cells.back(), static_cast<std::int8_t>((*pair)[0]), cell.colors);
            out.cells.emplace_back();
            SetColors(out.cells.back(), static_cast<std::int8_t>((*pair)[1]), cell.right);
        }
        // A character enters the charset text once, however often the row repeats it. The pair is
        // present here, because a wide character without one has already returned above. An ASCII
        // space is left out.
        if (listed.insert(code).second) {
            if (cell.wide) {
                const auto pair = GbkPairOf(code);
                out.charsetGbk.append(pair->data(), 2);
            } else if (code != ' ') {
                out.charsetGbk += static_cast<char>(code);
            }
        }
        // Advances by columns, not cells: after one wide character at the start of a line, the
        // next one is reported at column 3.
        column += cell.wide ? 2 : 1;
    }
    return out;
}

}  // namespace glyphoria
