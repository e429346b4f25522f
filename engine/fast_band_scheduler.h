// Spreads the bands of a conversion over several threads while progress stays as the single-
// threaded conversion gives it: each band reported once, in band order, on the calling thread.
#pragma once

#include <cstddef>
#include <functional>

#include "engine/thread_pool.h"

namespace glyphoria {

// Runs convert(band, worker) once for every band 0 .. bands-1, on `workers` threads at most: the
// calling thread is worker 0 and always takes part, helpers come from `pool` (worker ids are
// below `workers`). Calls report(band) on the calling thread for every band in order, as soon as
// that band and all before it are converted. Returns when every band is converted and reported
// and no helper touches `convert` any more. Helpers the pool cannot give (its budget is taken by
// other work, no thread can be started) are not waited for: the threads that run do the bands.
void RunBandsInOrder(ThreadPool& pool, int bands, int workers,
                     const std::function<void(int band, int worker)>& convert,
                     const std::function<void(int band)>& report);

// The threads worth giving a conversion of `bands` bands of `halfCells` half-cells, each scored
// against `glyphs` glyphs, with or without the area term (which costs about four times the
// pixels' scoring): at least 1, and one more for every kWorkPerThread glyph scorings, so that a
// small picture does not start and feed threads that would wait more than they work.
constexpr long kWorkPerThread = 80000;
int ThreadsForWork(int bands, int halfCells, int glyphs, bool area);

// The threads worth filling a fresh raster of `bytes` (the system zeroes its pages on first
// touch, on the touching thread): one for every 4 MB, at least 1, at most `most`.
constexpr std::size_t kRasterBytesPerThread = std::size_t{4} << 20;
int ThreadsForRaster(std::size_t bytes, int most);

}  // namespace glyphoria
