// The C interface over glyphoria::Converter. No exception crosses it: running out of memory is
// a failure of that call, with its reason. Every call on a converter leaves glyphoria_error
// saying how it ended: empty after a success, the reason after a failure, never an earlier
// call's reason; a missing argument is a failure with a reason of its own.
#include <cstring>
#include <new>
#include <optional>

#include "glyphoria/glyphoria.h"
#include "glyphoria/glyphoria.hpp"

struct glyphoria_converter {
    glyphoria::Converter converter;
    std::string text;            // what glyphoria_text returned last
    glyphoria::Picture picture;  // what glyphoria_picture returned last
    std::string error;           // what glyphoria_error returns
};

namespace {

constexpr char kNoMemory[] = "not enough memory";
constexpr char kNoConverter[] = "no converter";

int Result(glyphoria_converter* c, bool succeeded) {
    c->error = succeeded ? std::string() : c->converter.Error();
    return succeeded ? 0 : -1;
}

int Refuse(glyphoria_converter* c, const char* reason) {
    c->error = reason;
    return -1;
}

// Runs `call`, turning an exhausted memory into a failure of the call.
template <class Call>
int Guarded(glyphoria_converter* c, Call call) {
    try {
        return Result(c, call());
    } catch (const std::bad_alloc&) {
        return Refuse(c, kNoMemory);
    }
}

std::optional<glyphoria::Encoding> EncodingNamed(const char* name) {
    if (std::strcmp(name, "gbk") == 0) return glyphoria::Encoding::Gbk;
    if (std::strcmp(name, "utf8") == 0) return glyphoria::Encoding::Utf8;
    if (std::strcmp(name, "board") == 0) return glyphoria::Encoding::Board;
    return std::nullopt;
}

}  // namespace

extern "C" {

glyphoria_converter* glyphoria_converter_new(void) {
    return new (std::nothrow) glyphoria_converter;
}

void glyphoria_converter_free(glyphoria_converter* c) {
    delete c;
}

int glyphoria_set(glyphoria_converter* c, const char* option, const char* value) {
    if (c == nullptr) return -1;
    if (option == nullptr) return Refuse(c, "the option name is missing (NULL)");
    if (value == nullptr) {
        try {
            c->error = "the value of " + glyphoria::VisibleText(option) + " is missing (NULL)";
        } catch (const std::bad_alloc&) {
            c->error = kNoMemory;
        }
        return -1;
    }
    return Guarded(c, [&] { return c->converter.Set(option, value); });
}

int glyphoria_convert_file(glyphoria_converter* c, const char* path) {
    if (c == nullptr) return -1;
    if (path == nullptr) return Refuse(c, "the picture's path is missing (NULL)");
    return Guarded(c, [&] { return c->converter.ConvertFile(path); });
}

int glyphoria_convert_rgb(glyphoria_converter* c, const unsigned char* rgb, int width, int height,
                          int stride) {
    if (c == nullptr) return -1;
    if (rgb == nullptr) return Refuse(c, "the pixels are missing (NULL)");
    return Guarded(c, [&] { return c->converter.ConvertRgb(rgb, width, height, stride); });
}

const char* glyphoria_text(glyphoria_converter* c, const char* encoding, size_t* length) {
    if (c == nullptr) return nullptr;
    if (encoding == nullptr) {
        Refuse(c, "the text encoding is missing (NULL): gbk, utf8 or board");
        return nullptr;
    }
    const auto chosen = EncodingNamed(encoding);
    if (!chosen) {
        Refuse(c, "the text encoding is gbk, utf8 or board");
        return nullptr;
    }
    if (Guarded(c, [&] { return (c->text = c->converter.Text(*chosen)), true; }) != 0) {
        return nullptr;
    }
    if (length != nullptr) *length = c->text.size();
    return c->text.c_str();
}

const unsigned char* glyphoria_picture(glyphoria_converter* c, int* width, int* height) {
    if (c == nullptr) return nullptr;
    if (Guarded(c, [&] { return (c->picture = c->converter.ArtPicture()), true; }) != 0) {
        return nullptr;
    }
    if (c->picture.rgb.empty()) {
        Refuse(c, "nothing converted yet");
        return nullptr;
    }
    if (width != nullptr) *width = c->picture.width;
    if (height != nullptr) *height = c->picture.height;
    return c->picture.rgb.data();
}

const char* glyphoria_error(glyphoria_converter* c) {
    return c == nullptr ? kNoConverter : c->error.c_str();
}

}  // extern "C"
