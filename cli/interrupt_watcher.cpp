#include "interrupt_watcher.h"

#include <pthread.h>

#include <csignal>
#include <system_error>
#include <thread>

#include "glyphoria/glyphoria.hpp"

namespace glyphoria {

namespace {

// The signals whose default action ends the process and that a user or the system sends to end
// a run: Ctrl+C, termination, a closed terminal, Ctrl+\ (quit), an expired alarm, a broken pipe.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGPIPE};

// The ending signals this process watches: written once before any other thread starts.
sigset_t g_watchedSignals;

// The ending signals not ignored when the program started: a signal its starter ignores (such as
// SIGHUP under nohup) stays ignored, since a blocked signal would be delivered to sigwait.
sigset_t NotIgnoredEndingSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : kEndingSignals) {
        struct sigaction current {};
        if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) continue;
        sigaddset(&signals, signal);
    }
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
    RemovePendingFilesBeforeExit();
    EndBySignal(signal);
}

void RemoveTemporaryFilesAndEnd(int signal) {
    RemovePendingFiles();
    EndBySignal(signal);
}

}  // namespace

void StartInterruptWatcher() {
    g_watchedSignals = NotIgnoredEndingSignals();
    const sigset_t signals = g_watchedSignals;
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    try {
        std::thread(WaitForEndingSignal, signals).detach();
        return;
    } catch (const std::system_error&) {
        // No thread: fall back to a handler on whichever thread the signal reaches.
    }
    for (const int signal : kEndingSignals) {
        if (sigismember(&signals, signal) == 1) std::signal(signal, RemoveTemporaryFilesAndEnd);
    }
    pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);
}

void EndBySignalUnlessIgnored(int signal) {
    if (sigismember(&g_watchedSignals, signal) != 1) return;
    RemovePendingFilesBeforeExit();
    EndBySignal(signal);
}

}  // namespace glyphoria
