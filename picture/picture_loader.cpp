#include "picture/picture_loader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>
#include <new>

#include "engine/bmp_reader.h"
#include "engine/converter.h"
#include "io/regular_file.h"
#include "picture/declared_picture.h"
#include "picture/file_bytes.h"
#include "picture/jpeg_decoder.h"
#include "picture/picture_fit.h"
#include "picture/picture_signature.h"
#include "picture/png_decoder.h"
#include "picture/qt_decoder_link.h"

namespace glyphoria {

namespace {

PictureResult Refused(PictureRefusal refusal) {
    return {std::nullopt, refusal};
}

PictureRefusal RefusalForOpenError(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return PictureRefusal::Permission;
        case ENXIO:
        case ENODEV:
        case EWOULDBLOCK:
            return PictureRefusal::NotRegularFile;
        default:
            return PictureRefusal::NotFound;
    }
}

// The Qt decoder takes one picture at a time; the engine's BMP reader and JPEG photographs
// decode on any number of threads at once, so a batch keeps every core decoding.
std::mutex g_qtDecoderInUse;

// The engine's own reader, exactly as a loaded BMP file.
std::optional<DecodedPicture> ReadExactBmp(std::FILE* file) {
    PixelRaster read;
    int width = 0, height = 0;
    if (!ReadBmpStream(file, width, height, read, kRasterWidth)) return std::nullopt;
    DecodedPicture picture{width, height, width, height, {}};
    picture.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    std::uint8_t* target = picture.rgb.data();
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* pixel = read.Row(row);
        for (int x = 0; x < width; ++x, pixel += 3) {
            *target++ = pixel[2];
            *target++ = pixel[1];
            *target++ = pixel[0];
        }
    }
    return picture;
}

// A decoded picture fitted inside 800 x 600 (or to the art it is for), or the refusal.
PictureResult Fitted(PictureRefusal refusal, DecodedPicture& picture, ArtPixels art) {
    if (refusal != PictureRefusal::None) return Refused(refusal);
    FitPicture(picture, art);
    return {std::move(picture), PictureRefusal::None};
}

// Everything the BMP reader left to others: JPEG and PNG pictures directly, the rest through Qt
// when its headers declare a whole picture within the limits.
PictureResult DecodeBeyondBmp(const std::uint8_t* bytes, std::size_t size,
                              const PictureLimits& limits) {
    DecodedPicture picture;
    if (IsJpeg(bytes, size)) {
        return Fitted(DecodeJpeg(bytes, size, limits, picture), picture, limits.art);
    }
    const DeclaredPicture declared = ReadDeclaredPicture(bytes, size);
    // PNG rows are shrunk as they are decoded, so only the pixel limit bounds a PNG picture; Qt
    // holds every pixel of the canvas.
    const bool png = IsPng(bytes, size);
    if (CheckDeclaredSize(declared.canvas, png ? 1 : kQtBytesPerPixel, limits) !=
        PictureRefusal::None) {
        return Refused(PictureRefusal::TooLarge);
    }
    if (!declared.whole) return Refused(PictureRefusal::Damaged);
    if (png) return Fitted(DecodePng(bytes, size, limits, picture), picture, limits.art);
    const QtDecodeFunction decode = QtDecoder();
    if (decode == nullptr) {
        return Refused(LooksLikePicture(bytes, size) ? PictureRefusal::Unsupported
                                                     : PictureRefusal::NotAPicture);
    }
    auto refusal = PictureRefusal::None;
    {
        const std::lock_guard<std::mutex> decoderInUse(g_qtDecoderInUse);
        refusal = static_cast<PictureRefusal>(decode(bytes, size, &limits, &picture));
    }
    if (refusal == PictureRefusal::NotAPicture && LooksLikePicture(bytes, size)) {
        refusal = PictureRefusal::Unsupported;
    }
    return Fitted(refusal, picture, limits.art);
}

PictureResult DecodeWholeFile(int descriptor, std::int64_t size, const PictureLimits& limits) {
    FileBytes bytes;
    const PictureRefusal refusal = ReadWholeFile(descriptor, size, bytes);
    if (refusal != PictureRefusal::None) return Refused(refusal);
    return DecodeBeyondBmp(bytes.data(), bytes.size(), limits);
}

// A regular file, opened without blocking (a FIFO or a device must not hang the program), or
// the reason it cannot be.
struct OpenedFile {
    FileHandle file;
    std::int64_t size = 0;
    PictureRefusal refusal = PictureRefusal::None;
};

OpenedFile OpenPictureFile(const std::string& path) {
    FileHandle file = OpenRegularFile(path);
    if (!file) {
        const bool notRegular = errno == EISDIR || errno == EINVAL;
        return {nullptr, 0,
                notRegular ? PictureRefusal::NotRegularFile : RefusalForOpenError(errno)};
    }
    struct stat status {};
    if (fstat(fileno(file.get()), &status) != 0) return {nullptr, 0, PictureRefusal::Damaged};
    return {std::move(file), status.st_size, PictureRefusal::None};
}

// A file the BMP reader refused: damaged when it is of a kind the reader reads, else decoded
// by the others.
PictureResult DecodeRefusedBmp(std::FILE* file, std::int64_t size, const PictureLimits& limits) {
    if (IsOwnBmpKind(file)) return Refused(PictureRefusal::Damaged);
    return DecodeWholeFile(fileno(file), size, limits);
}

// A picture of the engine's own reader, refused when the limits are set below its size.
PictureResult WithinLimits(DecodedPicture picture, const PictureLimits& limits) {
    if (std::int64_t{picture.width} * picture.height > limits.maxPixels) {
        return Refused(PictureRefusal::TooLarge);
    }
    return {std::move(picture), PictureRefusal::None};
}

PictureResult DecodeFile(const std::string& path, const PictureLimits& limits) {
    const OpenedFile opened = OpenPictureFile(path);
    if (!opened.file) return Refused(opened.refusal);
    if (auto picture = ReadExactBmp(opened.file.get())) return WithinLimits(*picture, limits);
    return DecodeRefusedBmp(opened.file.get(), opened.size, limits);
}

PictureRefusal LoadFile(CConverter& converter, const std::string& path, std::string& fit,
                        const PictureLimits& limits, const std::function<void()>& beforeDecoding) {
    const OpenedFile opened = OpenPictureFile(path);
    if (!opened.file) return opened.refusal;
    // A BMP file the engine's reader takes becomes the converter's picture as it was read.
    PixelRaster read;
    int width = 0, height = 0;
    if (ReadBmpStream(opened.file.get(), width, height, read, kRasterWidth)) {
        if (std::int64_t{width} * height > limits.maxPixels) return PictureRefusal::TooLarge;
        read.Crop(width, height);
        std::swap(converter.m_srcRaster, read);
        converter.m_srcWidth = width;
        converter.m_srcHeight = height;
        return PictureRefusal::None;
    }
    if (beforeDecoding) beforeDecoding();
    const PictureResult result = DecodeRefusedBmp(opened.file.get(), opened.size, limits);
    if (!result.picture) return result.refusal;
    if (!LoadDecodedPicture(converter, *result.picture)) return PictureRefusal::Damaged;
    fit = FitDescription(*result.picture);
    return PictureRefusal::None;
}

PictureResult DecodeBytes(const std::vector<std::uint8_t>& bytes, const PictureLimits& limits) {
    if (bytes.empty()) return Refused(PictureRefusal::NotAPicture);
    // The BMP reader reads a stream; a read-only memory stream over the bytes serves it.
    FileHandle stream(fmemopen(const_cast<std::uint8_t*>(bytes.data()), bytes.size(), "rb"));
    if (stream) {
        if (auto picture = ReadExactBmp(stream.get())) return WithinLimits(*picture, limits);
        if (IsOwnBmpKind(stream.get())) return Refused(PictureRefusal::Damaged);
    }
    return DecodeBeyondBmp(bytes.data(), bytes.size(), limits);
}

}  // namespace

// Memory the system cannot give refuses the one picture that asked for it; a batch goes on.
PictureResult DecodePictureFile(const std::string& path, const PictureLimits& limits) {
    try {
        return DecodeFile(path, limits);
    } catch (const std::bad_alloc&) {
        return Refused(PictureRefusal::NoMemory);
    }
}

PictureRefusal LoadPictureFile(CConverter& converter, const std::string& path, std::string& fit,
                               const PictureLimits& limits,
                               const std::function<void()>& beforeDecoding) {
    fit.clear();
    try {
        return LoadFile(converter, path, fit, limits, beforeDecoding);
    } catch (const std::bad_alloc&) {
        return PictureRefusal::NoMemory;
    }
}

PictureResult DecodePictureBytes(const std::vector<std::uint8_t>& bytes,
                                 const PictureLimits& limits) {
    try {
        return DecodeBytes(bytes, limits);
    } catch (const std::bad_alloc&) {
        return Refused(PictureRefusal::NoMemory);
    }
}

const char* RefusalReason(PictureRefusal refusal) {
    switch (refusal) {
        case PictureRefusal::None:
            return "loaded";
        case PictureRefusal::NotFound:
            return "no such file";
        case PictureRefusal::Permission:
            return "permission denied";
        case PictureRefusal::NotRegularFile:
            return "not a regular file";
        case PictureRefusal::NotAPicture:
            return "not a picture";
        case PictureRefusal::Damaged:
            return "damaged picture";
        case PictureRefusal::Unsupported:
            return "unsupported picture kind or size";
        case PictureRefusal::TooLarge: {
            static const std::string defaultLimits = TooLargeReason(PictureLimits{});
            return defaultLimits.c_str();
        }
        case PictureRefusal::NoMemory:
            return "not enough memory";
    }
    return "unknown";
}

std::string RefusalReason(PictureRefusal refusal, const PictureLimits& limits) {
    if (refusal == PictureRefusal::TooLarge) return TooLargeReason(limits);
    // A kind this installation should read but whose decoder library is missing says so.
    const std::string missing =
        refusal == PictureRefusal::Unsupported ? QtDecoderMissing() : std::string();
    std::string reason = RefusalReason(refusal);
    return missing.empty() ? reason : reason + ": " + missing;
}

bool LoadDecodedPicture(CConverter& converter, const DecodedPicture& picture) {
    const auto expected = static_cast<std::size_t>(picture.width) * picture.height * 3;
    if (picture.width < 1 || picture.height < 1 || picture.rgb.size() != expected) return false;
    return converter.LoadPixels(picture.rgb.data(), picture.width, picture.height);
}

std::string FitDescription(const DecodedPicture& picture) {
    if (picture.width == picture.originalWidth && picture.height == picture.originalHeight)
        return {};
    return std::to_string(picture.originalWidth) + "×" + std::to_string(picture.originalHeight) +
           " → " + std::to_string(picture.width) + "×" + std::to_string(picture.height);
}

}  // namespace glyphoria
