// Menu 128 and the command ids of the main frame, as data.
#pragma once

#include <span>

namespace cmd {
inline constexpr int kFileOpen = 57601;
inline constexpr int kFilePrint = 57607;
inline constexpr int kFirstRecentFile = 57616;  // 57616..57619
inline constexpr int kAppExit = 57665;
inline constexpr int kAppAbout = 57664;
inline constexpr int kViewToolBar = 59392;
inline constexpr int kViewStatusBar = 59393;
inline constexpr int kViewPerceptualMatch = 32771;  // checkable; the colour match of the next GO
}  // namespace cmd

struct MenuItemSpec {
    int id;              // 0 for a separator
    const char* text;    // with "&" mnemonic and an optional "\t" accelerator text
    const char* prompt;  // status line text, then "\n" and a short tip
    bool greyed;
};

struct MenuSpec {
    const char* title;
    std::span<const MenuItemSpec> items;
};

std::span<const MenuSpec> MainMenu();

// Prompt of a recent-file entry.
inline constexpr char kRecentFilePrompt[] = "打开该文档";
