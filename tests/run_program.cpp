/*
 * Runs a program to its end and hands back its exit code and what it wrote. Input, output and
 * errors go through temporary files rather than pipes, so a child that writes a lot cannot block
 * on a parent that is waiting for it. The files are read after the wait and then removed.
 */
#include "tests/run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

extern char** environ;

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

ProgramResult RunProgram(const std::vector<std::string>& args, const std::string& input) {
    return RunProgram(args, RunOptions{input, {}, {}});
}

ProgramResult RunProgram(const std::vector<std::string>& args, const RunOptions& options) {
    const auto dir = std::filesystem::temp_directory_path();
    // Named by process id alone, so calls within one process must not overlap.
    const std::string base = (dir / ("glyphoria-run-" + std::to_string(::getpid()))).string();
    const std::string inPath = base + ".in", outPath = base + ".out", errPath = base + ".err";
    // The temporary stream closes at the end of this statement, so the input is on disk before the
    // child opens it.
    std::ofstream(inPath, std::ios::binary) << options.input;
    const std::string stdoutPath = options.outputPath.empty() ? outPath : options.outputPath;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // Actions run in the order added: a relative outputPath is opened before the directory
    // changes, so it is resolved from the caller's directory.
    if (!options.workingDirectory.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());
    }
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<char*> argv;
    // The pointers borrow from `args`, which must hold at least the program name.
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    ProgramResult result;
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        // If the spawn fails or a signal ends the child, exitCode keeps its initial value.
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            result.exitCode = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    // With an outputPath given, the child's output is in that file and this one does not get
    // written; Slurp gives an empty string for a file it cannot open.
    result.out = Slurp(outPath);
    result.err = Slurp(errPath);
    std::remove(inPath.c_str());
    std::remove(outPath.c_str());
    std::remove(errPath.c_str());
    return result;
}
