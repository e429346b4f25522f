// Glyphoria's options by name: the table behind glyphoria_set, glyphoria-cli's parser, its --help,
// manual page and shell completions, and the functions that read an option's text into a
// ConversionSettings and check the whole value.
#pragma once

#if !defined(GLYPHORIA_INSIDE_HPP)
#error "Only <glyphoria/glyphoria.hpp> can be included directly."
#endif

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace glyphoria {

// Where an option stands in glyphoria-cli's --help and manual page.
enum class OptionSection { Output, Size, Conversion, Other };

// What a user sees of an option.
struct ConversionOption {
    const char* name;       // the long name without its dashes
    char shortName;         // glyphoria-cli's one-letter name; 0: none
    const char* valueName;  // nullptr: a switch, set by its name alone; "FILE"/"DIR" name paths
    const char* choices;    // values worth offering, space-separated; nullptr: none
    OptionSection section;
    const char* help;  // what it does, lines separated by '\n'
};

// The conversion options, in --help order.
GLYPHORIA_API const std::vector<ConversionOption>& ConversionOptions();

// Sets one option of `settings` from its text (a switch takes "", "1", "true", "0" or "false").
// Returns "" when taken; otherwise the reason, with the option written as `prefix` + name ("--"
// on a command line), and `settings` is as it was.
GLYPHORIA_API std::string ApplyOption(ConversionSettings& settings, std::string_view name,
                                      const std::string& value, const char* prefix = "");

// The reason the settings cannot be converted (fewer than two colours, no background colour, a
// size with rates), naming options as `prefix` + name, or "".
GLYPHORIA_API std::string CheckSettings(const ConversionSettings& settings,
                                        const char* prefix = "");

// The palette's colour names, by index 0..15 ("black" .. "bright-white").
GLYPHORIA_API const std::array<const char*, 16>& ColorNames();

// A preset's names, English and Chinese (UTF-8).
struct PresetName {
    const char* english;
    const char* chinese;
};
GLYPHORIA_API const std::array<PresetName, 4>& PresetNames();
// The characters of preset 0..3 as UTF-8 text; empty for any other number.
GLYPHORIA_API std::string PresetCharacters(int preset);

}  // namespace glyphoria
