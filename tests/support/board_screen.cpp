/*
 * Parses terminal text into half-cells with colours, draws them through glyph masks and compares
 * the pixels with a converter's art. ReadBoardText() gives each line a fresh LineReader, while the
 * colours live outside it so that they can pass from line to line. A fault travels as a string:
 * empty means success, and the first one ends the reading or the drawing and is handed on to
 * DifferenceFromArt(). Colours the text has not set stay unknown as -1, which becomes a fault once
 * a pixel needs them.
 */
#include "tests/support/board_screen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>

namespace glyphoria {

namespace {

// The terminal's colours as far as the text has set them: each of the three is known or not.
struct Attributes {
    // The defaults are the terminal's reset state, so Attributes{} serves both as the start of a
    // text and as the effect of parameter 0.
    int fg = 7;
    int bg = 0;
    bool bright = false;
    bool fgKnown = true;
    bool bgKnown = true;
    bool brightKnown = true;

    static Attributes Unknown() {
        Attributes a;
        a.fgKnown = a.bgKnown = a.brightKnown = false;
        return a;
    }
    // Brightness is part of the shown foreground, so both must be known. Starting from Unknown(),
    // "31" alone still gives -1, "1;31" gives 9 and "0;31" gives 1.
    int ShownFg() const { return fgKnown && brightKnown ? fg + (bright ? 8 : 0) : -1; }
    int ShownBg() const { return bgKnown ? bg : -1; }
};

bool IsPrintable(unsigned char b) {
    return b >= 0x20 && b <= 0x7E;
}
bool IsLead(unsigned char b) {
    return b >= 0x81 && b <= 0xFE;
}
// The trail bytes of GBK and of Big5 together.
bool IsTrail(unsigned char b) {
    // This range overlaps the printable bytes, so a byte such as 'A' is a character or a trail
    // byte depending on whether a lead byte came before it.
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFE);
}

std::string ByteName(unsigned char b) {
    char text[8];
    if (IsPrintable(b)) {
        std::snprintf(text, sizeof text, "'%c'", b);
    } else {
        std::snprintf(text, sizeof text, "0x%02X", b);
    }
    return text;
}

std::string CharacterName(std::string_view bytes) {
    std::string name;
    for (const char b : bytes) {
        if (!name.empty()) name += ' ';
        name += ByteName(static_cast<unsigned char>(b));
    }
    return name;
}

// Applies one parameter of a colour sequence (its digits, empty for an empty parameter); false
// when it is none of those the terminal is expected to see.
bool ApplyParameter(std::string_view digits, Attributes& a) {
    int value = 0;
    // The cap keeps a long run of digits from overflowing. 1000 matches no accepted value, so such
    // a parameter is refused below. An empty parameter stays 0 and resets.
    for (const char d : digits) value = std::min(value * 10 + (d - '0'), 1000);
    if (value == 0) {
        a = Attributes{};
    } else if (value == 1 || value == 22) {
        a.bright = value == 1;
        a.brightKnown = true;
    } else if ((value >= 30 && value <= 37) || value == 39) {
        a.fg = value == 39 ? 7 : value - 30;
        a.fgKnown = true;
    } else if ((value >= 40 && value <= 47) || value == 49) {
        a.bg = value == 49 ? 0 : value - 40;
        a.bgKnown = true;
    } else {
        return false;
    }
    return true;
}

// Reads one line (without its line end) into half-cells, changing the attributes it is given.
class LineReader {
  public:
    LineReader(std::string_view line, int lineNumber, std::string_view escape,
               Attributes& attributes)
        : m_line(line), m_lineNumber(lineNumber), m_escape(escape), m_attributes(attributes) {}

    // Empty, or the line's first fault.
    std::string Read(std::vector<ScreenHalf>& halves) {
        // ReadNext() either moves m_pos forward or returns a fault, so the loop ends. Half-cells
        // read before a fault stay in the list.
        while (m_pos < m_line.size()) {
            std::string fault = ReadNext(halves);
            if (!fault.empty()) return fault;
        }
        // The left-half colours cannot wait for the next line, because they belong to this reader
        // and the next line gets a new one.
        if (m_pendingLeft) return Fault(m_line.size(), "SGR 66 without a character after it");
        return {};
    }

  private:
    std::string ReadNext(std::vector<ScreenHalf>& halves) {
        // The escape is tested before the byte is judged as a character; a control byte that
        // starts a sequence would otherwise be refused as unprintable.
        if (AtEscape()) return ReadSequence();
        const auto b = static_cast<unsigned char>(m_line[m_pos]);
        if (IsLead(b)) return ReadDoubleByte(halves);
        if (!IsPrintable(b)) return Fault(m_pos, ByteName(b) + " is not a character");
        if (m_pendingLeft) return Fault(m_pos, "SGR 66 before a single-byte character");
        halves.push_back({std::string(1, static_cast<char>(b)), 0, m_attributes.ShownFg(),
                          m_attributes.ShownBg()});
        ++m_pos;
        return {};
    }

    // The lead byte takes the colours of its position, the trail byte those after any sequences
    // that come between them.
    std::string ReadDoubleByte(std::vector<ScreenHalf>& halves) {
        const std::size_t lead = m_pos;
        // PTT's SGR 66 gave the left half the colours before its 66.
        const Attributes& leftColors = m_pendingLeft ? *m_pendingLeft : m_attributes;
        // The colours are copied out now: leftColors may refer into m_pendingLeft, which is
        // cleared next, or to m_attributes, which sequences before the trail byte may change.
        ScreenHalf left{{}, 1, leftColors.ShownFg(), leftColors.ShownBg()};
        m_pendingLeft.reset();
        ++m_pos;
        // With foreground 7, a lead byte, a sequence setting 31 and then the trail byte give a
        // left half in 7 and a right half in 1.
        while (m_pos < m_line.size() && AtEscape()) {
            std::string fault = ReadSequence();
            if (!fault.empty()) return fault;
        }
        const std::string leadName = ByteName(static_cast<unsigned char>(m_line[lead]));
        if (m_pos == m_line.size()) {
            return Fault(lead, "lead byte " + leadName + " at the end of the line");
        }
        const auto trail = static_cast<unsigned char>(m_line[m_pos]);
        if (!IsTrail(trail)) {
            return Fault(m_pos, ByteName(trail) + " cannot be the trail byte of " + leadName);
        }
        const std::string character{m_line[lead], m_line[m_pos]};
        left.character = character;
        // Both halves are added together once the trail byte has passed, so a broken character
        // leaves no lone left half behind.
        halves.push_back(left);
        halves.push_back({character, 2, m_attributes.ShownFg(), m_attributes.ShownBg()});
        ++m_pos;
        return {};
    }

    // At the escape: reads through the final 'm' and applies the parameters.
    std::string ReadSequence() {
        const std::size_t start = m_pos;
        m_pos += m_escape.size();
        if (m_pos == m_line.size()) return Fault(start, "unterminated escape sequence");
        if (m_line[m_pos] != '[') {
            return Fault(m_pos, "the escape is followed by " +
                                    ByteName(static_cast<unsigned char>(m_line[m_pos])) +
                                    ", not '['");
        }
        // Parameters work on a copy that is stored at the final 'm', so a sequence that fails
        // halfway leaves the current colours as they were.
        Attributes next = m_attributes;
        std::size_t parameter = ++m_pos;
        for (; m_pos < m_line.size(); ++m_pos) {
            const char c = m_line[m_pos];
            if (c >= '0' && c <= '9') continue;
            if (c != ';' && c != 'm') {
                return Fault(m_pos, "the sequence ends in " +
                                        ByteName(static_cast<unsigned char>(c)) + ", not 'm'");
            }
            // Each ';' or 'm' closes one parameter, which may be empty: "[m" has a single empty
            // one and resets, "[;1m" resets and then sets bright.
            const std::string_view digits = m_line.substr(parameter, m_pos - parameter);
            if (digits == "66") {
                // Takes the copy rather than m_attributes, so parameters earlier in the same
                // sequence count. From the reset state, "1;66;31" gives the left half foreground
                // 15 and the right half 9. The test above compares text, so "066" is refused as
                // unknown.
                m_pendingLeft = next;
            } else if (!ApplyParameter(digits, next)) {
                return Fault(parameter, "unknown parameter " + std::string(digits));
            }
            parameter = m_pos + 1;
            if (c == 'm') {
                ++m_pos;
                m_attributes = next;
                return {};
            }
        }
        return Fault(start, "unterminated escape sequence");
    }

    bool AtEscape() const { return m_line.substr(m_pos).starts_with(m_escape); }

    std::string Fault(std::size_t at, const std::string& what) const {
        return "line " + std::to_string(m_lineNumber) + ", byte " + std::to_string(at + 1) + ": " +
               what;
    }

    std::string_view m_line;
    int m_lineNumber;
    std::string_view m_escape;
    // Refers to the caller's colours, so what this line leaves set is there for the next one.
    Attributes& m_attributes;
    std::size_t m_pos = 0;
    // After PTT's SGR 66: the colours of the next double-byte character's left half.
    std::optional<Attributes> m_pendingLeft;
};

std::string HalfCellName(std::size_t line, std::size_t half) {
    return "line " + std::to_string(line + 1) + ", half-cell " + std::to_string(half + 1);
}

// Width, height and pixels stay at their empty defaults, so a refused screen never carries a
// partly drawn picture.
DrawnScreen Refused(std::string error) {
    DrawnScreen drawn;
    drawn.error = std::move(error);
    return drawn;
}

// Draws one half-cell whose top-left pixel is at `top`, `left`; empty, or why it cannot be drawn.
std::string DrawHalf(DrawnScreen& drawn, int top, int left, const ScreenHalf& half,
                     const MaskOf& maskOf, const Palette& palette) {
    const GlyphMask* mask = maskOf(half.character);
    if (mask == nullptr) return "no mask for " + CharacterName(half.character);
    const int firstColumn = half.part == 2 ? kHalfCellWidth : 0;
    // Finds out which colours this half really uses before drawing. A blank glyph has no ink, so
    // it may be drawn with an unknown foreground.
    bool hasInk = false, hasPaper = false;
    for (const auto& row : mask->rows) {
        for (int c = firstColumn; c < firstColumn + kHalfCellWidth; ++c) {
            if (row[c] == 1) {
                hasInk = true;
            } else {
                hasPaper = true;
            }
        }
    }
    // Negative values pass this test on purpose; the next two checks refuse them only where a
    // pixel needs that colour. After all three, the palette index below is within 0 to 15.
    if (half.fg > 15 || half.bg > 7) return "colours out of range";
    if (hasInk && half.fg < 0) return "its ink needs the foreground, which is unknown";
    if (hasPaper && half.bg < 0) {
        return "its background pixels need the background, which is unknown";
    }
    for (int r = 0; r < kCellHeight; ++r) {
        for (int c = 0; c < kHalfCellWidth; ++c) {
            const bool ink = mask->rows[r][firstColumn + c] == 1;
            const PaletteEntry& colour = palette[ink ? half.fg : half.bg];
            const std::size_t at = (static_cast<std::size_t>(top + r) * drawn.width + left + c) * 3;
            std::memcpy(drawn.bgr.data() + at, colour.data(), 3);
        }
    }
    return {};
}

}  // namespace

BoardScreen ReadBoardText(std::string_view text, const BoardTextForm& form) {
    BoardScreen screen;
    // An empty escape would match at every position, and an empty line end would be found at
    // `start` each time, so the loop below would never move on.
    if (form.escape.empty() || form.lineEnd.empty()) {
        screen.error = "the escape and the line end must not be empty";
        return screen;
    }
    Attributes attributes;
    std::size_t start = 0;
    // A line end that closes the text adds no further line: "a\n" gives one line, "a\n\n" gives
    // two with the second empty, and an empty text gives none.
    for (int number = 1; start < text.size(); ++number) {
        const std::size_t end = std::min(text.find(form.lineEnd, start), text.size());
        if (!form.carryAcrossLines) attributes = Attributes::Unknown();
        LineReader reader(text.substr(start, end - start), number, form.escape, attributes);
        // The line is added before it is read, so the half-cells in front of a fault remain in the
        // result.
        screen.error = reader.Read(screen.lines.emplace_back());
        if (!screen.error.empty()) return screen;
        start = end == text.size() ? end : end + form.lineEnd.size();
    }
    return screen;
}

DrawnScreen DrawBoardScreen(const BoardScreen& screen, const MaskOf& maskOf,
                            const Palette& palette) {
    if (!screen.error.empty()) return Refused("the text was refused: " + screen.error);
    std::size_t longest = 0;
    for (const auto& line : screen.lines) longest = std::max(longest, line.size());
    DrawnScreen drawn;
    drawn.width = kHalfCellWidth * static_cast<int>(longest);
    drawn.height = kCellHeight * static_cast<int>(screen.lines.size());
    const std::size_t pixels = static_cast<std::size_t>(drawn.width) * drawn.height;
    drawn.bgr.reserve(pixels * 3);
    // Fills the whole picture with the blank colour first; what lies beyond a shorter line is
    // never drawn over. Lines of 3 and 5 half-cells make a picture of 35 x 28 pixels.
    for (std::size_t i = 0; i < pixels; ++i) {
        drawn.bgr.insert(drawn.bgr.end(), palette[0].begin(), palette[0].end());
    }
    for (std::size_t l = 0; l < screen.lines.size(); ++l) {
        for (std::size_t h = 0; h < screen.lines[l].size(); ++h) {
            const std::string fault =
                DrawHalf(drawn, kCellHeight * static_cast<int>(l),
                         kHalfCellWidth * static_cast<int>(h), screen.lines[l][h], maskOf, palette);
            if (!fault.empty()) return Refused(HalfCellName(l, h) + ": " + fault);
        }
    }
    return drawn;
}

MaskOf MaskLookup(const CConverter& converter) {
    // Shared because copies of a std::function copy the lambda; they all use this one table, which
    // lives as long as the last copy.
    auto masks = std::make_shared<std::unordered_map<std::string, const GlyphMask*>>();
    // Characters and masks are paired by index, so entries without a partner in the other list are
    // left out. If a character occurs twice, its later mask wins.
    const std::size_t singles =
        std::min(converter.m_singleChars.size(), converter.m_singleMasks.size());
    for (std::size_t i = 0; i < singles; ++i) {
        (*masks)[std::string(1, static_cast<char>(converter.m_singleChars[i]))] =
            &converter.m_singleMasks[i];
    }
    const std::size_t doubles =
        std::min(converter.m_doubleChars.size(), converter.m_doubleMasks.size());
    for (std::size_t i = 0; i < doubles; ++i) {
        (*masks)[std::string(converter.m_doubleChars[i].data(), 2)] = &converter.m_doubleMasks[i];
    }
    return [masks](std::string_view character) -> const GlyphMask* {
        const auto found = masks->find(std::string(character));
        return found == masks->end() ? nullptr : found->second;
    };
}

std::string DifferenceFromArt(const DrawnScreen& drawn, const CConverter& converter) {
    if (!drawn.error.empty()) return drawn.error;
    const PixelRaster& art = converter.DrawnArt();
    // The raster may be larger than the art, and pixels outside the art are ignored. It must not
    // be smaller, or the comparison would read past its edge.
    if (drawn.width != converter.m_artWidth || drawn.height != converter.m_artHeight ||
        art.Width() < drawn.width || art.Height() < drawn.height) {
        return "the drawing is " + std::to_string(drawn.width) + " x " +
               std::to_string(drawn.height) + " pixels, the art " +
               std::to_string(converter.m_artWidth) + " x " + std::to_string(converter.m_artHeight);
    }
    const auto colour = [](const std::uint8_t* p) {
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    };
    for (int y = 0; y < drawn.height; ++y) {
        for (int x = 0; x < drawn.width; ++x) {
            const std::uint8_t* mine =
                drawn.bgr.data() + (static_cast<std::size_t>(y) * drawn.width + x) * 3;
            if (std::memcmp(mine, art.Pixel(y, x), 3) == 0) continue;
            return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") of " +
                   HalfCellName(y / kCellHeight, x / kHalfCellWidth) + ": drawn " + colour(mine) +
                   " (blue, green, red), the art " + colour(art.Pixel(y, x));
        }
    }
    return {};
}

std::vector<std::uint8_t> RampPicture(int width, int height) {
    std::vector<std::uint8_t> rgb;
    // The fixed start value makes equal sizes give equal pictures. Each pixel advances the state
    // once, so its noise depends on all pixels before it.
    unsigned state = 7;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1103515245u + 12345u;
            // The top 6 bits of a 32-bit state give noise from 0 to 63.
            const int noise = static_cast<int>(state >> 26);
            // Sums above 255 wrap round rather than stop at the maximum: a ramp value of 250 with
            // noise 20 gives 270 & 0xFF = 14.
            rgb.push_back(static_cast<std::uint8_t>((x * 255 / width + noise) & 0xFF));
            rgb.push_back(static_cast<std::uint8_t>((y * 255 / height + 2 * noise) & 0xFF));
            rgb.push_back(static_cast<std::uint8_t>((x * y + noise) & 0xFF));
        }
    }
    return rgb;
}

}  // namespace glyphoria
