// Where the engine's progress texts go. The engine shows nothing itself: each conversion object
// has a sink of its own; the desktop program installs one that writes the status bar, the
// command-line converter one that writes standard error, and tests one that records.
#pragma once

#include <functional>

namespace glyphoria {

// Receives progress texts ("r:%d/%d", "y:%d/%d"); an empty sink drops them.
using StatusSink = std::function<void(const char* text)>;

}  // namespace glyphoria
