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
    std::string classes = "f" + std::to_string(colors.foreground + (colors.bright ? 8 : 0)) + " b" +
                          std::to_string(colors.background % 8u);
    if (colors.blink) classes += " k";
    return classes;
}

// The character as HTML text: a control character or U+FFFD stands as a space.
std::string CharacterText(char32_t code) {
    if (code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0) || code > 0x10FFFF ||
        (code >= 0xD800 && code <= 0xDFFF)) {
        return " ";
    }
    std::string text;
    AppendEscaped(Utf8Of(code), text);
    return text;
}

void AppendCell(const GridCell& cell, std::string& out) {
    const std::string text = CharacterText(cell.character);
    if (!cell.TwoColors()) {
        out += "<span class=\"";
        out += cell.wide ? "w " : "n ";
        out += ColorClasses(cell.colors) + "\">" + text + "</span>";
        return;
    }
    out += "<span class=\"h " + ColorClasses(cell.colors) + "\"><span>" + text + "</span></span>";
    out += "<span class=\"h r " + ColorClasses(cell.right) + "\"><span>" + text + "</span></span>";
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
        for (const GridCell& cell : row) AppendCell(cell, html);
        html += "</div>";
    }
    html += "</div>\n</body>\n</html>\n";
    return html;
}

}  // namespace glyphoria
