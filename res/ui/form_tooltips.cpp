/*
 * Holds the Chinese help texts of the main form's controls and the names of the palette colours,
 * and lends both out as views of constant arrays that outlive their callers.
 */
#include "res/ui/form_tooltips.h"

#include <array>

#include "res/ui/form_template.h"

namespace glyphoria {

namespace {

// Each text is tied to its control by id, so the order here is free. The count must equal the
// number of entries: a larger one would leave entries with id 0 and a null text.
constexpr std::array<ControlTooltip, 20> kTooltips{{
    {ctl::kXRate,
     "水平缩放比例：字符图的像素宽度与原图宽度之比，0 到 100（1 为原大；一个字符宽 7 像素）"},
    {ctl::kYRate,
     "垂直缩放比例：字符图的像素高度与原图高度之比，0 到 100（1 为原大；一行字符高 14 像素）"},
    {ctl::kDx, "水平偏移，单位为原图像素（整数，可为负）：正数把图片向右移"},
    {ctl::kDy, "垂直偏移，单位为原图像素（整数，可为负）：正数把图片向下移"},
    {ctl::kCharset, "字符图可以使用的字符：单字节和双字节（汉字、符号）均可，重复的字符只算一次"},
    {ctl::kGo, "按表单的设置转换图片，显示字符图并写入 ascii.ans 和 ascii.bmp"},
    {ctl::kOpen, "打开一张图片（BMP、PNG、JPEG 等；大于 800×600 的图片会缩小）"},
    {ctl::kSaveBmp, "把字符图另存为 BMP 图片"},
    {ctl::kSaveAscii, "把字符图的文本（带颜色控制码，GBK 编码）另存为 .ans 文件"},
    {ctl::kCopy, "把字符图的文本（带颜色控制码）复制到剪贴板"},
    {ctl::kFtermCopy, "复制到剪贴板，每个控制码只留一个 ESC，适合直接粘贴到终端"},
    {ctl::kAnsi, "用系统中打开 .ans 文件的程序打开字符图"},
    {ctl::kPresetSingle, "字符集换成单字节字符（字母、数字和符号）"},
    {ctl::kPresetTriangles, "字符集换成三角形字符"},
    {ctl::kPresetBlocks, "字符集换成色块字符（启动时的字符集）"},
    {ctl::kPresetMoreBlocks, "字符集换成更多的色块字符"},
    {ctl::kClearCharset, "清空字符集（只剩空格）"},
    {ctl::kShowLoaded, "显示载入的图片（Ctrl+1）"},
    {ctl::kShowGrid, "按表单的比例和偏移显示缩放后的图片和字符格线（Ctrl+2）"},
    {ctl::kShowAscii, "显示上次转换得到的字符图（Ctrl+3）"},
}};

// The position is the palette index, so the order is fixed: entry 9, red, belongs to check box
// 1007 + 9 = 1016.
constexpr std::array<const char*, 16> kColorNames{"黑色", "深红", "深绿", "深黄", "深蓝", "深品红",
                                                  "深青", "浅灰", "深灰", "红色", "绿色", "黄色",
                                                  "蓝色", "品红", "青色", "白色"};

}  // namespace

std::span<const ControlTooltip> MainFormTooltips() {
    return kTooltips;
}

std::span<const char* const> PaletteColorNames() {
    return kColorNames;
}

}  // namespace glyphoria
