// FitToLineBudget: the lines of a grid that a board's budget cannot hold, chosen anew by the
// board conversion itself from the picture of the grid, so that they keep as much of how they
// looked as the budget allows.
#include <algorithm>
#include <set>

#include "glyphoria/glyphoria.hpp"
#include "library/art_characters.h"
#include "library/conversion_settings.h"

namespace glyphoria {

namespace {

// The lines (from 1) whose text exceeds the budget; the first other refusal in `error`.
std::vector<int> LinesOverBudget(const ArtGrid& grid, const ConversionSettings& settings,
                                 std::string& error) {
    std::vector<int> over;
    for (std::size_t r = 0; r < grid.rows.size() && error.empty(); ++r) {
        ArtGrid line;
        line.rows = {grid.rows[r]};
        const GridText text = WriteArtText(line, settings, Encoding::Board);
        if (text.Ok()) continue;
        if (text.error.rfind("line 1 takes ", 0) == 0) {
            over.push_back(static_cast<int>(r) + 1);
        } else {
            error =
                "line " + std::to_string(r + 1) + text.error.substr(std::string("line 1").size());
        }
    }
    return over;
}

// The characters of the lines, as the GBK text of a character set.
std::string CharactersOf(const ArtGrid& grid, const std::vector<int>& lines) {
    std::set<char32_t> seen;
    std::string charset;
    for (const int line : lines) {
        for (const GridCell& cell : grid.rows[static_cast<std::size_t>(line - 1)]) {
            if (!seen.insert(cell.character).second) continue;
            if (!cell.wide) {
                if (cell.character > 0x20 && cell.character < 0x7F) {
                    charset += static_cast<char>(cell.character);
                }
            } else if (const auto pair = GbkPairOf(cell.character)) {
                charset.append(pair->data(), 2);
            }
        }
    }
    return charset;
}

}  // namespace

FittedGrid FitToLineBudget(const ArtGrid& grid, const ConversionSettings& settings) {
    FittedGrid fitted;
    fitted.grid = grid;
    fitted.rechosenLines = LinesOverBudget(grid, settings, fitted.error);
    if (!fitted.error.empty() || fitted.rechosenLines.empty()) return fitted;
    ConversionSettings board = settings;
    board.charsetGbk = CharactersOf(grid, fitted.rechosenLines);
    board.charsetFromFile = false;
    const int columns = (grid.Columns() + 1) / 2 * 2;
    board.artSize = {columns, static_cast<int>(grid.rows.size())};
    board.sizeOption = "size";
    board.ratesGiven = false;
    board.dx = board.dy = 0;
    Converter converter;
    if (!converter.Configure(board)) {
        fitted.error = converter.Error();
        return fitted;
    }
    const Picture picture = DrawArt(grid, PaletteOf(board));
    if (picture.rgb.empty()) {
        fitted.error = "the art is too large to draw";
        return fitted;
    }
    // An odd count of columns: the column the art lacks, in black, as the drawing ends its
    // shorter rows.
    const int width = 7 * columns;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * 3 * picture.height);
    const auto black = PaletteOf(board)[0];
    for (std::size_t i = 0; i < rgb.size(); i += 3) std::copy(black.begin(), black.end(), &rgb[i]);
    for (int y = 0; y < picture.height; ++y) {
        const auto from = picture.rgb.begin() + static_cast<std::ptrdiff_t>(y) * picture.width * 3;
        std::copy(from, from + picture.width * 3,
                  rgb.begin() + static_cast<std::ptrdiff_t>(y) * width * 3);
    }
    if (!converter.ConvertRgb(rgb.data(), width, picture.height, width * 3)) {
        fitted.error = converter.Error();
        return fitted;
    }
    const ArtGrid chosen = converter.Cells();
    for (const int line : fitted.rechosenLines) {
        const auto r = static_cast<std::size_t>(line - 1);
        if (r < chosen.rows.size()) fitted.grid.rows[r] = chosen.rows[r];
    }
    return fitted;
}

}  // namespace glyphoria
