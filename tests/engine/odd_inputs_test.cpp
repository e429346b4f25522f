// Pictures that are not regular files: a FIFO, a directory, a device, a link to a FIFO. Each is
// refused at once, whichever of the reading operations meets it, and the loaded picture stays.
// A FIFO that made the reader wait is released by a watchdog, so a fault fails the test instead
// of hanging it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/bmp_reader.h"
#include "engine/converter.h"
#include "io/bounded_read.h"
#include "io/regular_file.h"
#include "tests/support/bmp_fixture.h"
#include "tests/support/test_folder.h"

namespace glyphoria {

namespace {

// Opens the write end of every FIFO in the folder if the operation under test still runs after
// a few seconds: a reader blocked on a FIFO then sees a writer come and go, and returns.
class FifoWatchdog {
  public:
    explicit FifoWatchdog(std::string fifo)
        : m_fifo(std::move(fifo)), m_thread([this] { Watch(); }) {}
    ~FifoWatchdog() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    bool HadToRelease() const { return m_released; }

  private:
    void Watch() {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_changed.wait_for(lock, std::chrono::seconds(5), [this] { return m_done; })) return;
        m_released = true;
        const int fd = open(m_fifo.c_str(), O_RDWR | O_NONBLOCK);  // never blocks on Linux
        if (fd >= 0) close(fd);
    }

    std::string m_fifo;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_done = false;
    std::atomic<bool> m_released{false};
    std::thread m_thread;
};

struct OddInput {
    const char* name;
    std::function<bool(const std::string& path)> make;
    int error;  // errno of OpenRegularFile
};

const OddInput kOddInputs[] = {
    {"FIFO", [](const std::string& path) { return mkfifo(path.c_str(), 0600) == 0; }, EINVAL},
    {"directory", [](const std::string& path) { return mkdir(path.c_str(), 0700) == 0; }, EISDIR},
    {"character device (null)",
     [](const std::string& path) {
         return mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
     },
     EINVAL},
    {"character device (zero)",
     [](const std::string& path) {
         return mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0;
     },
     EINVAL},
};

// Runs `operation` on the path with a watchdog on the FIFO the path may lead to.
template <class Operation>
void WithoutBlocking(const std::string& fifo, const std::string& what, Operation operation) {
    FifoWatchdog watchdog(fifo);
    operation();
    EXPECT_FALSE(watchdog.HadToRelease()) << what << " waited on a FIFO";
}

void ExpectRefused(const std::string& path, const std::string& fifo, int error,
                   const std::string& what) {
    CConverter converter;
    converter.m_srcWidth = 3;
    converter.m_srcHeight = 2;
    converter.m_srcRaster.Resize(3, 2);
    converter.m_srcRaster.Pixel(0, 0)[0] = 77;
    int width = -5, height = -5;
    WithoutBlocking(fifo, what + ": ProbeBmpSize",
                    [&] { EXPECT_FALSE(ProbeBmpSize(path, width, height)) << what; });
    WithoutBlocking(fifo, what + ": ReadBmp", [&] {
        static PixelRaster target;
        EXPECT_FALSE(ReadBmp(path, width, height, target, kRasterWidth)) << what;
    });
    WithoutBlocking(fifo, what + ": LoadPicture",
                    [&] { EXPECT_FALSE(converter.LoadPicture(path)) << what; });
    WithoutBlocking(fifo, what + ": LoadPictureChecked", [&] {
        EXPECT_EQ(converter.LoadPictureChecked(path).Message(), path + ": not a regular file");
    });
    WithoutBlocking(fifo, what + ": BoundedFile", [&] {
        BoundedFile file;
        const Refusal opened = file.Open(path);
        EXPECT_EQ(opened.Code(), RefusalCode::NotRegularFile) << what;
        EXPECT_EQ(opened.Message(), path + ": not a regular file") << what;
    });
    WithoutBlocking(fifo, what + ": OpenRegularFile", [&] {
        errno = 0;
        const FileHandle file = OpenRegularFile(path);
        EXPECT_EQ(file.get(), nullptr) << what;
        EXPECT_EQ(errno, error) << what;
    });
    EXPECT_EQ(width, -5) << what;
    EXPECT_EQ(converter.m_srcWidth, 3) << what;
    EXPECT_EQ(converter.m_srcHeight, 2) << what;
    EXPECT_EQ(converter.m_srcRaster.Pixel(0, 0)[0], 77) << what;
}

TEST(OddInputs, NonRegularPicturesAreRefusedAtOnce) {
    for (const OddInput& input : kOddInputs) {
        TestFolder folder;
        ASSERT_TRUE(folder.Made());
        const std::string path = folder / "picture.bmp";
        if (!input.make(path)) {
            std::printf("skipped %s: cannot be made here (%s)\n", input.name, std::strerror(errno));
            continue;
        }
        ExpectRefused(path, path, input.error, input.name);
        // The same through a symbolic link.
        const std::string link = folder / "link.bmp";
        ASSERT_EQ(symlink("picture.bmp", link.c_str()), 0);
        ExpectRefused(link, path, input.error, std::string(input.name) + " behind a link");
    }
}

TEST(OddInputs, RegularPictureBehindALinkStillLoads) {
    TestFolder folder;
    ASSERT_TRUE(folder.Made());
    const BmpFixture fixture = PatternFixture(24, 5, 4);
    const std::string picture = WriteTempFile("linked.bmp", fixture.Bytes());
    const std::string link = folder / "link.bmp";
    ASSERT_EQ(symlink(picture.c_str(), link.c_str()), 0);
    CConverter converter;
    ASSERT_TRUE(converter.LoadPicture(link));
    EXPECT_EQ(converter.m_srcWidth, 5);
    EXPECT_EQ(converter.m_srcHeight, 4);
    const auto expected = ExpectedBgr(fixture, 1, 2);
    EXPECT_EQ(0, std::memcmp(converter.m_srcRaster.Pixel(1, 2), expected.data(), 3));
}

}  // namespace

}  // namespace glyphoria
