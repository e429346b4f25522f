// Pictures named on the command line, decoded by the picture loader and loaded into the
// converter; "-" reads the picture from standard input.
//
// Decoding is split from loading so that the next picture of a batch can be decoded on a second
// thread while the converter converts the current one (the loader allows one decode at a time
// beside the converter).
#pragma once

#include <cstddef>
#include <future>
#include <string>

#include "engine/converter.h"
#include "picture/picture_loader.h"

// Largest picture read from standard input.
constexpr std::size_t kMaxPictureInputBytes = std::size_t{256} << 20;

// Decodes the picture at `path` (kStandardStream: standard input). Touches no converter state.
PictureResult DecodePictureInput(const std::string& path);

// Loads a decoded picture into the converter. A refusal prints the program's message and a line
// naming the picture and the reason, and answers false. With `showFit`, a shrunk picture says so
// ("4000×3000 → 800×600").
bool LoadPictureResult(CConverter& converter, const std::string& path, const PictureResult& result,
                       bool showFit);

// Loads the picture at `path` on this thread: a BMP file the engine reads goes straight into the
// converter without an intermediate copy; anything else is decoded and loaded as above.
bool LoadPictureInput(CConverter& converter, const std::string& path, bool showFit);

// Decodes the pictures of a batch one ahead: Take(i) gives picture i's result and starts decoding
// picture i + 1 on a second thread.
class PicturePrefetcher {
  public:
    explicit PicturePrefetcher(const std::vector<std::string>& paths);
    ~PicturePrefetcher();
    PicturePrefetcher(const PicturePrefetcher&) = delete;
    PicturePrefetcher& operator=(const PicturePrefetcher&) = delete;

    // Call with i = 0, 1, 2, ... in turn.
    PictureResult Take(std::size_t i);

  private:
    const std::vector<std::string>& m_paths;
    std::future<PictureResult> m_next;
};
