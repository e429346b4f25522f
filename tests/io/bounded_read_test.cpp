// Reading inputs whole within a limit: streams fed by the test through a pipe, read in bounded
// steps and refused just beyond the limit; regular files read exactly, refused beyond the limit
// before anything is read, and refused when they are cut while being read.
#include "io/bounded_read.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <thread>
#include <vector>

#include "tests/support/stream_feeder.h"
#include "tests/support/test_folder.h"

namespace glyphoria {

namespace {

std::size_t WrongBytes(const std::vector<std::uint8_t>& bytes) {
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) wrong += bytes[i] != PatternByte(i);
    return wrong;
}

struct StreamCase {
    const char* name;
    std::size_t sent;
    std::size_t limit;
    RefusalCode code;
};

TEST(BoundedRead, StreamsAreReadWithinTheLimitAndStopJustBeyondIt) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    const StreamCase cases[] = {
        {"empty", 0, 100, RefusalCode::None},
        {"exactly-the-limit", 100000, 100000, RefusalCode::None},
        {"over-several-blocks", 70 * kMiB, 70 * kMiB, RefusalCode::None},
        {"one-byte-over", 100001, 100000, RefusalCode::TooLarge},
        {"endless", kEndless, 100000, RefusalCode::TooLarge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int ends[2];
        ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
        std::thread feeder(FeedPattern, ends[1], c.sent);
        std::vector<std::uint8_t> bytes;
        const Refusal read = ReadStreamWithin(ends[0], c.limit, "-", bytes);
        ::close(ends[0]);  // an endless feeder stops here
        feeder.join();
        EXPECT_EQ(read.Code(), c.code);
        if (c.code != RefusalCode::None) {
            EXPECT_EQ(read.Message(),
                      "-: too large: more than " + std::to_string(c.limit) + " bytes");
            EXPECT_TRUE(bytes.empty());
            continue;
        }
        ASSERT_EQ(bytes.size(), c.sent);
        EXPECT_EQ(WrongBytes(bytes), 0u);
    }
}

TEST(BoundedRead, StreamReadErrorsGiveTheSystemsReason) {
    TestFolder folder;
    const int fd = ::open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::vector<std::uint8_t> bytes;
    const Refusal read = ReadStreamWithin(fd, 100, "folder", bytes);
    ::close(fd);
    EXPECT_EQ(read.Error(), EISDIR);
    EXPECT_EQ(read.Message(), std::string("folder: ") + strerrordesc_np(EISDIR));
}

TEST(BoundedRead, NamedPipesAreReadAsStreams) {
    TestFolder folder;
    const std::string fifo = folder / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The feeder's open waits for the reader's, as a shell's process substitution does.
    std::thread feeder([&] { FeedPattern(::open(fifo.c_str(), O_WRONLY | O_CLOEXEC), 300000); });
    std::vector<std::uint8_t> bytes;
    const Refusal read = ReadNamedPipeWithin(fifo, 1 << 20, bytes);
    feeder.join();
    EXPECT_TRUE(read) << read.Message();
    EXPECT_EQ(bytes.size(), 300000u);
    EXPECT_EQ(WrongBytes(bytes), 0u);
    EXPECT_TRUE(IsNamedPipe(fifo));
    EXPECT_FALSE(IsNamedPipe(folder.Path()));
}

TEST(BoundedRead, RegularFilesAreReadWholeOrRefusedBeforeReading) {
    TestFolder folder;
    const std::string path = folder / "file";
    std::ofstream(path, std::ios::binary) << "twelve bytes";
    BoundedFile file;
    ASSERT_TRUE(file.Open(path));
    EXPECT_EQ(file.Size(), 12);
    std::string bytes = "old";
    EXPECT_TRUE(file.ReadAll(12, bytes));
    EXPECT_EQ(bytes, "twelve bytes");

    bytes = "old";
    const Refusal tooLarge = file.ReadAll(11, bytes);
    EXPECT_EQ(tooLarge.Code(), RefusalCode::TooLarge);
    EXPECT_EQ(tooLarge.Message(), path + ": too large: more than 11 bytes");
    EXPECT_EQ(bytes, "old");  // not read

    // Cut since it was opened: the bytes it was measured with are not all there.
    ASSERT_EQ(::truncate(path.c_str(), 5), 0);
    const Refusal cut = file.ReadAll(12, bytes);
    EXPECT_EQ(cut.Code(), RefusalCode::Damaged);
    EXPECT_EQ(cut.Path(), path);

    BoundedFile missing;
    const Refusal notFound = missing.Open(folder / "missing");
    EXPECT_EQ(notFound.Code(), RefusalCode::NotFound);
    EXPECT_EQ(notFound.Message(), (folder / "missing") + ": no such file");
}

}  // namespace

}  // namespace glyphoria
