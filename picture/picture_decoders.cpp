#include "picture/picture_decoders.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string>
#include <string_view>

#include "picture/declared_picture.h"
#include "picture/jpeg_decoder.h"
#include "picture/own_bmp_decoder.h"
#include "picture/picture_fit.h"
#include "picture/picture_signature.h"
#include "picture/png_decoder.h"
#include "picture/pool_stripes.h"
#include "picture/qt_decoder_link.h"

namespace glyphoria {

namespace {

// The Qt decoder takes one picture at a time; the engine's BMP reader and JPEG photographs
// decode on any number of threads at once, so a batch keeps every core decoding.
std::mutex g_qtDecoderInUse;

// "PNG" for "png": a kind as the reasons name it.
std::string KindName(std::span<const std::uint8_t> bytes) {
    const char* kind = PictureKind(bytes.data(), bytes.size());
    std::string name = kind != nullptr ? kind : "picture";
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

// A decoder's picture, fitted inside 800 x 600 (or to the art it is for), in the converter's
// layout.
DecodedPicture Fitted(RgbPicture& picture, const PictureLimits& limits) {
    FitPicture(picture, limits.art, PoolStripes());
    return DecodedPicture::FromRgb(picture);
}

// --- libjpeg-turbo and libpng ---

// The limits for decoding `picture`, whose bytes held in memory count against the budget.
PictureLimits Beside(const OpenedPicture& picture, const PictureLimits& limits) {
    PictureLimits beside = limits;
    beside.heldBytes += static_cast<std::int64_t>(picture.HeldBytes());
    return beside;
}

// The picture's start is the signature `test` looks for.
bool StartsAs(OpenedPicture& picture, bool (*test)(const std::uint8_t*, std::size_t)) {
    std::span<const std::uint8_t> start;
    return picture.Start(start).Ok() && test(start.data(), start.size());
}

// The picture read piecewise, as the decoders that stream it read it.
ReadBytesAt ReaderOf(OpenedPicture& picture) {
    return [&picture](std::uint64_t offset, std::uint8_t* target, std::size_t length) {
        return picture.ReadAt(offset, target, length);
    };
}

bool TakesJpeg(OpenedPicture& picture) {
    return StartsAs(picture, IsJpeg);
}

// A file is read as libjpeg goes, through a small buffer.
Refusal DecodeJpegPicture(OpenedPicture& picture, const PictureLimits& limits,
                          DecodedPicture& out) {
    if (Refusal frame = CheckFrame(1, limits); !frame.Ok()) return frame;
    std::uint64_t size = 0;
    if (Refusal readable = picture.ReadableSize(size); !readable.Ok()) return readable;
    RgbPicture decoded;
    if (Refusal refusal = DecodeJpeg(ReaderOf(picture), size, Beside(picture, limits), decoded);
        !refusal.Ok()) {
        return refusal;
    }
    out = Fitted(decoded, limits);
    return {};
}

// The headers' canvas within the limits at `bytesPerPixel` (or what the kind says it takes,
// when that is more) with `beside` more bytes, and every byte they describe there.
Refusal CheckDeclared(const DeclaredPicture& declared, std::span<const std::uint8_t> bytes,
                      int bytesPerPixel, const PictureLimits& limits, std::int64_t beside = 0) {
    if (Refusal fits =
            CheckDeclaredSize(declared.canvas, std::max(bytesPerPixel, declared.bytesPerPixel),
                              limits, beside + declared.bytesBeside);
        !fits.Ok()) {
        return fits;
    }
    if (declared.whole) return {};
    return {RefusalCode::Damaged, "damaged " + KindName(bytes) + ": " + declared.damage};
}

bool TakesPng(OpenedPicture& picture) {
    return StartsAs(picture, IsPng);
}

// PNG rows are shrunk as they are decoded, and a file is read as they are, through a small
// buffer: only the pixel limit bounds a PNG picture.
Refusal DecodePngPicture(OpenedPicture& picture, const PictureLimits& limits, DecodedPicture& out) {
    if (Refusal frame = CheckFrame(1, limits); !frame.Ok()) return frame;
    std::uint64_t size = 0;
    if (Refusal readable = picture.ReadableSize(size); !readable.Ok()) return readable;
    const ReadBytesAt read = ReaderOf(picture);
    const DeclaredPicture declared = ReadDeclaredPng(read, size);
    const PictureLimits beside = Beside(picture, limits);
    if (Refusal fits = CheckDeclaredSize(declared.canvas, 1, beside); !fits.Ok()) return fits;
    if (!declared.whole) {
        return {RefusalCode::Damaged, std::string("damaged PNG: ") + declared.damage};
    }
    RgbPicture decoded;
    if (Refusal refusal = DecodePng(read, size, beside, decoded); !refusal.Ok()) return refusal;
    out = Fitted(decoded, limits);
    return {};
}

// --- Qt's readers ---

bool TakesAnything(OpenedPicture&) {
    return true;
}

// The kinds Qt's readers are given: the ones the README lists beside BMP, PNG and JPEG (which
// reach Qt only when they are kinds of BMP the engine does not read). Other readers of Qt's
// (XBM, WBMP, ICO, ICNS, ...) are never asked to probe or read strangers' files.
bool QtReadsKind(std::span<const std::uint8_t> bytes) {
    const char* kind = PictureKind(bytes.data(), bytes.size());
    if (kind == nullptr) return false;
    const std::string_view name = kind;
    return name == "bmp" || name == "gif" || name == "webp" || name == "tiff" || name == "ppm";
}

// A kind this installation cannot read: no reader for it, or the decoder library is missing.
Refusal CannotRead(std::span<const std::uint8_t> bytes) {
    if (!LooksLikePicture(bytes.data(), bytes.size())) {
        return {RefusalCode::NotAPicture, "not a picture"};
    }
    const std::string missing = QtDecoderMissing();
    return {RefusalCode::Unsupported, "cannot read " + KindName(bytes) + " pictures here" +
                                          (missing.empty() ? std::string() : ": " + missing)};
}

Refusal DecodeWithQt(std::span<const std::uint8_t> bytes, const PictureLimits& limits,
                     RgbPicture& decoded) {
    if (!QtReadsKind(bytes)) return CannotRead(bytes);
    const QtDecodeFunction decode = QtDecoder();
    if (decode == nullptr) return CannotRead(bytes);
    Refusal refusal;
    {
        const std::lock_guard<std::mutex> decoderInUse(g_qtDecoderInUse);
        decode(bytes.data(), bytes.size(), &limits, &decoded, &refusal);
    }
    if (refusal.Code() == RefusalCode::NotAPicture) return CannotRead(bytes);
    return refusal;
}

// Qt holds every pixel of the canvas; of an animated GIF every frame up to the one asked for
// must be whole, and that frame must be there.
Refusal DecodeQtPicture(OpenedPicture& picture, const PictureLimits& limits, DecodedPicture& out) {
    std::span<const std::uint8_t> bytes;
    if (Refusal read = picture.Bytes(bytes); !read.Ok()) return read;
    const DeclaredPicture declared =
        ReadDeclaredPicture(bytes.data(), bytes.size(), limits.Frame());
    const PictureLimits beside = Beside(picture, limits);
    if (Refusal checked = CheckDeclared(declared, bytes, QtBytesPerPixel(limits.Frame()), beside,
                                        QtStripBytes(declared.canvas.width));
        !checked.Ok()) {
        return checked;
    }
    if (Refusal frame = CheckFrame(declared.frames, limits); !frame.Ok()) return frame;
    RgbPicture decoded;
    if (Refusal refusal = DecodeWithQt(bytes, beside, decoded); !refusal.Ok()) return refusal;
    out = Fitted(decoded, limits);
    out.frames = declared.frames;
    out.frame = limits.Frame();
    return {};
}

}  // namespace

std::span<const PictureDecoder> PictureDecoders() {
    static const PictureDecoder decoders[] = {
        OwnBmpDecoder(),
        {"libjpeg-turbo", TakesJpeg, DecodeJpegPicture},
        {"libpng", TakesPng, DecodePngPicture},
        {"Qt's image readers", TakesAnything, DecodeQtPicture},
    };
    return decoders;
}

}  // namespace glyphoria
