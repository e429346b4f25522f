// Runs a program with an argument list (never through a shell) and collects what it prints.
#pragma once

#include <string>
#include <vector>

namespace glyphoria {

struct ProgramResult {
    int exitCode = -1;  // -1 when the program could not be started or did not exit normally
    std::string out;
    std::string err;
};

struct RunOptions {
    std::string input;             // standard input
    std::string outputPath;        // empty: collect standard output; otherwise send it there
    std::string workingDirectory;  // empty: the caller's
};

ProgramResult RunProgram(const std::vector<std::string>& args, const std::string& input = {});
ProgramResult RunProgram(const std::vector<std::string>& args, const RunOptions& options);

// Runs a program with standard error on a new pseudo-terminal of `columns` x `rows` (standard
// output goes to a file of its own): everything it wrote there, read until the program has ended.
std::string StandardErrorOnTerminal(const std::vector<std::string>& args, int columns = 80,
                                    int rows = 24);

}  // namespace glyphoria
