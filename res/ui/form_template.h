// Dialog templates as data: every control with its id, kind, text and place in dialog units,
// in template order, which is also the tab order.
#pragma once

#include <span>

namespace glyphoria {

enum class ControlKind {
    PushButton,
    DefPushButton,
    RadioButton,
    CheckBox,
    Edit,
    MultiEdit,
    Static,
    Icon
};

struct ControlSpec {
    int id;  // 0 for static items without an id
    ControlKind kind;
    const char* text;
    int x, y, width, height;  // dialog units
};

struct DialogTemplate {
    int width, height;  // dialog units
    std::span<const ControlSpec> controls;
};

// Control ids of the main form.
namespace ctl {
inline constexpr int kXRate = 1001;
inline constexpr int kYRate = 1002;
inline constexpr int kShowLoaded = 1003;
inline constexpr int kShowGrid = 1004;
inline constexpr int kShowAscii = 1005;
inline constexpr int kDx = 1006;
inline constexpr int kFirstColor = 1007;  // palette entry k is check box 1007 + k
inline constexpr int kDy = 1023;
inline constexpr int kGo = 1024;
inline constexpr int kPresetSingle = 1025;
inline constexpr int kPresetTriangles = 1026;
inline constexpr int kPresetBlocks = 1027;
inline constexpr int kPresetMoreBlocks = 1028;
inline constexpr int kFtermCopy = 1029;
inline constexpr int kAnsi = 1030;
inline constexpr int kCharset = 1031;
inline constexpr int kClearCharset = 1032;
inline constexpr int kOpen = 1033;
inline constexpr int kCopy = 1034;
inline constexpr int kSaveBmp = 1035;
inline constexpr int kSaveAscii = 1036;
inline constexpr int kIdOk = 1;
}  // namespace ctl

const DialogTemplate& MainFormTemplate();  // dialog 101
const DialogTemplate& AboutBoxTemplate();  // dialog 100

}  // namespace glyphoria
