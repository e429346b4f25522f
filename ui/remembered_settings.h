// The form's values and the colour match kept between runs, when the user asks for it (view menu,
// off until chosen; the choice itself is always kept). They live in a settings file of their own
// beside the profile (the user's configuration folder, $XDG_CONFIG_HOME), so the profile holds
// only the recent files.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace glyphoria {

struct RememberedForm {
    double xRate = 1.0;
    double yRate = 1.0;
    int dx = 0;
    int dy = 0;
    std::array<int, 16> colorEnabled{};
    std::string charsetText;  // UTF-8, as the box shows it
    bool perceptual = false;
};

bool RememberSettingsChosen();
void SetRememberSettingsChosen(bool chosen);

// The values kept by the last WriteRememberedForm, or nothing when none are kept or they are
// damaged.
std::optional<RememberedForm> ReadRememberedForm();
void WriteRememberedForm(const RememberedForm& form);

}  // namespace glyphoria
