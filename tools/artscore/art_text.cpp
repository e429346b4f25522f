/*
 * Walks the bytes once from left to right and builds rows of cells, each stamped with the colours
 * in force when it was read. ParseArtText owns the position and the colour state: ReadEscape moves
 * the first and changes the second through ApplySgr, and DecodeUtf8 moves only the position. The
 * colour state outlives line ends, so a colour set in one row holds in the next until a sequence
 * changes it.
 */
#include "tools/artscore/art_text.h"

#include <algorithm>
#include <string>

namespace glyphoria {

namespace {

constexpr char kEscape = 0x1B;

// Bold is kept apart from the foreground and joined only in CellWith, so "1;31" and "31;1" both
// end as entry 9.
struct Colours {
    int fg = 7;
    int bg = 0;
    bool bold = false;
};

std::vector<int> SgrParameters(std::string_view text) {
    // Starting with one zero makes an empty list, as in "ESC [ m", read as a reset. An empty place
    // counts as zero too: "1;;31" gives 1, 0, 31.
    std::vector<int> values{0};
    for (char c : text) {
        if (c == ';') {
            values.push_back(0);
        } else if (c >= '0' && c <= '9') {
            // The cap keeps a long run of digits from overflowing int.
            values.back() = std::min(values.back() * 10 + (c - '0'), 100000);
        }
    }
    return values;
}

void ApplySgr(std::string_view parameters, Colours& colours) {
    const std::vector<int> values = SgrParameters(parameters);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int v = values[i];
        if (v == 0) {
            colours = Colours{};
        } else if (v == 1) {
            colours.bold = true;
        } else if (v == 22) {
            colours.bold = false;
        } else if (v >= 30 && v <= 37) {
            colours.fg = v - 30;
        } else if (v == 39) {
            colours.fg = 7;
        } else if (v >= 40 && v <= 47) {
            colours.bg = v - 40;
        } else if (v == 49) {
            colours.bg = 0;
        } else if (v >= 90 && v <= 97) {
            colours.fg = v - 90 + 8;
        } else if (v >= 100 && v <= 107) {
            colours.bg = v - 100 + 8;
        } else if ((v == 38 || v == 48) && i + 2 < values.size() && values[i + 1] == 5) {
            // An index of 16 or more leaves the colour as it was, yet both extra parameters are
            // still consumed; otherwise the 1 in "38;5;1" would be taken for bold.
            if (values[i + 2] < 16) (v == 38 ? colours.fg : colours.bg) = values[i + 2];
            i += 2;
        }
    }
}

// Skips the escape sequence at `pos` (one or more ESC, then a CSI or a single character),
// applying it when it sets colours; returns the position after it.
std::size_t ReadEscape(std::string_view bytes, std::size_t pos, Colours& colours) {
    while (pos < bytes.size() && bytes[pos] == kEscape) ++pos;
    if (pos >= bytes.size()) return pos;
    if (bytes[pos] != '[') return pos + 1;
    const std::size_t start = ++pos;
    while (pos < bytes.size() && !(bytes[pos] >= 0x40 && bytes[pos] <= 0x7E)) ++pos;
    // A sequence cut off by the end of the text changes no colours.
    if (pos >= bytes.size()) return pos;
    if (bytes[pos] == 'm') ApplySgr(bytes.substr(start, pos - start), colours);
    return pos + 1;
}

// Decodes one UTF-8 character at `pos`; a malformed byte reads as U+FFFD.
char32_t DecodeUtf8(std::string_view bytes, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(bytes[pos++]);
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (lead >= 0x80 && extra == 0) return 0xFFFD;
    // The mask keeps the lead byte's payload, 5, 4 or 3 bits for 1, 2 or 3 further bytes. E2 96 88
    // gives 2, then 0x96, then 0x2588.
    char32_t value = extra == 0 ? lead : lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // The offending byte is not consumed, so the next call reads it as the start of a
        // character.
        if (pos >= bytes.size() || (static_cast<unsigned char>(bytes[pos]) & 0xC0) != 0x80)
            return 0xFFFD;
        value = value << 6 | (static_cast<unsigned char>(bytes[pos++]) & 0x3F);
    }
    return value;
}

ArtCell CellWith(const Colours& colours) {
    ArtCell cell;
    cell.fg = colours.bold && colours.fg < 8 ? colours.fg + 8 : colours.fg;
    cell.bg = colours.bg;
    return cell;
}

}  // namespace

int ArtText::Columns() const {
    int widest = 0;
    for (const auto& row : rows) {
        int columns = 0;
        for (const ArtCell& cell : row) columns += cell.columns;
        widest = std::max(widest, columns);
    }
    return widest;
}

int TerminalColumns(char32_t c) {
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                      (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                      (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                      (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1F64F) ||
                      (c >= 0x1F900 && c <= 0x1F9FF) || (c >= 0x20000 && c <= 0x3FFFD);
    return wide ? 2 : 1;
}

ArtEncoding GuessEncoding(std::string_view bytes) {
    return bytes.find("\x1B\x1B") != std::string_view::npos ? ArtEncoding::Gbk : ArtEncoding::Utf8;
}

ArtText ParseArtText(std::string_view bytes, ArtEncoding encoding) {
    ArtText text;
    // A row must exist before the first character, since cells go to rows.back().
    text.rows.emplace_back();
    Colours colours;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const auto byte = static_cast<unsigned char>(bytes[pos]);
        if (byte == kEscape) {
            pos = ReadEscape(bytes, pos, colours);
        } else if (byte == '\n') {
            text.rows.emplace_back();
            ++pos;
        } else if (byte < 0x20 || byte == 0x7F) {
            ++pos;  // CR and other controls place nothing
        } else if (encoding == ArtEncoding::Gbk) {
            ArtCell cell = CellWith(colours);
            cell.gbk = byte;
            ++pos;
            // The second byte is taken whatever its value, because GBK trail bytes can fall in the
            // ASCII range. B0 A1 becomes 0xB0A1 in two columns; a lead byte at the very end stays
            // a one-column cell.
            if (byte >= 0x80 && pos < bytes.size()) {
                cell.gbk = static_cast<std::uint16_t>(byte << 8 |
                                                      static_cast<unsigned char>(bytes[pos++]));
                cell.columns = 2;
            }
            text.rows.back().push_back(cell);
        } else {
            ArtCell cell = CellWith(colours);
            cell.codePoint = DecodeUtf8(bytes, pos);
            cell.columns = TerminalColumns(cell.codePoint);
            text.rows.back().push_back(cell);
        }
    }
    // Just one empty row is dropped, so blank lines before it survive; empty input leaves no rows.
    if (text.rows.back().empty()) text.rows.pop_back();  // the line end of the last line
    return text;
}

}  // namespace glyphoria
