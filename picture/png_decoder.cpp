#include "picture/png_decoder.h"

#include <png.h>

#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "picture/over_white.h"
#include "picture/picture_fit.h"

namespace glyphoria {

namespace {

// Ancillary chunks that change no pixel Qt gives: libpng skips them unread, so neither text
// nor a profile can make it allocate or inflate anything.
constexpr char kSkippedChunks[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0tIME\0pHYs\0hIST\0";
constexpr int kSkippedChunkCount = 9;

struct MemorySource {
    const std::uint8_t* bytes;
    std::size_t size;
    std::size_t at = 8;  // after the signature, which IsPng has checked
};

void ReadFromMemory(png_structp png, png_bytep out, std::size_t length) {
    auto* source = static_cast<MemorySource*>(png_get_io_ptr(png));
    if (length > source->size - source->at) png_error(png, "data ends early");
    std::memcpy(out, source->bytes + source->at, length);
    source->at += length;
}

// libpng's allocations, with a failure remembered so that it is told apart from damage.
struct AllocationState {
    bool failed = false;
};

// libpng takes plain blocks from these and gives them back to Free: malloc and free are the
// contract, not a choice of ownership.
png_voidp Allocate(png_structp png, png_alloc_size_t size) {
    void* memory = std::malloc(size);  // NOLINT(cppcoreguidelines-no-malloc)
    if (memory == nullptr) static_cast<AllocationState*>(png_get_mem_ptr(png))->failed = true;
    return memory;
}
void Free(png_structp, png_voidp memory) {
    std::free(memory);  // NOLINT(cppcoreguidelines-no-malloc)
}

// libpng's own words for the error that stopped it.
using ErrorText = std::array<char, 160>;

// libpng's errors jump back to the Guarded call that was running, their message kept for the
// refusal; none is printed, since the caller reports the refusal itself.
[[noreturn]] void JumpBack(png_structp png, png_const_charp message) {
    auto* text = static_cast<ErrorText*>(png_get_error_ptr(png));
    std::snprintf(text->data(), text->size(), "%s", message != nullptr ? message : "");
    png_longjmp(png, 1);
}
void IgnoreWarning(png_structp, png_const_charp) {}

// Runs one libpng step; false when libpng reported an error. Only trivially destructible state
// lies between the setjmp and the step.
template <typename Step>
bool Guarded(png_structp png, Step&& step) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    step();
    return true;
}

// Thrown out of the row source when libpng cannot give a row, past the fit's own frames.
struct RowFailed {};

class PngReader {
  public:
    PngReader(const std::uint8_t* bytes, std::size_t size) : m_source{bytes, size} {
        m_png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &m_error, JumpBack, IgnoreWarning,
                                         &m_allocation, Allocate, Free);
        if (m_png == nullptr) throw std::bad_alloc();
        m_info = png_create_info_struct(m_png);
        if (m_info == nullptr) {
            png_destroy_read_struct(&m_png, nullptr, nullptr);
            throw std::bad_alloc();
        }
        png_set_read_fn(m_png, &m_source, ReadFromMemory);
        png_set_sig_bytes(m_png, 8);
        png_set_keep_unknown_chunks(m_png, PNG_HANDLE_CHUNK_NEVER,
                                    reinterpret_cast<png_const_bytep>(kSkippedChunks),
                                    kSkippedChunkCount);
    }
    ~PngReader() { png_destroy_read_struct(&m_png, &m_info, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    bool ReadHeader() {
        return Guarded(m_png, [this] { png_read_info(m_png, m_info); });
    }
    PictureSize Size() const {
        return {static_cast<int>(png_get_image_width(m_png, m_info)),
                static_cast<int>(png_get_image_height(m_png, m_info))};
    }
    bool Interlaced() const { return png_get_interlace_type(m_png, m_info) != PNG_INTERLACE_NONE; }

    // Every colour type becomes 8-bit red, green, blue, with alpha when the picture has any;
    // gives the bytes of one row.
    bool AskForRgb(std::size_t& rowBytes, bool& alpha) {
        return Guarded(m_png, [&] {
            const int type = png_get_color_type(m_png, m_info);
            if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(m_png);
            if (png_get_bit_depth(m_png, m_info) < 8) png_set_expand_gray_1_2_4_to_8(m_png);
            if (png_get_valid(m_png, m_info, PNG_INFO_tRNS) != 0) png_set_tRNS_to_alpha(m_png);
            png_set_scale_16(m_png);
            png_set_gray_to_rgb(m_png);
            if (Interlaced()) png_set_interlace_handling(m_png);
            png_read_update_info(m_png, m_info);
            rowBytes = png_get_rowbytes(m_png, m_info);
            alpha = png_get_channels(m_png, m_info) == 4;
        });
    }

    bool ReadRow(std::uint8_t* row) {
        return Guarded(m_png, [&] { png_read_row(m_png, row, nullptr); });
    }
    bool ReadImage(std::vector<png_bytep>& rows) {
        return Guarded(m_png, [&] { png_read_image(m_png, rows.data()); });
    }
    // The chunks after the pixels, up to the end chunk, are checked too.
    bool ReadEnd() {
        return Guarded(m_png, [this] { png_read_end(m_png, nullptr); });
    }

    // Why the last step failed.
    Refusal Failure() const {
        if (m_allocation.failed) return NoMemory();
        return {RefusalCode::Damaged, std::string("damaged PNG: ") + m_error.data()};
    }

  private:
    AllocationState m_allocation;
    ErrorText m_error{};
    MemorySource m_source;
    png_structp m_png = nullptr;
    png_infop m_info = nullptr;
};

// Red, green, blue rows from decoded rows that may carry alpha.
class RgbRow {
  public:
    RgbRow(int width, bool alpha, const std::array<std::uint8_t, 3>& background)
        : m_alpha(alpha), m_width(width), m_background(background) {
        if (alpha) m_rgb.resize(std::size_t(width) * 3);
    }
    const std::uint8_t* From(const std::uint8_t* decoded) {
        if (!m_alpha) return decoded;
        LayOver(m_background, decoded, m_rgb.data(), m_width);
        return m_rgb.data();
    }

  private:
    bool m_alpha;
    int m_width;
    std::array<std::uint8_t, 3> m_background;
    std::vector<std::uint8_t> m_rgb;
};

// Rows decoded one at a time, each fitted as it comes.
std::vector<std::uint8_t> FitSequentialRows(PngReader& reader, PictureSize size,
                                            std::size_t rowBytes, bool alpha,
                                            const PictureLimits& limits) {
    std::vector<std::uint8_t> decoded(rowBytes);
    RgbRow rgb(size.width, alpha, limits.background);
    return FitRows(
        size,
        [&](int) {
            if (!reader.ReadRow(decoded.data())) throw RowFailed{};
            return rgb.From(decoded.data());
        },
        limits.art);
}

// An interlaced picture completes no row before its last pass, so all of its rows are kept.
std::vector<std::uint8_t> FitInterlacedRows(PngReader& reader, PictureSize size,
                                            std::size_t rowBytes, bool alpha,
                                            const PictureLimits& limits) {
    std::vector<std::uint8_t> decoded(rowBytes * size.height);
    std::vector<png_bytep> rows(size.height);
    for (int row = 0; row < size.height; ++row) rows[row] = decoded.data() + rowBytes * row;
    if (!reader.ReadImage(rows)) throw RowFailed{};
    RgbRow rgb(size.width, alpha, limits.background);
    return FitRows(
        size, [&](int row) { return rgb.From(rows[row]); }, limits.art);
}

Refusal Decode(const std::uint8_t* bytes, std::size_t size, const PictureLimits& limits,
               RgbPicture& out) {
    PngReader reader(bytes, size);
    if (!reader.ReadHeader()) return reader.Failure();
    const PictureSize canvas = reader.Size();
    if (Refusal checked = CheckCanvas(canvas, limits); !checked.Ok()) return checked;
    std::size_t rowBytes = 0;
    bool alpha = false;
    if (!reader.AskForRgb(rowBytes, alpha)) return reader.Failure();
    if (reader.Interlaced() &&
        static_cast<double>(rowBytes) * canvas.height > static_cast<double>(limits.Room())) {
        return TooLargeFor(limits);
    }
    try {
        out.rgb = reader.Interlaced() ? FitInterlacedRows(reader, canvas, rowBytes, alpha, limits)
                                      : FitSequentialRows(reader, canvas, rowBytes, alpha, limits);
    } catch (const RowFailed&) {
        return reader.Failure();
    }
    if (!reader.ReadEnd()) return reader.Failure();
    const PictureSize fitted = FittedSize(canvas, limits.art);
    out.width = fitted.width;
    out.height = fitted.height;
    out.originalWidth = canvas.width;
    out.originalHeight = canvas.height;
    return {};
}

}  // namespace

bool IsPng(const std::uint8_t* bytes, std::size_t size) {
    return size >= 8 && png_sig_cmp(bytes, 0, 8) == 0;
}

Refusal DecodePng(const std::uint8_t* bytes, std::size_t size, const PictureLimits& limits,
                  RgbPicture& out) {
    if (!IsPng(bytes, size)) return {RefusalCode::NotAPicture, "not a PNG file"};
    RgbPicture decoded;
    Refusal refusal = Decode(bytes, size, limits, decoded);
    if (refusal.Ok()) out = std::move(decoded);
    return refusal;
}

}  // namespace glyphoria
