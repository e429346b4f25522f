// ArtHtml: the cells as an HTML page that needs nothing else. Every cell is a span of fixed width
// (a column is 7 pixels, a row 14, as in the drawn picture), so the art keeps its columns whatever
// font the reader's browser picks from the stack; a two-colour character is two half-width spans,
// each showing its half of the character.
#include <cstdio>

#include "glyphoria/glyphoria.hpp"
#include "library/terminal_cell.h"

namespace glyphoria {

namespace {

// Fonts that draw CJK characters a full 14-pixel square and everything else half of it.
constexpr char kFontStack[] =
    "\"Noto Sans Mono CJK SC\", \"Noto Sans Mono CJK TC\", \"Sarasa Mono SC\", "
    "\"WenQuanYi Zen Hei Mono\", \"MS Gothic\", \"NSimSun\", monospace";

std::string Hex(const std::array<std::uint8_t, 3>& rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
    return text;
}

std::string StyleSheet(const PaletteColors& palette) {
    std::string css;
    css += "body{margin:0;padding:0;background:" + Hex(palette[0]) + "}\n";
    css += ".art{margin:0;padding:0;font-family:";
    css += kFontStack;
    css += ";font-size:14px;line-height:14px}\n";
    css += ".art>div{height:14px;white-space:pre}\n";
    css +=
        ".art span{display:inline-block;height:14px;overflow:hidden;vertical-align:top;"
        "text-align:center}\n";
    css += ".n{width:7px}.w{width:14px}.h{width:7px}.h>span{width:14px}.r>span{margin-left:-7px}\n";
    css += "@keyframes blink{50%{visibility:hidden}}.k{animation:blink 1s step-end infinite}\n";
    for (std::size_t i = 0; i < palette.size(); ++i) {
        css += ".f" + std::to_string(i) + "{color:" + Hex(palette[i]) + "}";
    }
    css += "\n";
    for (std::size_t i = 0; i < 8; ++i) {
        css += ".b" + std::to_string(i) + "{background:" + Hex(palette[i]) + "}";
    }
    css += "\n";
    return css;
}

void AppendEscaped(std::string_view text, std::string& out) {
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
}

std::string ColorClasses(const CellColors& colors) {
    // Appended piece by piece: GCC 12 misreads `"literal" + std::string` (-Wrestrict).
    std::string classes = "f";
    classes.append(std::to_string(colors.foreground + (colors.bright ? 8 : 0)));
    classes.append(" b").append(std::to_string(colors.background % 8u));
    if (colors.blink) classes += " k";
    return classes;
}

using Rgb = std::array<std::uint8_t, 3>;

Rgb Mix(const Rgb& ink, const Rgb& paper, int inkQuarters) {
    Rgb mixed{};
    for (std::size_t i = 0; i < 3; ++i) {
        mixed[i] =
            static_cast<std::uint8_t>((ink[i] * inkQuarters + paper[i] * (4 - inkQuarters)) / 4);
    }
    return mixed;
}

// Ink covering `percent` of the cell from the side the direction names.
std::string Cover(const char* direction, double percent, const std::string& ink,
                  const std::string& paper) {
    char text[160];
    std::snprintf(text, sizeof text, "linear-gradient(%s,%s %.1f%%,%s %.1f%%)", direction,
                  ink.c_str(), percent, paper.c_str(), percent);
    return text;
}

std::string Triangle(const char* direction, const std::string& ink, const std::string& paper) {
    return std::string("linear-gradient(") + direction + "," + paper + " 50%," + ink + " 50%)";
}

// The block elements and triangles art is made of, drawn by the page itself as a background of
// exactly the cell's size, whatever the reader's fonts make of them; empty for other characters,
// which the font draws.
std::string DrawnBlock(char32_t code, const Rgb& inkColour, const Rgb& paperColour) {
    const std::string ink = Hex(inkColour);
    const std::string paper = Hex(paperColour);
    if (code == 0x2588) return "linear-gradient(" + ink + "," + ink + ")";
    if (code >= 0x2581 && code <= 0x2587) {
        return Cover("to top", (code - 0x2580) * 12.5, ink, paper);
    }
    if (code == 0x2580) return Cover("to bottom", 50, ink, paper);
    if (code == 0x2594) return Cover("to bottom", 12.5, ink, paper);
    if (code >= 0x2589 && code <= 0x258F) {
        return Cover("to right", (8 - static_cast<int>(code - 0x2588)) * 12.5, ink, paper);
    }
    if (code == 0x2590) return Cover("to left", 50, ink, paper);
    if (code == 0x2595) return Cover("to left", 12.5, ink, paper);
    if (code >= 0x2591 && code <= 0x2593) {
        const std::string shade = Hex(Mix(inkColour, paperColour, static_cast<int>(code - 0x2590)));
        return "linear-gradient(" + shade + "," + shade + ")";
    }
    if (code == 0x25E2) return Triangle("to bottom right", ink, paper);
    if (code == 0x25E3) return Triangle("to bottom left", ink, paper);
    if (code == 0x25E4) return Triangle("to top left", ink, paper);
    if (code == 0x25E5) return Triangle("to top right", ink, paper);
    return {};
}

// The character as HTML text: a space as a no-break space (a span holding only white space is
// taken for an empty one), a control character or U+FFFD as a space.
std::string CharacterText(char32_t code) {
    if (code < 0x20 || code == ' ' || code == 0x7F || (code >= 0x80 && code < 0xA0) ||
        code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFD) {
        return "&nbsp;";
    }
    std::string text;
    AppendEscaped(Utf8Of(code), text);
    return text;
}

const Rgb& InkOf(const CellColors& colors, const PaletteColors& palette) {
    return palette[static_cast<std::size_t>(colors.foreground + (colors.bright ? 8 : 0)) % 16];
}

const Rgb& PaperOf(const CellColors& colors, const PaletteColors& palette) {
    return palette[colors.background % 8u];
}

enum class Part { Whole, LeftHalf, RightHalf };

// One span: the cell, or one half of a two-colour one, which shows its half of the character.
void AppendSpan(const GridCell& cell, Part part, const PaletteColors& palette, std::string& out) {
    const CellColors& colors = part == Part::RightHalf ? cell.right : cell.colors;
    const std::string text = CharacterText(cell.character);
    const std::string block =
        DrawnBlock(cell.character, InkOf(colors, palette), PaperOf(colors, palette));
    out += "<span class=\"";
    out += part == Part::Whole ? (cell.wide ? "w" : "n") : part == Part::LeftHalf ? "h" : "h r";
    out.append(" ").append(ColorClasses(colors)).append("\"");
    if (!block.empty()) {
        out += " style=\"color:transparent;background:" + block;
        if (part == Part::LeftHalf) out += " 0 0/14px 14px";
        if (part == Part::RightHalf) out += " -7px 0/14px 14px";
        out += "\"";
    }
    out += ">";
    out += part == Part::Whole ? text : "<span>" + text + "</span>";
    out += "</span>";
}

void AppendCell(const GridCell& cell, const PaletteColors& palette, std::string& out) {
    if (!cell.TwoColors()) {
        AppendSpan(cell, Part::Whole, palette, out);
        return;
    }
    AppendSpan(cell, Part::LeftHalf, palette, out);
    AppendSpan(cell, Part::RightHalf, palette, out);
}

}  // namespace

std::string ArtHtml(const ArtGrid& grid, const PaletteColors& palette, std::string_view title) {
    std::string html = "<!DOCTYPE html>\n<html lang=\"zh\">\n<head>\n<meta charset=\"utf-8\">\n";
    html += "<title>";
    AppendEscaped(title.empty() ? std::string_view("art") : title, html);
    html += "</title>\n<style>\n" + StyleSheet(palette) +
            "</style>\n</head>\n<body>\n<div class=\"art\">";
    for (const GridRow& row : grid.rows) {
        html += "<div>";
        for (const GridCell& cell : row) AppendCell(cell, palette, html);
        html += "</div>";
    }
    html += "</div>\n</body>\n</html>\n";
    return html;
}

}  // namespace glyphoria
