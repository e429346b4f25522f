// A status sink installed for one scope: the destructor removes it on every way out, so a failed
// assertion never leaves a sink behind for the tests that follow.
#pragma once

#include <utility>

#include "engine/status_sink.h"

class ScopedStatusSink {
  public:
    explicit ScopedStatusSink(StatusSink sink) { SetStatusSink(std::move(sink)); }
    ~ScopedStatusSink() { SetStatusSink(nullptr); }
    ScopedStatusSink(const ScopedStatusSink&) = delete;
    ScopedStatusSink& operator=(const ScopedStatusSink&) = delete;
};
