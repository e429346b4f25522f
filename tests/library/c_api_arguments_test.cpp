// The C interface's answers to missing arguments: every call says how it ended in
// glyphoria_error, with a reason of its own for a NULL argument, never an earlier call's reason;
// a NULL converter is refused without a crash.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "glyphoria/glyphoria.h"

namespace glyphoria {

namespace {

const std::string kSample = std::string(GLYPHORIA_SOURCE_DIR) + "/samples/sample.bmp";
constexpr char kStale[] = "/nonexistent/stale.png: no such file";

struct CallCase {
    const char* name;
    std::function<bool(glyphoria_converter*)> call;  // true when the call succeeded
    const char* error;                               // glyphoria_error after it
};

bool Succeeded(int result) {
    return result == 0;
}

}  // namespace

// Each call follows a failed one whose reason would be stale: what glyphoria_error says after it
// is that call's own outcome.
TEST(CApiArguments, EveryCallSetsOrClearsTheError) {
    const unsigned char pixel[3] = {10, 20, 30};
    const CallCase cases[] = {
        {"set-no-name", [](auto* c) { return Succeeded(glyphoria_set(c, nullptr, "80")); },
         "the option name is missing (NULL)"},
        {"set-no-value", [](auto* c) { return Succeeded(glyphoria_set(c, "width", nullptr)); },
         "the value of width is missing (NULL)"},
        {"set-neither", [](auto* c) { return Succeeded(glyphoria_set(c, nullptr, nullptr)); },
         "the option name is missing (NULL)"},
        {"set", [](auto* c) { return Succeeded(glyphoria_set(c, "width", "40")); }, ""},
        {"convert-no-path", [](auto* c) { return Succeeded(glyphoria_convert_file(c, nullptr)); },
         "the picture's path is missing (NULL)"},
        {"convert-file",
         [](auto* c) { return Succeeded(glyphoria_convert_file(c, kSample.c_str())); }, ""},
        {"convert-no-pixels",
         [](auto* c) { return Succeeded(glyphoria_convert_rgb(c, nullptr, 1, 1, 3)); },
         "the pixels are missing (NULL)"},
        {"convert-pixels",
         [&](auto* c) { return Succeeded(glyphoria_convert_rgb(c, pixel, 1, 1, 3)); }, ""},
        {"text-no-encoding", [](auto* c) { return glyphoria_text(c, nullptr, nullptr) != nullptr; },
         "the text encoding is missing (NULL): gbk, utf8 or board"},
        {"text-unknown-encoding",
         [](auto* c) { return glyphoria_text(c, "latin1", nullptr) != nullptr; },
         "the text encoding is gbk, utf8 or board"},
        {"text", [](auto* c) { return glyphoria_text(c, "utf8", nullptr) != nullptr; }, ""},
        {"picture-without-sizes",
         [](auto* c) { return glyphoria_picture(c, nullptr, nullptr) != nullptr; }, ""},
    };
    glyphoria_converter* c = glyphoria_converter_new();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(glyphoria_convert_file(c, kSample.c_str()), 0) << glyphoria_error(c);
    for (const CallCase& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_EQ(glyphoria_convert_file(c, "/nonexistent/stale.png"), -1);
        ASSERT_STREQ(glyphoria_error(c), kStale);
        EXPECT_EQ(k.call(c), std::string(k.error).empty());
        EXPECT_STREQ(glyphoria_error(c), k.error);
    }
    glyphoria_converter_free(c);
}

// Before a conversion there is no picture, and glyphoria_error says so.
TEST(CApiArguments, NoPictureBeforeAConversion) {
    glyphoria_converter* c = glyphoria_converter_new();
    ASSERT_NE(c, nullptr);
    int width = -1;
    EXPECT_EQ(glyphoria_picture(c, &width, nullptr), nullptr);
    EXPECT_STREQ(glyphoria_error(c), "nothing converted yet");
    EXPECT_EQ(width, -1);
    glyphoria_converter_free(c);
}

// A NULL converter: every call is refused as it can be, and nothing crashes.
TEST(CApiArguments, ANullConverterIsRefused) {
    const unsigned char pixel[3] = {0, 0, 0};
    size_t length = 7;
    int width = 7;
    EXPECT_EQ(glyphoria_set(nullptr, "width", "80"), -1);
    EXPECT_EQ(glyphoria_set(nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(glyphoria_convert_file(nullptr, kSample.c_str()), -1);
    EXPECT_EQ(glyphoria_convert_rgb(nullptr, pixel, 1, 1, 3), -1);
    EXPECT_EQ(glyphoria_text(nullptr, "utf8", &length), nullptr);
    EXPECT_EQ(glyphoria_picture(nullptr, &width, &width), nullptr);
    EXPECT_EQ(length, 7u);
    EXPECT_EQ(width, 7);
    EXPECT_STREQ(glyphoria_error(nullptr), "no converter");
    glyphoria_converter_free(nullptr);
}

}  // namespace glyphoria
