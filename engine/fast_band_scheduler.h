// Spreads the bands of a conversion over several threads while progress stays as the single-
// threaded conversion gives it: each band reported once, in band order, on the calling thread.
#pragma once

#include <functional>
#include <thread>

namespace glyphoria {

// Runs convert(band, worker) once for every band 0 .. bands-1, on `workers` threads at most (the
// calling thread is worker 0 and always takes part; worker ids are below `workers`). Calls
// report(band) on the calling thread for every band in order, as soon as that band and all
// before it are converted. Returns when every band is converted and reported. If a thread cannot
// be started, whatever the reason (no threads left, no memory, ...), the threads already running
// (at least the calling one) do all the bands.
void RunBandsInOrder(int bands, int workers,
                     const std::function<void(int band, int worker)>& convert,
                     const std::function<void(int band)>& report);

// How helper threads are started: as std::thread unless replaced (tests make starts fail with
// it). An empty function restores std::thread.
using WorkerStarter = std::function<std::thread(std::function<void()> work)>;
void SetWorkerStarter(WorkerStarter starter);

// How many threads a conversion uses unless its object sets another count: the processor count.
// The bands are independent and bound by the processor, so threads beyond the processors would
// only take turns. A conversion also uses no more threads than it has bands: each worker takes
// whole bands and has a workspace of its own, which a worker without a band would allocate for
// nothing.
int ProcessorCount();

}  // namespace glyphoria
