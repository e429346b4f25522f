// Glyphoria: pictures into colour character art for text terminals and bulletin boards.
//
// The C++ interface. A glyphoria::Converter holds one conversion: its options, its last picture
// and art, its last error. Converters share nothing they change, so several may work on several
// threads at once; one converter is used by one thread at a time.
//
//     glyphoria::Converter converter;
//     converter.Set("width", "80");
//     if (converter.ConvertFile("photo.jpg")) std::cout << converter.Text(glyphoria::Encoding::Utf8);
//     else std::cerr << converter.Error() << '\n';
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "glyphoria/glyphoria.h"  // GLYPHORIA_API

#define GLYPHORIA_INSIDE_HPP
#include "glyphoria/settings.hpp"
#include "glyphoria/options.hpp"
#undef GLYPHORIA_INSIDE_HPP

namespace glyphoria {

enum class Encoding {
    Gbk,   // what glyphoria-cli writes to ascii.ans: GBK, doubled ESC, CR LF
    Utf8,  // what it shows on a terminal
};

// The art as a picture: red, green, blue, rows top-down without gaps.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

class GLYPHORIA_API Converter {
  public:
    Converter();
    ~Converter();
    Converter(Converter&&) noexcept;
    Converter& operator=(Converter&&) noexcept;
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Sets an option by glyphoria-cli's long name without the dashes ("width", "colors", ...)
    // from its text. False, with Error() set, when refused; the option keeps its value then.
    bool Set(std::string_view option, const std::string& value);

    // Converts a picture file, or rows of red, green, blue pixels `stride` bytes apart. False,
    // with Error() set, when the picture is refused; the previous art stays.
    bool ConvertFile(const std::string& path);
    bool ConvertRgb(const std::uint8_t* rgb, int width, int height, int stride);

    // The last art; empty before the first conversion.
    std::string Text(Encoding encoding) const;
    Picture ArtPicture() const;

    // Why the last call failed; empty after a success.
    const std::string& Error() const;

  private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The option names Set takes, in glyphoria-cli's --help order.
GLYPHORIA_API std::vector<std::string> OptionNames();

}  // namespace glyphoria
