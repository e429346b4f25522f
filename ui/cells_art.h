// Art the window holds as cells rather than as a conversion's result: board art opened from a
// file (.ans, .txt), or an art whose cells are being edited. Its text, picture and page are
// written from the cells for the chosen target, as the library writes any grid, so COPY, ANSI
// and the Saves hand over exactly what the Ascii图 view shows.
#pragma once

#include <QImage>
#include <string>

#include "library/conversion_settings.h"
#include "ui/kept_result.h"

namespace glyphoria {

// Whether 打开 reads the file as board art rather than as a picture: a .ans file, or a .txt
// file with an escape sequence in its first 64 KiB.
bool IsArtFileName(const std::string& path);

struct CellsArt {
    KeptResult kept;  // its text for the settings' target (GBK without one), picture, cells
    QImage picture;   // as the Ascii图 view shows it
};

// The grid written and drawn for `settings`. A text the target refuses (a line beyond its
// budget, a character its encoding lacks) leaves kept.ansBytes empty and says why in
// kept.textRefusal.
CellsArt CellsArtOf(const ArtGrid& grid, const ConversionSettings& settings);

// The bytes the settings' target stores for row `row` of the grid (codes included), and its
// budget (0: none); the status line shows them while the art is edited.
struct LineBytes {
    int bytes = 0;
    int budget = 0;
    bool written = true;  // false: the target cannot write the line at all
};
LineBytes LineBytesOf(const ArtGrid& grid, std::size_t row, const ConversionSettings& settings);

}  // namespace glyphoria
