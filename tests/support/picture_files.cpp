/*
 * Builds picture files for tests and runs them through the picture decoder. Files that a tool can
 * write come from an external `convert` run into a temporary file. PNG data that must declare an
 * arbitrary size is assembled in memory instead: PngStart() supplies signature and header, and
 * PushPngChunk() frames each chunk. The results go to DecodedFile() or DecodedBytes(), and RgbOf()
 * flattens a decoded picture for comparison with expected bytes.
 */
#include "tests/support/picture_files.h"

#include <gtest/gtest.h>

#include "tests/support/bmp_fixture.h"
#include "tests/support/run_program.h"

namespace glyphoria {

namespace {

// Bitwise, table-free form of the reflected CRC-32 that PNG prescribes; the register starts as all
// ones and is inverted at the end.
std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit) crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    return ~crc;
}

void PushBigEndian(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

}  // namespace

void Convert(const std::vector<std::string>& args) {
    const auto result = RunProgram(args);
    // A fatal assertion leaves only this function, so MakeWithImageMagick() still returns its path
    // after a failed run.
    ASSERT_EQ(result.exitCode, 0) << result.err;
}

std::string MakeWithImageMagick(const std::string& source, std::vector<std::string> options,
                                const std::string& target) {
    // For "PNG:a.png" the file is named "a.png" and the argument becomes "PNG:" plus the path.
    // Without a colon, npos + 1 wraps to 0, so the whole target is the name and the prefix is
    // empty.
    std::string path = WriteTempFile(target.substr(target.find(':') + 1), {});
    std::vector<std::string> args = {"convert", source};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(target.substr(0, target.find(':') + 1) + path);
    Convert(args);
    return path;
}

void PushPngChunk(std::vector<std::uint8_t>& bytes, const char* type,
                  const std::vector<std::uint8_t>& data) {
    PushBigEndian(bytes, static_cast<std::uint32_t>(data.size()));
    // The checksum covers type and data but not the length, so it starts here, after the length.
    const std::size_t start = bytes.size();
    bytes.insert(bytes.end(), type, type + 4);
    bytes.insert(bytes.end(), data.begin(), data.end());
    PushBigEndian(bytes, Crc32(bytes.data() + start, bytes.size() - start));
}

std::vector<std::uint8_t> PngStart(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    PushBigEndian(header, width);
    PushBigEndian(header, height);
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB
    PushPngChunk(bytes, "IHDR", header);
    return bytes;
}

std::vector<std::uint8_t> PngDeclaring(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> bytes = PngStart(width, height);
    PushPngChunk(bytes, "IDAT", {0x78, 0x9C, 0x63, 0x00, 0x00});
    PushPngChunk(bytes, "IEND", {});
    return bytes;
}

PictureResult DecodedFile(const std::string& path, const PictureLimits& limits) {
    return DecodePicture(PictureSource::File(path), limits);
}

PictureResult DecodedBytes(const std::vector<std::uint8_t>& bytes, const PictureLimits& limits) {
    return DecodePicture(PictureSource::Bytes(bytes), limits);
}

std::vector<std::uint8_t> RgbOf(const DecodedPicture& picture) {
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(picture.Width()) * picture.Height() * 3);
    for (int row = 0; row < picture.Height(); ++row) {
        const std::uint8_t* pixel = picture.pixels.Row(row);
        for (int x = 0; x < picture.Width(); ++x, pixel += 3) {
            // Rows store blue first, so the bytes are swapped.
            rgb.insert(rgb.end(), {pixel[2], pixel[1], pixel[0]});
        }
    }
    return rgb;
}

}  // namespace glyphoria
