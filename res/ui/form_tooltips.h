// The tooltips of the main form's controls, as data: what each sets, in which unit and range.
#pragma once

#include <span>

namespace glyphoria {

struct ControlTooltip {
    int id;  // a control of the main form; the colour boxes are given by their first id
    const char* text;
};

std::span<const ControlTooltip> MainFormTooltips();

// The tooltip of the colour box of palette entry k: "%1" is the colour's name.
inline constexpr char kColorTooltip[] = "%1：勾选后字符图可以使用这种颜色%2";
inline constexpr char kBackgroundNote[] = "（前景或背景）";
inline constexpr char kForegroundNote[] = "（只作前景）";
// The names of the 16 palette colours, entry 0 first.
std::span<const char* const> PaletteColorNames();

}  // namespace glyphoria
