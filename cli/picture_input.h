// Pictures named on the command line, decoded by the picture loader and loaded into the
// converter; "-" reads the picture from standard input.
//
// Decoding is split from loading so that the next pictures of a batch can be decoded on other
// threads while the converter converts the current one.
#pragma once

#include <cstddef>
#include <deque>
#include <future>
#include <string>

#include "engine/converter.h"
#include "picture/picture_loader.h"

// Largest picture read from standard input.
constexpr std::size_t kMaxPictureInputBytes = std::size_t{256} << 20;

// A decoded picture, or why not: the loader's refusal, or a reason of the command line's own
// (standard input too large or unreadable) when `reason` is not empty.
struct PictureInput {
    PictureResult result;
    std::string reason;
};

// Decodes the picture at `path` (kStandardStream: standard input). Touches no converter state.
PictureInput DecodePictureInput(const std::string& path);

// Loads a decoded picture into the converter. A refusal prints the program's message and a line
// naming the picture and the reason, and answers false. With `showFit`, a shrunk picture says so
// ("4000×3000 → 800×600").
bool LoadPictureResult(CConverter& converter, const std::string& path, const PictureInput& input,
                       bool showFit);

// Loads the picture at `path` on this thread: a BMP file the engine reads goes straight into the
// converter without an intermediate copy; anything else is decoded and loaded as above.
bool LoadPictureInput(CConverter& converter, const std::string& path, bool showFit);

// Decodes the pictures of a batch ahead: Take(i) gives picture i's result while the next pictures
// decode on threads of their own, one per further core (decoding a photograph takes longer than
// converting it, so every core decodes).
class PicturePrefetcher {
  public:
    explicit PicturePrefetcher(const std::vector<std::string>& paths);
    ~PicturePrefetcher();
    PicturePrefetcher(const PicturePrefetcher&) = delete;
    PicturePrefetcher& operator=(const PicturePrefetcher&) = delete;

    // Call with i = 0, 1, 2, ... in turn.
    PictureInput Take(std::size_t i);

  private:
    void StartNextDecode();

    const std::vector<std::string>& m_paths;
    std::deque<std::future<PictureInput>> m_pending;  // pictures m_taken .. m_started - 1
    std::size_t m_decodesAhead;
    std::size_t m_started = 0;
};
