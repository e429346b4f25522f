// What a board terminal shows for a text of colour codes, for tests that hold the engine's text
// against its picture.
//
// ReadBoardText reads the bytes as a DBCS board terminal does: lines split at a given line end,
// escape sequences "<escape>[<numbers separated by ';'>m" that set colours, printable bytes as
// single-byte characters and a lead byte 0x81..0xFE with its trail byte as one double-byte
// character over two half-cells. The left half takes the colours current at the lead byte, the
// right half those current at the trail byte, so a sequence between the two colours the right
// half alone; PTT's parameter 66 gives the colours set before it to the left half of the next
// (double-byte) character and those after it to its right half. Anything else is refused with its
// line and byte, so a test sees malformed text instead of a guess. DrawBoardScreen draws the screen
// with glyph masks into 24-bit pixels laid out as the engine's art picture, and DifferenceFromArt
// compares them with a converter's art.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/converter.h"

namespace glyphoria {

// One half-cell as the terminal shows it.
struct ScreenHalf {
    std::string character;  // the character's bytes: 1 for a single-byte one, 2 for a double-byte
    int part = 0;           // 0: a single-byte character, 1: left half, 2: right half
    int fg = 7;             // 0..15 (bright adds 8); -1 when the colour or brightness is unknown
    int bg = 0;             // 0..7; -1 when unknown

    bool operator==(const ScreenHalf&) const = default;
};

// The lines of half-cells; or the first fault of the text ("line L, byte B: ...", both counted
// from 1, the byte within its line) with the lines as far as they were read.
struct BoardScreen {
    std::vector<std::vector<ScreenHalf>> lines;
    std::string error;
};

struct BoardTextForm {
    std::string escape;   // what introduces a sequence: "\x1b\x1b", "\x1b", "\x15", ...
    std::string lineEnd;  // "\r\n" or "\n"; a line end after the last line is optional
    // true: colours go on from the previous line, and the text starts at the terminal's reset
    // (foreground 7, background 0, not bright); false: each line starts with all three unknown,
    // as on a pager's page that starts in the middle of the art.
    bool carryAcrossLines = true;
};

BoardScreen ReadBoardText(std::string_view text, const BoardTextForm& form);

// The glyph mask of a character given by its bytes, or nullptr when there is none.
using MaskOf = std::function<const GlyphMask*(std::string_view)>;

// A screen drawn as pixels: `height` rows of `width` pixels, blue, green, red each, no gaps.
// Empty with `error` set when the screen had a fault, a character has no mask, or a half-cell
// needs a colour that is unknown (ink pixels need the foreground, background pixels the
// background).
struct DrawnScreen {
    int width = 0, height = 0;
    std::vector<std::uint8_t> bgr;
    std::string error;
};

// Draws 7 x 14 pixels per half-cell in the colours of `palette`, with the mask `maskOf` gives:
// a single-byte character uses its columns 0..6, a double-byte one's left half columns 0..6 and
// its right half 7..13. The width is that of the longest line; shorter lines end in the
// terminal's blank (palette entry 0).
DrawnScreen DrawBoardScreen(const BoardScreen& screen, const MaskOf& maskOf,
                            const Palette& palette = g_palette);

// The masks of a converter's character set, by GBK bytes. The answer points into the
// converter's masks, so it holds while the converter lives and keeps its character set.
MaskOf MaskLookup(const CConverter& converter);

// Empty when `drawn` has exactly the size and pixels of the converter's art picture; otherwise
// what differs first (the drawing's error, the size, or a pixel with its line and half-cell).
std::string DifferenceFromArt(const DrawnScreen& drawn, const CConverter& converter);

// Smooth colour ramps with a little noise (red, green, blue rows), so that cells choose among
// many characters and colours.
std::vector<std::uint8_t> RampPicture(int width, int height);

}  // namespace glyphoria
