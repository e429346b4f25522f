// Reading a picture from standard input within the size limit: the converter refuses an endless
// stream at once with the limit in its message (the bounded reads themselves: bounded_read_test).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/bmp_fixture.h"
#include "tests/support/stream_feeder.h"

extern char** environ;

namespace glyphoria {

namespace {

const std::string kCli = std::string(GLYPHORIA_BUILD_DIR) + "/glyphoria-cli";

// The largest picture the converter reads from a stream: the one picture's decoding budget,
// which the stream's bytes, held whole, count against.
constexpr std::size_t kMaxPictureInputBytes = std::size_t{192} << 20;

// A fresh folder in the test folder.
std::string TempFolder(const std::string& name) {
    return std::filesystem::path(WriteTempFile(name + "/.keep", {})).parent_path().string();
}

// An endless stream on standard input: the converter reads one byte beyond the limit, says the
// picture is too large, names the limit, and ends; its memory stays near the limit instead of a
// buffer doubled past it (a margin for the program itself and a sanitizer's shadow memory).
TEST(CliStandardInput, EndlessStreamIsRefusedAsTooLarge) {
    const std::string messages = TempFolder("endless") + "/messages";
    std::vector<std::string> args = {kCli, "--quiet", "-o", "-", "--no-bmp", "-"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(ends[0]);
    std::thread feeder(FeedPattern, ends[1], kEndless);
    int status = 0;
    rusage usage{};
    const pid_t ended = spawned == 0 ? ::wait4(pid, &status, 0, &usage) : -1;
    feeder.join();
    ASSERT_EQ(ended, pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    const std::vector<std::uint8_t> said = ReadFileBytes(messages);
    const std::string text(said.begin(), said.end());
    EXPECT_EQ(text, "glyphoria-cli: -: too large (over 128 megapixels or 192 MB to decode)\n");
    const auto peakBytes = static_cast<std::size_t>(usage.ru_maxrss) * 1024;
    EXPECT_LT(peakBytes, kMaxPictureInputBytes + kMaxPictureInputBytes / 2) << peakBytes;
}

}  // namespace

}  // namespace glyphoria
