// The pictures of a batch, decoded and converted several at once, each by a converter of its own
// prepared with the same settings, and handed out in the order of the pictures.
//
// One thread budget serves decoding and converting: `threads` threads in all, the caller's
// included. The others are worker threads that each take the next picture, decode it and convert
// it; the caller, while the picture it waits for is not ready, takes the next picture itself. With
// at least as many pictures as threads each converter converts on its own thread alone (one band
// worker); a shorter batch gives each converter the threads left over, so no more threads run
// than the budget. At most `threads` + 1 pictures are held at a time (decoding, converted, or
// being written by the caller): a thread with no picture it may start waits rather than run
// further ahead.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "cli/picture_input.h"
#include "engine/converter.h"
#include "library/conversion_settings.h"

namespace glyphoria {

// One picture of the batch, once its thread is done with it.
struct BatchPicture {
    bool loaded = false;     // the picture is the converter's loaded picture
    bool converted = false;  // what ConvertLoaded answered
    PictureInput refused;    // when not loaded: the decoder's answer, for ReportPictureRefusal
    CConverter converter;
};

class BatchConversion {
  public:
    // `paths` and `settings` must outlive the object; `threads` is at least 1.
    BatchConversion(const std::vector<std::string>& paths, const ConversionSettings& settings,
                    unsigned threads);
    // Waits for the pictures being converted and frees the converters. The worker threads stay,
    // idle, until the process ends (see batch_conversion.cpp).
    ~BatchConversion();
    BatchConversion(const BatchConversion&) = delete;
    BatchConversion& operator=(const BatchConversion&) = delete;

    // Picture i, decoded and converted. Call with i = 0, 1, 2, ... in turn; picture i - 1 is given
    // up then, and its converter serves a later picture.
    BatchPicture& Wait(std::size_t i);

  private:
    struct Schedule;
    static void Work(const std::shared_ptr<Schedule>& schedule);

    std::shared_ptr<Schedule> m_schedule;  // shared with the worker threads, which outlive this
};

}  // namespace glyphoria
