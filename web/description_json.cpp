/*
 * Builds one JSON object by appending text, without a JSON library. Each table of the library has
 * a builder that returns a complete array, and DescriptionJson sets these arrays side by side
 * under their keys. Names, help texts and colours pass through Quoted, which does the escaping,
 * while keys, commas and brackets are plain literals that must be kept balanced by hand. Nothing
 * is cached here, so each call walks the tables again.
 */
#include "web/description_json.h"

#include <cstdio>

#include "glyphoria/glyphoria.hpp"

namespace glyphoria {

namespace {

// `text` as a JSON string; null for no text.
std::string Quoted(const char* text) {
    if (text == nullptr) return "null";
    std::string quoted = "\"";
    for (const char* c = text; *c != '\0'; ++c) {
        // Unsigned, because where char is signed the bytes of a UTF-8 character are negative and
        // would pass the test for control characters below.
        const auto byte = static_cast<unsigned char>(*c);
        if (byte == '"' || byte == '\\') {
            quoted.push_back('\\');
            quoted.push_back(*c);
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            quoted.append(escaped);
        } else {
            quoted.push_back(*c);
        }
    }
    quoted.push_back('"');
    return quoted;
}

// An empty string gives "" here, never null; the text ends at its first zero byte.
std::string Quoted(const std::string& text) {
    return Quoted(text.c_str());
}

const char* SectionName(OptionSection section) {
    switch (section) {
        case OptionSection::Output:
            return "output";
        case OptionSection::Size:
            return "size";
        case OptionSection::Conversion:
            return "conversion";
        // Leaves the switch for the shared return, which also serves a value outside the
        // enumeration.
        case OptionSection::Other:
            break;
    }
    return "other";
}

const char* EncodingName(BoardEncoding encoding) {
    switch (encoding) {
        case BoardEncoding::Gbk:
            return "gbk";
        case BoardEncoding::Big5:
            return "big5";
        case BoardEncoding::Big5Uao:
            return "big5-uao";
        case BoardEncoding::Utf8:
            break;
    }
    return "utf-8";
}

std::string HexColour(const std::array<std::uint8_t, 3>& rgb) {
    // Exactly full: {255, 128, 0} gives #ff8000, seven characters and the terminator.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
    return text;
}

std::string OptionsJson() {
    std::string json = "[";
    for (const ConversionOption& option : ConversionOptions()) {
        // Beyond one character, a row already follows the opening bracket, so a comma is due; an
        // empty table stays [].
        if (json.size() > 1) json.push_back(',');
        json.append("{\"name\":").append(Quoted(option.name));
        json.append(",\"value\":").append(Quoted(option.valueName));
        json.append(",\"choices\":").append(Quoted(option.choices));
        json.append(",\"section\":").append(Quoted(SectionName(option.section)));
        json.append(",\"help\":").append(Quoted(option.help)).append("}");
    }
    return json + "]";
}

std::string BoardsJson() {
    std::string json = "[";
    for (const BoardTarget& board : BoardTargets()) {
        if (json.size() > 1) json.push_back(',');
        json.append("{\"name\":").append(Quoted(board.name));
        json.append(",\"description\":").append(Quoted(board.description));
        json.append(",\"encoding\":").append(Quoted(EncodingName(board.encoding)));
        json.append(",\"fileEscape\":").append(Quoted(board.fileEscape));
        json.append(",\"pasteForms\":").append(Quoted(board.pasteForms));
        json.append(",\"lineEnd\":").append(Quoted(board.lineEnd));
        // A bare JSON boolean, not a quoted string.
        json.append(",\"twoColour\":").append(board.twoColor ? "true" : "false");
        json.append(",\"palette\":").append(Quoted(board.palette)).append("}");
    }
    return json + "]";
}

std::string PalettesJson() {
    std::string json = "[";
    for (const NamedPalette& palette : NamedPalettes()) {
        if (json.size() > 1) json.push_back(',');
        json.append("{\"name\":").append(Quoted(palette.name));
        json.append(",\"clients\":").append(Quoted(palette.clients)).append(",\"colors\":[");
        for (std::size_t i = 0; i < palette.colors.size(); ++i) {
            // The index decides here, since json already holds text before the first colour and
            // its size would put a comma there.
            if (i > 0) json.push_back(',');
            json.append(Quoted(HexColour(palette.colors[i])));
        }
        json.append("]}");
    }
    return json + "]";
}

std::string PresetsJson() {
    std::string json = "[";
    int number = 0;
    for (const PresetName& preset : PresetNames()) {
        if (json.size() > 1) json.push_back(',');
        json.append("{\"english\":").append(Quoted(preset.english));
        json.append(",\"chinese\":").append(Quoted(preset.chinese));
        // The characters are looked up by position, so number must advance once for every preset,
        // even if a row were left out.
        json.append(",\"characters\":").append(Quoted(PresetCharacters(number++))).append("}");
    }
    return json + "]";
}

std::string ColourNamesJson() {
    std::string json = "[";
    for (const char* name : ColorNames()) {
        if (json.size() > 1) json.push_back(',');
        json.append(Quoted(name));
    }
    return json + "]";
}

}  // namespace

// The arrays arrive closed; a table without rows still has its key, with [] as the value.
std::string DescriptionJson() {
    std::string json = "{\"options\":";
    json.append(OptionsJson());
    json.append(",\"boards\":").append(BoardsJson());
    json.append(",\"palettes\":").append(PalettesJson());
    json.append(",\"presets\":").append(PresetsJson());
    json.append(",\"colors\":").append(ColourNamesJson());
    return json + "}";
}

}  // namespace glyphoria
