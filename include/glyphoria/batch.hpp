// Many pictures converted with one settings value, several at once, handed out in the order
// given. The pictures share the process's one thread budget with every other conversion: with at
// least as many pictures as threads each converts on a thread of its own; fewer pictures get the
// threads left over for their bands. At most threads + 1 pictures are held at a time.
#pragma once

#if !defined(GLYPHORIA_INSIDE_HPP)
#error "Only <glyphoria/glyphoria.hpp> can be included directly."
#endif

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace glyphoria {

// One picture of a batch: `converted`, or refused with the reason in converter.Error().
struct BatchPicture {
    bool converted = false;
    Converter converter;
};

class GLYPHORIA_API Batch {
  public:
    // Starts converting the pictures at `paths` ("-" is standard input) with `settings`, which
    // must be convertible (CheckSettings); both are copied.
    Batch(std::vector<std::string> paths, const ConversionSettings& settings);
    // Waits for the pictures being converted.
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    // Picture i, converted or refused. Call with i = 0, 1, 2, ... in turn: picture i - 1 is given
    // up then, and its converter serves a later picture.
    BatchPicture& Wait(std::size_t i);

  private:
    struct Schedule;
    std::shared_ptr<Schedule> m_schedule;  // shared with the pool's tasks
};

}  // namespace glyphoria
