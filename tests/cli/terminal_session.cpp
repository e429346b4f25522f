/*
 * Runs a program on a new pseudo-terminal and plays a scripted dialogue with it, collecting
 * everything the terminal shows. Each step waits until its awaited text appears in the output,
 * then types its keys. The loop ends when the terminal's other end closes, a write fails or one
 * minute runs out; the output is then cut into one screen per text found.
 */
#include "tests/cli/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace glyphoria {

namespace {

// The pointers borrow the strings' own storage, so the source vector must stay alive and unchanged
// while they are used. The closing null marks the end of the list for the spawn call.
std::vector<char*> Pointers(const std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (const auto& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// A write may take only part of the bytes, so the rest is retried from where it stopped.
bool WriteAll(int fd, const std::string& bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        written += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

TerminalSession TypeAtTerminal(const TerminalTyping& typing) {
    TerminalSession session;
    // O_CLOEXEC keeps this end out of the started program, and O_NOCTTY keeps the terminal from
    // becoming the caller's own controlling terminal.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        if (master >= 0) ::close(master);
        session.all = "no terminal";
        return session;
    }
    winsize size{};
    size.ws_col = static_cast<unsigned short>(typing.columns);
    size.ws_row = 50;
    ::ioctl(master, TIOCSWINSZ, &size);
    const std::string terminal = ::ptsname(master);

    // In a session of its own, the program's first open of the terminal makes it its controlling
    // terminal, as a login on a terminal would.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, terminal.c_str(), O_RDWR, 0);
    posix_spawn_file_actions_adddup2(&actions, 0, 1);
    posix_spawn_file_actions_adddup2(&actions, 0, 2);
    if (!typing.workingDirectory.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, typing.workingDirectory.c_str());
    }
    std::vector<char*> argv = Pointers(typing.args);
    std::vector<char*> envp = Pointers(typing.environment);
    pid_t pid = 0;
    const bool started =
        ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (!started) {
        ::close(master);
        session.all = "could not start " + typing.args[0];
        return session;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    std::size_t sent = 0;
    std::size_t searchFrom = 0;  // where the last awaited text was shown
    std::vector<std::size_t> shownAt;
    for (;;) {
        if (sent < typing.steps.size()) {
            const std::size_t at = session.all.find(typing.steps[sent].awaited, searchFrom);
            if (at != std::string::npos) {
                shownAt.push_back(at);
                // The search resumes behind the match, so two steps awaiting the same text need it
                // shown twice.
                searchFrom = at + typing.steps[sent].awaited.size();
                if (!WriteAll(master, typing.steps[sent].keys)) break;
                ++sent;
                // The next text may already be in the output, so it is looked for before waiting
                // for more.
                continue;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd readable{master, POLLIN, 0};
        const int polled = ::poll(&readable, 1, static_cast<int>(left.count()));
        if (polled < 0 && errno == EINTR) continue;
        if (polled <= 0) break;
        char buffer[4096];
        const ssize_t got = ::read(master, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        // On Linux this read fails with EIO rather than returning 0, so both count as the end.
        if (got <= 0) {  // every holder of the terminal's other end has closed it
            session.ended = true;
            break;
        }
        session.all.append(buffer, static_cast<std::size_t>(got));
    }
    if (!session.ended) ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ::close(master);
    // The total size closes the last screen: texts found at 10 and 40 in 100 bytes give the ranges
    // 10 to 40 and 40 to 100.
    shownAt.push_back(session.all.size());
    for (std::size_t i = 0; i + 1 < shownAt.size(); ++i) {
        session.screens.push_back(session.all.substr(shownAt[i], shownAt[i + 1] - shownAt[i]));
    }
    return session;
}

}  // namespace glyphoria
