#include "picture/png_decoder.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "picture/over_white.h"
#include "picture/picture_fit.h"

namespace glyphoria {

namespace {

// Ancillary chunks that change no pixel Qt gives: libpng skips them unread, so neither text
// nor a profile can make it allocate or inflate anything.
constexpr char kSkippedChunks[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0tIME\0pHYs\0hIST\0";
constexpr int kSkippedChunkCount = 9;

// The file's bytes come through this much memory, however large the file.
constexpr std::size_t kReadBuffer = std::size_t{64} << 10;
// Compressed bytes the last row may take beyond its own: a block header, empty blocks some
// writers end with, the stream's checksum.
constexpr std::uint64_t kLastBlocks = 16 << 10;

// The file read through a small buffer. Once the last row is asked for, the image data read
// from then on is counted: beyond what that row can take, the rest is refused unread, since
// libpng would inflate any amount of it only to throw it away.
struct StreamSource {
    StreamSource(ReadBytesAt readAt, std::uint64_t fileSize)
        : read(std::move(readAt)), size(fileSize), buffer(kReadBuffer) {}

    ReadBytesAt read;
    std::uint64_t size;
    std::uint64_t at = 8;  // the next byte to buffer: after the signature, which IsPng checked
    std::vector<std::uint8_t> buffer;
    std::size_t next = 0, filled = 0;  // the buffered bytes not yet given
    bool lastRow = false;
    std::uint64_t lastRowData = 0, lastRowLimit = 0;  // image data read since, and its limit
};

bool IsImageData(png_structp png) {
    constexpr png_uint_32 kIdat = 0x49444154;
    return png_get_io_chunk_type(png) == kIdat && (png_get_io_state(png) & PNG_IO_CHUNK_DATA) != 0;
}

void ReadFromSource(png_structp png, png_bytep out, std::size_t length) {
    auto* source = static_cast<StreamSource*>(png_get_io_ptr(png));
    if (source->lastRow && IsImageData(png)) {
        source->lastRowData += length;
        if (source->lastRowData > source->lastRowLimit) {
            png_error(png, "more image data than the picture's rows need");
        }
    }
    while (length > 0) {
        if (source->next == source->filled) {
            const auto piece = static_cast<std::size_t>(
                std::min<std::uint64_t>(kReadBuffer, source->size - source->at));
            if (piece == 0 || !source->read(source->at, source->buffer.data(), piece)) {
                png_error(png, "data ends early");
            }
            source->at += piece;
            source->next = 0;
            source->filled = piece;
        }
        const std::size_t given = std::min(length, source->filled - source->next);
        std::memcpy(out, source->buffer.data() + source->next, given);
        source->next += given;
        out += given;
        length -= given;
    }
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
    PngReader(ReadBytesAt read, std::uint64_t size) : m_source(std::move(read), size) {
        m_png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &m_error, JumpBack, IgnoreWarning,
                                         &m_allocation, Allocate, Free);
        if (m_png == nullptr) throw std::bad_alloc();
        m_info = png_create_info_struct(m_png);
        if (m_info == nullptr) {
            png_destroy_read_struct(&m_png, nullptr, nullptr);
            throw std::bad_alloc();
        }
        png_set_read_fn(m_png, &m_source, ReadFromSource);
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
    // The bytes of one row as stored, before any transformation.
    std::size_t StoredRowBytes() const { return png_get_rowbytes(m_png, m_info); }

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

    // Reads the next row (of the next pass, for an interlaced picture); `last` for the last
    // read of all, which may take no more image data than a stored row of `storedRowBytes`
    // can: every byte encoded in at most two, and room for the stream's last blocks.
    bool ReadRow(std::uint8_t* row, bool last, std::size_t storedRowBytes) {
        if (last) {
            m_source.lastRow = true;
            m_source.lastRowLimit = 2 * (std::uint64_t{storedRowBytes} + 1) + kLastBlocks;
        }
        return Guarded(m_png, [&] { png_read_row(m_png, row, nullptr); });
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
    StreamSource m_source;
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
    const std::size_t storedRowBytes = reader.StoredRowBytes();
    return FitRows(
        size,
        [&](int row) {
            if (!reader.ReadRow(decoded.data(), row + 1 == size.height, storedRowBytes)) {
                throw RowFailed{};
            }
            return rgb.From(decoded.data());
        },
        limits.art);
}

// Adam7: the passes libpng's interlace handling reads.
constexpr int kInterlacePasses = 7;

// An interlaced picture completes no row before its last pass, so all of its rows are kept.
std::vector<std::uint8_t> FitInterlacedRows(PngReader& reader, PictureSize size,
                                            std::size_t rowBytes, bool alpha,
                                            const PictureLimits& limits) {
    std::vector<std::uint8_t> decoded(rowBytes * size.height);
    std::vector<png_bytep> rows(size.height);
    for (int row = 0; row < size.height; ++row) rows[row] = decoded.data() + rowBytes * row;
    const std::size_t storedRowBytes = reader.StoredRowBytes();
    // Each pass reads every row, as png_read_image does; libpng skips the rows a pass lacks.
    for (int pass = 0; pass < kInterlacePasses; ++pass) {
        for (int row = 0; row < size.height; ++row) {
            const bool last = pass + 1 == kInterlacePasses && row + 1 == size.height;
            if (!reader.ReadRow(rows[row], last, storedRowBytes)) throw RowFailed{};
        }
    }
    RgbRow rgb(size.width, alpha, limits.background);
    return FitRows(
        size, [&](int row) { return rgb.From(rows[row]); }, limits.art);
}

// The image data inflates to every stored row and its filter byte: time follows those bytes, so
// they are held to four bytes a pixel at the pixel limit (a 16-bit picture of half as many).
Refusal CheckInflatedBytes(const PngReader& reader, PictureSize canvas,
                           const PictureLimits& limits) {
    const std::int64_t limit = 4 * limits.maxPixels;
    const double inflated =
        (static_cast<double>(reader.StoredRowBytes()) + 1) * static_cast<double>(canvas.height);
    if (inflated <= static_cast<double>(limit)) return {};
    return {RefusalCode::TooLarge, "too large for this decoder (over " +
                                       std::to_string(limit >> 20) +
                                       " MB of image data to inflate)"};
}

Refusal Decode(ReadBytesAt read, std::uint64_t size, const PictureLimits& limits, RgbPicture& out) {
    PngReader reader(std::move(read), size);
    if (!reader.ReadHeader()) return reader.Failure();
    const PictureSize canvas = reader.Size();
    if (Refusal checked = CheckCanvas(canvas, limits); !checked.Ok()) return checked;
    if (Refusal checked = CheckInflatedBytes(reader, canvas, limits); !checked.Ok()) return checked;
    std::size_t rowBytes = 0;
    bool alpha = false;
    if (!reader.AskForRgb(rowBytes, alpha)) return reader.Failure();
    if (reader.Interlaced() &&
        static_cast<double>(rowBytes) * canvas.height > static_cast<double>(limits.Room())) {
        return TooLargeFor(limits);
    }
    // The interlaced picture is held whole before it is fitted; sequential rows a few at a time.
    if (reader.Interlaced()) {
        ReserveDecoding(limits, static_cast<std::int64_t>(rowBytes) * canvas.height);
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

Refusal DecodePng(const ReadBytesAt& read, std::uint64_t size, const PictureLimits& limits,
                  RgbPicture& out) {
    std::array<std::uint8_t, 8> signature{};
    if (size < signature.size() || !read(0, signature.data(), signature.size()) ||
        !IsPng(signature.data(), signature.size())) {
        return {RefusalCode::NotAPicture, "not a PNG file"};
    }
    RgbPicture decoded;
    Refusal refusal = Decode(read, size, limits, decoded);
    if (refusal.Ok()) out = std::move(decoded);
    return refusal;
}

Refusal DecodePng(const std::uint8_t* bytes, std::size_t size, const PictureLimits& limits,
                  RgbPicture& out) {
    return DecodePng(
        [bytes, size](std::uint64_t offset, std::uint8_t* target, std::size_t length) {
            if (offset > size || length > size - offset) return false;
            std::memcpy(target, bytes + offset, length);
            return true;
        },
        size, limits, out);
}

}  // namespace glyphoria
