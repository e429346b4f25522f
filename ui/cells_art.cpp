/*
 * Recognises art files and turns a grid of cells into what the window keeps: text for the target,
 * GBK text and a picture. CellsArtOf makes these from the same grid and settings, and a refused
 * text does not stop the picture. LineBytesOf writes the grid again with the line budget lifted,
 * then cuts out one row to measure it. No state is kept between calls.
 */
#include "ui/cells_art.h"

#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "engine/bmp_writer.h"
#include "io/regular_file.h"
#include "library/art_drawing.h"
#include "ui/preview_conversion.h"

namespace glyphoria {

namespace {

// A budget no line reaches, so that a line's text is written whatever its length.
constexpr int kUnlimitedLineBytes = 1 << 24;

// Counts without overlap: four ESC bytes hold the pair ESC ESC twice. The part must not be empty,
// or the search would never advance.
std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos;
         at = text.find(part, at + part.size()))
        ++count;
    return count;
}

}  // namespace

bool IsArtFileName(const std::string& path) {
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    if (suffix == "ans") return true;
    if (suffix != "txt") return false;
    // A text file is art only when it colours something: plain text stays the file it was
    // before art could be opened (refused as no picture).
    const FileHandle file = OpenRegularFile(path);
    // A text file that cannot be opened is not treated as art; a .ans file has already been
    // accepted by its name alone.
    if (!file) return false;
    std::array<char, 64 * 1024> start{};
    const std::size_t read = std::fread(start.data(), 1, start.size(), file.get());
    const std::string_view text(start.data(), read);
    return text.find('\x1B') != std::string_view::npos || text.find("*[") != std::string_view::npos;
}

CellsArt CellsArtOf(const ArtGrid& grid, const ConversionSettings& settings) {
    CellsArt art;
    KeptResult& kept = art.kept;
    const GridText text = WriteArtText(grid, settings, Encoding::Board);
    if (text.Ok()) {
        kept.ansBytes = text.text;
    } else {
        // The refusal is kept beside the results, and the steps below still run.
        kept.textRefusal = text.error;
    }
    ConversionSettings withoutBoard = settings;
    // With no target and no line limit set, this text is independent of the board's encoding and
    // budget.
    withoutBoard.board.clear();
    withoutBoard.maxLineBytes = 0;
    kept.gbkBytes = WriteArtText(grid, withoutBoard, Encoding::Gbk).text;
    kept.board = settings.board;
    kept.cells = grid;
    kept.palette = PaletteOf(settings);
    const ArtRaster drawn = DrawArtRaster(grid, kept.palette);
    // A failed or empty drawing leaves both bmpBytes and the picture empty.
    if (drawn.error.empty() && drawn.width > 0 && drawn.height > 0) {
        kept.bmpBytes =
            BmpFileImage(drawn.width, drawn.height, drawn.raster, drawn.raster.Width()).Bytes();
        art.picture = RasterImage(drawn.raster, drawn.width, drawn.height);
    }
    return art;
}

LineBytes LineBytesOf(const ArtGrid& grid, std::size_t row, const ConversionSettings& settings) {
    const BoardTarget* board = FindBoardTarget(settings.board);
    LineBytes line;
    if (board != nullptr)
        line.budget = settings.maxLineBytes > 0 ? settings.maxLineBytes : board->maxLineBytes;
    // With the target's budget in force an overlong line would be refused and could not be
    // measured; lifted, its real size can be shown against line.budget.
    ConversionSettings unlimited = settings;
    if (board != nullptr) unlimited.maxLineBytes = kUnlimitedLineBytes;
    const GridText text = WriteArtText(grid, unlimited, Encoding::Board);
    if (!text.Ok()) {
        line.written = false;
        return line;
    }
    // The rows' texts, each ended by the target's line end; an escape counts one stored byte.
    const std::string lineEnd = board != nullptr ? board->lineEnd : "\r\n";
    const std::string escape = board != nullptr ? board->fileEscape : "\x1b\x1b";
    std::size_t start = 0;
    // Passes one line end for each row above: for row 2 it skips two and stops at the third line's
    // first byte.
    for (std::size_t k = 0; k < row && start != std::string::npos; ++k) {
        start = text.text.find(lineEnd, start);
        if (start != std::string::npos) start += lineEnd.size();
    }
    // A row beyond the text reports 0 bytes, with written still true.
    if (start == std::string::npos || start > text.text.size()) return line;
    // The last line may lack a line end; find then gives npos, and min turns that into the text's
    // end.
    const std::size_t end = std::min(text.text.find(lineEnd, start), text.text.size());
    const std::string written = text.text.substr(start, end - start);
    // With a two-byte escape, a line of 20 bytes holding 3 escapes counts 20 - 3 * 1 = 17.
    line.bytes =
        static_cast<int>(written.size() - Occurrences(written, escape) * (escape.size() - 1));
    return line;
}

}  // namespace glyphoria
