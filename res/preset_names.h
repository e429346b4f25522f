// The Chinese names of the four character-set presets: the desktop program's buttons,
// glyphoria-cli's --help and man page, and the library's preset list. UTF-8.
#pragma once

namespace glyphoria {

namespace texts {

inline constexpr char kPresetSingle[] = "单字节";
inline constexpr char kPresetTriangles[] = "三角形";
inline constexpr char kPresetBlocks[] = "色块";
inline constexpr char kPresetMoreBlocks[] = "更多色块";

}  // namespace texts

}  // namespace glyphoria
