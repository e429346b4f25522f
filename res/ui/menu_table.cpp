#include "res/ui/menu_table.h"

#include <array>

namespace {

constexpr std::array<MenuItemSpec, 5> kFileMenu{{
    {cmd::kFileOpen, "打开(&O)...\tCtrl+O", "打开一个现有文档\n打开", false},
    {0, "", "", false},
    {cmd::kFirstRecentFile, "最近文件", kRecentFilePrompt, true},
    {0, "", "", false},
    {cmd::kAppExit, "退出(&X)", "退出应用程序；提示保存文档\n退出", false},
}};

constexpr std::array<MenuItemSpec, 4> kViewMenu{{
    {cmd::kViewToolBar, "工具栏(&T)", "显示或隐藏工具栏\n显隐工具栏", false},
    {cmd::kViewStatusBar, "状态栏(&S)", "显示或隐藏状态栏\n显隐状态栏", false},
    {0, "", "", false},
    {cmd::kViewPerceptualMatch, "感知配色", "按人眼对颜色的感知挑选颜色，下次转换时生效\n感知配色",
     false},
}};

constexpr std::array<MenuItemSpec, 1> kHelpMenu{{
    {cmd::kAppAbout, "关于 Glyphoria(&A)...", "显示程序信息，版本号和版权\n关于", false},
}};

constexpr std::array<MenuSpec, 3> kMenu{{
    {"文件(&F)", kFileMenu},
    {"查看(&V)", kViewMenu},
    {"帮助(&H)", kHelpMenu},
}};

}  // namespace

std::span<const MenuSpec> MainMenu() {
    return kMenu;
}
