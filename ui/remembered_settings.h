// The form's values and the colour match kept between runs, when the user asks for it (view menu,
// off until chosen; the choice itself is always kept). They live in a settings file of their own
// beside the profile (the user's configuration folder, $XDG_CONFIG_HOME), so the profile holds
// only the recent files.
#pragma once

#include <optional>
#include <string>

#include "library/conversion_settings.h"

namespace glyphoria {

// What is kept of the form: the rates, offsets, colours and colour match of its settings value,
// and the character set as the box shows it (its GBK bytes are the settings' character set).
// The settings' other fields are the desktop program's start settings.
struct RememberedForm {
    ConversionSettings settings = DesktopSettings();
    std::string charsetText;  // UTF-8
};

bool RememberSettingsChosen();
void SetRememberSettingsChosen(bool chosen);

// The values kept by the last WriteRememberedForm, or nothing when none are kept or they are
// damaged.
std::optional<RememberedForm> ReadRememberedForm();
void WriteRememberedForm(const RememberedForm& form);

}  // namespace glyphoria
