#include "picture/jpeg_decoder.h"

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

#include "picture/orientation.h"
#include "picture/picture_fit.h"

namespace glyphoria {

namespace {

// A picture stored in more scans than this is refused: photographs have about ten, and each scan
// costs a pass over every coefficient of the picture, so an endless list of them is an attack.
constexpr int kMaxScans = 100;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];  // libjpeg's own words for the error
    bool tooManyScans;
};

[[noreturn]] void JumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// libjpeg's fatal errors come back here instead of ending the program, with its message kept.
[[noreturn]] void ErrorExit(j_common_ptr info) {
    auto* errors = reinterpret_cast<ErrorManager*>(info->err);
    (*info->err->format_message)(info, errors->message);
    JumpBack(info);
}

// Warnings that mean pixels would be made up, because the data ends before the picture does,
// or that the scans do not build the picture up in order (an attack's repeated scans), are
// fatal; other warnings (stray bytes between segments, common in photographs) are ignored.
void EmitMessage(j_common_ptr info, int level) {
    const int code = info->err->msg_code;
    if (level < 0 &&
        (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER || code == JWRN_BOGUS_PROGRESSION)) {
        ErrorExit(info);
    }
}
void IgnoreMessage(j_common_ptr) {}

// Called as libjpeg reads the scans of a picture stored in several: stops at kMaxScans.
void CountScans(j_common_ptr info) {
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= kMaxScans) return;
    reinterpret_cast<ErrorManager*>(info->err)->tooManyScans = true;
    JumpBack(info);
}

// The orientation of the first Exif block that names one. Each APP1 segment is read into one
// buffer as it comes and looked at there, so no number of them holds more than one segment.
struct ExifReader {
    std::array<std::uint8_t, 0xFFFF> segment;
    int orientation = 1;
};

std::uint8_t NextByte(j_decompress_ptr info) {
    jpeg_source_mgr& source = *info->src;
    if (source.bytes_in_buffer == 0) (*source.fill_input_buffer)(info);
    --source.bytes_in_buffer;
    return *source.next_input_byte++;
}

boolean ReadApp1(j_decompress_ptr info) {
    auto& exif = *static_cast<ExifReader*>(info->client_data);
    const unsigned high = NextByte(info);
    const unsigned length = (high << 8 | NextByte(info));
    if (length < 2) ERREXIT(info, JERR_BAD_LENGTH);
    const std::size_t size = length - 2;
    for (std::size_t at = 0; at < size;) {
        jpeg_source_mgr& source = *info->src;
        if (source.bytes_in_buffer == 0) (*source.fill_input_buffer)(info);
        const std::size_t piece = std::min(size - at, source.bytes_in_buffer);
        std::memcpy(exif.segment.data() + at, source.next_input_byte, piece);
        source.next_input_byte += piece;
        source.bytes_in_buffer -= piece;
        at += piece;
    }
    if (exif.orientation == 1) exif.orientation = ExifOrientation(exif.segment.data(), size);
    return TRUE;
}

Refusal Damaged(const std::string& what) {
    return {RefusalCode::Damaged, "damaged JPEG: " + what};
}

Refusal RefusalForError(const ErrorManager& errors, const jpeg_decompress_struct& info,
                        const PictureLimits& limits) {
    if (errors.tooManyScans) {
        return Damaged("more than " + std::to_string(kMaxScans) + " scans");
    }
    switch (errors.base.msg_code) {
        case JERR_BAD_PRECISION:
            if (info.data_precision == 12) {
                return {RefusalCode::Unsupported, "12-bit JPEG is not supported"};
            }
            return Damaged(errors.message);
        case JERR_OUT_OF_MEMORY:
            return NoMemory();
        case JERR_NO_BACKING_STORE:  // more than max_memory_to_use
            return TooLargeFor(limits);
        default:
            return Damaged(errors.message);
    }
}

bool IsCmyk(J_COLOR_SPACE space) {
    return space == JCS_CMYK || space == JCS_YCCK;
}

std::int64_t RoundedUp(std::int64_t value, std::int64_t step) {
    return (value + step - 1) / step * step;
}

// A picture stored in several scans keeps every coefficient of the whole picture until the last
// scan: 64 values of 2 bytes for each block of each component.
std::int64_t CoefficientBytes(jpeg_decompress_struct& info) {
    if (!jpeg_has_multiple_scans(&info)) return 0;
    std::int64_t bytes = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        bytes += RoundedUp(component.width_in_blocks, component.h_samp_factor) *
                 RoundedUp(component.height_in_blocks, component.v_samp_factor) * DCTSIZE2 *
                 static_cast<std::int64_t>(sizeof(JCOEF));
    }
    return bytes;
}

// What decoding at the chosen size needs, against the limits, before anything is allocated.
Refusal CheckMemory(jpeg_decompress_struct& info, const PictureLimits& limits) {
    const std::int64_t output = std::int64_t{info.output_width} * info.output_height * 3;
    const std::int64_t row = std::int64_t{info.output_width} * info.out_color_components;
    const std::int64_t bytes = CoefficientBytes(info) + output + row;
    if (bytes > limits.Room()) return TooLargeFor(limits);
    ReserveDecoding(limits, bytes);
    return {};
}

// CMYK as Adobe writes it (inverted), as Qt turns it into RGB.
void CmykRowToRgb(const std::uint8_t* cmyk, std::uint8_t* rgb, int width) {
    for (int x = 0; x < width; ++x, cmyk += 4) {
        const unsigned k = cmyk[3];
        for (int channel = 0; channel < 3; ++channel) {
            *rgb++ = static_cast<std::uint8_t>(k * cmyk[channel] / 255);
        }
    }
}

// `cmyk` holds one row of a CMYK picture (empty for RGB ones).
void ReadRows(jpeg_decompress_struct& info, std::vector<std::uint8_t>& cmyk, RgbPicture& out) {
    const std::size_t rowBytes = static_cast<std::size_t>(out.width) * 3;
    while (info.output_scanline < info.output_height) {
        std::uint8_t* target = out.rgb.data() + info.output_scanline * rowBytes;
        JSAMPROW row = cmyk.empty() ? target : cmyk.data();
        jpeg_read_scanlines(&info, &row, 1);
        if (!cmyk.empty()) CmykRowToRgb(cmyk.data(), target, out.width);
    }
}

// The file's bytes come through this much memory, however large the file.
constexpr std::size_t kReadBuffer = std::size_t{64} << 10;

// The file read through a small buffer; segments libjpeg skips are skipped unread.
struct JpegSource {
    jpeg_source_mgr base;
    const ReadBytesAt* read;
    std::uint64_t size;
    std::uint64_t at;  // the next byte to buffer
    std::array<JOCTET, 2> endMarker;
    std::array<JOCTET, kReadBuffer> buffer;
};

JpegSource& SourceOf(j_decompress_ptr info) {
    return *reinterpret_cast<JpegSource*>(info->src);
}

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

// A read that cannot throw through libjpeg's frames.
bool ReadInto(const ReadBytesAt& read, std::uint64_t offset, JOCTET* out, std::size_t length) {
    try {
        return read(offset, out, length);
    } catch (...) {
        return false;
    }
}

// Past the end (or a failed read), libjpeg gets an end marker and its warning that the data ended,
// which EmitMessage makes fatal.
boolean FillInputBuffer(j_decompress_ptr info) {
    JpegSource& source = SourceOf(info);
    const auto piece =
        static_cast<std::size_t>(std::min<std::uint64_t>(kReadBuffer, source.size - source.at));
    if (piece == 0 || !ReadInto(*source.read, source.at, source.buffer.data(), piece)) {
        WARNMS(info, JWRN_JPEG_EOF);
        source.endMarker = {0xFF, JPEG_EOI};
        source.base.next_input_byte = source.endMarker.data();
        source.base.bytes_in_buffer = source.endMarker.size();
        return TRUE;
    }
    source.at += piece;
    source.base.next_input_byte = source.buffer.data();
    source.base.bytes_in_buffer = piece;
    return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count) {
    if (count <= 0) return;
    JpegSource& source = SourceOf(info);
    const auto skip = static_cast<std::size_t>(count);
    if (skip <= source.base.bytes_in_buffer) {
        source.base.next_input_byte += skip;
        source.base.bytes_in_buffer -= skip;
        return;
    }
    const std::uint64_t beyond = skip - source.base.bytes_in_buffer;
    source.at = std::min(source.size, source.at + beyond);
    source.base.bytes_in_buffer = 0;
}

void UseSource(jpeg_decompress_struct& info, JpegSource& source, const ReadBytesAt& read,
               std::uint64_t size) {
    source.base.init_source = InitSource;
    source.base.fill_input_buffer = FillInputBuffer;
    source.base.skip_input_data = SkipInputData;
    source.base.resync_to_restart = jpeg_resync_to_restart;
    source.base.term_source = TermSource;
    source.base.bytes_in_buffer = 0;
    source.base.next_input_byte = nullptr;
    source.read = &read;
    source.size = size;
    source.at = 0;
    info.src = &source.base;
}

// The buffers a decode fills, owned outside the frames that libjpeg may jump across.
struct JpegOutput {
    RgbPicture picture;
    std::vector<std::uint8_t> cmykRow;
    ExifReader exif;
    JpegSource source;
};

// Decodes into `output` (stored orientation). Plain C data only between setjmp and the calls that
// may jump back.
Refusal Decode(jpeg_decompress_struct& info, ErrorManager& errors, const ReadBytesAt& read,
               std::uint64_t size, const PictureLimits& limits, JpegOutput& output) {
    if (setjmp(errors.jump) != 0) return RefusalForError(errors, info, limits);
    info.mem->max_memory_to_use = static_cast<long>(limits.Room());
    UseSource(info, output.source, read, size);
    info.client_data = &output.exif;
    jpeg_set_marker_processor(&info, JPEG_APP0 + 1, ReadApp1);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return Damaged("no picture in the file");
    const PictureSize stored{static_cast<int>(info.image_width),
                             static_cast<int>(info.image_height)};
    if (Refusal canvas = CheckCanvas(stored, limits); !canvas.Ok()) return canvas;
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned>(
        JpegReduction(stored, SwapsSides(output.exif.orientation), limits.art));
    info.out_color_space = IsCmyk(info.jpeg_color_space) ? JCS_CMYK : JCS_RGB;
    jpeg_calc_output_dimensions(&info);
    if (Refusal memory = CheckMemory(info, limits); !memory.Ok()) return memory;
    jpeg_start_decompress(&info);
    RgbPicture& out = output.picture;
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.originalWidth = stored.width;
    out.originalHeight = stored.height;
    out.rgb.resize(static_cast<std::size_t>(out.width) * out.height * 3);
    if (info.out_color_space == JCS_CMYK) output.cmykRow.resize(std::size_t(out.width) * 4);
    ReadRows(info, output.cmykRow, out);
    jpeg_finish_decompress(&info);
    return {};
}

}  // namespace

bool IsJpeg(const std::uint8_t* bytes, std::size_t size) {
    return size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

Refusal DecodeJpeg(const ReadBytesAt& read, std::uint64_t size, const PictureLimits& limits,
                   RgbPicture& out) {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = ErrorExit;
    errors.base.emit_message = EmitMessage;
    errors.base.output_message = IgnoreMessage;
    jpeg_create_decompress(&info);
    jpeg_progress_mgr progress{};
    progress.progress_monitor = CountScans;
    info.progress = &progress;
    auto output = std::make_unique<JpegOutput>();
    Refusal refusal = NoMemory();
    try {
        refusal = Decode(info, errors, read, size, limits, *output);
    } catch (const std::bad_alloc&) {
        // Only our own buffers throw, between libjpeg's calls; libjpeg is left to destroy.
    }
    jpeg_destroy_decompress(&info);
    if (!refusal.Ok()) return refusal;
    ApplyOrientation(output->picture, output->exif.orientation);
    out = std::move(output->picture);
    return {};
}

Refusal DecodeJpeg(const std::uint8_t* bytes, std::size_t size, const PictureLimits& limits,
                   RgbPicture& out) {
    return DecodeJpeg(
        [bytes, size](std::uint64_t offset, std::uint8_t* target, std::size_t length) {
            if (offset > size || length > size - offset) return false;
            std::memcpy(target, bytes + offset, length);
            return true;
        },
        size, limits, out);
}

}  // namespace glyphoria
