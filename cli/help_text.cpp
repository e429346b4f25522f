/*
 * Builds the help and list texts as strings and prints nothing itself. CliUsage walks the option
 * table once, adding a title at each change of section and laying out each option through
 * OptionLines, then appends the colour, palette and preset lists and the examples. The list
 * builders take an indent, so the same text can stand inside --help or alone, as PresetList does
 * with the presets.
 */
#include "help_text.h"

#include <optional>
#include <sstream>

#include "cli_options.h"

namespace glyphoria {

namespace {

constexpr char kUsageStart[] =
    "Usage: glyphoria-cli [OPTIONS] PICTURE...\n"
    "       glyphoria-cli --art FILE [OPTIONS]\n"
    "Turns pictures into colour character art: escape-coded text and a picture of how it looks.\n"
    "PICTURE is a BMP file or any picture format Qt reads (PNG, JPEG, ...); - reads standard\n"
    "input, and pipes such as <(command) are read the same way.\n";

constexpr char kUsageEnd[] =
    "Examples:\n"
    "  glyphoria-cli -p photo.jpg                  show the art fitted to this terminal\n"
    "  glyphoria-cli -w 80 photo.jpg               80-column art in ./ascii.ans and ./ascii.bmp\n"
    "  curl -s URL | glyphoria-cli -w 80 -o - - > art.ans   from a pipe to a pipe, no other file\n"
    "  glyphoria-cli -w 80 --encoding utf8 -o art.txt photo.jpg   text for modern terminals\n"
    "  glyphoria-cli -w 80 -d out/ *.jpg           out/NAME.ans and out/NAME.bmp for each\n"
    "  glyphoria-cli --art art.ans --board ptt -o ptt.ans --html art.html   board art\n"
    "                                              re-encoded for PTT, and as a web page\n"
    "  glyphoria-cli --colors 0,15 --preset 2 --match classic photo.bmp   as the desktop "
    "program\n"
    "\n"
    "Exit status: 0 done, 1 a picture or file failed, 2 bad command line.\n";

constexpr int kHelpColumn = 26;  // where the descriptions start

// Other leaves the switch to share the final return, which also gives a value outside the
// enumeration a title.
const char* SectionTitle(OptionSection section) {
    switch (section) {
        case OptionSection::Output:
            return "Output:";
        case OptionSection::Size:
            return "Size (in characters; one rate for both directions keeps the picture's aspect):";
        case OptionSection::Conversion:
            return "Conversion:";
        case OptionSection::Other:
            break;
    }
    return "Other:";
}

// One option's lines: the synopsis, then the description from kHelpColumn on (on a line of its
// own when the synopsis reaches that far).
std::string OptionLines(const ConversionOption& option) {
    std::string lines;
    std::string left = "  " + OptionSynopsis(option);
    // At least two spaces must part synopsis and description. "  -w, --width COLS" is 18
    // characters, and 18 + 2 fits within 26, so the description starts on the same line; from 25
    // characters on it moves to the next.
    if (left.size() + 2 > kHelpColumn) {
        lines = left + "\n";
        left.clear();
    }
    // Each newline in the help text starts a new output line. The synopsis is used up by the first
    // one, so later lines are padded from an empty string to the same column.
    std::stringstream description(option.help);
    for (std::string line; std::getline(description, line);) {
        left.resize(kHelpColumn, ' ');
        lines += left + line + "\n";
        left.clear();
    }
    return lines;
}

std::string PresetsText(const char* indent) {
    std::string text;
    const auto& names = PresetNames();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The index printed here is the same one that PresetCharacters is asked for, so number,
        // names and characters belong together.
        text += indent + std::to_string(i) + " " + names[i].english + " (" + names[i].chinese +
                "): " + PresetCharacters(static_cast<int>(i)) + "\n";
    }
    return text;
}

}  // namespace

std::string OptionSynopsis(const ConversionOption& option) {
    // Four spaces take the place of "-w, ", so long names line up whether or not an option has a
    // short one.
    std::string text = option.shortName != 0 ? std::string("-") + option.shortName + ", " : "    ";
    text += std::string("--") + option.name;
    if (option.valueName != nullptr) text += std::string(" ") + option.valueName;
    return text;
}

std::string ColorListText(const char* indent) {
    std::string text;
    const auto& names = ColorNames();
    // Two columns, eight apart: the first line pairs 0 with 8, the last 7 with 15. ColorNames must
    // therefore hold at least 16 entries.
    for (std::size_t row = 0; row < 8; ++row) {
        std::string left = std::to_string(row) + " " + names[row];
        // Resizing cuts as well as pads: after the digit and the space, ten characters remain for
        // the name and the gap before the second column.
        left.resize(12, ' ');
        text += indent + left + std::to_string(row + 8) + " " + names[row + 8] + "\n";
    }
    return text;
}

std::string PaletteListText(const char* indent) {
    constexpr std::size_t kNameWidth = 18;
    std::string text;
    for (const NamedPalette& palette : NamedPalettes()) {
        std::string name = palette.name;
        // A name of 18 characters or more would lose its gap before the clients, or its own end.
        name.resize(kNameWidth, ' ');
        text += indent + name + palette.clients + "\n";
    }
    return text;
}

std::string CliUsage() {
    std::string text = kUsageStart;
    // Starts empty, which equals no section, so the first option also gets a title. Titles follow
    // changes only: a section whose options were not adjacent in the table would be titled again.
    std::optional<OptionSection> section;
    for (const ConversionOption& option : CliOptionTable()) {
        if (option.section != section) {
            text += std::string("\n") + SectionTitle(option.section) + "\n";
            section = option.section;
        }
        text += OptionLines(option);
    }
    text += "\nColours (--colors): 0..7 are backgrounds and foregrounds, 8..15 foregrounds only:\n";
    text += ColorListText("  ");
    text += "\nPalettes (--palette), by the clients that draw them:\n";
    text += PaletteListText("  ");
    text += "\nPresets (--preset), number or name:\n";
    text += PresetsText("  ");
    text += "\n";
    return text + kUsageEnd;
}

std::string PresetList() {
    return PresetsText("");
}

}  // namespace glyphoria
