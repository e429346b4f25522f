/*
 * Adapts the engine's BMP reader to the decoder table, filling the converter's pixels directly
 * with no fitting step.
 */
#include "picture/own_bmp_decoder.h"

#include "engine/bmp_reader.h"

namespace glyphoria {

namespace {

bool TakesOwnBmp(OpenedPicture& picture) {
    std::FILE* stream = picture.Stream();
    // Without a stream the picture passes to the next decoder, so DecodeOwnBmp relies on this test
    // having run first.
    return stream != nullptr && IsOwnBmpKind(stream);
}

Refusal DecodeOwnBmp(OpenedPicture& picture, const PictureLimits& limits, DecodedPicture& out) {
    // A BMP counts as one frame, checked before any pixels are read.
    if (Refusal frame = CheckFrame(1, limits); !frame.Ok()) return frame;
    int width = 0, height = 0;
    if (Refusal read = ReadBmpPicture(picture.Stream(), out.pixels, width, height); !read.Ok()) {
        return read;
    }
    if (Refusal canvas = CheckCanvas({width, height}, limits); !canvas.Ok()) return canvas;
    out.originalWidth = width;
    out.originalHeight = height;
    return {};
}

}  // namespace

PictureDecoder OwnBmpDecoder() {
    return {"the engine's BMP reader", TakesOwnBmp, DecodeOwnBmp};
}

}  // namespace glyphoria
