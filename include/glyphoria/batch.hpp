// Many pictures converted with one settings value, several at once. The pictures share the
// process's one thread budget with every other conversion: with at least as many pictures as
// threads each converts on a thread of its own; fewer pictures get the threads left over for
// their bands.
//
// Each picture is finished on the thread that converted it, as soon as it is ready: the batch's
// `BatchFinish` writes its files, say, and keeps what the caller must see in order (a message,
// text for the terminal). The caller takes those outcomes in the order of the pictures. Only as
// many converters as threads exist, so a batch holds at most that many pictures' rasters
// whatever its length; outcomes wait for the caller within a window of pictures and of bytes, so
// one slow picture does not stall the others.
#pragma once

#if !defined(GLYPHORIA_INSIDE_HPP)
#error "Only <glyphoria/glyphoria.hpp> can be included directly."
#endif

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace glyphoria {

// One picture of a batch: `converted`, or refused with the reason in converter.Error().
struct BatchPicture {
    bool converted = false;
    Converter converter;
};

// What the batch keeps of a picture for the caller once its converter serves another picture.
struct BatchOutcome {
    bool ok = false;        // converted (and whatever the finish did with it succeeded)
    std::string messages;   // for the caller to show, in order (the reason of a refusal, say)
    std::string kept;       // whatever else the finish keeps for the caller (text to print)
};

// Called on the converting thread with the picture's index and its converter, once the picture
// is converted or refused; may be called on several threads at once for different pictures.
using BatchFinish = std::function<BatchOutcome(std::size_t index, BatchPicture& picture)>;

// The finish of a batch without one: whether the picture converted, and the reason if not.
GLYPHORIA_API BatchOutcome KeepStatus(std::size_t index, BatchPicture& picture);

class GLYPHORIA_API Batch {
  public:
    // Starts converting the pictures at `paths` ("-" is standard input) with `settings`, which
    // must be convertible (CheckSettings); everything is copied.
    Batch(std::vector<std::string> paths, const ConversionSettings& settings,
          BatchFinish finish = KeepStatus);
    // Stops starting pictures and waits for those being converted and finished.
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    // The outcome of picture i, once it is finished. Call with i = 0, 1, 2, ... in turn; the
    // caller's thread converts pictures too while it waits.
    BatchOutcome Take(std::size_t i);

  private:
    struct Schedule;
    std::shared_ptr<Schedule> m_schedule;  // shared with the pool's tasks
};

}  // namespace glyphoria
