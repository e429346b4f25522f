// The conversion options, declared once: the library's glyphoria_set, glyphoria-cli's parser, its
// --help, its man page and its shell completions all read the table below, so a name, a range or
// a message cannot differ between them. Each row carries the parser of its own value.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "library/conversion_settings.h"

namespace glyphoria {

// Where an option stands in --help and the man page.
enum class OptionSection { Output, Size, Conversion, Other };

// What a user sees of an option: the conversion options and the command line's own share it.
struct ConversionOption {
    const char* name;       // the long name without its dashes
    char shortName;         // 0: none
    const char* valueName;  // nullptr: a switch, set by its name alone; "FILE"/"DIR" complete paths
    const char* choices;    // the values a shell completes, space-separated; nullptr: none
    OptionSection section;
    const char* help;  // what it does, lines separated by '\n'
};

// An option as a message names it: "--width" on the command line, "width" in the library.
struct OptionName {
    const char* prefix;
    const char* name;
    std::string Shown() const { return std::string(prefix) + name; }
    std::string Other(const char* other) const { return std::string(prefix) + other; }
};

// Reads an option's value into the settings: "" when taken, else the reason, and then the
// settings are as they were.
using SettingParser = std::string (*)(const std::string& value, ConversionSettings& settings,
                                      const OptionName& name);

struct SettingOption {
    ConversionOption option;
    SettingParser parse;
};

// The table, in --help order.
std::span<const SettingOption> SettingOptions();
// The row named `name` (without dashes), or nullptr.
const SettingOption* FindSettingOption(std::string_view name);

// Sets one option from its text value (a switch takes "", "1", "true", "0" or "false"). Returns
// the reason it was refused, with the name written as `prefix` + name ("--" on the command line),
// and changes nothing then.
std::string ApplySetting(std::string_view name, const std::string& value,
                         ConversionSettings& settings, const char* prefix);

// A preset's English and Chinese names.
struct PresetName {
    const char* english;
    const char* chinese;
};
const std::array<PresetName, 4>& PresetNames();

}  // namespace glyphoria
