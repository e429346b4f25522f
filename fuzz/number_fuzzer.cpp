// Any text as the form's rate and offset boxes: the reading rules must accept only what they
// promise, a value the form writes back must read again as the same value, and the scaler must
// take any accepted value.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "ui/platform/number_parsing.h"

namespace glyphoria {

namespace {

constexpr int kPictureWidth = 20;
constexpr int kPictureHeight = 10;

CConverter& SetUp() {
    CConverter& converter = FuzzConverter();
    // A black picture: the scaler reads its pixels, whose values do not matter here.
    converter.m_srcRaster.Resize(kPictureWidth, kPictureHeight);
    std::fill(converter.m_srcRaster.bytes.begin(), converter.m_srcRaster.bytes.end(),
              std::uint8_t{0});
    converter.m_srcWidth = kPictureWidth;
    converter.m_srcHeight = kPictureHeight;
    return converter;
}

char FirstNonBlank(std::string_view text) {
    const std::size_t at = text.substr(0, 31).find_first_not_of(" \t");
    return at == std::string_view::npos ? '\0' : text[at];
}

void CheckReal(std::string_view text, double value) {
    if (value == 0.0 && FirstNonBlank(text) != '0') FuzzFailure("a zero not written with 0");
    const std::string shown = FormatRealNumber(value);
    const auto again = ParseRealNumber(shown);
    if (!again) FuzzFailure("the form cannot read back a rate it wrote");
    if (FormatRealNumber(*again) != shown) FuzzFailure("a rate changes when read back");
}

void CheckInteger(std::string_view text, int value) {
    if (value == 0 && FirstNonBlank(text) != '0') FuzzFailure("a zero not written with 0");
    const auto again = ParseInteger(std::to_string(value));
    if (!again || *again != value) FuzzFailure("the form cannot read back an offset it wrote");
}

// Any value that reads as a number, even one the range check would then refuse: the engine
// copies settings without checks, so the scaler must stand any of them.
void CheckScaling(CConverter& converter, std::optional<double> rate, std::optional<int> offset) {
    converter.m_xRate = converter.m_yRate = rate.value_or(1.0);
    converter.m_dx = converter.m_dy = offset.value_or(0);
    if (!converter.Scale()) FuzzFailure("scaling failed");
    if (converter.m_scaledWidth > kRasterWidth || converter.m_scaledHeight > kRasterHeight) {
        FuzzFailure("the scaled picture is larger than the raster");
    }
}

}  // namespace

}  // namespace glyphoria

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace glyphoria;
    static CConverter& converter = SetUp();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto rate = ParseRealNumber(text);
    if (rate) CheckReal(text, *rate);
    const auto offset = ParseInteger(text);
    if (offset) CheckInteger(text, *offset);
    CheckScaling(converter, rate, offset);
    return 0;
}
