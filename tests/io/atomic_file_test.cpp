// The writer behind "ascii.bmp", "ascii.ans" and the save copies: what a target is decides how it
// is written, and nothing the user had is lost on the way (modes, links, device nodes, the
// previous file on failure). Device nodes, FIFOs and links are made in a temporary folder.
#include "io/atomic_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/bmp_writer.h"
#include "io/io_pieces.h"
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

Refusal WriteText(const std::string& path, const std::string& text) {
    AtomicFileWriter writer(path);
    if (Refusal opened = writer.Open(); !opened.Ok()) return opened;
    writer.Write(text.data(), text.size());
    return writer.Commit();
}

// The refusal names the target as the caller gave it, the system's error and its text.
void ExpectRefused(const Refusal& refusal, const std::string& path, int error) {
    EXPECT_FALSE(refusal.Ok());
    EXPECT_EQ(refusal.Path(), path);
    EXPECT_EQ(refusal.Error(), error) << refusal.Message();
    EXPECT_EQ(refusal.Message(), path + ": " + strerrordesc_np(error));
}

mode_t ModeOf(const std::string& path) {
    struct stat status {};
    stat(path.c_str(), &status);
    return status.st_mode;
}

bool IsLink(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// Sets the umask for the life of the object.
class Umask {
  public:
    explicit Umask(mode_t mask) : m_saved(umask(mask)) {}
    ~Umask() { umask(m_saved); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

  private:
    mode_t m_saved;
};

TEST(AtomicFile, ReplacedFileKeepsItsModeAndNewFileFollowsTheUmask) {
    const Umask mask(022);
    struct ModeCase {
        mode_t before;  // 0: no file yet
        mode_t after;
    };
    const ModeCase cases[] = {{0600, 0600}, {0444, 0444},   {0640, 0640},
                              {0755, 0755}, {04755, 04755}, {0, 0644}};
    for (const ModeCase& c : cases) {
        TestFolder folder;
        ASSERT_TRUE(folder.Made());
        const std::string path = folder / "ascii.ans";
        if (c.before != 0) {
            WriteAll(path, "previous");
            ASSERT_EQ(chmod(path.c_str(), c.before), 0);
        }
        ASSERT_TRUE(WriteText(path, "new")) << std::oct << c.before;
        EXPECT_EQ(ReadAll(path), "new") << std::oct << c.before;
        EXPECT_EQ(ModeOf(path) & 07777, c.after) << std::oct << c.before;
        EXPECT_TRUE(S_ISREG(ModeOf(path)));
        EXPECT_EQ(folder.Names(), std::set<std::string>{"ascii.ans"}) << "temporary file left";
    }
    const Umask strict(077);
    TestFolder folder;
    ASSERT_TRUE(WriteText(folder / "private.ans", "x"));
    EXPECT_EQ(ModeOf(folder / "private.ans") & 07777, 0600u);
}

TEST(AtomicFile, SymbolicLinksAreWrittenThrough) {
    struct LinkCase {
        const char* name;
        const char* link;    // the link (chain) to write through, made inside the folder
        const char* target;  // the file that must get the bytes
    };
    const LinkCase cases[] = {
        {"relative link", "link", "real.ans"},
        {"chain of relative links", "chain", "real.ans"},
        {"link into a sub-folder", "sub-link", "sub/inner.ans"},
        {"link out of a sub-folder", "sub/up-link", "real.ans"},
        {"absolute link", "absolute", "real.ans"},
        {"dangling link", "dangling", "missing.ans"},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestFolder folder;
        ASSERT_TRUE(folder.Made());
        ASSERT_EQ(mkdir((folder / "sub").c_str(), 0700), 0);
        WriteAll(folder / "real.ans", "previous");
        ASSERT_EQ(chmod((folder / "real.ans").c_str(), 0640), 0);
        WriteAll(folder / "sub/inner.ans", "previous");
        ASSERT_EQ(symlink("real.ans", (folder / "link").c_str()), 0);
        ASSERT_EQ(symlink("link", (folder / "chain").c_str()), 0);
        ASSERT_EQ(symlink("sub/inner.ans", (folder / "sub-link").c_str()), 0);
        ASSERT_EQ(symlink("../real.ans", (folder / "sub/up-link").c_str()), 0);
        ASSERT_EQ(symlink((folder / "real.ans").c_str(), (folder / "absolute").c_str()), 0);
        ASSERT_EQ(symlink("missing.ans", (folder / "dangling").c_str()), 0);

        ASSERT_TRUE(WriteText(folder / c.link, "new"));
        EXPECT_TRUE(IsLink(folder / c.link)) << "the link was replaced";
        EXPECT_EQ(ReadAll(folder / c.target), "new");
        EXPECT_FALSE(IsLink(folder / c.target));
        if (std::string(c.target) == "real.ans") {
            EXPECT_EQ(ModeOf(folder / c.target) & 07777, 0640u);
        }
        for (const std::string& name : folder.Names()) {
            EXPECT_NE(name.rfind(".glyphoria-", 0), 0u) << "temporary file left";
        }
    }
}

TEST(AtomicFile, LinkLoopIsRefused) {
    TestFolder folder;
    ASSERT_EQ(symlink("b", (folder / "a").c_str()), 0);
    ASSERT_EQ(symlink("a", (folder / "b").c_str()), 0);
    ExpectRefused(WriteText(folder / "a", "new"), folder / "a", ELOOP);
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"a", "b"}));
}

// A device node is written in place and stays a device: the null device swallows the bytes, the
// full device refuses them with the system's reason.
TEST(AtomicFile, DeviceTargetsAreWrittenInPlace) {
    TestFolder folder;
    const std::string null = folder / "null";
    const std::string full = folder / "full";
    if (mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
        mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
        GTEST_SKIP() << "device nodes cannot be made here: " << std::strerror(errno);
    }
    static PixelRaster raster;
    EXPECT_TRUE(WriteBmp(null, 14, 14, raster, kRasterWidth));
    EXPECT_TRUE(S_ISCHR(ModeOf(null)));
    ExpectRefused(WriteText(full, std::string(10000, 'x')), full, ENOSPC);
    EXPECT_TRUE(S_ISCHR(ModeOf(full)));
    // Through a link the device is written in place as well.
    ASSERT_EQ(symlink("null", (folder / "out").c_str()), 0);
    EXPECT_TRUE(WriteText(folder / "out", "bytes"));
    EXPECT_TRUE(IsLink(folder / "out"));
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"full", "null", "out"}));
}

TEST(AtomicFile, FifoTargetIsWrittenInPlaceAndNeverWaitedFor) {
    TestFolder folder;
    const std::string fifo = folder / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // No reader: refused at once.
    ExpectRefused(WriteText(fifo, "nobody reads"), fifo, ENXIO);
    // A reader: it gets the bytes, and the FIFO stays a FIFO.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(WriteText(fifo, "through the pipe"));
    char received[64] = {};
    EXPECT_EQ(read(reader, received, sizeof received), 16);
    close(reader);
    EXPECT_STREQ(received, "through the pipe");
    EXPECT_TRUE(S_ISFIFO(ModeOf(fifo)));
    EXPECT_EQ(folder.Names(), std::set<std::string>{"pipe"});
}

// Many pieces (more than one writev takes, some empty) arrive whole and in order, also through a
// pipe that holds less than the whole and is read in small bites while the writer waits.
TEST(AtomicFile, GatheredPiecesArriveInOrder) {
    std::string expected;
    std::vector<std::string> texts;
    for (int i = 0; i < 3000; ++i)
        texts.push_back(std::string(static_cast<std::size_t>(i % 97), char('a' + i % 26)));
    std::vector<iovec> pieces;
    for (std::string& text : texts) {
        pieces.push_back({text.data(), text.size()});
        expected += text;
    }
    TestFolder folder;
    const std::string file = folder / "gathered";
    AtomicFileWriter writer(file);
    ASSERT_TRUE(writer.Open());
    writer.Write(pieces.data(), pieces.size());
    ASSERT_TRUE(writer.Commit());
    EXPECT_EQ(ReadAll(file), expected);

    const std::string fifo = folder / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    std::string received;
    std::thread drain([&] {
        char bite[1000];
        while (received.size() < expected.size()) {
            const ssize_t got = read(reader, bite, sizeof bite);
            if (got > 0) received.append(bite, static_cast<std::size_t>(got));
            if (got <= 0) std::this_thread::yield();
        }
    });
    AtomicFileWriter toPipe(fifo);
    ASSERT_TRUE(toPipe.Open());
    toPipe.Write(pieces.data(), pieces.size());
    EXPECT_TRUE(toPipe.Commit());
    drain.join();
    close(reader);
    EXPECT_EQ(received, expected);
}

TEST(IoPieces, SkipMovedBytesPassesWholePiecesAndShortensAPartOne) {
    char a[4], b[6], c[3];
    struct Case {
        std::size_t first;
        std::size_t moved;
        std::size_t nextFirst;
        std::size_t nextLength;  // of the piece at nextFirst, when there is one
    };
    const Case cases[] = {
        {0, 0, 0, 4},  {0, 3, 0, 1}, {0, 4, 1, 6},  {0, 5, 1, 5},
        {0, 10, 2, 3}, {1, 6, 2, 3}, {0, 13, 3, 0}, {2, 2, 2, 1},
    };
    for (const Case& k : cases) {
        std::vector<iovec> pieces{{a, 4}, {b, 6}, {c, 3}};
        const std::size_t next = SkipMovedBytes(pieces, k.first, k.moved);
        EXPECT_EQ(next, k.nextFirst) << k.first << "+" << k.moved;
        if (next < pieces.size()) {
            EXPECT_EQ(pieces[next].iov_len, k.nextLength) << k.first << "+" << k.moved;
            const char* start = next == 0 ? a : next == 1 ? b : c;
            EXPECT_EQ(static_cast<char*>(pieces[next].iov_base) + pieces[next].iov_len,
                      start + (next == 0   ? 4
                               : next == 1 ? 6
                                           : 3));
        }
    }
}

TEST(AtomicFile, DirectoryTargetIsRefused) {
    TestFolder folder;
    ASSERT_EQ(mkdir((folder / "ascii.ans").c_str(), 0700), 0);
    ExpectRefused(WriteText(folder / "ascii.ans", "new"), folder / "ascii.ans", EISDIR);
    EXPECT_TRUE(S_ISDIR(ModeOf(folder / "ascii.ans")));
    EXPECT_EQ(folder.Names(), std::set<std::string>{"ascii.ans"});
}

// Names up to the system's limit of 255 bytes: the temporary name beside them stays short.
TEST(AtomicFile, LongTargetNamesCanBeWritten) {
    for (std::size_t length : {236u, 250u, 255u}) {
        TestFolder folder;
        const std::string name(length, 'n');
        WriteAll(folder / name, "previous");
        EXPECT_TRUE(WriteText(folder / name, "new")) << length;
        EXPECT_EQ(ReadAll(folder / name), "new") << length;
        EXPECT_EQ(folder.Names(), std::set<std::string>{name}) << length;
    }
}

// Each writer answers for itself: a writer that fails while another is open leaves the other's
// commit untouched, and the refusal stays its own after other writers fail or succeed.
TEST(AtomicFile, EachWriterGivesItsOwnRefusal) {
    TestFolder folder;
    ASSERT_EQ(mkdir((folder / "folder").c_str(), 0700), 0);
    const std::string missing = folder / "no-such-folder/ascii.bmp";
    AtomicFileWriter good(folder / "good.ans");
    ASSERT_TRUE(good.Open());
    const Refusal first = WriteText(missing, "x");
    const Refusal second = WriteText(folder / "folder", "x");
    good.Write("kept", 4);
    EXPECT_TRUE(good.Commit());
    ExpectRefused(first, missing, ENOENT);
    ExpectRefused(second, folder / "folder", EISDIR);
    EXPECT_EQ(ReadAll(folder / "good.ans"), "kept");
    // A writer never opened, or committed already, is refused without a system error.
    EXPECT_EQ(good.Commit().Error(), EBADF);
}

// An interrupted run: the handler of the signal removes the temporary file of a writer not yet
// committed; its commit then fails and the previous file stays.
TEST(AtomicFile, PendingTemporaryFilesCanBeRemoved) {
    TestFolder folder;
    WriteAll(folder / "ascii.ans", "previous");
    AtomicFileWriter first(folder / "ascii.ans");
    AtomicFileWriter second(folder / "ascii.bmp");
    ASSERT_TRUE(first.Open());
    ASSERT_TRUE(second.Open());
    first.Write("new", 3);
    EXPECT_EQ(folder.Names().size(), 3u);  // the file and two temporary ones
    RemovePendingTemporaryFiles();
    EXPECT_EQ(folder.Names(), std::set<std::string>{"ascii.ans"});

    // A writer started after the removal stays listed when an interrupted one gives up.
    AtomicFileWriter third(folder / "ascii.ans");
    ASSERT_TRUE(third.Open());
    third.Write("third", 5);
    EXPECT_FALSE(first.Commit());
    RemovePendingTemporaryFiles();
    EXPECT_EQ(folder.Names(), std::set<std::string>{"ascii.ans"});
    EXPECT_FALSE(third.Commit());
    EXPECT_EQ(ReadAll(folder / "ascii.ans"), "previous");

    // Committed writers are no longer pending: their files stay.
    AtomicFileWriter fourth(folder / "ascii.ans");
    ASSERT_TRUE(fourth.Open());
    fourth.Write("fourth", 6);
    ASSERT_TRUE(fourth.Commit());
    RemovePendingTemporaryFiles();
    EXPECT_EQ(ReadAll(folder / "ascii.ans"), "fourth");
}

TEST(AtomicFile, CopyFollowsTheSamePolicy) {
    TestFolder folder;
    WriteAll(folder / "ascii.ans", "converted");
    WriteAll(folder / "saved.ans", "previous");
    ASSERT_EQ(chmod((folder / "saved.ans").c_str(), 0600), 0);
    ASSERT_EQ(symlink("saved.ans", (folder / "link.ans").c_str()), 0);
    ASSERT_TRUE(CopyFileAtomically(folder / "ascii.ans", folder / "link.ans"));
    EXPECT_TRUE(IsLink(folder / "link.ans"));
    EXPECT_EQ(ReadAll(folder / "saved.ans"), "converted");
    EXPECT_EQ(ModeOf(folder / "saved.ans") & 07777, 0600u);

    // A source that is not a regular file is refused at once and nothing is written.
    ASSERT_EQ(mkdir((folder / "dir").c_str(), 0700), 0);
    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    for (const char* source : {"dir", "pipe", "missing"}) {
        const Refusal copied = CopyFileAtomically(folder / source, folder / "saved.ans");
        EXPECT_FALSE(copied.Ok()) << source;
        EXPECT_EQ(copied.Path(), folder / source);
        EXPECT_EQ(ReadAll(folder / "saved.ans"), "converted") << source;
    }
    EXPECT_EQ(folder.Names(),
              (std::set<std::string>{"ascii.ans", "dir", "link.ans", "pipe", "saved.ans"}));
}

}  // namespace

}  // namespace glyphoria
