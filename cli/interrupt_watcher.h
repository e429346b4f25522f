// Signals that end a run (Ctrl+C, termination, a closed terminal, quit, an alarm, a broken pipe):
// the program ends as the signal would have ended it, leaving no temporary file behind. A signal
// ignored when the program starts (SIGHUP under nohup) stays ignored.
#pragma once

namespace glyphoria {

// Call first in main, before any other thread exists. Blocks those signals in this thread, so
// that every thread started later inherits the block, and starts one thread that waits for them;
// that thread removes the pending temporary files (waiting for a writer that is creating or
// renaming one) and ends the process by the signal. Should the thread not start, a signal
// handler does the removal instead (it can miss a file created at that very moment).
//
// A SIGPIPE raised by a write of this program goes to the writing thread, where it is blocked:
// the write fails with EPIPE instead, and the writer decides what follows.
void StartInterruptWatcher();

// For an ending the program notices itself while the signal is blocked (EPIPE for SIGPIPE):
// removes the pending temporary files as above and ends the process by `signal`. Returns when
// the program does not end by that signal (ignored at start, or no watcher started).
void EndBySignalUnlessIgnored(int signal);

}  // namespace glyphoria
