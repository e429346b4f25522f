/*
 * Adapts RunBandsInOrder on the shared ThreadPool to a StripeRunner, passing on the stripe number
 * and leaving the last callback empty.
 */
#include "picture/pool_stripes.h"

#include "engine/fast_band_scheduler.h"
#include "engine/thread_pool.h"

namespace glyphoria {

StripeRunner PoolStripes() {
    return [](int stripes, const std::function<void(int stripe)>& fit) {
        RunBandsInOrder(
            ThreadPool::Shared(), stripes, stripes, [&fit](int stripe, int) { fit(stripe); },
            [](int) {});
    };
}

}  // namespace glyphoria
