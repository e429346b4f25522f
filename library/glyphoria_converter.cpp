// glyphoria::Converter: one CConverter with the settings glyphoria-cli would use, so that the
// library gives the command line's bytes for the same options and picture.
#include <limits>
#include <new>
#include <optional>

#include "engine/bmp_writer.h"
#include "engine/converter.h"
#include "engine/memory_budget.h"
#include "glyphoria/glyphoria.hpp"
#include "io/atomic_file.h"
#include "io/bounded_read.h"
#include "io/files_together.h"
#include "library/art_cells.h"
#include "library/art_drawing.h"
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
    std::optional<ArtGrid> given;  // read or given cells, the art in place of a conversion
    ArtReading reading;            // what the last read found, its grid moved to `given`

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
        given.reset();
        error.clear();
        return true;
    }

    // How UTF-8 art is read: as the terminal text is written for these settings.
    AmbiguousColumns Ambiguous() const {
        return settings.cjkWidth ? AmbiguousColumns::Two : AmbiguousColumns::One;
    }

    // The read art as the art, or the reason it was refused.
    bool TakeReading(ArtReading read, const std::string& name) {
        if (!read.Ok()) return Fail(name + ": " + read.error);
        given = std::move(read.grid);
        read.grid = {};
        reading = std::move(read);
        converted = true;
        fitted.clear();
        frames = 1;
        error.clear();
        return true;
    }

    // The given art drawn in the settings' palette; the reason in `error` when it cannot be.
    ArtRaster DrawGiven() const { return DrawArtRaster(*given, PaletteOf(settings)); }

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

ArtGrid Converter::Cells() const {
    if (!m_state->converted) return {};
    if (m_state->given) return *m_state->given;
    return ArtGridOf(m_state->converter);
}

void Converter::SetCells(ArtGrid grid) {
    m_state->given = std::move(grid);
    m_state->converted = true;
    m_state->fitted.clear();
    m_state->frames = 1;
    m_state->error.clear();
}

bool Converter::ReadArtBytes(std::string_view bytes, ArtFileEncoding encoding) {
    return m_state->TakeReading(ReadArt(bytes, encoding, {}, m_state->Ambiguous()), "the art");
}

bool Converter::ReadArtFile(const std::string& path, ArtFileEncoding encoding) {
    const ArtReadLimits limits;
    BoundedFile file;
    std::string bytes;
    Refusal read = file.Open(path);
    if (read.Ok()) read = file.ReadAll(limits.maxBytes, bytes);
    if (!read.Ok()) return m_state->Fail(read.Message());
    return m_state->TakeReading(ReadArt(bytes, encoding, limits, m_state->Ambiguous()), path);
}

bool Converter::ReadArtStream(int fd, const std::string& name, ArtFileEncoding encoding) {
    const ArtReadLimits limits;
    std::vector<std::uint8_t> bytes;
    const Refusal read = ReadStreamWithin(fd, limits.maxBytes, name, bytes);
    if (!read.Ok()) return m_state->Fail(read.Message());
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return m_state->TakeReading(ReadArt(text, encoding, limits, m_state->Ambiguous()), name);
}

const ArtReading& Converter::LastReading() const {
    return m_state->reading;
}

std::string Converter::Html(std::string_view title) const {
    if (!m_state->converted) return {};
    return ArtHtml(Cells(), PaletteOf(m_state->settings), title);
}

bool Converter::WriteHtml(const std::string& path, std::string_view title) {
    State& state = *m_state;
    if (!state.RequireArt()) return false;
    const std::string html = Html(title);
    const Refusal written = WriteFilesTogether({{path, BytesOf(html)}});
    if (!written.Ok()) return state.Fail(written.Message());
    state.error.clear();
    return true;
}

std::string Converter::Text(Encoding encoding) const {
    if (!m_state->converted) return {};
    const ConversionSettings& settings = m_state->settings;
    if (m_state->given) {
        GridText written = WriteArtText(*m_state->given, settings, encoding);
        m_state->error = written.error;  // afresh: empty when written
        return std::move(written.text);
    }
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
    if (m_state->given) return DrawArt(*m_state->given, PaletteOf(m_state->settings));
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
    if (m_state->given) {
        const ArtRaster art = m_state->DrawGiven();
        if (!art.error.empty()) m_state->error = art.error;
        if (!art.error.empty()) return {};
        return BmpFileImage(art.width, art.height, art.raster, art.raster.Width()).Bytes();
    }
    const CConverter& converter = m_state->converter;
    const PixelRaster& art = converter.DrawnArt();
    return BmpFileImage(converter.m_artWidth, converter.m_artHeight, art, art.Width()).Bytes();
}

std::string Converter::ArtPng() const {
    if (!m_state->converted) return {};
    if (m_state->given) {
        const ArtRaster art = m_state->DrawGiven();
        if (!art.error.empty()) m_state->error = art.error;
        return art.error.empty() ? PngFileBytes(art.width, art.height, art.raster) : "";
    }
    const CConverter& converter = m_state->converter;
    return PngFileBytes(converter.m_artWidth, converter.m_artHeight, converter.DrawnArt());
}

int Converter::Columns() const {
    if (!m_state->converted) return 0;
    if (m_state->given) return m_state->given->Columns();
    return m_state->converter.m_artWidth / kHalfCellWidth;
}

int Converter::Rows() const {
    if (!m_state->converted) return 0;
    if (m_state->given) return static_cast<int>(m_state->given->rows.size());
    return m_state->converter.m_artHeight / kCellHeight;
}

const std::string& Converter::FittedPicture() const {
    return m_state->fitted;
}

int Converter::Frames() const {
    return m_state->converted ? m_state->frames : 0;
}

bool Converter::ArtWasCut() const {
    return m_state->converted && !m_state->given && m_state->converter.ScaleWasLimited();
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
    state.error.clear();
    // Made before any file is opened, and kept until all are written.
    const std::string text = files.textPath.empty() ? std::string() : Text(files.textEncoding);
    if (!state.error.empty()) return state.Fail(files.textPath + ": " + state.error);
    if (!files.textPath.empty()) together.push_back({files.textPath, BytesOf(text)});
    // The BMP file's pieces point into the art: no copy of the picture is made.
    std::optional<ArtRaster> drawn;
    std::optional<BmpFileImage> bmp;
    if (!files.bmpPath.empty()) {
        try {
            if (state.given) {
                drawn = state.DrawGiven();
                if (!drawn->error.empty()) return state.Fail(files.bmpPath + ": " + drawn->error);
                bmp.emplace(drawn->width, drawn->height, drawn->raster, drawn->raster.Width());
            } else {
                const PixelRaster& art = converter.DrawnArt();
                bmp.emplace(converter.m_artWidth, converter.m_artHeight, art, art.Width());
            }
        } catch (const std::bad_alloc&) {
            return state.Fail(files.bmpPath + ": not enough memory for the art picture");
        }
        together.push_back({files.bmpPath, [&bmp](AtomicFileWriter& file) {
                                file.Write(bmp->Pieces().data(), bmp->Pieces().size());
                            }});
    }
    const std::string png = files.pngPath.empty() ? std::string() : ArtPng();
    if (!state.error.empty()) return state.Fail(files.pngPath + ": " + state.error);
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

void SetMemoryBudget(std::int64_t bytes) {
    MemoryBudget::Process().SetLimit(bytes);
}

std::int64_t MemoryBudgetBytes() {
    return MemoryBudget::Process().Limit();
}

}  // namespace glyphoria
