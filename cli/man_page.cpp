/*
 * Builds the roff source of the manual page as one string: fixed opening text, one entry for each
 * row of the command line option table, generated listings of colours, palettes and presets, then
 * fixed closing text. The fixed parts are already roff markup and go in as they stand, while text
 * from the tables passes through Roff so that it prints literally. The pieces are simply joined,
 * so each has to end with a newline.
 */
#include "man_page.h"

#include <sstream>

#include "cli_options.h"
#include "help_text.h"

namespace glyphoria {

namespace {

// Ends with the OPTIONS heading, so the option entries must follow it directly. Backslashes are
// doubled for C++ only: roff sees \- and \fB.
constexpr char kHead[] =
    ".TH GLYPHORIA-CLI 1 \"2026\" \"Glyphoria\" \"User Commands\"\n"
    ".SH NAME\n"
    "glyphoria-cli \\- turn pictures into colour character art for text terminals\n"
    ".SH SYNOPSIS\n"
    ".B glyphoria-cli\n"
    "[\\fIOPTIONS\\fR] \\fIPICTURE\\fR...\n"
    ".SH DESCRIPTION\n"
    ".B glyphoria-cli\n"
    "cuts a picture into bands of 14 pixels, covers each band with half-width (7-pixel) and\n"
    "full-width (14-pixel) characters, chooses for every cell the character and the two text-mode\n"
    "colours that match best, and writes escape-coded text (default \\fBascii.ans\\fR: GBK, "
    "doubled\n"
    "ESC, CR LF, for bulletin boards) and a 24-bit BMP picture of how it looks (default\n"
    "\\fBascii.bmp\\fR). With \\fB\\-p\\fR it shows the art on the terminal instead, fitted to "
    "it.\n"
    "\\fIPICTURE\\fR is a BMP file or any format the converter reads; \\fB\\-\\fR reads standard "
    "input,\n"
    "and named pipes and process substitution are read the same way.\n"
    ".PP\n"
    "By default every colour, the preset more-blocks and the perceptual match are used; the\n"
    "desktop program's settings are \\fB\\-\\-colors 0,15 \\-\\-preset 2 \\-\\-match classic\\fR.\n"
    ".SH OPTIONS\n";

constexpr char kTail[] =
    ".SH EXIT STATUS\n"
    "0 done; 1 a picture was refused, the colours are not enough or a file could not be written;\n"
    "2 a bad command line, or an output that would overwrite a picture (any picture of a batch,\n"
    "also through a link) or the other output.\n"
    "A run ended by SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM or SIGPIPE leaves no temporary file "
    "and\n"
    "ends by that signal.\n"
    ".SH ENVIRONMENT\n"
    "\\fBCOLUMNS\\fR, \\fBLINES\\fR: the size \\fB\\-\\-fit\\-terminal\\fR and \\fB\\-p\\fR fit "
    "when no terminal is attached.\n"
    ".SH EXAMPLES\n"
    ".nf\n"
    "glyphoria-cli \\-p photo.jpg\n"
    "glyphoria-cli \\-\\-width 80 photo.bmp\n"
    "cat photo.jpg | glyphoria-cli \\-w 80 \\-o \\- \\- > art.ans\n"
    "glyphoria-cli \\-w 80 \\-d out/ *.jpg\n"
    "find pics \\-name '*.jpg' \\-print0 | xargs \\-0 \\-P 4 \\-n 50 glyphoria-cli \\-q \\-w 80 "
    "\\-d "
    "out\n"
    ".fi\n";

// Text with roff's special characters made plain: backslashes, dashes and a leading dot.
std::string Roff(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else {
            out += c;
        }
    }
    // A dot or apostrophe that opens a line marks a roff request, and the line would vanish from
    // the page; the zero-width \& in front makes it ordinary text.
    if (out.starts_with('.') || out.starts_with('\'')) out.insert(0, "\\&");
    return out;
}

std::string Bold(const std::string& text) {
    return "\\fB" + Roff(text) + "\\fR";
}

// .TP takes the next line as the tag and indents what follows. Short name w, name width and value
// name N give the tag \fB\-w\fR, \fB\-\-width\fR \fIN\fR; a short name of 0 or a null value name
// leaves its part out.
std::string OptionEntry(const ConversionOption& option) {
    std::string entry = ".TP\n";
    if (option.shortName != 0) entry += Bold(std::string("-") + option.shortName) + ", ";
    entry += Bold(std::string("--") + option.name);
    if (option.valueName != nullptr) entry += " \\fI" + Roff(option.valueName) + "\\fR";
    entry += "\n";
    std::stringstream help(option.help);
    // Roff guards only the start of the text it is given, so the help is passed line by line.
    for (std::string line; std::getline(help, line);) entry += Roff(line) + "\n";
    return entry;
}

std::string Listing(const std::string& title, const std::string& lines) {
    return ".SH " + title + "\n.nf\n" + Roff(lines) + ".fi\n";
}

}  // namespace

std::string ManPage() {
    std::string page = kHead;
    for (const ConversionOption& option : CliOptionTable()) page += OptionEntry(option);
    page += Listing("COLOURS", "0..7 are backgrounds and foregrounds, 8..15 foregrounds only.\n" +
                                   ColorListText(""));
    page +=
        Listing("PALETTES", "By the clients that draw them (--palette).\n" + PaletteListText(""));
    page += Listing("PRESETS", PresetList());
    return page + kTail;
}

}  // namespace glyphoria
