/*
 * Compares declared sizes with the limits by arithmetic alone, widening to 64 bits before
 * multiplying so that two large sides cannot overflow an int, and words the refusal from the same
 * limits.
 */
#include "picture/picture_limits.h"

namespace glyphoria {

PictureRefusal CheckDeclaredSize(PictureSize size, int bytesPerPixel, const PictureLimits& limits) {
    if (size.width <= 0 || size.height <= 0) return PictureRefusal::None;
    const std::int64_t pixels = std::int64_t{size.width} * size.height;
    // Dividing the budget avoids a product that could overflow; bytesPerPixel must not be 0. At 4
    // bytes, a budget of 192 << 20 allows 48 << 20 pixels.
    if (pixels > limits.maxPixels || pixels > limits.memoryBudget / bytesPerPixel) {
        return PictureRefusal::TooLarge;
    }
    return PictureRefusal::None;
}

bool BeyondPixelLimit(PictureSize size, const PictureLimits& limits) {
    return size.width > 0 && size.height > 0 &&
           std::int64_t{size.width} * size.height > limits.maxPixels;
}

namespace {

constexpr std::int64_t kMega = std::int64_t{1} << 20;

std::string InMegaUnits(std::int64_t count, const char* mega, const char* unit) {
    return count % kMega == 0 ? std::to_string(count / kMega) + " " + mega
                              : std::to_string(count) + " " + unit;
}

}  // namespace

std::string TooLargeReason(const PictureLimits& limits) {
    return "too large (over " + InMegaUnits(limits.maxPixels, "megapixels", "pixels") + " or " +
           InMegaUnits(limits.memoryBudget, "MB", "bytes") + " to decode)";
}

}  // namespace glyphoria
