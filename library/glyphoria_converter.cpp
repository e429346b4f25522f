// glyphoria::Converter: one CConverter with the settings glyphoria-cli would use, so that the
// library gives the command line's bytes for the same options and picture.
#include <limits>
#include <new>
#include <optional>

#include "engine/bmp_writer.h"
#include "engine/converter.h"
#include "glyphoria/glyphoria.hpp"
#include "io/atomic_file.h"
#include "io/bounded_read.h"
#include "io/files_together.h"
#include "library/board_text.h"
#include "library/conversion_settings.h"
#include "library/terminal_art.h"
#include "picture/picture_fit.h"
#include "picture/picture_loader.h"
#include "picture/png_encoder.h"
#include "res/font_block.h"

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

// Hands `bytes` to a file writer; `bytes` must outlive it.
std::function<void(AtomicFileWriter&)> BytesOf(const std::string& bytes) {
    return [&bytes](AtomicFileWriter& file) { file.Write(bytes.data(), bytes.size()); };
}

}  // namespace

struct Converter::State {
    // Started before any progress sink is set: the start-up's own texts are no conversion's.
    State() { converter.Initialize(BuiltInFontBlock()); }

    CConverter converter;
    ConversionSettings settings;
    bool converted = false;
    std::string fitted;
    int frames = 1;         // of the picture the art was made from
    bool prepared = false;  // the converter has the settings as they stand
    std::function<void()> beforeDecoding;
    std::string error;

    bool Fail(std::string reason) {
        error = std::move(reason);
        return false;
    }

    // The settings checked and given to the converter, once after each change of them (the
    // pictures of a batch share one preparation); false with the reason when refused.
    bool Prepare() {
        if (prepared) return true;
        std::string refusal = PrepareConversion(converter, settings, "");
        if (!refusal.empty()) return Fail(std::move(refusal));
        return prepared = true;
    }

    bool ConvertLoadedPicture() {
        if (!fitted.empty()) converter.ShowStatus(fitted.c_str());
        if (!ConvertLoaded(converter, settings)) {
            converted = false;
            if (converter.LineBudgetMissed()) return Fail(LineBudgetReason(converter, settings));
            return Fail("not enough memory for the art");
        }
        converted = true;
        error.clear();
        return true;
    }

    bool RequireArt() { return converted || Fail("nothing converted yet"); }

    // Decodes the picture of `source` through the one door, loads and converts it.
    bool ConvertSource(PictureSource source) {
        if (!Prepare()) return false;
        if (beforeDecoding) source.WithPreparation(beforeDecoding);
        PictureResult decoded = DecodePicture(source, PictureLimitsFor(settings));
        const int decodedFrames = decoded.picture ? decoded.picture->frames : frames;
        const Refusal loaded = LoadDecodedPicture(converter, std::move(decoded), &fitted);
        if (!loaded.Ok()) return Fail(loaded.At(source.Name()).Message());
        frames = decodedFrames;  // a refused picture leaves the previous art and its count
        return ConvertLoadedPicture();
    }
};

Converter::Converter() : m_state(std::make_unique<State>()) {}
Converter::~Converter() = default;
Converter::Converter(Converter&&) noexcept = default;
Converter& Converter::operator=(Converter&&) noexcept = default;

bool Converter::Set(std::string_view option, const std::string& value) {
    const std::string refusal = ApplyOption(m_state->settings, option, value, "");
    if (!refusal.empty()) return m_state->Fail(refusal);
    m_state->prepared = false;
    m_state->error.clear();
    return true;
}

bool Converter::Configure(const ConversionSettings& settings) {
    std::string refusal = CheckSettings(settings, "");
    if (!refusal.empty()) return m_state->Fail(std::move(refusal));
    m_state->settings = settings;
    m_state->prepared = false;
    m_state->error.clear();
    return true;
}

const ConversionSettings& Converter::Settings() const {
    return m_state->settings;
}

void Converter::SetProgress(std::function<void(const char* text)> progress) {
    m_state->converter.SetStatusSink(std::move(progress));
}

void Converter::SetThreads(int threads) {
    m_state->converter.SetWorkerCount(threads);
}

void Converter::SetBeforeDecoding(std::function<void()> prepare) {
    m_state->beforeDecoding = std::move(prepare);
}

bool Converter::ConvertFile(const std::string& path) {
    State& state = *m_state;
    return state.ConvertSource(PictureSource::File(path, PictureSource::Pipes::ReadAsStream));
}

bool Converter::ConvertStream(int fd, const std::string& name) {
    return m_state->ConvertSource(PictureSource::Stream(fd, name));
}

bool Converter::ConvertRgb(const std::uint8_t* rgb, int width, int height, int stride) {
    State& state = *m_state;
    if (!state.Prepare()) return false;
    const PictureLimits limits = PictureLimitsFor(state.settings);
    if (width > 0 && height > 0 && std::int64_t{width} * height > limits.maxPixels) {
        return state.Fail(TooLargeReason(limits));
    }
    std::string refusal;
    auto picture = GivenPicture(rgb, width, height, stride, limits.art, refusal);
    if (!picture) return state.Fail(refusal);
    const Refusal loaded = LoadDecodedPicture(state.converter, std::move(*picture), &state.fitted);
    if (!loaded.Ok()) return state.Fail(loaded.Message());
    state.frames = 1;
    return state.ConvertLoadedPicture();
}

std::string Converter::Text(Encoding encoding) const {
    if (!m_state->converted) return {};
    const ConversionSettings& settings = m_state->settings;
    if (encoding == Encoding::Board) {
        const BoardTarget* board = FindBoardTarget(settings.board);
        if (board == nullptr) return m_state->converter.AnsiText();
        if (board->encoding != BoardEncoding::Utf8) {
            return BoardTextOf(m_state->converter, settings);
        }
        encoding = Encoding::Utf8;
    }
    std::string text = m_state->converter.AnsiText();
    if (encoding == Encoding::Gbk) return text;
    return AnsiForTerminal(text, settings.cjkWidth ? AmbiguousWidth::Wide : AmbiguousWidth::Narrow,
                           settings.brightForm);
}

Picture Converter::ArtPicture() const {
    Picture picture;
    if (!m_state->converted) return picture;
    const CConverter& converter = m_state->converter;
    picture.width = converter.m_artWidth;
    picture.height = converter.m_artHeight;
    const PixelRaster& art = converter.DrawnArt();
    picture.rgb.reserve(static_cast<std::size_t>(picture.width) * picture.height * 3);
    for (int row = 0; row < picture.height; ++row) {
        for (int column = 0; column < picture.width; ++column) {
            const std::uint8_t* bgr = art.Pixel(row, column);
            picture.rgb.insert(picture.rgb.end(), {bgr[2], bgr[1], bgr[0]});
        }
    }
    return picture;
}

std::string Converter::ArtBmp() const {
    if (!m_state->converted) return {};
    const CConverter& converter = m_state->converter;
    const PixelRaster& art = converter.DrawnArt();
    return BmpFileImage(converter.m_artWidth, converter.m_artHeight, art, art.Width()).Bytes();
}

std::string Converter::ArtPng() const {
    if (!m_state->converted) return {};
    const CConverter& converter = m_state->converter;
    return PngFileBytes(converter.m_artWidth, converter.m_artHeight, converter.DrawnArt());
}

int Converter::Columns() const {
    return m_state->converted ? m_state->converter.m_artWidth / kHalfCellWidth : 0;
}

int Converter::Rows() const {
    return m_state->converted ? m_state->converter.m_artHeight / kCellHeight : 0;
}

const std::string& Converter::FittedPicture() const {
    return m_state->fitted;
}

int Converter::Frames() const {
    return m_state->converted ? m_state->frames : 0;
}

bool Converter::ArtWasCut() const {
    return m_state->converted && m_state->converter.ScaleWasLimited();
}

bool Converter::WriteText(const std::string& path, Encoding encoding) {
    return WriteFiles({path, encoding, {}, {}});
}

bool Converter::WriteArtBmp(const std::string& path) {
    return WriteFiles({{}, Encoding::Gbk, path, {}});
}

bool Converter::WriteArtPng(const std::string& path) {
    return WriteFiles({{}, Encoding::Gbk, {}, path});
}

bool Converter::WriteFiles(const ArtFiles& files) {
    State& state = *m_state;
    if (!state.RequireArt()) return false;
    const CConverter& converter = state.converter;
    std::vector<FileToWrite> together;
    // Made before any file is opened, and kept until all are written.
    const std::string text = files.textPath.empty() ? std::string() : Text(files.textEncoding);
    if (!files.textPath.empty()) together.push_back({files.textPath, BytesOf(text)});
    // The BMP file's pieces point into the art: no copy of the picture is made.
    std::optional<BmpFileImage> bmp;
    if (!files.bmpPath.empty()) {
        try {
            const PixelRaster& art = converter.DrawnArt();
            bmp.emplace(converter.m_artWidth, converter.m_artHeight, art, art.Width());
        } catch (const std::bad_alloc&) {
            return state.Fail(files.bmpPath + ": not enough memory for the art picture");
        }
        together.push_back({files.bmpPath, [&bmp](AtomicFileWriter& file) {
                                file.Write(bmp->Pieces().data(), bmp->Pieces().size());
                            }});
    }
    const std::string png = files.pngPath.empty() ? std::string() : ArtPng();
    if (!files.pngPath.empty() && png.empty()) {
        return state.Fail(files.pngPath + ": not enough memory for the PNG picture");
    }
    if (!files.pngPath.empty()) together.push_back({files.pngPath, BytesOf(png)});
    const Refusal written = WriteFilesTogether(together);
    if (!written.Ok()) return state.Fail(written.Message());
    state.error.clear();
    return true;
}

const std::string& Converter::Error() const {
    return m_state->error;
}

std::vector<std::string> OptionNames() {
    std::vector<std::string> names;
    for (const ConversionOption& option : ConversionOptions()) names.emplace_back(option.name);
    return names;
}

void RemovePendingFiles() noexcept {
    RemovePendingTemporaryFiles();
}

void RemovePendingFilesBeforeExit() noexcept {
    RemovePendingTemporaryFilesBeforeExit();
}

}  // namespace glyphoria
