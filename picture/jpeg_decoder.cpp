#include "picture/jpeg_decoder.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE declared first

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "picture/orientation.h"
#include "picture/picture_fit.h"

namespace {

// Beyond this many decoded pixels the picture is left to Qt, which refuses it within its
// memory cap.
constexpr std::int64_t kMaxDecodedPixels = std::int64_t{128} * 1024 * 1024;

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// libjpeg's fatal errors come back here instead of ending the program; its warnings (such as
// data that ends early, decoded as grey, as Qt does) are ignored.
[[noreturn]] void ErrorExit(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}
void IgnoreMessage(j_common_ptr) {}

int OrientationOf(const jpeg_decompress_struct& info) {
    for (jpeg_saved_marker_ptr marker = info.marker_list; marker != nullptr;
         marker = marker->next) {
        if (marker->marker == JPEG_APP0 + 1) {
            const int orientation = ExifOrientation(marker->data, marker->data_length);
            if (orientation != 1) return orientation;
        }
    }
    return 1;
}

bool IsDirectlyDecodable(J_COLOR_SPACE space) {
    return space == JCS_YCbCr || space == JCS_RGB || space == JCS_GRAYSCALE;
}

// Decodes into `out` (stored orientation); false on any fatal libjpeg error. Plain C data only
// between setjmp and the calls that may jump back.
bool Decode(jpeg_decompress_struct& info, ErrorManager& errors, const std::uint8_t* bytes,
            std::size_t size, DecodedPicture& out, int& orientation) {
    if (setjmp(errors.jump) != 0) return false;
    jpeg_mem_src(&info, bytes, static_cast<unsigned long>(size));
    jpeg_save_markers(&info, JPEG_APP0 + 1, 0xFFFF);
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
    if (!IsDirectlyDecodable(info.jpeg_color_space)) return false;
    orientation = OrientationOf(info);
    const PictureSize stored{static_cast<int>(info.image_width),
                             static_cast<int>(info.image_height)};
    info.scale_num = 1;
    info.scale_denom = static_cast<unsigned>(JpegReduction(stored, SwapsSides(orientation)));
    info.out_color_space = JCS_RGB;
    jpeg_calc_output_dimensions(&info);
    if (std::int64_t{info.output_width} * info.output_height > kMaxDecodedPixels) return false;
    jpeg_start_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.originalWidth = stored.width;
    out.originalHeight = stored.height;
    const std::size_t rowBytes = static_cast<std::size_t>(out.width) * 3;
    out.rgb.resize(rowBytes * out.height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.rgb.data() + info.output_scanline * rowBytes;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace

std::optional<DecodedPicture> DecodeJpeg(const std::uint8_t* bytes, std::size_t size) {
    if (size < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF) return std::nullopt;
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = ErrorExit;
    errors.base.output_message = IgnoreMessage;
    jpeg_create_decompress(&info);
    DecodedPicture picture;
    int orientation = 1;
    const bool decoded = Decode(info, errors, bytes, size, picture, orientation);
    jpeg_destroy_decompress(&info);
    if (!decoded) return std::nullopt;
    ApplyOrientation(picture, orientation);
    return picture;
}
