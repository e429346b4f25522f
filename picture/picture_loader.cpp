#include "picture/picture_loader.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <mutex>

#include "engine/bmp_reader.h"
#include "engine/converter.h"
#include "io/regular_file.h"
#include "picture/jpeg_decoder.h"
#include "picture/picture_fit.h"
#include "picture/picture_signature.h"
#include "picture/qt_decoder_link.h"

namespace {

// Files beyond this are refused before reading: no picture people open is that large.
constexpr std::int64_t kMaxFileBytes = std::int64_t{1} << 30;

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

// Where the engine's reader puts a BMP picture before it is handed on; like the reader's own
// buffers, one per process.
PixelRaster g_decodeRaster;

// The BMP reader and the Qt decoder take one picture at a time each; JPEG photographs decode on
// any number of threads at once, so a batch keeps every core decoding.
std::mutex g_bmpReaderInUse;
std::mutex g_qtDecoderInUse;

// The engine's own reader, exactly as a loaded BMP file.
std::optional<DecodedPicture> ReadExactBmp(std::FILE* file) {
    const std::lock_guard<std::mutex> readerInUse(g_bmpReaderInUse);
    int width = 0, height = 0;
    if (!ReadBmpStream(file, width, height, g_decodeRaster, kRasterWidth)) return std::nullopt;
    DecodedPicture picture{width, height, width, height, {}};
    picture.rgb.resize(static_cast<std::size_t>(width) * height * 3);
    std::uint8_t* target = picture.rgb.data();
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* pixel = g_decodeRaster.Row(row);
        for (int x = 0; x < width; ++x, pixel += 3) {
            *target++ = pixel[2];
            *target++ = pixel[1];
            *target++ = pixel[0];
        }
    }
    return picture;
}

// Everything the BMP reader refused: JPEG photographs directly, the rest through Qt.
PictureResult DecodeBeyondBmp(const std::uint8_t* bytes, std::size_t size) {
    if (auto photo = DecodeJpeg(bytes, size)) {
        FitPicture(*photo);
        return {std::move(photo), PictureRefusal::None};
    }
    const QtDecodeFunction decode = QtDecoder();
    if (decode == nullptr) {
        return Refused(LooksLikePicture(bytes, size) ? PictureRefusal::Unsupported
                                                     : PictureRefusal::NotAPicture);
    }
    DecodedPicture picture;
    auto refusal = PictureRefusal::None;
    {
        const std::lock_guard<std::mutex> decoderInUse(g_qtDecoderInUse);
        refusal = static_cast<PictureRefusal>(decode(bytes, size, &picture));
    }
    if (refusal == PictureRefusal::NotAPicture && LooksLikePicture(bytes, size)) {
        refusal = PictureRefusal::Unsupported;
    }
    if (refusal != PictureRefusal::None) return Refused(refusal);
    FitPicture(picture);
    return {std::move(picture), PictureRefusal::None};
}

// The whole file, mapped into memory for the Qt decoder (no copy of a large photograph).
PictureResult DecodeMappedFile(int descriptor, std::int64_t size) {
    if (size == 0) return Refused(PictureRefusal::NotAPicture);
    if (size > kMaxFileBytes) return Refused(PictureRefusal::Unsupported);
    const auto length = static_cast<std::size_t>(size);
    void* mapped = mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, descriptor, 0);
    if (mapped == MAP_FAILED) return Refused(PictureRefusal::Damaged);
    PictureResult result = DecodeBeyondBmp(static_cast<const std::uint8_t*>(mapped), length);
    munmap(mapped, length);
    return result;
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

}  // namespace

PictureResult DecodePictureFile(const std::string& path) {
    const OpenedFile opened = OpenPictureFile(path);
    if (!opened.file) return Refused(opened.refusal);
    if (auto picture = ReadExactBmp(opened.file.get()))
        return {std::move(picture), PictureRefusal::None};
    return DecodeMappedFile(fileno(opened.file.get()), opened.size);
}

PictureRefusal LoadPictureFile(CConverter& converter, const std::string& path, std::string& fit) {
    fit.clear();
    const OpenedFile opened = OpenPictureFile(path);
    if (!opened.file) return opened.refusal;
    // A BMP file the engine's reader takes becomes the converter's picture as it was read.
    PixelRaster read;
    int width = 0, height = 0;
    if (ReadBmpStream(opened.file.get(), width, height, read, kRasterWidth)) {
        read.Crop(width, height);
        std::swap(converter.m_srcRaster, read);
        converter.m_srcWidth = width;
        converter.m_srcHeight = height;
        return PictureRefusal::None;
    }
    const PictureResult result = DecodeMappedFile(fileno(opened.file.get()), opened.size);
    if (!result.picture) return result.refusal;
    if (!LoadDecodedPicture(converter, *result.picture)) return PictureRefusal::Damaged;
    fit = FitDescription(*result.picture);
    return PictureRefusal::None;
}

PictureResult DecodePictureBytes(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return Refused(PictureRefusal::NotAPicture);
    // The BMP reader reads a stream; a read-only memory stream over the bytes serves it.
    FileHandle stream(fmemopen(const_cast<std::uint8_t*>(bytes.data()), bytes.size(), "rb"));
    if (stream) {
        if (auto picture = ReadExactBmp(stream.get()))
            return {std::move(picture), PictureRefusal::None};
    }
    return DecodeBeyondBmp(bytes.data(), bytes.size());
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
    }
    return "unknown";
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
