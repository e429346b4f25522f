// Ctrl+C (SIGINT) and termination requests (SIGTERM): the program ends as the signal would have
// ended it, leaving no temporary file behind.
#pragma once

// Call first in main, before any other thread exists. Blocks both signals in this thread, so
// that every thread started later inherits the block, and starts one thread that waits for them;
// that thread removes the pending temporary files (waiting for a writer that is creating or
// renaming one) and ends the process by the signal. Should the thread not start, a signal
// handler does the removal instead (it can miss a file created at that very moment).
void StartInterruptWatcher();
