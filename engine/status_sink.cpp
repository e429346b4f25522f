/*
 * Keeps one process-wide progress sink; texts shown while it is empty are dropped.
 */
#include "engine/status_sink.h"

#include <utility>

namespace {
StatusSink& Sink() {
    static StatusSink sink;
    return sink;
}
}  // namespace

void SetStatusSink(StatusSink sink) {
    Sink() = std::move(sink);
}

void ShowStatus(const char* text) {
    if (Sink()) Sink()(text);
}
