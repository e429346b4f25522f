// The form's values, the colour match and the palette kept between runs, when the user asks for it
// (view menu, off until chosen; the choice itself is always kept). They live in a settings file of
// their own beside the profile (the user's configuration folder, $XDG_CONFIG_HOME), so the profile
// holds only the recent files.
#pragma once

#include <optional>
#include <string>

#include "library/conversion_settings.h"

namespace glyphoria {

// What is kept of the form: the rates, offsets, colours, colour match, board target and scale
// limit of its settings value, the character set as the box shows it (its GBK bytes are the
// settings' character set) and the palette menu's choice. The settings' other fields are the
// desktop program's start settings.
struct RememberedForm {
    ConversionSettings settings = DesktopSettings();
    std::string charsetText;                        // UTF-8
    std::string paletteName = kDefaultPaletteName;  // a name of NamedPalettes()
};

bool RememberSettingsChosen();
void SetRememberSettingsChosen(bool chosen);

// The values kept by the last WriteRememberedForm, or nothing when none are kept or they are
// damaged.
std::optional<RememberedForm> ReadRememberedForm();
void WriteRememberedForm(const RememberedForm& form);

}  // namespace glyphoria
