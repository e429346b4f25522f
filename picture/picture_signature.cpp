/*
 * Matches the leading bytes against a fixed table of markers, then tries the any-map test, so both
 * public functions rest on one stateless lookup.
 */
#include "picture/picture_signature.h"

#include <array>
#include <cstring>
#include <string_view>

namespace glyphoria {

namespace {

struct Signature {
    // Counted from the start of the file; "WEBP" sits at 8, behind the RIFF tag and a length that
    // varies.
    std::size_t offset;
    std::string_view bytes;
    const char* kind;
};

using namespace std::string_view_literals;

// The sv suffix keeps embedded zero bytes: "II*\0"sv has length 4, while a view made from a plain
// C string would stop at the first zero, leaving the ico entry empty and matching everything.
constexpr std::array kSignatures = {
    Signature{0, "BM"sv, "bmp"},
    Signature{0, "\x89PNG\r\n\x1a\n"sv, "png"},
    Signature{0, "\xFF\xD8\xFF"sv, "jpeg"},
    Signature{0, "GIF87a"sv, "gif"},
    Signature{0, "GIF89a"sv, "gif"},
    Signature{8, "WEBP"sv, "webp"},
    Signature{0, "II*\0"sv, "tiff"},
    Signature{0, "MM\0*"sv, "tiff"},
    Signature{4, "ftyp"sv, "heif"},
    Signature{0, "\xFF\x0A"sv, "jxl"},
    Signature{0, "\0\0\0\x0CJXL "sv, "jxl"},
    Signature{0, "8BPS"sv, "psd"},
    Signature{0, "\0\0\1\0"sv, "ico"},
    Signature{0, "qoif"sv, "qoi"},
};

bool HasSignature(const std::uint8_t* bytes, std::size_t size, const Signature& signature) {
    // The length test must come first, as it keeps memcmp inside the buffer: "WEBP" needs 8 + 4 =
    // 12 bytes, so 11 fail.
    return size >= signature.offset + signature.bytes.size() &&
           std::memcmp(bytes + signature.offset, signature.bytes.data(), signature.bytes.size()) ==
               0;
}

// "P1" to "P7": the portable any-map family.
bool IsPortableAnyMap(const std::uint8_t* bytes, std::size_t size) {
    // Requiring whitespace after the digit keeps text such as "P2P" from matching.
    return size >= 3 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '7' &&
           (bytes[2] == '\n' || bytes[2] == ' ' || bytes[2] == '\r' || bytes[2] == '\t');
}

}  // namespace

const char* PictureKind(const std::uint8_t* bytes, std::size_t size) {
    for (const Signature& signature : kSignatures) {
        if (HasSignature(bytes, size, signature)) return signature.kind;
    }
    return IsPortableAnyMap(bytes, size) ? "ppm" : nullptr;
}

bool LooksLikePicture(const std::uint8_t* bytes, std::size_t size) {
    return PictureKind(bytes, size) != nullptr;
}

}  // namespace glyphoria
