// The C functions glyphoria.mjs calls in the WebAssembly library: a session is one
// glyphoria::Converter with the art's outputs of its last call kept for the script to copy out.
// Every conversion goes through the library's own door (Set, ConvertFile, ConvertRgb), so a page
// gets the command line's bytes and the command line's refusals for the same options.
#include <emscripten/emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/big5_codec.h"
#include "common/gbk_codec.h"
#include "glyphoria/glyphoria.hpp"
#include "library/board_text.h"
#include "library/conversion_settings.h"
#include "picture/over_white.h"
#include "web/browser_decoders.h"
#include "web/builtin_data.h"
#include "web/description_json.h"

namespace glyphoria {

namespace {

// Where a picture's bytes are put for the library's file door; its name is the one the person
// opened, so that refusals name it as the command line would.
constexpr char kPictureFolder[] = "/pictures";

struct Session {
    Converter converter;
    ConversionSettings settings;  // as the options so far set them
    std::string output;           // the last text or picture asked for
    std::string error;  // a refusal of the binding's own, before the converter saw anything
    int outputWidth = 0, outputHeight = 0;
};

// A file name the picture folder can hold: the last part of `name`, "picture" for none.
std::string LocalName(const std::string& name) {
    std::string local = name.substr(name.find_last_of('/') + 1);
    if (local.empty() || local == "." || local == "..") local = "picture";
    return local;
}

// The options given to the converter, refused as the command line refuses them ("--colors ...").
bool Configure(Session& session) {
    std::string refusal = CheckSettings(session.settings, "--");
    if (refusal.empty()) refusal = CheckBoardSettings(session.settings, "--");
    if (!refusal.empty()) {
        session.error = std::move(refusal);
        return false;
    }
    return session.converter.Configure(session.settings);
}

// A board's text (GBK without a board) as UTF-8, each byte pair read as its encoding reads it.
std::string BoardTextAsUtf8(const std::string& text, const ConversionSettings& settings) {
    const BoardTarget* board = FindBoardTarget(settings.board);
    if (board == nullptr || board->encoding == BoardEncoding::Gbk) return GbkToUtf8(text);
    if (board->encoding == BoardEncoding::Utf8) return text;
    return Big5ToUtf8(
        text, board->encoding == BoardEncoding::Big5Uao ? Big5Variant::Uao : Big5Variant::Plain);
}

bool WriteLocalFile(const std::string& path, const std::uint8_t* bytes, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = size == 0 || std::fwrite(bytes, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

}  // namespace

}  // namespace glyphoria

using glyphoria::Session;

extern "C" {

EMSCRIPTEN_KEEPALIVE std::uint8_t* gw_data_buffer() {
    return glyphoria::BuiltInDataBuffer();
}

EMSCRIPTEN_KEEPALIVE std::size_t gw_data_size() {
    return glyphoria::BuiltInDataSize();
}

EMSCRIPTEN_KEEPALIVE void gw_data_finish() {
    glyphoria::FinishBuiltInData();
    mkdir(glyphoria::kPictureFolder, 0700);
}

// The options, boards, palettes and presets as JSON, for the page's form.
EMSCRIPTEN_KEEPALIVE const char* gw_describe() {
    static const std::string description = glyphoria::DescriptionJson();
    return description.c_str();
}

EMSCRIPTEN_KEEPALIVE Session* gw_new() {
    auto* session = new Session;
    // One thread: the page runs each converter on a worker of its own.
    session->converter.SetThreads(1);
    return session;
}

EMSCRIPTEN_KEEPALIVE void gw_delete(Session* session) {
    delete session;
}

// Back to the command line's defaults.
EMSCRIPTEN_KEEPALIVE void gw_reset(Session* session) {
    session->error.clear();
    session->settings = glyphoria::ConversionSettings{};
}

// One option by its long name, refused with the command line's reason.
EMSCRIPTEN_KEEPALIVE int gw_set(Session* session, const char* name, const char* value) {
    session->error = glyphoria::ApplyOption(session->settings, name, value, "--");
    return session->error.empty() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* gw_error(Session* session) {
    if (!session->error.empty()) return session->error.c_str();
    return session->converter.Error().c_str();
}

// The picture file's bytes through the library's door: 1 converted (a BMP file the engine reads
// itself), 2 passed the checks and left to the browser's decoder, 0 refused (gw_error says why).
EMSCRIPTEN_KEEPALIVE int gw_open(Session* session, const std::uint8_t* bytes, std::size_t size,
                                 const char* name) {
    const std::string path =
        std::string(glyphoria::kPictureFolder) + "/" + glyphoria::LocalName(name);
    session->error.clear();
    if (!glyphoria::Configure(*session)) return 0;
    if (!glyphoria::WriteLocalFile(path, bytes, size) || chdir(glyphoria::kPictureFolder) != 0) {
        unlink(path.c_str());
        session->error = glyphoria::LocalName(name) + ": not enough memory for the picture";
        return 0;
    }
    glyphoria::ForgetBrowserDecoding();
    const bool converted = session->converter.ConvertFile(glyphoria::LocalName(name));
    unlink(path.c_str());
    if (converted) return 1;
    return glyphoria::LeftToBrowser() ? 2 : 0;
}

// The pixels the picture declares at most for the session's settings.
EMSCRIPTEN_KEEPALIVE double gw_max_pixels(Session* session) {
    return static_cast<double>(glyphoria::PictureLimitsFor(session->settings).maxPixels);
}

// Red, green, blue, alpha pixels, laid over the settings' background as the native decoders lay
// a transparent picture; null pixels with a size asks only for the size's refusal.
EMSCRIPTEN_KEEPALIVE int gw_convert_rgba(Session* session, const std::uint8_t* rgba, int width,
                                         int height) {
    session->error.clear();
    if (!glyphoria::Configure(*session)) return 0;
    if (rgba == nullptr || width < 1 || height < 1) {
        return session->converter.ConvertRgb(nullptr, width, height, 0) ? 1 : 0;
    }
    const auto background = glyphoria::PictureLimitsFor(session->settings).background;
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * 3 * height);
    for (int row = 0; row < height; ++row) {
        const std::size_t offset = static_cast<std::size_t>(row) * width;
        glyphoria::LayOver(background, rgba + offset * 4, rgb.data() + offset * 3, width);
    }
    return session->converter.ConvertRgb(rgb.data(), width, height, width * 3) ? 1 : 0;
}

// The last art's text: 0 GBK (ascii.ans), 1 UTF-8 (the terminal's), 2 the board's text, 3 the
// board's text read back into UTF-8 by the board's encoding (what a clipboard holds of it).
EMSCRIPTEN_KEEPALIVE const char* gw_text(Session* session, int encoding) {
    static constexpr glyphoria::Encoding kEncodings[] = {
        glyphoria::Encoding::Gbk, glyphoria::Encoding::Utf8, glyphoria::Encoding::Board,
        glyphoria::Encoding::Board};
    const int form = encoding < 0 || encoding > 3 ? 0 : encoding;
    session->output = session->converter.Text(kEncodings[form]);
    if (form == 3) session->output = glyphoria::BoardTextAsUtf8(session->output, session->settings);
    return session->output.data();
}

// The last art as glyphoria-cli's --html page; its title is the picture's file name, as the
// command line's is.
EMSCRIPTEN_KEEPALIVE const char* gw_html(Session* session, const char* pictureName) {
    const std::string name = pictureName == nullptr ? "" : pictureName;
    session->output = session->converter.Html(
        glyphoria::VisibleText(std::string_view(name).substr(name.find_last_of('/') + 1)));
    return session->output.data();
}

EMSCRIPTEN_KEEPALIVE std::size_t gw_output_size(Session* session) {
    return session->output.size();
}

// The last art's picture as red, green, blue, alpha (opaque) rows.
EMSCRIPTEN_KEEPALIVE const char* gw_picture(Session* session) {
    const glyphoria::Picture picture = session->converter.ArtPicture();
    session->outputWidth = picture.width;
    session->outputHeight = picture.height;
    session->output.clear();
    session->output.reserve(picture.rgb.size() / 3 * 4);
    for (std::size_t i = 0; i < picture.rgb.size(); i += 3) {
        session->output.append(reinterpret_cast<const char*>(&picture.rgb[i]), 3);
        session->output.push_back(static_cast<char>(0xFF));
    }
    return session->output.data();
}

EMSCRIPTEN_KEEPALIVE int gw_output_width(Session* session) {
    return session->outputWidth;
}

EMSCRIPTEN_KEEPALIVE int gw_output_height(Session* session) {
    return session->outputHeight;
}

EMSCRIPTEN_KEEPALIVE int gw_columns(Session* session) {
    return session->converter.Columns();
}

EMSCRIPTEN_KEEPALIVE int gw_rows(Session* session) {
    return session->converter.Rows();
}

EMSCRIPTEN_KEEPALIVE const char* gw_fitted(Session* session) {
    return session->converter.FittedPicture().c_str();
}

// "PNG" for a PNG file's first bytes, as the command line names kinds in its refusals.
EMSCRIPTEN_KEEPALIVE const char* gw_kind(const std::uint8_t* bytes, std::size_t size) {
    static std::string kind;
    kind = glyphoria::PictureKindName({bytes, size});
    return kind.c_str();
}

}  // extern "C"
