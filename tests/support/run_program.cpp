/*
 * Starts programs with posix_spawn and gathers their output for tests. RunProgram() passes input
 * and output through temporary files named after this process, waits for the program, then reads
 * the files back and deletes them. StandardErrorOnTerminal() instead gives the program a
 * pseudo-terminal and reads its master side while the program runs. Because the file names differ
 * only between processes, runs within one process must not overlap.
 */
#include "tests/support/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

// POSIX leaves this declaration to the program; passing it on gives the child the environment of
// the test.
extern char** environ;

namespace glyphoria {

namespace {

// A file that cannot be opened reads as an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The start of the names of the files through which this test process gives a program its input
// and collects its output.
std::string RunFileBase() {
    const auto dir = std::filesystem::temp_directory_path();
    return (dir / ("glyphoria-run-" + std::to_string(::getpid()))).string();
}

// The pointers borrow from `args`, which must outlive the result; the closing null is what exec
// expects.
std::vector<char*> ArgumentPointers(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    return argv;
}

}  // namespace

ProgramResult RunProgram(const std::vector<std::string>& args, const std::string& input) {
    return RunProgram(args, RunOptions{input, {}, {}});
}

ProgramResult RunProgram(const std::vector<std::string>& args, const RunOptions& options) {
    const std::string base = RunFileBase();
    const std::string inPath = base + ".in", outPath = base + ".out", errPath = base + ".err";
    // The temporary stream closes at the end of this statement, so the input is on disk before the
    // program starts.
    std::ofstream(inPath, std::ios::binary) << options.input;
    const std::string stdoutPath = options.outputPath.empty() ? outPath : options.outputPath;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // File actions run in the order they were added, so a relative outputPath is resolved before
    // the directory changes, against the caller's directory.
    if (!options.workingDirectory.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());
    }
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<char*> argv = ArgumentPointers(args);

    ProgramResult result;
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        // A program ended by a signal has no exit status, so exitCode stays -1.
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            result.exitCode = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    result.out = Slurp(outPath);
    result.err = Slurp(errPath);
    std::remove(inPath.c_str());
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    return result;
}

// Unlike RunProgram(), this does not search PATH, so args[0] must be a path to the program.
// Without a pseudo-terminal it returns the text "no terminal" in place of output.
std::string StandardErrorOnTerminal(const std::vector<std::string>& args, int columns, int rows) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return "no terminal";
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ::ioctl(master, TIOCSWINSZ, &size);
    // ptsname() may return a static buffer, hence the copy.
    const std::string terminal = ::ptsname(master);
    const std::string out = RunFileBase() + ".terminal-out";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, terminal.c_str(), O_RDWR | O_NOCTTY, 0);
    std::vector<char*> argv = ArgumentPointers(args);
    pid_t pid = 0;
    std::string written;
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        // Reading waits for output; it fails once the program has ended (and with it the only
        // other holder of the terminal) and everything it wrote has been read.
        char buffer[4096];
        // Reading comes before waitpid(): a program that fills the terminal's buffer would block,
        // and waiting for it first would never end.
        for (;;) {
            const ssize_t got = ::read(master, buffer, sizeof buffer);
            if (got <= 0) break;
            written.append(buffer, static_cast<std::size_t>(got));
        }
        ::waitpid(pid, nullptr, 0);
    }
    posix_spawn_file_actions_destroy(&actions);
    ::close(master);
    std::remove(out.c_str());
    return written;
}

}  // namespace glyphoria
