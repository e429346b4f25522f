/*
 * Turns a described picture into the bytes of a BMP file and tells which colours a loader should
 * get back from it. Pixels are kept by their row from the top; Bytes() puts the rows into file
 * order and packs them by depth, while ExpectedBgr() reads the same pixel straight from the
 * description. Both work out the number of palette entries by the same rule, so the two must
 * change together. The file helpers keep written files in one folder per process.
 */
#include "tests/support/bmp_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace glyphoria {

namespace {

// Little-endian; bytes beyond the value's 8 are zero.
void Put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        // Shifting a 64-bit value by 64 or more is undefined, so bytes from the ninth on skip the
        // shift; the 12-byte run of zeros in the header depends on it.
        out.push_back(i < 8 ? static_cast<std::uint8_t>(value >> (8 * i)) : 0);
    }
}

int AbsHeight(int height) {
    return height < 0 ? -height : height;
}

}  // namespace

std::vector<std::uint8_t> BmpFixture::Bytes() const {
    const int entries = depth > 8             ? 0
                        : paletteEntries >= 0 ? paletteEntries
                        : colorsUsed != 0     ? static_cast<int>(colorsUsed)
                                              : 1 << depth;
    const std::uint32_t paletteStart = 14 + infoSize;
    // At depth 4 with the defaults, 16 entries of 4 bytes follow 14 + 40 header bytes, so pixels
    // start at 54 + 64 = 118.
    const std::uint32_t pixelStart =
        offBits >= 0 ? static_cast<std::uint32_t>(offBits) : paletteStart + 4 * entries;
    const int columns = std::max(width, 0);
    // Rows fill whole 4-byte units: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32 = 3 units, so
    // 12 bytes.
    const int rowLength = (columns * depth + 31) / 32 * 4;

    std::vector<std::uint8_t> out;
    Put(out, 19778, 2);
    Put(out, 0, 4);  // bfSize: nothing reads it
    Put(out, 0, 4);
    Put(out, pixelStart, 4);
    Put(out, infoSize, 4);
    Put(out, static_cast<std::uint32_t>(width), 4);
    Put(out, static_cast<std::uint32_t>(height), 4);
    Put(out, 1, 2);
    Put(out, static_cast<std::uint32_t>(depth), 2);
    Put(out, compression, 4);
    Put(out, 0, 4 * 3);
    Put(out, colorsUsed, 4);
    Put(out, 0, 4);
    // The fields above take 54 bytes, which matches infoSize 40. A larger size adds zeros here, a
    // smaller one cuts the last fields off.
    out.resize(paletteStart, 0);
    for (int i = 0; i < entries; ++i) {
        const auto rgb =
            i < static_cast<int>(palette.size()) ? palette[i] : std::array<std::uint8_t, 3>{};
        out.insert(out.end(), {rgb[2], rgb[1], rgb[0], 0});
    }
    // An offset past the palette leaves a gap of 0xEE bytes; one inside the palette cuts it short,
    // and the pixels follow from there.
    out.resize(pixelStart, 0xEE);
    const int rows = AbsHeight(height);
    for (int s = 0; s < rows; ++s) {
        // For height 3 the stored rows are 2, 1, 0; for height -3 they are 0, 1, 2.
        const int row = height < 0 ? s : rows - 1 - s;
        std::vector<std::uint8_t> stored(static_cast<std::size_t>(rowLength), 0);
        for (int x = 0; x < columns; ++x) {
            const std::uint64_t v = pixels[row][x];
            const int bitPos = x * depth;
            if (depth >= 8) {  // whole bytes, little-endian: blue, green, red at 24 bits
                for (int k = 0; k < depth / 8; ++k) {
                    stored[bitPos / 8 + k] = static_cast<std::uint8_t>(v >> (8 * k));
                }
            } else if (depth > 0) {
                // The leftmost pixel takes the highest bits: at depth 4, x = 0 shifts by 4 and x =
                // 1 by 0. An index too large for the depth would spill into its neighbour's bits.
                stored[bitPos / 8] |= static_cast<std::uint8_t>(v << (8 - depth - bitPos % 8));
            }
        }
        if (!padLastRow && s == rows - 1) stored.resize((columns * depth + 7) / 8);
        out.insert(out.end(), stored.begin(), stored.end());
    }
    return out;
}

BmpFixture PatternFixture(int depth, int width, int height) {
    BmpFixture f;
    f.depth = depth;
    f.width = width;
    f.height = height;
    const int rows = AbsHeight(height);
    f.pixels.assign(rows, std::vector<std::uint32_t>(width));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < width; ++c) {
            // The 24-bit factor gives each channel its own value, so swapped channels show: row 0,
            // column 1 is 11 * 0x010305 = 0x0B2137.
            f.pixels[r][c] = depth == 24
                                 ? (r * 37 + c * 11) * 0x010305u % 0x1000000
                                 : static_cast<std::uint32_t>(r * 3 + c * 5) % (1u << depth);
        }
    }
    if (depth <= 8) {
        for (int i = 0; i < (1 << depth); ++i) {
            f.palette.push_back({static_cast<std::uint8_t>(i * 7),
                                 static_cast<std::uint8_t>(255 - i),
                                 static_cast<std::uint8_t>(i * 13)});
        }
    }
    return f;
}

std::array<std::uint8_t, 3> ExpectedBgr(const BmpFixture& fixture, int row, int column) {
    const std::uint32_t v = fixture.pixels[row][column];
    if (fixture.depth == 24) {
        return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                static_cast<std::uint8_t>(v >> 16)};
    }
    const int entries = fixture.paletteEntries >= 0 ? fixture.paletteEntries
                        : fixture.colorsUsed != 0   ? static_cast<int>(fixture.colorsUsed)
                                                    : 1 << fixture.depth;
    // An index beyond the written entries should load as black: with paletteEntries 4, index 5
    // gives 0, 0, 0.
    if (static_cast<int>(v) >= entries) return {0, 0, 0};
    const auto& rgb = fixture.palette[v];
    return {rgb[2], rgb[1], rgb[0]};
}

namespace {

// This process's folder for test files, removed when the test program ends.
class TestFileFolder {
  public:
    TestFileFolder()
        : m_path(std::filesystem::temp_directory_path() /
                 ("glyphoria-tests-" + std::to_string(::getpid()))) {}
    ~TestFileFolder() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    const std::filesystem::path& Path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

}  // namespace

std::string WriteTempFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    // Made at the first call and destroyed at normal program exit, so paths handed out stay usable
    // until then.
    static const TestFileFolder folder;
    const auto& dir = folder.Path();
    std::filesystem::create_directories(dir / std::filesystem::path(name).parent_path());
    std::string path = (dir / name).string();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

// A file that cannot be opened gives an empty vector, just as an empty file does.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace glyphoria
