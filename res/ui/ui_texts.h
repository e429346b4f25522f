// Every fixed text the desktop program shows, in one place. UTF-8.
#pragma once

#include "res/preset_names.h"  // the presets' names, shared with the command line

namespace glyphoria {

namespace texts {

// Application and document strings.
inline constexpr char kAppTitle[] = "Glyphoria";
inline constexpr char kUntitled[] = "无标题";
inline constexpr char kReady[] = "就绪";
inline constexpr char kCapsLock[] = "大写";
inline constexpr char kNumLock[] = "数字";
inline constexpr char kScrollLock[] = "滚动";
inline constexpr char kBmpFilter[] = "Bmp 文件 (*.bmp)|*.bmp|所有文件 (*.*)|*.*||";
// The open dialog: every picture kind first, then the BMP filter above.
inline constexpr char kPictureOpenFilter[] =
    "图片文件 (*.bmp *.png *.jpg *.jpeg *.webp *.gif *.tif *.tiff)|"
    "*.bmp;*.png;*.jpg;*.jpeg;*.webp;*.gif;*.tif;*.tiff|"
    "Bmp 文件 (*.bmp)|*.bmp|所有文件 (*.*)|*.*||";
inline constexpr char kAnsFilter[] = "Ansi 文件 (*.ans)|*.ans|所有文件 (*.*)|*.*||";
inline constexpr char kOpenDialogTitle[] = "打开";
// The file dialogs' detailed list: type names and the date format.
inline constexpr char kFolderType[] = "文件夹";
inline constexpr char kPlainFileType[] = "文件";
inline constexpr char kFileTypeOf[] = "%1 文件";
inline constexpr char kFileDateFormat[] = "yyyy年M月d日 HH:mm";
inline constexpr char kSaveDialogTitle[] = "另存为";

// About box.
inline constexpr char kAboutCaption[] = "关于 Glyphoria";
inline constexpr char kAboutVersion[] = "Glyphoria 0.12 版";
inline constexpr char kOk[] = "确定";

// Data exchange.
inline constexpr char kEnterNumber[] = "请键入一个数。";
inline constexpr char kEnterInteger[] = "请键入一个整数。";
inline constexpr char kNumberRange[] = "“请填入一个在%1和%2之间的数字。”";

// Loading and the change watch.
inline constexpr char kCannotOpenFile[] = "无法打开文件“%1”。";
inline constexpr char kLoadFailed[] = "文件读取错误或bmp文件过大!";
inline constexpr char kFileChanged[] = "Bmp图被别的程序改动过了，要更新吗？";

// Conversion and export.
inline constexpr char kNeedTwoColors[] = "请至少选择两种颜色！";
inline constexpr char kNeedBackground[] = "请至少选择一种背景颜色！";
inline constexpr char kConversionFailed[] = "转换过程出现错误！";
inline constexpr char kSaveFailed[] = "文件“%1”未能保存：无法写入该位置。";

// Beyond the original program: the status-line pane with the art's size in characters
// (columns × rows), and the save dialogs' questions: replacing a file, a folder that does not
// exist.
inline constexpr char kArtSize[] = "%1×%2";
inline constexpr char kReplaceQuestion[] = "%1 已存在。\n要替换它吗？";
inline constexpr char kFolderMissing[] = "%1\n路径不存在。\n请检查路径是否正确。";
// GO refuses to write the working files where others could redirect them: a data folder that is
// a link, not the user's or open to others, and a link, pipe, device or stranger's file in place
// of a working file.
inline constexpr char kWorkingFolderUnsafe[] =
    "工作文件夹“%1”不安全：它必须是你自己的文件夹（不能是链接），权限为 700。\n未写入任何文件。";
inline constexpr char kWorkingFileUnsafe[] =
    "“%1”不是你自己的普通文件（可能是链接、管道或设备），不能替换。\n未写入任何文件。";

// The view menu's additions: the preview's note in the art-size pane, the columns dialog, ANSI
// with no program for its files.
inline constexpr char kZoomLevel[] = "缩放 %1%";
inline constexpr char kPreviewSize[] = "预览 %1×%2（未写入文件）";
inline constexpr char kColumnsCaption[] = "按列数";
inline constexpr char kColumnsLabel[] = "列数(&C)：";
inline constexpr char kRowsLabel[] = "行数(&R)：";
inline constexpr char kRowsFree[] = "按比例";
inline constexpr char kColumnsNote[] =
    "图片按同一比例缩放；只给列数时字符图正好这么宽，\n给了行数时取两者都放得下的最大尺寸。";
inline constexpr char kRowsHoldColumns[] = "%1 行放不下所要的列数：字符图为 %2 列";
inline constexpr char kArtSizeBeyondLimit[] =
    "字符图最多 %1 列、%2 行。\n要更大的字符图，请勾选“查看”菜单中的“更大的字符图”。";
inline constexpr char kCancel[] = "取消";
inline constexpr char kNoPictureForColumns[] = "请先打开一张图片。";
inline constexpr char kNoAnsProgram[] =
    "没有能打开 .ans 文件的程序。\n字符图文件在：\n%1\n要在终端里看，请在“目标”菜单中选“终端”，"
    "用 Save Ascii 保存，再在终端里用 cat 显示保存的文件。";

// The palette menu: the colours of the readers' client, one item per palette of the library's
// table, each with its label (by the palette's name; a palette without one shows its name).
inline constexpr char kPaletteMenu[] = "调色板(&P)";
inline constexpr char kPalettePrompt[] = "按%1显示的颜色挑选颜色并绘制字符图，下次转换时生效";
struct PaletteLabel {
    const char* name;
    const char* label;
};
inline constexpr PaletteLabel kPaletteLabels[] = {
    {"pcman", "PCMan、PttChrome、term.ptt.cc"},
    {"putty", "PuTTY"},
    {"xterm", "xterm"},
    {"windows-console", "Windows 控制台（旧版）"},
    {"campbell", "Windows 控制台（Campbell）"},
    {"windows-terminal", "Windows Terminal"},
    {"vte", "VTE 默认"},
    {"gnome-terminal", "GNOME 终端"},
    {"tango", "GNOME 终端（Tango）"},
    {"konsole", "Konsole"},
    {"alacritty", "Alacritty"},
    {"chafa", "chafa 假定的终端"},
};

// The target menu: the board (or terminal) the art is made for, by the name of its row in the
// library's table, with its label; "none" keeps the GBK text of "ascii.ans" as it always was.
inline constexpr char kTargetMenu[] = "目标(&T)";
inline constexpr char kNoTarget[] = "无（GBK 文字，同以往）";
inline constexpr char kNoTargetPrompt[] = "按以往的方式生成 GBK 文字，下次转换时生效";
inline constexpr char kTargetPrompt[] =
    "为%1生成文字：编码、颜色码和每行字节数都按它的要求，复制和保存也按它的格式；下次转换时生效";
struct BoardLabel {
    const char* name;
    const char* label;
    const char* fileType;  // Save Ascii's first file type for this target
};
inline constexpr BoardLabel kBoardLabels[] = {
    {"smth", "水木社区（GBK）", "GBK 版面文字"},
    {"ptt", "PTT（Big5 UAO）", "Big5（UAO）版面文字"},
    {"maple", "MapleBBS（Big5）", "Big5 版面文字"},
    {"terminal", "终端（UTF-8）", "UTF-8 终端文字"},
};
// Save Ascii's further file types while a target is chosen.
inline constexpr char kTerminalFileType[] = "UTF-8 终端文字 (*.txt)|*.txt|";
inline constexpr char kHtmlFileType[] = "HTML 网页 (*.html)|*.html|";
inline constexpr char kPngFileType[] = "PNG 图片 (*.png)|*.png|";
inline constexpr char kAllFilesType[] = "所有文件 (*.*)|*.*||";
// A board's conversion that fails says why (the library's reason, in English).
inline constexpr char kBoardConversionFailed[] = "转换过程出现错误！\n%1";
inline constexpr char kArtReadFailed[] = "无法读取字符图文件！\n%1";
inline constexpr char kArtTextRefused[] = "字符图无法写成所选目标的文字！\n%1";
inline constexpr char kLineBudget[] = "第 %1 行：%2 / %3 字节";
inline constexpr char kLineBytes[] = "第 %1 行：%2 字节";
inline constexpr char kLineNotWritten[] = "第 %1 行：目标无法写出";
// The panel of 编辑字符图.
inline constexpr char kEditPanelTitle[] = "编辑字符图";
inline constexpr char kEditToolPick[] = "选取（单击一格，拖动选矩形）";
inline constexpr char kEditToolBrush[] = "画笔（拖动涂上字符和颜色）";
inline constexpr char kEditCharacter[] = "字符：";
inline constexpr char kEditFromCharset[] = "字符集：";
inline constexpr char kEditForeground[] = "前景色：";
inline constexpr char kEditBackground[] = "背景色：";
inline constexpr char kEditBright[] = "高亮";
inline constexpr char kEditFill[] = "填充所选(&F)";
inline constexpr char kEditPicked[] = "所选：第 %1 行，第 %2 列";
inline constexpr char kEditPickedRect[] = "所选：第 %1-%2 行，第 %3-%4 列";
inline constexpr char kUndoArtEdit[] = "撤销字符图的编辑(&Z)";
inline constexpr char kRedoArtEdit[] = "重做字符图的编辑(&Y)";
inline constexpr const char* kBoardColorNames[] = {"0 黑", "1 红",   "2 绿", "3 黄",
                                                   "4 蓝", "5 品红", "6 青", "7 白"};

}  // namespace texts

}  // namespace glyphoria
