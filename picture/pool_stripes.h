// The fit's stripes run on the process's one pool of threads (engine/thread_pool.h), so a large
// picture is shrunk on as many processors as the budget allows, no more threads than its
// stripes keep busy.
#pragma once

#include "picture/picture_fit.h"

namespace glyphoria {

// Runs the stripes on the calling thread and the pool's threads that are free.
StripeRunner PoolStripes();

}  // namespace glyphoria
