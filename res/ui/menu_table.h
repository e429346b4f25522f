// Menu 128 and the command ids of the main frame, as data.
#pragma once

#include <span>

namespace glyphoria {

namespace cmd {
inline constexpr int kFileOpen = 57601;
inline constexpr int kFilePrint = 57607;
inline constexpr int kFirstRecentFile = 57616;  // 57616..57619
inline constexpr int kAppExit = 57665;
inline constexpr int kAppAbout = 57664;
inline constexpr int kViewToolBar = 59392;
inline constexpr int kViewStatusBar = 59393;
inline constexpr int kViewPerceptualMatch = 32771;  // checkable; the colour match of the next GO
// The view menu's picture and form commands beyond the status line.
inline constexpr int kViewShowLoaded = 32772;
inline constexpr int kViewShowGrid = 32773;
inline constexpr int kViewShowAscii = 32774;
inline constexpr int kViewZoomIn = 32775;
inline constexpr int kViewZoomOut = 32776;
inline constexpr int kViewFitWindow = 32777;
inline constexpr int kViewActualSize = 32778;
inline constexpr int kViewSideBySide = 32779;        // checkable, off at start
inline constexpr int kViewLivePreview = 32780;       // checkable, off at start
inline constexpr int kViewRememberSettings = 32781;  // checkable, remembered itself
inline constexpr int kViewColumns = 32782;
inline constexpr int kViewAllColors = 32783;
inline constexpr int kViewDefaultColors = 32784;
inline constexpr int kViewDither = 32785;  // checkable, off at start; the next GO diffuses
// The character set's own undo and redo of the presets and 清空 (Ctrl+Z, Ctrl+Y where no edit
// box has the keys), and the larger art (checkable, off at start): the command line's scale
// limit instead of the 800 x 600 world.
inline constexpr int kViewUndoCharset = 32786;
inline constexpr int kViewRedoCharset = 32787;
inline constexpr int kViewLargerArt = 32788;
// 编辑字符图 (checkable, off at start): the Ascii图 art's cells edited with the pointer and the
// editing panel; Ctrl+Z and Ctrl+Y then undo and redo its edits.
inline constexpr int kViewEditArt = 32789;
// The palette menu: one checkable item per palette of NamedPalettes(), in its order, one of them
// checked; the next GO converts for it.
inline constexpr int kFirstPalette = 32800;
// The target menu: "none" first, then one checkable item per board of BoardTargets(), in its
// order; the next GO, the preview and the exports make the art for it.
inline constexpr int kFirstBoardTarget = 32830;
}  // namespace cmd

struct MenuItemSpec {
    int id;              // 0 for a separator
    const char* text;    // with "&" mnemonic and an optional "\t" accelerator text
    const char* prompt;  // status line text, then "\n" and a short tip
    bool greyed;
    const char* shortcut = nullptr;  // key sequence in Qt's portable text form, or none
    bool checkable = false;
};

struct MenuSpec {
    const char* title;
    std::span<const MenuItemSpec> items;
};

std::span<const MenuSpec> MainMenu();

// Prompt of a recent-file entry.
inline constexpr char kRecentFilePrompt[] = "打开该文档";

}  // namespace glyphoria
