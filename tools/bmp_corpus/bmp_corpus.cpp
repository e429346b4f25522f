#include "tools/bmp_corpus/bmp_corpus.h"

#include <cstdio>
#include <cstdlib>

#include "tests/support/bmp_fixture.h"

namespace glyphoria {

namespace {

// Header field offsets in the file.
constexpr std::size_t kOffBitsAt = 10;
constexpr std::size_t kWidthAt = 18;
constexpr std::size_t kHeightAt = 22;
constexpr std::size_t kPlanesAt = 26;
constexpr std::size_t kBitCountAt = 28;
constexpr std::size_t kCompressionAt = 30;
constexpr std::size_t kColorsUsedAt = 46;
constexpr std::size_t kHeadersEnd = 54;

std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> bytes, std::size_t offset,
                                  std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    return bytes;
}

std::vector<std::uint8_t> Truncated(std::vector<std::uint8_t> bytes, std::size_t length) {
    bytes.resize(length);
    return bytes;
}

ExpectedPicture PictureOf(const BmpFixture& fixture) {
    ExpectedPicture picture;
    picture.width = fixture.width;
    picture.height = std::abs(fixture.height);
    for (int r = 0; r < picture.height; ++r) {
        for (int c = 0; c < picture.width; ++c) {
            const auto bgr = ExpectedBgr(fixture, r, c);
            picture.bgr.insert(picture.bgr.end(), bgr.begin(), bgr.end());
        }
    }
    return picture;
}

BmpCorpusCase Loads(std::string name, const BmpFixture& fixture) {
    return {std::move(name), fixture.Bytes(), PictureOf(fixture), {}};
}

// A file whose bytes differ from the fixture's only where the reader does not look.
BmpCorpusCase LoadsAs(std::string name, std::vector<std::uint8_t> bytes, const BmpFixture& as) {
    return {std::move(name), std::move(bytes), PictureOf(as), {}};
}

BmpCorpusCase Refused(std::string name, std::vector<std::uint8_t> bytes, std::string reason) {
    return {std::move(name), std::move(bytes), std::nullopt, std::move(reason)};
}

BmpFixture With(BmpFixture fixture, void (*change)(BmpFixture&)) {
    change(fixture);
    return fixture;
}

// Small pictures whose rows all carry padding, one per depth.
BmpFixture Base(int depth) {
    switch (depth) {
        case 1:
            return PatternFixture(1, 9, 3);
        case 4:
            return PatternFixture(4, 5, 3);
        case 8:
            return PatternFixture(8, 3, 2);
        default:
            return PatternFixture(24, 3, 2);
    }
}

std::string Text(std::size_t number) {
    return std::to_string(number);
}

// The reasons of refusals whose numbers vary with the case.
std::string ShortHeaders(std::size_t size) {
    return "the file ends inside its headers (" + Text(size) + " of 54 bytes)";
}
std::string NoPixelData(std::size_t size, std::uint64_t offset) {
    return "the file (" + Text(size) + " bytes) ends before its pixel data at offset " +
           std::to_string(offset);
}
std::string TooLarge(std::int64_t width, std::int64_t height) {
    return std::to_string(width) + " x " + std::to_string(height) +
           " pixels: larger than 800 x 600";
}
std::string OffsetInHeaders(std::uint32_t offset, std::size_t headersEnd) {
    return "the pixel data offset " + Text(offset) + " lies inside the headers, which end at " +
           Text(headersEnd);
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) on "literal" + std::string at -O3.
std::string DepthName(int depth) {
    std::string name = "d";
    name += std::to_string(depth);
    return name;
}

void AddValidLayouts(std::vector<BmpCorpusCase>& corpus) {
    for (int depth : {1, 4, 8, 24}) {
        for (std::uint32_t infoSize : {40u, 52u, 56u, 108u, 124u, 200u}) {
            BmpFixture f = Base(depth);
            f.infoSize = infoSize;
            corpus.push_back(Loads(DepthName(depth) + "-header" + std::to_string(infoSize), f));
        }
        const BmpFixture bottomUp = Base(depth);
        corpus.push_back(Loads(DepthName(depth) + "-top-down",
                               PatternFixture(depth, bottomUp.width, -bottomUp.height)));
    }
}

// Cut points in each region of the file: headers, palette, pixel rows.
void AddTruncations(std::vector<BmpCorpusCase>& corpus) {
    const auto headers = Base(8).Bytes();
    for (std::size_t cut : {0, 1, 2, 13, 14, 18, 30, 53}) {
        corpus.push_back(Refused("cut-headers-at-" + std::to_string(cut), Truncated(headers, cut),
                                 ShortHeaders(cut)));
    }
    for (int depth : {1, 4, 8, 24}) {
        const BmpFixture f = Base(depth);
        const auto bytes = f.Bytes();
        const std::size_t entries = depth == 24 ? 0 : std::size_t{1} << depth;
        const std::size_t pixelStart = kHeadersEnd + 4 * entries;
        const std::string prefix = "cut-" + DepthName(depth);
        if (entries > 0) {
            for (std::size_t cut : {kHeadersEnd + 1, kHeadersEnd + 2 * entries, pixelStart - 1}) {
                corpus.push_back(
                    Refused(prefix + "-palette-at-" + std::to_string(cut), Truncated(bytes, cut),
                            "the palette ends early: " + Text((cut - kHeadersEnd) / 4) + " of " +
                                Text(entries) + " entries"));
            }
        }
        const std::size_t rowLength = (f.width * depth + 31) / 32 * 4;
        const std::size_t lastPixelEnd =
            pixelStart + rowLength * (f.height - 1) + (f.width * depth + 7) / 8;
        for (std::size_t cut :
             {pixelStart, pixelStart + 1, pixelStart + rowLength, lastPixelEnd - 1}) {
            const std::string reason =
                cut == pixelStart ? NoPixelData(cut, pixelStart)
                                  : "pixel data ends early: " + Text(cut - pixelStart) + " of " +
                                        Text(lastPixelEnd - pixelStart) + " bytes";
            corpus.push_back(
                Refused(prefix + "-rows-at-" + std::to_string(cut), Truncated(bytes, cut), reason));
        }
        // Only the last row's padding is missing: many writers stop at the last pixel.
        BmpFixture unpadded = f;
        unpadded.padLastRow = false;
        corpus.push_back(Loads(prefix + "-last-padding", unpadded));
    }
}

void AddHeaderFields(std::vector<BmpCorpusCase>& corpus) {
    const BmpFixture base = Base(24);
    const auto bytes = base.Bytes();
    for (std::uint32_t infoSize : {12u, 16u, 39u}) {
        BmpFixture f = base;
        f.infoSize = infoSize;
        corpus.push_back(
            Refused("header" + std::to_string(infoSize), f.Bytes(),
                    "an info header of " + Text(infoSize) + " bytes: at least 40 are needed"));
    }
    for (std::uint32_t bits : {0u, 2u, 16u, 32u, 64u}) {
        corpus.push_back(Refused("bits" + std::to_string(bits),
                                 Patched(bytes, kBitCountAt, bits, 2),
                                 Text(bits) + " bits per pixel: 1, 4, 8 or 24 are read here"));
    }
    const auto indexed = Base(8).Bytes();
    for (std::uint32_t compression : {1u, 2u, 3u, 4u, 5u}) {
        corpus.push_back(Refused(
            "compression" + std::to_string(compression),
            Patched(indexed, kCompressionAt, compression, 4),
            "compression " + Text(compression) + ": only uncompressed BMP files are read here"));
    }
    for (std::uint32_t planes : {0u, 2u}) {
        corpus.push_back(
            LoadsAs("planes" + std::to_string(planes), Patched(bytes, kPlanesAt, planes, 2), base));
    }
    const std::string notBmp = "not a BMP file: it does not start with \"BM\"";
    corpus.push_back(Refused("type-BA", Patched(bytes, 0, 'B' | 'A' << 8, 2), notBmp));
    corpus.push_back(Refused("type-MB", Patched(bytes, 0, 'M' | 'B' << 8, 2), notBmp));
    // bfSize and the two reserved words are not consulted.
    corpus.push_back(LoadsAs("garbage-size-and-reserved",
                             Patched(Patched(bytes, 2, 0xFFFFFFFF, 4), 6, 0xDEADBEEF, 4), base));
}

void AddSizes(std::vector<BmpCorpusCase>& corpus) {
    const auto bytes = Base(24).Bytes();  // 3 x 2 pixels
    struct Hostile {
        const char* name;
        std::uint32_t value;
        std::string asWidth, asHeight;  // the reasons
    };
    const Hostile hostile[] = {
        {"0", 0, "a width of 0", "a height of 0"},
        {"minus1", 0xFFFFFFFF, "a width of -1", ""},  // a height of -1 is a valid top-down row
        {"2pow31minus1", 0x7FFFFFFF, TooLarge(0x7FFFFFFF, 2), TooLarge(3, 0x7FFFFFFF)},
        {"minus2pow31", 0x80000000, "a width of -2147483648", TooLarge(3, 0x80000000)},
    };
    for (const Hostile& h : hostile) {
        corpus.push_back(Refused(std::string("width-") + h.name,
                                 Patched(bytes, kWidthAt, h.value, 4), h.asWidth));
        if (h.asHeight.empty()) continue;
        corpus.push_back(Refused(std::string("height-") + h.name,
                                 Patched(bytes, kHeightAt, h.value, 4), h.asHeight));
    }
    corpus.push_back(
        Refused("width-and-height-2pow31minus1",
                Patched(Patched(bytes, kWidthAt, 0x7FFFFFFF, 4), kHeightAt, 0x7FFFFFFF, 4),
                TooLarge(0x7FFFFFFF, 0x7FFFFFFF)));
    corpus.push_back(Loads("width-800", PatternFixture(1, 800, 1)));
    corpus.push_back(Refused("width-801", PatternFixture(1, 801, 1).Bytes(), TooLarge(801, 1)));
    corpus.push_back(Loads("height-600", PatternFixture(1, 1, 600)));
    corpus.push_back(Loads("height-minus600", PatternFixture(1, 1, -600)));
    corpus.push_back(Refused("height-601", PatternFixture(1, 1, 601).Bytes(), TooLarge(1, 601)));
    corpus.push_back(
        Refused("height-minus601", PatternFixture(1, 1, -601).Bytes(), TooLarge(1, 601)));
}

void AddPaletteCounts(std::vector<BmpCorpusCase>& corpus) {
    // One entry: every index but 0 lies beyond the palette and reads as black.
    corpus.push_back(Loads("colors1-d4", With(Base(4), [](BmpFixture& f) { f.colorsUsed = 1; })));
    corpus.push_back(
        Loads("colors4-d8-indices-beyond",
              With(PatternFixture(8, 12, 3), [](BmpFixture& f) { f.colorsUsed = 4; })));
    // More entries than the depth allows: capped at the depth's count.
    corpus.push_back(Loads("colors300-d8", With(Base(8), [](BmpFixture& f) {
                               f.colorsUsed = 300;
                               f.paletteEntries = 256;
                           })));
    corpus.push_back(Loads("colors300-d1-room300", With(Base(1), [](BmpFixture& f) {
                               f.colorsUsed = 300;
                               f.paletteEntries = 2;
                               f.offBits = kHeadersEnd + 300 * 4;
                           })));
    // The pixel rows start right after 16 entries: the room caps the palette there.
    corpus.push_back(Loads("colors300-d4-room16", With(Base(4), [](BmpFixture& f) {
                               f.colorsUsed = 300;
                               f.paletteEntries = 16;
                           })));
    corpus.push_back(
        LoadsAs("colors-max-d8", Patched(Base(8).Bytes(), kColorsUsedAt, 0xFFFFFFFF, 4), Base(8)));
}

void AddPixelOffsets(std::vector<BmpCorpusCase>& corpus) {
    const auto bytes = Base(24).Bytes();
    for (std::uint32_t offBits : {0u, 13u, 53u}) {
        corpus.push_back(Refused("offbits-" + std::to_string(offBits) + "-in-headers",
                                 Patched(bytes, kOffBitsAt, offBits, 4),
                                 OffsetInHeaders(offBits, kHeadersEnd)));
    }
    BmpFixture longHeader = Base(24);
    longHeader.infoSize = 124;
    corpus.push_back(Refused("offbits-100-in-header124",
                             Patched(longHeader.Bytes(), kOffBitsAt, 100, 4),
                             OffsetInHeaders(100, 14 + 124)));
    // Rows right after 4 entries of a nominally full 256-entry palette.
    corpus.push_back(Loads("offbits-into-palette-d8",
                           With(Base(8), [](BmpFixture& f) { f.paletteEntries = 4; })));
    corpus.push_back(
        Loads("offbits-gap-d4", With(Base(4), [](BmpFixture& f) { f.offBits = 300; })));
    corpus.push_back(Refused(
        "offbits-past-end", Patched(bytes, kOffBitsAt, static_cast<std::uint32_t>(bytes.size()), 4),
        NoPixelData(bytes.size(), bytes.size())));
    corpus.push_back(Refused("offbits-max", Patched(bytes, kOffBitsAt, 0xFFFFFFFF, 4),
                             NoPixelData(bytes.size(), 0xFFFFFFFF)));
}

}  // namespace

std::vector<BmpCorpusCase> BmpCorpus() {
    std::vector<BmpCorpusCase> corpus;
    AddValidLayouts(corpus);
    AddTruncations(corpus);
    AddHeaderFields(corpus);
    AddSizes(corpus);
    AddPaletteCounts(corpus);
    AddPixelOffsets(corpus);
    return corpus;
}

std::string ManifestLine(const BmpCorpusCase& corpusCase) {
    const std::string file = corpusCase.name + ".bmp";
    if (!corpusCase.picture) return file + " refused";
    std::uint32_t hash = 2166136261u;  // FNV-1a over the expected pixels
    for (std::uint8_t b : corpusCase.picture->bgr) hash = (hash ^ b) * 16777619u;
    char text[64];
    std::snprintf(text, sizeof text, " loads %dx%d %08x", corpusCase.picture->width,
                  corpusCase.picture->height, hash);
    return file + text;
}

}  // namespace glyphoria
