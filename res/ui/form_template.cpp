/*
 * Lays out the main form and the about box as compile-time tables and hands each out as a size
 * plus a view of its controls. The two functions at the end wrap the tables in templates made on
 * the first call, so callers share one read-only copy. The place of an entry in its table matters,
 * because it sets the tab order; ids tell the controls apart, except labels and the icon, which
 * share 0.
 */
#include "res/ui/form_template.h"

#include <array>

#include "res/ui/ui_texts.h"

namespace glyphoria {

namespace {

using K = ControlKind;

// Places the check box of palette entry k in two rows of eight. Entry 9 gets id 1007 + 9 = 1016, x
// = 62 + 20 * 1 = 82 and y = 28 + 16 * 1 = 44. k must stay within 0 to 15: 16 would take 1023, the
// id of the dy field.
constexpr ControlSpec ColorBox(int k) {
    return {ctl::kFirstColor + k, K::CheckBox, "", 62 + 20 * (k % 8), 28 + 16 * (k / 8), 16, 8};
}

// clang-format off
constexpr std::array<ControlSpec, 41> kMainForm{{
    {ctl::kShowLoaded, K::RadioButton, "原图", 10, 61, 30, 10},
    {ctl::kShowGrid, K::RadioButton, "格线图", 53, 61, 37, 10},
    {ctl::kShowAscii, K::RadioButton, "Ascii图", 102, 61, 41, 10},
    {ctl::kGo, K::PushButton, "&GO!", 219, 26, 68, 28},
    {ctl::kFtermCopy, K::PushButton, "&Fterm COPY", 195, 59, 46, 12},
    {ctl::kAnsi, K::PushButton, "&ANSI", 241, 59, 46, 12},
    {ctl::kPresetSingle, K::PushButton, texts::kPresetSingle, 294, 59, 38, 12},
    {ctl::kPresetTriangles, K::PushButton, texts::kPresetTriangles, 332, 59, 38, 12},
    {ctl::kPresetBlocks, K::PushButton, texts::kPresetBlocks, 370, 59, 38, 12},
    {ctl::kPresetMoreBlocks, K::PushButton, texts::kPresetMoreBlocks, 408, 59, 38, 12},
    {ctl::kClearCharset, K::PushButton, "清空", 446, 59, 28, 12},
    {ctl::kCharset, K::MultiEdit, "", 294, 16, 179, 38},
    {ctl::kOpen, K::PushButton, "&Open", 7, 6, 45, 12},
    {ctl::kSaveBmp, K::PushButton, "Save &Bmp", 7, 23, 45, 12},
    {ctl::kSaveAscii, K::PushButton, "&Save Ascii", 7, 40, 45, 12},
    {ctl::kXRate, K::Edit, "", 93, 6, 24, 12},
    {ctl::kYRate, K::Edit, "", 155, 6, 23, 12},
    {ctl::kDx, K::Edit, "", 214, 6, 24, 12},
    {ctl::kDy, K::Edit, "", 263, 6, 23, 12},
    {0, K::Static, "x-rate:", 63, 9, 28, 12},
    {0, K::Static, "y-rate:", 125, 9, 28, 12},
    ColorBox(0), ColorBox(1), ColorBox(2), ColorBox(3),
    ColorBox(4), ColorBox(5), ColorBox(6), ColorBox(7),
    ColorBox(8), ColorBox(9), ColorBox(10), ColorBox(11),
    ColorBox(12), ColorBox(13), ColorBox(14), ColorBox(15),
    {0, K::Static, "dx:", 200, 9, 11, 12},
    {0, K::Static, "dy:", 249, 9, 13, 12},
    {0, K::Static, "所用字符集(可自行增减或自行设置)：", 295, 5, 165, 10},
    {ctl::kCopy, K::PushButton, "&COPY", 149, 59, 46, 12},
}};

constexpr std::array<ControlSpec, 3> kAboutBox{{
    {0, K::Icon, "", 11, 9, 20, 20},
    {0, K::Static, texts::kAboutVersion, 40, 16, 74, 8},
    {ctl::kIdOk, K::DefPushButton, texts::kOk, 133, 7, 50, 14},
}};
// clang-format on

// An array longer than its list would add empty push buttons to the form.
static_assert(kMainForm.back().id == ctl::kCopy && kAboutBox.back().id == ctl::kIdOk);

}  // namespace

// The span points into kMainForm, which has static storage, so the reference and its controls stay
// valid until the program ends.
const DialogTemplate& MainFormTemplate() {
    static const DialogTemplate form{590, 505, kMainForm};
    return form;
}

const DialogTemplate& AboutBoxTemplate() {
    static const DialogTemplate about{204, 77, kAboutBox};
    return about;
}

}  // namespace glyphoria
