// The escape-coded text: one line per band, an escape sequence before every cell whose colours
// differ from the previous cell's, CR LF at each line end.
#include <cstring>
#include <string>

#include "engine/atomic_file.h"
#include "engine/band_converter.h"

namespace {

void AppendLine(const CellRow& cells, int n, std::string& out) {
    int p = 0;
    while (p < n) {
        const CharCell& cell = cells[p];
        if (p == 0 || !CharCell::SameAttributes(cells[p - 1], cell)) {
            out += CharCell::EscapeText(cell);
        }
        out += static_cast<char>(cell.m_char);
        if (cell.m_char > 0) {
            p += 1;
        } else {  // lead byte: the trail byte follows without a sequence of its own
            out += static_cast<char>(cells[p + 1].m_char);
            p += 2;
        }
    }
    out += "\r\n";
}

}  // namespace

std::string CConverter::AnsiText() const {
    std::string text;
    const int n = HalfCellsPerBand(m_artWidth);
    for (int r = 0; r < BandCount(m_artHeight); ++r) AppendLine(g_cellGrid[r], n, text);
    return text;
}

bool CConverter::WriteAnsi(const std::string& path) {
    const std::string text = AnsiText();
    AtomicFileWriter file(path);
    if (!file.Open()) return false;
    file.Write(text.data(), text.size());
    return file.Commit();
}
