#include "cli/interrupt_watcher.h"

#include <pthread.h>

#include <csignal>
#include <system_error>
#include <thread>

#include "engine/atomic_file.h"

namespace {

sigset_t EndingSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

// Ends the process by `signal` with its default action, as if no one had caught it.
[[noreturn]] void EndBySignal(int signal) {
    std::signal(signal, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    std::raise(signal);
    std::_Exit(128 + signal);  // not reached: the default action ends the process
}

void WaitForEndingSignal(sigset_t signals) {
    int signal = 0;
    while (sigwait(&signals, &signal) != 0) {
    }
    RemovePendingTemporaryFilesBeforeExit();
    EndBySignal(signal);
}

void RemoveTemporaryFilesAndEnd(int signal) {
    RemovePendingTemporaryFiles();
    EndBySignal(signal);
}

}  // namespace

void StartInterruptWatcher() {
    const sigset_t signals = EndingSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    try {
        std::thread(WaitForEndingSignal, signals).detach();
        return;
    } catch (const std::system_error&) {
        // No thread: fall back to a handler on whichever thread the signal reaches.
    }
    std::signal(SIGINT, RemoveTemporaryFilesAndEnd);
    std::signal(SIGTERM, RemoveTemporaryFilesAndEnd);
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
}
