// glyphoria-cli's output files: the text and the picture replaced together or not at all, two runs
// on the same names taking turns, the leftovers of a killed run removed, and an output that is
// standard output refused beside the text written there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/bmp_fixture.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/run_program.h"
#include "tests/support/test_folder.h"

namespace glyphoria {

namespace {

const std::string kCli = std::string(GLYPHORIA_BUILD_DIR) + "/glyphoria-cli";
const std::string kSample = std::string(GLYPHORIA_SOURCE_DIR) + "/samples/sample.bmp";

std::string ReadText(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    return {bytes.begin(), bytes.end()};
}

void WriteText(const std::string& path, const std::string& text) {
    WriteTempFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::map<std::string, std::uintmax_t> TemporaryFileSizes(const TestFolder& folder) {
    std::map<std::string, std::uintmax_t> sizes;
    for (const std::string& name : folder.Names()) {
        if (name.rfind(".glyphoria-", 0) == 0) {
            std::error_code error;  // renamed meanwhile: not counted
            const auto size = std::filesystem::file_size(folder / name, error);
            if (!error) sizes[name] = size;
        }
    }
    return sizes;
}

struct SameFileCase {
    const char* name;
    std::vector<std::string>
        outputs;  // before the picture; "OUT" stands for standard output's file
    int exitCode;
    std::string message;  // on standard error; empty: nothing
};

}  // namespace

// Standard output sent to a file: an output that is that same file, however it is named, would
// be replaced under the text written there (or mixed with it), and is refused before anything is
// converted. Other outputs beside standard output are written as usual.
TEST(CliOutputFiles, OutputsThatAreStandardOutputAreRefused) {
    TestFolder folder;
    const std::string out = folder / "out";
    ASSERT_EQ(symlink("out", (folder / "link").c_str()), 0);
    const std::string refused = "name the same file";
    const SameFileCase cases[] = {
        {"dev-stdout", {"--ans", "-", "--bmp", "/dev/stdout"}, 2, refused},
        {"proc-fd-1", {"--ans", "-", "--bmp", "/proc/self/fd/1"}, 2, refused},
        {"the-file-itself", {"--ans", "-", "--bmp", "OUT"}, 2, refused},
        {"a-link-to-it", {"--ans", "-", "--bmp", folder / "link"}, 2, refused},
        {"a-hard-link-to-it", {"--ans", "-", "--bmp", folder / "hard"}, 2, refused},
        {"png", {"--ans", "-", "--bmp", folder / "a.bmp", "--png", "/dev/stdout"}, 2, refused},
        {"print", {"--print", "--no-ans", "--bmp", "/dev/stdout"}, 2, refused},
        {"text-beside-another-file", {"--ans", "-", "--bmp", folder / "a.bmp"}, 0, ""},
        {"picture-alone-to-standard-output", {"--no-ans", "--bmp", "/dev/stdout"}, 0, ""},
    };
    for (const SameFileCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(out);
        std::filesystem::remove(folder / "hard");
        WriteText(out, "");
        ASSERT_EQ(link(out.c_str(), (folder / "hard").c_str()), 0);
        std::vector<std::string> args = {kCli, "-q", "-w", "40"};
        for (const std::string& output : c.outputs) args.push_back(output == "OUT" ? out : output);
        args.push_back(kSample);
        const ProgramResult result = RunProgram(args, RunOptions{{}, out, folder.Path()});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        if (c.message.empty()) {
            EXPECT_EQ(result.err, "");
        } else {
            EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
            EXPECT_EQ(ReadText(out), "");  // nothing converted, nothing written
            EXPECT_FALSE(std::filesystem::exists(folder / "a.bmp"));
        }
    }
    // Written beside standard output: the text there, the picture in its file.
    const std::string text = ReadText(out);
    EXPECT_EQ(text.substr(0, 2), "BM");  // the last case: the picture on standard output
}

struct PairCase {
    const char* name;
    std::vector<std::string> outputs;  // before the picture
    rlim_t fileSizeLimit;              // RLIM_INFINITY: none
    std::string reason;
};

// A run that cannot write one of its files replaces neither: a disk with room for one of them
// only (a file size limit between their sizes), a text target that is a folder or a link into
// a missing folder, a picture in a missing folder. It says why and fails; the previous pair stays
// and no temporary file is left.
TEST(CliOutputFiles, AFileThatCannotBeWrittenKeepsThePreviousPair) {
    TestFolder folder;
    ASSERT_EQ(mkdir((folder / "folder").c_str(), 0700), 0);
    ASSERT_EQ(symlink("missing/ascii.ans", (folder / "dangling").c_str()), 0);
    const std::string ans = folder / "ascii.ans", bmp = folder / "ascii.bmp";
    const std::string png = folder / "ascii.png";
    // At 400 columns the text (74 KB) is larger than the PNG picture (44 KB) and smaller than
    // the BMP picture (6 MB).
    const PairCase cases[] = {
        {"no-room-for-the-bmp-picture",
         {"--ans", ans, "--bmp", bmp},
         1024 * 1024,
         bmp + ": File too large"},
        {"no-room-for-the-text",
         {"--ans", ans, "--no-bmp", "--png", png},
         60 * 1024,
         ans + ": File too large"},
        {"text-is-a-folder",
         {"--ans", folder / "folder", "--bmp", bmp},
         RLIM_INFINITY,
         folder / "folder" + ": Is a directory"},
        {"text-through-a-dangling-link",
         {"--ans", folder / "dangling", "--bmp", bmp},
         RLIM_INFINITY,
         folder / "dangling" + ": No such file or directory"},
        {"picture-in-a-missing-folder",
         {"--ans", ans, "--bmp", folder / "missing/ascii.bmp"},
         RLIM_INFINITY,
         folder / "missing/ascii.bmp" + ": No such file or directory"},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteText(ans, "old text");
        WriteText(bmp, "old picture");
        WriteText(png, "old picture");
        std::vector<std::string> args = {kCli, "-q", "-w", "400"};
        args.insert(args.end(), c.outputs.begin(), c.outputs.end());
        args.push_back(kSample);
        ProgramResult result;
        {
            std::optional<FileSizeLimit> limit;
            if (c.fileSizeLimit != RLIM_INFINITY) limit.emplace(c.fileSizeLimit);
            result = RunProgram(args);
        }
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, "glyphoria-cli: " + c.reason + "\n");
        EXPECT_EQ(ReadText(ans), "old text");
        EXPECT_EQ(ReadText(bmp), "old picture");
        EXPECT_EQ(ReadText(png), "old picture");
        EXPECT_EQ(folder.Names(), (std::set<std::string>{"ascii.ans", "ascii.bmp", "ascii.png",
                                                         "dangling", "folder"}));
    }
    // Such targets are refused before the picture is read: the target's reason, not the
    // missing picture's.
    for (const std::string& target : {folder / "folder", folder / "dangling"}) {
        SCOPED_TRACE(target);
        const ProgramResult early =
            RunProgram({kCli, "-q", "--ans", target, "--bmp", bmp, folder / "no-such.bmp"});
        EXPECT_EQ(early.exitCode, 1);
        EXPECT_NE(early.err.find("glyphoria-cli: " + target + ": "), std::string::npos)
            << early.err;
    }
}

// Two runs on the same names at once: each waits for the folder's lock with its files complete,
// and replaces its pair whole once it has the lock, so the pair left is one run's text and that
// same run's picture.
TEST(CliOutputFiles, TwoRunsOnTheSameNamesTakeTurns) {
    TestFolder folder;
    const std::string ans = folder / "ascii.ans", bmp = folder / "ascii.bmp";
    std::map<std::string, std::pair<std::string, std::string>> pairs;  // width: text, picture
    std::multiset<std::uintmax_t> sizes;
    for (const std::string width : {"40", "80"}) {
        const std::string a = folder / ("w" + width + ".ans"), b = folder / ("w" + width + ".bmp");
        ASSERT_EQ(RunProgram({kCli, "-q", "-w", width, "--ans", a, "--bmp", b, kSample}).exitCode,
                  0);
        pairs[width] = {ReadText(a), ReadText(b)};
        sizes.insert({pairs[width].first.size(), pairs[width].second.size()});
    }
    WriteText(ans, "old text");
    WriteText(bmp, "old picture");
    const int held = open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    std::vector<pid_t> runs;
    for (const std::string width : {"40", "80"}) {
        std::vector<std::string> args = {kCli, "-q",    "-w", width,  "--ans",
                                         ans,  "--bmp", bmp,  kSample};
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        runs.push_back(pid);
    }
    // Until both runs have their files complete beside the targets (or, not waiting for the
    // lock, one of them has ended).
    const auto ended = [](pid_t pid) {
        siginfo_t info{};
        return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
               info.si_pid == pid;
    };
    const auto ready = [&] {
        std::multiset<std::uintmax_t> found;
        for (const auto& [name, size] : TemporaryFileSizes(folder)) found.insert(size);
        return found == sizes;
    };
    while (!ready() && !ended(runs[0]) && !ended(runs[1])) std::this_thread::yield();
    EXPECT_EQ(ReadText(ans), "old text");
    EXPECT_EQ(ReadText(bmp), "old picture");
    close(held);
    for (const pid_t pid : runs) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    const std::pair<std::string, std::string> left = {ReadText(ans), ReadText(bmp)};
    EXPECT_TRUE(left == pairs["40"] || left == pairs["80"]);
    EXPECT_EQ(TemporaryFileSizes(folder).size(), 0u);
}

// A run removes the temporary file that a killed run left in its folder (its process gone, its
// file an hour old), and nothing else.
TEST(CliOutputFiles, LeftoversOfAKilledRunAreRemoved) {
    TestFolder folder;
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::string leftover = ".glyphoria-" + std::to_string(child) + "-k1ll3d";
    const std::string others[] = {".glyphoria-k1ll3d",
                                  "glyphoria-" + std::to_string(child) + "-k1ll3d"};
    for (const std::string& name : {leftover, others[0], others[1]}) {
        WriteText(folder / name, "left");
        const timespec anHourAgo{time(nullptr) - 3600, 0};
        const timespec times[2] = {anHourAgo, anHourAgo};
        ASSERT_EQ(utimensat(AT_FDCWD, (folder / name).c_str(), times, 0), 0);
    }
    ASSERT_EQ(
        RunProgram({kCli, "-q", "--ans", folder / "a.ans", "--bmp", folder / "a.bmp", kSample})
            .exitCode,
        0);
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"a.ans", "a.bmp", others[0], others[1]}));
}

}  // namespace glyphoria
