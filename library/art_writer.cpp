// WriteArtText: a grid written by the converter's own writers (engine/ansi_writer,
// engine/board_text, library/board_text, library/terminal_art), one row at a time, so that the
// cells of a conversion give the conversion's text byte for byte. Each row is written as an art
// of one line: every board's lines end at white on black, so a line's text does not depend on the
// lines around it (and the plain text has no state across lines either).
#include <unordered_map>

#include "common/big5_codec.h"
#include "engine/converter.h"
#include "glyphoria/glyphoria.hpp"
#include "library/art_cells.h"
#include "library/board_text.h"
#include "library/terminal_art.h"
#include "library/terminal_cell.h"
#include "res/font_block.h"

namespace glyphoria {

namespace {

enum class Route { Gbk, Utf8, Board };

Route RouteOf(const ConversionSettings& settings, Encoding encoding) {
    if (encoding == Encoding::Gbk) return Route::Gbk;
    if (encoding == Encoding::Utf8) return Route::Utf8;
    const BoardTarget* board = FindBoardTarget(settings.board);
    if (board == nullptr) return Route::Gbk;
    return board->encoding == BoardEncoding::Utf8 ? Route::Utf8 : Route::Board;
}

bool IsBig5(const BoardTarget& board) {
    return board.encoding == BoardEncoding::Big5 || board.encoding == BoardEncoding::Big5Uao;
}

// Bytes of a board line as the board stores it: each escape one byte, without the line end.
std::size_t StoredBytes(const std::string& line, const BoardTarget& board) {
    std::size_t escapes = 0;
    for (const char c : line) escapes += c == '\x1b' ? 1 : 0;
    const std::size_t escapeLength = std::string_view(board.fileEscape).size();
    const std::size_t lineEnd = std::string_view(board.lineEnd).size();
    const std::size_t sequences = escapeLength > 0 ? escapes / escapeLength : 0;
    return line.size() - lineEnd - escapes + sequences;
}

// The engine writes rows of pairs of columns. A row of an odd count gets a space in its last
// cell's colours, which leaves the terminal's colours as they are; this takes it out of the
// row's text again (the byte before the closing reset and the line end), with the sequence the
// space alone needed, if the board's shortest codes gave it one.
void RemovePaddingSpace(std::string& text, std::string_view lineEnd) {
    constexpr std::string_view kClosingReset = "\x1b[m";
    std::size_t space = text.size() - lineEnd.size();
    if (std::string_view(text).substr(0, space).ends_with(kClosingReset)) {
        space -= kClosingReset.size();
        while (space > 0 && text[space - 1] == '\x1b') --space;
    }
    if (space == 0 || text[space - 1] != ' ') return;
    std::size_t cut = space - 1;
    if (cut > 0 && text[cut - 1] == 'm') {
        const std::size_t open = text.rfind("\x1b[", cut - 1);
        if (open != std::string::npos &&
            text.find_first_not_of("0123456789;", open + 2) == cut - 1) {
            cut = open;
            while (cut > 0 && text[cut - 1] == '\x1b') --cut;
        }
    }
    text.erase(cut, space - cut);
}

// Writes rows through one converter holding each row in turn as its art.
class RowWriter {
  public:
    RowWriter(const ConversionSettings& settings, Route route)
        : m_settings(settings), m_route(route), m_board(FindBoardTarget(settings.board)) {
        m_converter.Initialize(BuiltInFontBlock());
        if (route == Route::Board) m_converter.SetLineCode(LineCodeFor(settings));
    }

    // Appends row `line` (from 1); the reason when it cannot be written.
    std::string Append(const GridRow& row, int line, std::string& out) {
        EngineRow engine = EngineRowOf(row, line);
        if (!engine.error.empty()) return engine.error;
        if (m_route == Route::Board) {
            if (std::string missing = MissingFromBoard(row, line); !missing.empty()) return missing;
            m_converter.ParseCharset(engine.charsetGbk.c_str());
        }
        const bool padded = engine.cells.size() % 2 != 0;
        if (padded) {
            CharCell space = engine.cells.back();
            space.m_char = ' ';
            engine.cells.push_back(space);
        }
        const int n = static_cast<int>(engine.cells.size());
        m_converter.m_cellGrid.Resize(1, n);
        std::copy(engine.cells.begin(), engine.cells.end(), m_converter.m_cellGrid.Row(0));
        m_converter.m_artWidth = kHalfCellWidth * n;
        m_converter.m_artHeight = kCellHeight;
        if (m_route == Route::Board) {
            std::string text = BoardTextOf(m_converter, m_settings);
            if (padded) RemovePaddingSpace(text, m_board->lineEnd);
            if (std::string over = OverBudget(text, line); !over.empty()) return over;
            out += text;
            return {};
        }
        std::string gbk = m_converter.AnsiText();
        if (padded) RemovePaddingSpace(gbk, "\r\n");
        if (m_route == Route::Gbk) {
            out += gbk;
        } else {
            out += AnsiForTerminal(
                gbk, m_settings.cjkWidth ? AmbiguousWidth::Wide : AmbiguousWidth::Narrow,
                m_settings.brightForm);
        }
        return {};
    }

  private:
    // A character of the row that the board's Big5 has no code for.
    std::string MissingFromBoard(const GridRow& row, int line) {
        if (!IsBig5(*m_board)) return {};
        const Big5Variant variant =
            m_board->encoding == BoardEncoding::Big5Uao ? Big5Variant::Uao : Big5Variant::Plain;
        int column = 1;
        for (const GridCell& cell : row) {
            if (cell.wide && !HasBig5Code(cell.character, variant)) {
                return "line " + std::to_string(line) + ", column " + std::to_string(column) +
                       ": " + Utf8Of(cell.character) + " has no code in board " + m_board->name +
                       "'s Big5";
            }
            column += cell.wide ? 2 : 1;
        }
        return {};
    }

    bool HasBig5Code(char32_t code, Big5Variant variant) {
        const auto known = m_big5.find(code);
        if (known != m_big5.end()) return known->second;
        const bool has = Utf8ToBig5(Utf8Of(code), variant).bytes.size() == 2;
        m_big5.emplace(code, has);
        return has;
    }

    std::string OverBudget(const std::string& text, int line) const {
        const int budget = m_converter.GetLineCode().maxLineBytes;
        if (budget <= 0) return {};
        const std::size_t stored = StoredBytes(text, *m_board);
        if (stored <= static_cast<std::size_t>(budget)) return {};
        return "line " + std::to_string(line) + " takes " + std::to_string(stored) +
               " bytes, colour codes included, but a line of board " + m_board->name + " holds " +
               std::to_string(budget) + " (the cells are written as they are, not chosen anew)";
    }

    const ConversionSettings& m_settings;
    Route m_route;
    const BoardTarget* m_board;
    CConverter m_converter;
    std::unordered_map<char32_t, bool> m_big5;
};

}  // namespace

GridText WriteArtText(const ArtGrid& grid, const ConversionSettings& settings, Encoding encoding) {
    GridText result;
    RowWriter writer(settings, RouteOf(settings, encoding));
    for (std::size_t r = 0; r < grid.rows.size(); ++r) {
        result.error = writer.Append(grid.rows[r], static_cast<int>(r) + 1, result.text);
        if (!result.error.empty()) {
            result.text.clear();
            return result;
        }
    }
    return result;
}

}  // namespace glyphoria
