// The text and the picture of one art replaced together: a file that cannot be written leaves
// every target as it was, a writer waits for the folder's lock before it replaces anything, and
// the temporary files of killed writers are removed by the next writer in their folder.
#include "io/files_together.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "io/stale_temporaries.h"
#include "io/temporary_names.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/test_folder.h"

namespace glyphoria {

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

FileToWrite Holding(const std::string& path, const std::string& bytes) {
    return {path, [bytes](AtomicFileWriter& file) { file.Write(bytes.data(), bytes.size()); }};
}

std::set<std::string> TemporaryNamesIn(const TestFolder& folder) {
    std::set<std::string> names;
    for (const std::string& name : folder.Names()) {
        if (name.rfind(".glyphoria-", 0) == 0) names.insert(name);
    }
    return names;
}

struct FailureCase {
    const char* name;
    const char* text;  // where the text goes, in the folder
    std::size_t textSize;
    std::size_t pictureSize;
    int error;  // of the text's target
};

}  // namespace

// The picture can be written, the text cannot: neither target is replaced, no temporary file is
// left, and the refusal names the text's target and the reason. A full disk is a file size limit
// between the two sizes, as a disk with room for the picture only.
TEST(FilesTogether, AFileThatCannotBeWrittenReplacesNone) {
    const FailureCase cases[] = {
        {"text-is-a-folder", "folder", 10, 10, EISDIR},
        {"link-into-a-missing-folder", "dangling", 10, 10, ENOENT},
        {"missing-folder", "missing/ascii.ans", 10, 10, ENOENT},
        {"no-room-for-the-text", "ascii.ans", 64 * 1024, 100, EFBIG},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        ASSERT_EQ(mkdir((folder / "folder").c_str(), 0700), 0);
        ASSERT_EQ(symlink("missing/ascii.ans", (folder / "dangling").c_str()), 0);
        WriteAll(folder / "ascii.ans", "old text");
        WriteAll(folder / "ascii.bmp", "old picture");
        Refusal written;
        {
            const FileSizeLimit limit(4096);
            written =
                WriteFilesTogether({Holding(folder / "ascii.bmp", std::string(c.pictureSize, 'p')),
                                    Holding(folder / c.text, std::string(c.textSize, 't'))});
        }
        EXPECT_FALSE(written.Ok());
        EXPECT_EQ(written.Path(), folder / c.text);
        EXPECT_EQ(written.Error(), c.error) << written.Message();
        EXPECT_EQ(ReadAll(folder / "ascii.ans"), "old text");
        EXPECT_EQ(ReadAll(folder / "ascii.bmp"), "old picture");
        EXPECT_EQ(TemporaryNamesIn(folder), std::set<std::string>{});
    }
}

// A writer holds the temporary files complete while another holds the folder's lock, and replaces
// the targets only once that lock is released: two writers of the same names take turns.
TEST(FilesTogether, ReplacesOnlyUnderTheFoldersLock) {
    TestFolder folder;
    WriteAll(folder / "ascii.ans", "old text");
    WriteAll(folder / "ascii.bmp", "old picture");
    const int held = open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    Refusal written{RefusalCode::SystemError, "not run"};
    std::atomic<bool> done{false};
    std::thread writer([&] {
        written = WriteFilesTogether({Holding(folder / "ascii.ans", "new text"),
                                      Holding(folder / "ascii.bmp", "new picture")});
        done = true;
    });
    // Waits until both temporary files are complete: the writer then only waits for the lock (a
    // writer that does not wait for it is done before long, and the targets are new then).
    const auto complete = [&] {
        std::size_t bytes = 0;
        const auto names = TemporaryNamesIn(folder);
        for (const std::string& name : names) bytes += ReadAll(folder / name).size();
        return names.size() == 2 && bytes == std::string("new textnew picture").size();
    };
    while (!complete() && !done) std::this_thread::yield();
    EXPECT_EQ(ReadAll(folder / "ascii.ans"), "old text");
    EXPECT_EQ(ReadAll(folder / "ascii.bmp"), "old picture");
    close(held);  // releases the lock
    writer.join();
    EXPECT_TRUE(written.Ok()) << written.Message();
    EXPECT_EQ(ReadAll(folder / "ascii.ans"), "new text");
    EXPECT_EQ(ReadAll(folder / "ascii.bmp"), "new picture");
    EXPECT_EQ(TemporaryNamesIn(folder), std::set<std::string>{});
}

// A rename that fails after another target was replaced (here the picture's target becomes a
// folder while the files are written) puts the replaced target's previous file back, or removes
// it when there was none, and leaves no temporary file or kept previous file behind.
TEST(FilesTogether, AFailedRenamePutsTheReplacedTargetsBack) {
    for (const bool textExisted : {true, false}) {
        SCOPED_TRACE(textExisted ? "previous text" : "no previous text");
        TestFolder folder;
        if (textExisted) WriteAll(folder / "ascii.ans", "old text");
        WriteAll(folder / "ascii.bmp", "old picture");
        const FileToWrite becomesAFolder = {
            folder / "ascii.bmp", [&](AtomicFileWriter& file) {
                file.Write("new picture", 11);
                std::filesystem::remove(folder / "ascii.bmp");
                std::filesystem::create_directory(folder / "ascii.bmp");
            }};
        const Refusal written =
            WriteFilesTogether({Holding(folder / "ascii.ans", "new text"), becomesAFolder});
        EXPECT_EQ(written.Path(), folder / "ascii.bmp");
        EXPECT_EQ(written.Error(), EISDIR) << written.Message();
        if (textExisted) {
            EXPECT_EQ(ReadAll(folder / "ascii.ans"), "old text");
        } else {
            EXPECT_FALSE(std::filesystem::exists(folder / "ascii.ans"));
        }
        EXPECT_EQ(TemporaryNamesIn(folder), std::set<std::string>{});
    }
}

// A FIFO or device target is written in place after the replaced files are complete; a FIFO
// without a reader fails at once, and the other target then keeps what it had.
TEST(FilesTogether, AnInPlaceTargetThatFailsReplacesNone) {
    TestFolder folder;
    ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0600), 0);
    WriteAll(folder / "ascii.bmp", "old picture");
    const Refusal written = WriteFilesTogether(
        {Holding(folder / "fifo", "text"), Holding(folder / "ascii.bmp", "new picture")});
    EXPECT_EQ(written.Error(), ENXIO) << written.Message();
    EXPECT_EQ(ReadAll(folder / "ascii.bmp"), "old picture");
    EXPECT_EQ(TemporaryNamesIn(folder), std::set<std::string>{});
}

namespace {

// The process id of a child that has ended and been reaped: no process has it now.
pid_t EndedProcess() {
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

// Sets the times of `path` itself (a link's own, not its target's) to an hour ago.
void MakeOld(const std::string& path) {
    const timespec anHourAgo{time(nullptr) - 3600, 0};
    const timespec times[2] = {anHourAgo, anHourAgo};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

struct LeftoverCase {
    std::string name;
    bool old;
    bool removed;
};

}  // namespace

// The next writer in a folder removes what a killed writer left there, and nothing it cannot
// prove a killed writer's: another name, a running writer's file, a recent file, a folder.
TEST(FilesTogether, RemovesTheTemporaryFilesOfEndedWriters) {
    const std::string ended = std::to_string(EndedProcess());
    const std::string running = std::to_string(getpid());
    const std::string parent = std::to_string(getppid());
    const LeftoverCase cases[] = {
        {".glyphoria-" + ended + "-Ab3dE9", true, true},
        {".glyphoria-" + ended + "-Ab3dE9", false, false},  // recent: perhaps still being written
        {".glyphoria-" + running + "-Ab3dE9", true, false},
        {".glyphoria-" + parent + "-Ab3dE9", true, false},
        {".glyphoria-Ab3dE9", true, false},  // no process id: cannot be proven ended
        {".glyphoria-" + ended + "-Ab3dE", true, false},
        {".glyphoria-" + ended + "-Ab3dE9x", true, false},
        {".glyphoria-" + ended + "-Ab3d.9", true, false},
        {".glyphoria-0" + ended + "-Ab3dE9", true, false},
        {".glyphoria--" + ended + "-Ab3dE9", true, false},
        {"x.glyphoria-" + ended + "-Ab3dE9", true, false},
        {".glyphoria-" + ended + "-Ab3dE9.ans", true, false},
    };
    for (const LeftoverCase& c : cases) {
        SCOPED_TRACE(c.name + (c.old ? " (old)" : " (recent)"));
        TestFolder folder;
        WriteAll(folder / c.name, "left");
        if (c.old) MakeOld(folder / c.name);
        ASSERT_TRUE(WriteFilesTogether({Holding(folder / "ascii.ans", "text")}));
        EXPECT_EQ(folder.Names().count(c.name), c.removed ? 0u : 1u);
        EXPECT_EQ(ReadAll(folder / "ascii.ans"), "text");
    }
    // A folder or a link of that name is no temporary file of ours.
    TestFolder folder;
    const std::string name = ".glyphoria-" + ended + "-Ab3dE9";
    ASSERT_EQ(mkdir((folder / name).c_str(), 0700), 0);
    MakeOld(folder / name);
    WriteAll(folder / "kept", "kept");
    const std::string link = folder / (name.substr(0, name.size() - 1) + "8");
    ASSERT_EQ(symlink("kept", link.c_str()), 0);
    MakeOld(link);
    ASSERT_TRUE(WriteFilesTogether({Holding(folder / "ascii.ans", "text")}));
    EXPECT_EQ(folder.Names().size(), 4u);
    EXPECT_EQ(ReadAll(folder / "kept"), "kept");
}

// The names the writers give their temporary files are the ones a later writer recognises as
// theirs, with this process's id.
TEST(FilesTogether, TemporaryNamesCarryTheWritersProcessId) {
    const std::string name = TemporaryFileName();
    EXPECT_EQ(TemporaryFileWriter(name), getpid()) << name;
    EXPECT_NE(TemporaryFileName(), name);
}

}  // namespace glyphoria
