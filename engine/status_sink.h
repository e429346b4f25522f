// Where the engine's progress texts go. The engine shows nothing itself: the desktop program
// installs a sink that writes the status bar, the command-line converter one that writes
// standard error, and tests one that records.
#pragma once

#include <functional>

// Progress texts ("r:%d/%d", "y:%d/%d") go to the sink; with none installed they are dropped.
using StatusSink = std::function<void(const char* text)>;
// Replaces the installed sink; an empty sink drops the texts from then on.
void SetStatusSink(StatusSink sink);
void ShowStatus(const char* text);
