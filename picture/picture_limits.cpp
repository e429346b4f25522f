/*
 * Turns a picture's declared size or requested frame into Ok or a worded refusal, before a decoder
 * allocates for it. The size check with memory builds on the canvas check, then compares bytes
 * with the budget's room and reserves them. Nothing is kept between calls: the limits passed in
 * carry both the numbers and the reserve callback.
 */
#include "picture/picture_limits.h"

namespace glyphoria {

Refusal CheckDeclaredSize(PictureSize size, int bytesPerPixel, const PictureLimits& limits,
                          std::int64_t otherBytes) {
    if (Refusal canvas = CheckCanvas(size, limits); !canvas.Ok()) return canvas;
    if (size.width <= 0 || size.height <= 0) return {};
    const std::int64_t pixels = std::int64_t{size.width} * size.height;
    // Dividing the room avoids a product that could overflow; bytesPerPixel must be positive. With
    // the default limits and 3 bytes per pixel, 201326592 / 3 lets 67108864 pixels pass and
    // refuses one more.
    if (pixels > (limits.Room() - otherBytes) / bytesPerPixel) return TooLargeFor(limits);
    ReserveDecoding(limits, pixels * bytesPerPixel + otherBytes);
    return {};
}

void ReserveDecoding(const PictureLimits& limits, std::int64_t bytes) {
    // Room() took heldBytes off, so they are added back: the callback gets the total, not an
    // increment.
    if (limits.reserve) limits.reserve(bytes + limits.heldBytes);
}

Refusal CheckCanvas(PictureSize size, const PictureLimits& limits) {
    if (size.width <= 0 || size.height <= 0) return {};
    // Widened to 64 bits first, since 65536 x 65536 overflows an int.
    if (std::int64_t{size.width} * size.height > limits.maxPixels) return TooLargeFor(limits);
    if (size.width > limits.maxSide || size.height > limits.maxSide) {
        return {RefusalCode::TooLarge, TooLongReason(limits)};
    }
    return {};
}

namespace {

constexpr std::int64_t kMega = std::int64_t{1} << 20;

// Only exact multiples are shortened: 201326592 bytes reads "192 MB", 1000000 stays "1000000
// bytes".
std::string InMegaUnits(std::int64_t count, const char* mega, const char* unit) {
    return count % kMega == 0 ? std::to_string(count / kMega) + " " + mega
                              : std::to_string(count) + " " + unit;
}

}  // namespace

std::string TooLargeReason(const PictureLimits& limits) {
    return "too large (over " + InMegaUnits(limits.maxPixels, "megapixels", "pixels") + " or " +
           InMegaUnits(limits.memoryBudget, "MB", "bytes") + " to decode)";
}

std::string TooLongReason(const PictureLimits& limits) {
    return "too large (wider or higher than " + std::to_string(limits.maxSide) + " pixels)";
}

Refusal TooLargeFor(const PictureLimits& limits) {
    return {RefusalCode::TooLarge, TooLargeReason(limits)};
}

Refusal CheckFrame(int frames, const PictureLimits& limits) {
    const int frame = limits.Frame();
    if (frame <= frames) return {};
    const std::string asked = "no frame " + std::to_string(frame);
    return {RefusalCode::NoSuchFrame,
            frames > 1 ? "an animated GIF of " + std::to_string(frames) + " frames has " + asked
                       : "the picture has one frame; there is " + asked};
}

Refusal NoMemory() {
    return {RefusalCode::NoMemory, "not enough memory"};
}

}  // namespace glyphoria
