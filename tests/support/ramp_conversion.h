// A converter given options and a ramp picture (board_screen.h's RampPicture) of `columns` x
// `rows` cells, converted through the public interface; the tests of cells and of read art
// start from it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "glyphoria/glyphoria.hpp"
#include "tests/support/board_screen.h"

namespace glyphoria {

using Options = std::vector<std::pair<std::string, std::string>>;

inline Converter ConvertedRamp(const Options& options, int columns, int rows) {
    Converter converter;
    for (const auto& [name, value] : options) EXPECT_TRUE(converter.Set(name, value)) << name;
    const int width = columns * 7;
    const int height = rows * 14;
    const std::vector<std::uint8_t> rgb = RampPicture(width, height);
    EXPECT_TRUE(converter.Set("width", std::to_string(columns)));
    EXPECT_TRUE(converter.ConvertRgb(rgb.data(), width, height, width * 3)) << converter.Error();
    return converter;
}

}  // namespace glyphoria
