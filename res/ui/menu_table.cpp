/*
 * Holds the main window's menu bar as constant data and hands it out through MainMenu(). Each menu
 * is an array of item rows, and the top table pairs a title with a span over one of those arrays.
 * Rows with id 0 are separators and carry empty texts. Nothing is built or copied at run time, so
 * the spans stay valid as long as the program runs.
 */
#include "res/ui/menu_table.h"

#include <array>

namespace glyphoria {

namespace {

// The recent-file row is greyed and carries the first of the ids 57616 to 57619. The rows stop
// after the greyed flag, so shortcut stays null and checkable false.
constexpr std::array<MenuItemSpec, 5> kFileMenu{{
    {cmd::kFileOpen, "打开(&O)...\tCtrl+O", "打开一个现有文档\n打开", false},
    {0, "", "", false},
    {cmd::kFirstRecentFile, "最近文件", kRecentFilePrompt, true},
    {0, "", "", false},
    {cmd::kAppExit, "退出(&X)", "退出应用程序；提示保存文档\n退出", false},
}};

// Fields are positional: a checkable row without a key needs nullptr in the shortcut place. The
// array size must follow the rows, since a size too large would add zeroed rows with null texts.
constexpr std::array<MenuItemSpec, 27> kViewMenu{{
    {cmd::kViewToolBar, "工具栏(&T)", "显示或隐藏工具栏\n显隐工具栏", false},
    {cmd::kViewStatusBar, "状态栏(&S)", "显示或隐藏状态栏\n显隐状态栏", false},
    {0, "", "", false},
    {cmd::kViewPerceptualMatch, "感知配色", "按人眼对颜色的感知挑选颜色，下次转换时生效\n感知配色",
     false, nullptr, true},
    {cmd::kViewDither, "抖动",
     "把每格的颜色误差带进右边和下面的格子，渐变处成为细密的混色；下次转换时生效\n抖动", false,
     nullptr, true},
    {0, "", "", false},
    {cmd::kViewShowLoaded, "原图(&1)", "显示载入的图片\n原图", false, "Ctrl+1"},
    {cmd::kViewShowGrid, "格线图(&2)", "按表单的比例显示缩放后的图片和字符格线\n格线图", false,
     "Ctrl+2"},
    {cmd::kViewShowAscii, "Ascii图(&3)", "显示上次转换得到的字符图\nAscii图", false, "Ctrl+3"},
    {0, "", "", false},
    {cmd::kViewZoomIn, "放大(&I)", "放大显示的图片（也可按住 Ctrl 滚动滚轮）\n放大", false,
     "Ctrl+="},
    {cmd::kViewZoomOut, "缩小(&U)", "缩小显示的图片（也可按住 Ctrl 滚动滚轮）\n缩小", false,
     "Ctrl+-"},
    {cmd::kViewFitWindow, "适合窗口(&W)", "缩放图片，使其正好放进窗口\n适合窗口", false, "Ctrl+9"},
    {cmd::kViewActualSize, "实际大小(&A)", "按图片的实际大小显示，一个像素对一个像素\n实际大小",
     false, "Ctrl+0"},
    {cmd::kViewSideBySide, "并排显示(&B)", "把图片和字符图以相同比例并排显示\n并排显示", false,
     "Ctrl+4", true},
    {0, "", "", false},
    {cmd::kViewLivePreview, "实时预览(&P)",
     "修改比例、偏移、颜色或字符时立即预览字符图；不写任何文件，按 GO! 才写入\n实时预览", false,
     nullptr, true},
    {cmd::kViewRememberSettings, "记住设置(&R)",
     "下次启动时恢复表单中的设置、感知配色和调色板\n记住设置", false, nullptr, true},
    {0, "", "", false},
    {cmd::kViewColumns, "按列数(&C)...", "按字符列数（和行数）设定 x-rate 和 y-rate\n按列数",
     false},
    {cmd::kViewAllColors, "全部颜色(&L)", "勾选全部 16 种颜色\n全部颜色", false},
    {cmd::kViewDefaultColors, "默认颜色(&D)", "只勾选黑色和白色，即启动时的颜色\n默认颜色", false},
    {cmd::kViewUndoCharset, "撤销字符集的更改(&Z)",
     "撤销上一次按预设按钮或“清空”对字符集的更改\n撤销字符集", false, "Ctrl+Z"},
    {cmd::kViewRedoCharset, "重做字符集的更改(&Y)", "重做撤销了的字符集更改\n重做字符集", false,
     "Ctrl+Y"},
    {0, "", "", false},
    {cmd::kViewLargerArt, "更大的字符图(&G)",
     "突破 800×600 像素的限制，按命令行的上限（1000 列、1000 行）缩放和转换\n更大的字符图", false,
     nullptr, true},
    {cmd::kViewEditArt, "编辑字符图(&E)",
     "在 Ascii图 中选取、修改和涂画字符格；Ctrl+Z、Ctrl+Y 撤销和重做这些编辑\n编辑字符图", false,
     "Ctrl+E", true},
}};

constexpr std::array<MenuItemSpec, 1> kHelpMenu{{
    {cmd::kAppAbout, "关于 Glyphoria(&A)...", "显示程序信息，版本号和版权\n关于", false},
}};

// Rows stand in menu bar order; the items convert to spans, so the arrays need static storage.
constexpr std::array<MenuSpec, 3> kMenu{{
    {"文件(&F)", kFileMenu},
    {"查看(&V)", kViewMenu},
    {"帮助(&H)", kHelpMenu},
}};

}  // namespace

std::span<const MenuSpec> MainMenu() {
    return kMenu;
}

}  // namespace glyphoria
