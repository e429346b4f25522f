#include "ui/cell_editing.h"

#include <algorithm>
#include <vector>

namespace glyphoria {

namespace {

// A row column by column: each column holds the character starting there, or continues the
// full-width one on its left.
struct Column {
    GridCell cell;
    bool continuation = false;
};

std::vector<Column> ColumnsOf(const GridRow& row) {
    std::vector<Column> columns;
    for (const GridCell& cell : row) {
        columns.push_back({cell, false});
        if (cell.wide) columns.push_back({cell, true});
    }
    return columns;
}

GridRow RowOf(const std::vector<Column>& columns) {
    GridRow row;
    for (const Column& column : columns)
        if (!column.continuation) row.push_back(column.cell);
    return row;
}

GridCell Space(const CellColors& colors) {
    GridCell space;
    space.colors = colors;
    space.right = colors;
    return space;
}

// Puts the character at column `at` of the columns, which reach at least to its end; `at`
// starts a character or lies beyond the row.
void PutAt(std::vector<Column>& columns, std::size_t at, const GridCell& cell) {
    // A full-width character whose left column the new one covers keeps its right as a space.
    const std::size_t last = at + (cell.wide ? 1 : 0);
    if (!columns[last].continuation && columns[last].cell.wide && last + 1 < columns.size())
        columns[last + 1] = {Space(columns[last].cell.right), false};
    columns[at] = {cell, false};
    if (cell.wide) columns[at + 1] = {cell, true};
}

}  // namespace

bool IsWideCharacter(char32_t character) {
    return character >= 0x80;
}

std::optional<CellSpot> CellAtColumn(const GridRow& row, int column) {
    int start = 0;
    for (std::size_t k = 0; k < row.size(); ++k) {
        const int width = row[k].wide ? 2 : 1;
        if (column >= start && column < start + width) return CellSpot{k, start};
        start += width;
    }
    return std::nullopt;
}

bool PaintCell(ArtGrid& grid, int row, int column, const CellPaint& paint) {
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= grid.rows.size()) return false;
    GridCell cell;
    cell.character = paint.character;
    cell.wide = IsWideCharacter(paint.character);
    cell.colors = paint.colors;
    cell.right = paint.colors;
    GridRow& target = grid.rows[static_cast<std::size_t>(row)];
    if (const std::optional<CellSpot> spot = CellAtColumn(target, column))
        column = spot->startColumn;
    const int end = column + (cell.wide ? 2 : 1);
    if (end > grid.Columns()) return false;
    std::vector<Column> columns = ColumnsOf(target);
    if (columns.size() < static_cast<std::size_t>(end))
        columns.resize(static_cast<std::size_t>(end), Column{Space(CellColors{}), false});
    PutAt(columns, static_cast<std::size_t>(column), cell);
    GridRow painted = RowOf(columns);
    if (painted == target) return false;
    target = std::move(painted);
    return true;
}

bool FillCells(ArtGrid& grid, const CellRect& rect, const CellPaint& paint) {
    const int width = IsWideCharacter(paint.character) ? 2 : 1;
    const int lastRow = std::min(rect.bottom, static_cast<int>(grid.rows.size()) - 1);
    // A single column takes the character whole, as a picked cell does.
    const int lastColumn =
        std::min(std::max(rect.right, rect.left + width - 1), grid.Columns() - 1);
    bool changed = false;
    for (int row = std::max(rect.top, 0); row <= lastRow; ++row)
        for (int column = std::max(rect.left, 0); column + width - 1 <= lastColumn; column += width)
            changed = PaintCell(grid, row, column, paint) || changed;
    return changed;
}

}  // namespace glyphoria
