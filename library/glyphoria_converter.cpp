// glyphoria::Converter: one CConverter with the settings glyphoria-cli would use, so that the
// library gives the command line's bytes for the same options and picture.
#include <limits>
#include <new>

#include "engine/converter.h"
#include "glyphoria/glyphoria.hpp"
#include "library/conversion_settings.h"
#include "library/option_table.h"
#include "library/terminal_art.h"
#include "picture/picture_fit.h"
#include "picture/picture_loader.h"

namespace glyphoria {

namespace {

// Pictures given as pixels are held whole before they are fitted; a bound keeps a caller's
// mistaken size from asking for any amount of memory.
constexpr long long kMaxGivenPixels = 100LL * 1000 * 1000;

// The pixels as a decoded picture, fitted like a decoded file; nullopt with `error` when refused.
std::optional<DecodedPicture> GivenPicture(const std::uint8_t* rgb, int width, int height,
                                           int stride, ArtPixels art, std::string& error) {
    if (rgb == nullptr || width < 1 || height < 1) {
        error = "no pixels: the picture needs a width and a height of at least 1";
        return std::nullopt;
    }
    if (static_cast<long long>(width) * height > kMaxGivenPixels) {
        error = "picture too large: more than 100 million pixels";
        return std::nullopt;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    if (stride < 0 || static_cast<std::size_t>(stride) < rowBytes) {
        error = "stride smaller than 3 x width";
        return std::nullopt;
    }
    RgbPicture picture{width, height, width, height, {}};
    picture.rgb.reserve(rowBytes * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* start = rgb + static_cast<std::size_t>(row) * stride;
        picture.rgb.insert(picture.rgb.end(), start, start + rowBytes);
    }
    FitPicture(picture, art);
    return DecodedPicture::FromRgb(picture);
}

}  // namespace

struct Converter::State {
    CConverter converter;
    ConversionSettings settings;
    bool converted = false;
    std::string error;

    bool Fail(std::string reason) {
        error = std::move(reason);
        return false;
    }

    // The settings checked and given to the converter; false with the reason when refused.
    bool Prepare() {
        std::string refusal = PrepareConversion(converter, settings, "");
        return refusal.empty() || Fail(std::move(refusal));
    }

    bool ConvertLoadedPicture() {
        if (!ConvertLoaded(converter, settings)) {
            converted = false;
            return Fail("not enough memory for the art");
        }
        converted = true;
        error.clear();
        return true;
    }
};

Converter::Converter() : m_state(std::make_unique<State>()) {}
Converter::~Converter() = default;
Converter::Converter(Converter&&) noexcept = default;
Converter& Converter::operator=(Converter&&) noexcept = default;

bool Converter::Set(std::string_view option, const std::string& value) {
    const std::string refusal = ApplySetting(option, value, m_state->settings, "");
    if (!refusal.empty()) return m_state->Fail(refusal);
    m_state->error.clear();
    return true;
}

bool Converter::ConvertFile(const std::string& path) {
    State& state = *m_state;
    if (!state.Prepare()) return false;
    const PictureLimits limits = PictureLimitsFor(state.settings);
    const Refusal loaded =
        LoadDecodedPicture(state.converter, DecodePicture(PictureSource::File(path), limits));
    if (!loaded.Ok()) return state.Fail(loaded.At(path).Message());
    return state.ConvertLoadedPicture();
}

bool Converter::ConvertRgb(const std::uint8_t* rgb, int width, int height, int stride) {
    State& state = *m_state;
    if (!state.Prepare()) return false;
    const PictureLimits& limits = state.settings.pictureLimits;
    if (width > 0 && height > 0 && std::int64_t{width} * height > limits.maxPixels) {
        return state.Fail(TooLargeReason(limits));
    }
    std::string refusal;
    auto picture =
        GivenPicture(rgb, width, height, stride, PictureLimitsFor(state.settings).art, refusal);
    if (!picture) return state.Fail(refusal);
    const Refusal loaded = LoadDecodedPicture(state.converter, std::move(*picture));
    if (!loaded.Ok()) return state.Fail(loaded.Message());
    return state.ConvertLoadedPicture();
}

std::string Converter::Text(Encoding encoding) const {
    if (!m_state->converted) return {};
    const std::string text = m_state->converter.AnsiText();
    if (encoding == Encoding::Gbk) return text;
    const ConversionSettings& settings = m_state->settings;
    return AnsiForTerminal(text, settings.cjkWidth ? AmbiguousWidth::Wide : AmbiguousWidth::Narrow,
                           settings.brightForm);
}

Picture Converter::ArtPicture() const {
    Picture picture;
    if (!m_state->converted) return picture;
    const CConverter& converter = m_state->converter;
    picture.width = converter.m_artWidth;
    picture.height = converter.m_artHeight;
    picture.rgb.reserve(static_cast<std::size_t>(picture.width) * picture.height * 3);
    for (int row = 0; row < picture.height; ++row) {
        for (int column = 0; column < picture.width; ++column) {
            const std::uint8_t* bgr = converter.m_artRaster.Pixel(row, column);
            picture.rgb.insert(picture.rgb.end(), {bgr[2], bgr[1], bgr[0]});
        }
    }
    return picture;
}

const std::string& Converter::Error() const {
    return m_state->error;
}

std::vector<std::string> OptionNames() {
    std::vector<std::string> names;
    for (const SettingOption& row : SettingOptions()) names.emplace_back(row.option.name);
    return names;
}

}  // namespace glyphoria
