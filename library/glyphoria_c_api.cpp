// The C interface over glyphoria::Converter. No exception crosses it: running out of memory is
// a failure of that call, with its reason. Every call on a converter leaves glyphoria_error
// saying how it ended: empty after a success, the reason after a failure, never an earlier
// call's reason; a missing argument is a failure with a reason of its own.
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "glyphoria/glyphoria.h"
#include "glyphoria/glyphoria.hpp"

struct glyphoria_converter {
    glyphoria::Converter converter;
    std::string text;                                // what glyphoria_text returned last
    glyphoria::Picture picture;                      // what glyphoria_picture returned last
    std::string error;                               // what glyphoria_error returns
    std::vector<std::vector<glyphoria_cell>> cells;  // what glyphoria_cell_rows took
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

glyphoria_colors CColors(const glyphoria::CellColors& colors) {
    return {colors.foreground, colors.background, colors.bright ? 1 : 0, colors.blink ? 1 : 0};
}

glyphoria::CellColors CppColors(const glyphoria_colors& colors) {
    glyphoria::CellColors out;
    out.foreground = static_cast<std::uint8_t>(colors.foreground & 7);
    out.background = static_cast<std::uint8_t>(colors.background & 7);
    out.bright = colors.bright != 0;
    out.blink = colors.blink != 0;
    return out;
}

bool ArtEncodingNamed(const char* name, glyphoria::ArtFileEncoding& encoding) {
    using glyphoria::ArtFileEncoding;
    if (name == nullptr) {
        encoding = ArtFileEncoding::Detect;
    } else if (std::strcmp(name, "gbk") == 0) {
        encoding = ArtFileEncoding::Gbk;
    } else if (std::strcmp(name, "big5") == 0) {
        encoding = ArtFileEncoding::Big5;
    } else if (std::strcmp(name, "utf8") == 0) {
        encoding = ArtFileEncoding::Utf8;
    } else {
        return false;
    }
    return true;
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
    // Only given or read cells can fail to be written, and their Text says so afresh.
    if (c->text.empty() && c->converter.Rows() > 0 && !c->converter.Error().empty()) {
        c->error = c->converter.Error();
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

size_t glyphoria_cell_rows(glyphoria_converter* c) {
    if (c == nullptr) return 0;
    try {
        const glyphoria::ArtGrid grid = c->converter.Cells();
        c->cells.assign(grid.rows.size(), {});
        for (std::size_t r = 0; r < grid.rows.size(); ++r) {
            for (const glyphoria::GridCell& cell : grid.rows[r]) {
                c->cells[r].push_back({static_cast<unsigned>(cell.character), cell.wide ? 1 : 0,
                                       CColors(cell.colors), CColors(cell.right)});
            }
        }
        c->error.clear();
    } catch (const std::bad_alloc&) {
        c->cells.clear();
        c->error = kNoMemory;
    }
    return c->cells.size();
}

const glyphoria_cell* glyphoria_cell_row(glyphoria_converter* c, size_t row, size_t* count) {
    if (c == nullptr) return nullptr;
    if (row >= c->cells.size()) {
        Refuse(c, "no such row of the cells glyphoria_cell_rows took");
        return nullptr;
    }
    c->error.clear();
    if (count != nullptr) *count = c->cells[row].size();
    return c->cells[row].data();
}

int glyphoria_set_cells(glyphoria_converter* c, const glyphoria_cell* cells, const size_t* counts,
                        size_t rows) {
    if (c == nullptr) return -1;
    if (rows > 0 && (cells == nullptr || counts == nullptr)) {
        return Refuse(c, "the cells or their counts are missing (NULL)");
    }
    return Guarded(c, [&] {
        glyphoria::ArtGrid grid;
        grid.rows.resize(rows);
        const glyphoria_cell* at = cells;
        for (size_t r = 0; r < rows; ++r) {
            for (size_t i = 0; i < counts[r]; ++i, ++at) {
                const bool wide = at->wide != 0;
                grid.rows[r].push_back({static_cast<char32_t>(at->character), wide,
                                        CppColors(at->colors),
                                        CppColors(wide ? at->right : at->colors)});
            }
        }
        c->converter.SetCells(std::move(grid));
        return true;
    });
}

int glyphoria_read_art(glyphoria_converter* c, const char* bytes, size_t length,
                       const char* encoding) {
    if (c == nullptr) return -1;
    glyphoria::ArtFileEncoding chosen{};
    if (!ArtEncodingNamed(encoding, chosen)) {
        return Refuse(c, "the art's encoding is gbk, big5 or utf8 (NULL: told by its bytes)");
    }
    if (bytes == nullptr && length > 0) return Refuse(c, "the art's bytes are missing (NULL)");
    return Guarded(c, [&] {
        return c->converter.ReadArtBytes(std::string_view(bytes == nullptr ? "" : bytes, length),
                                         chosen);
    });
}

const char* glyphoria_html(glyphoria_converter* c, const char* title, size_t* length) {
    if (c == nullptr) return nullptr;
    if (Guarded(c, [&] {
            return (c->text = c->converter.Html(title == nullptr ? "" : title)), true;
        }) != 0) {
        return nullptr;
    }
    if (length != nullptr) *length = c->text.size();
    return c->text.c_str();
}

const char* glyphoria_error(glyphoria_converter* c) {
    return c == nullptr ? kNoConverter : c->error.c_str();
}

}  // extern "C"
