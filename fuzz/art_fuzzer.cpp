// Any bytes as board art, in each encoding and either width of ambiguous characters (the first
// byte chooses): ReadArt must answer within
// its bounds, a refusal with an empty grid, a reading with every cell's colours in range, a
// character in every cell and no row wider than the limit.
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "glyphoria/glyphoria.hpp"

namespace glyphoria {

namespace {

constexpr ArtReadLimits kLimits{std::size_t{1} << 16, 300, 300};

bool InRange(const CellColors& colors) {
    return colors.foreground < 8 && colors.background < 8;
}

void CheckReading(const ArtReading& reading) {
    if (!reading.Ok()) {
        if (!reading.grid.rows.empty()) FuzzFailure("a refused reading kept cells");
        return;
    }
    if (reading.grid.rows.size() > static_cast<std::size_t>(kLimits.maxRows)) {
        FuzzFailure("more rows than the limit");
    }
    for (std::size_t r = 0; r < reading.grid.rows.size(); ++r) {
        if (reading.grid.ColumnsOf(r) > kLimits.maxColumns) FuzzFailure("a row beyond the limit");
        for (const GridCell& cell : reading.grid.rows[r]) {
            if (!InRange(cell.colors) || !InRange(cell.right)) FuzzFailure("a colour out of range");
            if (!cell.wide && !(cell.colors == cell.right)) FuzzFailure("a half-width two colours");
            if (cell.character == 0 || cell.character > 0x10FFFF) FuzzFailure("no character");
        }
    }
    if (reading.skippedSequences < 0 || reading.invalidCharacters < 0) FuzzFailure("bad counts");
}

}  // namespace

}  // namespace glyphoria

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace glyphoria;
    if (size == 0) return 0;
    constexpr ArtFileEncoding kEncodings[] = {ArtFileEncoding::Detect, ArtFileEncoding::Gbk,
                                              ArtFileEncoding::Big5, ArtFileEncoding::Utf8};
    const ArtFileEncoding encoding = kEncodings[data[0] % 4];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const AmbiguousColumns ambiguous =
        (data[0] & 4) != 0 ? AmbiguousColumns::Two : AmbiguousColumns::One;
    const ArtReading reading = ReadArt(bytes, encoding, kLimits, ambiguous);
    CheckReading(reading);
    return 0;
}
